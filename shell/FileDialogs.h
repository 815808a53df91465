#pragma once
// The frame's open and save file dialogs: they start in the current folder
// and show centred over their parent.

#include "platform/core/FileDialog.h"

class OpenFileDialog : public FileDialog {
public:
    OpenFileDialog(const char* defaultExtension, const char* fileName, unsigned flags, const char* filter, Window* parent)
        : FileDialog(true, defaultExtension, fileName, flags, filter, parent)
    {
        SetInitialFolder(".");
    }
};

class SaveFileDialog : public FileDialog {
public:
    SaveFileDialog(const char* defaultExtension, const char* fileName, unsigned flags, const char* filter, Window* parent)
        : FileDialog(false, defaultExtension, fileName, flags, filter, parent)
    {
        SetInitialFolder(".");
    }
};
