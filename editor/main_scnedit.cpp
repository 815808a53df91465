// The scenario editor program: runs the application object on the command line.

#include "editor/EditorApp.h"
#include "platform/core/Application.h"

int main(int argc, char** argv)
{
    EditorApp app;
    return RunApplication(app, argc, argv);
}
