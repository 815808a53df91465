#pragma once
// The open and save file dialogs. The filter text is pairs of a description
// and a pattern, each ended by a vertical bar: "Battle Files (*.btl)|*.btl|";
// a pattern may list several, separated by ';'. The backend asks the user; this
// class turns the answer into a full path and adds the default extension when
// the typed name has none.

#include <vector>

#include "model/String.h"
#include "platform/core/Messages.h"

class Window;

enum : unsigned {
    OFN_READONLY = 0x00000001,
    OFN_OVERWRITEPROMPT = 0x00000002,
    OFN_HIDEREADONLY = 0x00000004,
    OFN_NOCHANGEDIR = 0x00000008,
    OFN_NOREADONLYRETURN = 0x00008000,
    OFN_PATHMUSTEXIST = 0x00000800,
    OFN_FILEMUSTEXIST = 0x00001000,
    OFN_CREATEPROMPT = 0x00002000,
    OFN_EXPLORER = 0x00080000,
};

struct FileFilter {
    String description;
    std::vector<String> patterns;   // "*.btl"
};

class FileDialog {
public:
    // open: an Open dialog (else Save As). The initial folder is ".".
    FileDialog(bool open, const char* defaultExtension, const char* fileName, unsigned flags, const char* filter,
               Window* parent);
    virtual ~FileDialog() = default;

    // IDOK with a chosen file, IDCANCEL otherwise.
    virtual int DoModal();

    bool IsOpenDialog() const { return open; }
    const String& DefaultExtension() const { return defaultExtension; }
    const String& InitialFileName() const { return initialName; }
    unsigned Flags() const { return flags; }
    const String& FilterText() const { return filterText; }
    const std::vector<FileFilter>& Filters() const { return filters; }
    Window* Parent() const { return parent; }
    const String& InitialFolder() const { return initialFolder; }
    void SetInitialFolder(const char* folder) { initialFolder.AssignText(folder ? folder : "."); }
    const String& Title() const { return title; }
    void SetTitle(const char* t) { title.AssignText(t ? t : ""); }

    // The chosen file: the full path, the name with extension, the extension
    // (without the dot), the name without it, the folder.
    const String& GetPathName() const { return pathName; }
    String GetFileName() const;
    String GetFileExt() const;
    String GetFileTitle() const;

    // For backends: the user chose this name (relative names are taken from the
    // initial folder); adds the default extension when the name has none.
    void SetResult(const String& chosen);

    static std::vector<FileFilter> ParseFilter(const char* text);

private:
    bool open;
    String defaultExtension;
    String initialName;
    unsigned flags;
    String filterText;
    std::vector<FileFilter> filters;
    Window* parent;
    String initialFolder;
    String title;
    String pathName;
};
