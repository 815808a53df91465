// The game program: runs the application object on the command line.

#include "platform/core/Application.h"
#include "shell/GameApp.h"

int main(int argc, char** argv)
{
    GameApp app;
    return RunApplication(app, argc, argv);
}
