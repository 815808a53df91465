#pragma once
// What a file dialog shows and how the chosen file is opened.

#include <cstdint>

#include "model/String.h"

struct FileSpec {
    std::uint32_t OpenFlags = 0;
    String Filter;            // "Battle Files (*.btl)|*.btl|"
    String DefaultExtension;  // added when the user types none
    String DefaultFileName;
    bool BinaryFile = false;

    FileSpec() = default;
    FileSpec(std::uint32_t flags, const char* filter, const char* extension, bool binary)
        : OpenFlags(flags), Filter(filter), DefaultExtension(extension), BinaryFile(binary)
    {
    }

    void SetFileSpecDefaultName(const char* text) { DefaultFileName.AssignText(text); }
};
