#pragma once
// What a loaded Font holds. Only the drawing code of platform/gfx includes it.

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/gfx/DrawObjects.h"
#include "platform/gfx/Surface.h"

typedef struct _cairo_scaled_font cairo_scaled_font_t;

// What cairo writes drawing a string in one colour, taken from cairo once:
// each pixel of rows becomes (old & keep) | value. Exact is set only when cairo
// was seen to do just that (every pixel, top byte included, kept or replaced
// bit by bit, on three backgrounds); otherwise the text is drawn by cairo.
struct KeptText {
    bool exact = false;
    Point origin;  // the rows' top left from the text's left and top
    MaskedRows rows;
};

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
    // Advance widths and pixels of strings already measured or drawn: counters
    // show the same few numbers on every redraw. The lock guards both.
    mutable std::mutex keptLock;
    mutable std::unordered_map<std::string, int> widths;
    mutable std::unordered_map<std::string, std::shared_ptr<const KeptText>> texts;  // by colour and text

    FontData() = default;
    FontData(const FontData&) = delete;
    FontData& operator=(const FontData&) = delete;
    ~FontData();
};

// Text as cairo wants it: valid UTF-8 passes through, any other bytes are
// taken as Windows-1252. Control characters are dropped.
std::string TextToUtf8(std::string_view text);
