#pragma once
// What a loaded Font holds. Only the drawing code of platform/gfx includes it.

#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/gfx/DrawObjects.h"

typedef struct _cairo_scaled_font cairo_scaled_font_t;

struct FontData {
    std::string face;
    int height = 0;
    int weight = FW_NORMAL;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::string family;                      // what fontconfig chose
    cairo_scaled_font_t* scaled = nullptr;   // antialiasing off, hinted metrics
    int ascent = 0;                          // pixels above the baseline
    int descent = 0;                         // pixels below it
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int internalLeading = 0;
    // Advance widths of strings already measured: counters measure the same
    // few numbers on every redraw.
    mutable std::mutex widthsLock;
    mutable std::unordered_map<std::string, int> widths;

    FontData() = default;
    FontData(const FontData&) = delete;
    FontData& operator=(const FontData&) = delete;
    ~FontData();
};

// Text as cairo wants it: valid UTF-8 passes through, any other bytes are
// taken as Windows-1252. Control characters are dropped.
std::string TextToUtf8(std::string_view text);
