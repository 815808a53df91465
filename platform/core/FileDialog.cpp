/*
 * Carries the settings of one file dialog to the platform backend and holds the path the user
 * picked. The constructor parses the filter text, DoModal passes the object to the backend, and
 * SetResult stores the full path. The name, extension and title getters cut their answers from
 * that path, so they are empty until SetResult has run.
 */
#include "platform/core/FileDialog.h"

#include <filesystem>
#include <string>

#include "platform/core/Application.h"
#include "platform/core/Backend.h"

namespace fs = std::filesystem;

FileDialog::FileDialog(bool isOpen, const char* ext, const char* fileName, unsigned f, const char* filter,
                       Window* owner)
    : open(isOpen),
      defaultExtension(ext ? ext : ""),
      initialName(fileName ? fileName : ""),
      flags(f),
      filterText(filter ? filter : ""),
      filters(ParseFilter(filter)),
      parent(owner),
      initialFolder(".")
{
}

int FileDialog::DoModal()
{
    Application* app = Application::Get();
    app->NativeModalStarted();
    const bool chosen = PlatformBackend().RunFileDialog(*this);
    app->NativeModalEnded();
    return chosen ? IDOK : IDCANCEL;
}

std::vector<FileFilter> FileDialog::ParseFilter(const char* text)
{
    std::vector<FileFilter> out;
    if (text == nullptr)
        return out;
    std::vector<std::string> parts;
    std::string cur;
    for (const char* p = text; *p; ++p) {
        if (*p == '|') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += *p;
        }
    }
    if (!cur.empty())
        parts.push_back(cur);
    // Parts are taken in twos, so a description left without a pattern is dropped.
    // "Maps|*.map;*.mp2|" gives one filter with two patterns.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        FileFilter f;
        f.description.AssignText(parts[i].c_str());
        std::string pat;
        // The added ';' makes the loop flush the last pattern too; empty patterns and spaces are
        // skipped.
        std::string all = parts[i + 1] + ";";
        for (char c : all) {
            if (c == ';') {
                if (!pat.empty())
                    f.patterns.emplace_back(pat.c_str());
                pat.clear();
            } else if (c != ' ') {
                pat += c;
            }
        }
        out.push_back(std::move(f));
    }
    return out;
}

void FileDialog::SetResult(const String& chosen)
{
    fs::path p(chosen.Std());
    if (p.is_relative()) {
        std::error_code ec;
        // The error_code overload reports failure through ec instead of throwing.
        fs::path base = fs::absolute(fs::path(initialFolder.Std()), ec);
        p = base / p;
    }
    p = p.lexically_normal();
    std::string name = p.filename().string();
    // A dot anywhere in the name blocks the default extension: with "btl", "game" becomes
    // "game.btl" but "game.1" stays.
    if (!defaultExtension.Empty() && !name.empty() && name.find('.') == std::string::npos)
        p += "." + defaultExtension.Std();
    pathName.AssignText(p.string().c_str());
}

String FileDialog::GetFileName() const { return String(fs::path(pathName.Std()).filename().string().c_str()); }

String FileDialog::GetFileExt() const
{
    std::string e = fs::path(pathName.Std()).extension().string();
    // extension() includes the dot, which the + 1 skips.
    return String(e.empty() ? "" : e.c_str() + 1);
}

String FileDialog::GetFileTitle() const { return String(fs::path(pathName.Std()).stem().string().c_str()); }

