#pragma once
// Pens, brushes and fonts of a DC. They are small values: selecting one into a
// DC copies it, so deleting the owner's object never leaves a DC pointing at
// freed memory. Fonts share their (immutable) loaded face between copies.

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Geometry.h"

// Colours named the way the drawing code names them; pixels are always true
// colour, so a palette-relative colour is the colour itself.
constexpr Colour PALETTERGB(int r, int g, int b) { return RGB(r, g, b); }

enum PenStyle {
    PS_SOLID = 0,
    PS_DASH = 1,
    PS_DOT = 2,
    PS_DASHDOT = 3,
    PS_DASHDOTDOT = 4,
    PS_NULL = 5,
    PS_INSIDEFRAME = 6,  // drawn like PS_SOLID, kept inside the figure's rectangle
};

enum BrushStyle {
    BS_SOLID = 0,
    BS_NULL = 1,
    BS_HOLLOW = BS_NULL,
};

enum FontWeight {
    FW_DONTCARE = 0,
    FW_THIN = 100,
    FW_LIGHT = 300,
    FW_NORMAL = 400,
    FW_MEDIUM = 500,
    FW_SEMIBOLD = 600,
    FW_BOLD = 700,
    FW_HEAVY = 900,
};

enum StockObject {
    WHITE_BRUSH,
    LTGRAY_BRUSH,
    GRAY_BRUSH,
    DKGRAY_BRUSH,
    BLACK_BRUSH,
    NULL_BRUSH,
    HOLLOW_BRUSH = NULL_BRUSH,
    WHITE_PEN,
    BLACK_PEN,
    NULL_PEN,
    SYSTEM_FONT,
    DEFAULT_GUI_FONT,
};

class Pen {
public:
    // The default pen: solid, 1 pixel, black.
    Pen() = default;
    Pen(int style, int width, Colour colour) { CreatePen(style, width, colour); }

    // Widths below 1 are 1; unknown styles are solid.
    bool CreatePen(int style, int width, Colour colour);
    void DeleteObject() { *this = Pen(); }

    int Style() const { return style; }
    int Width() const { return width; }
    Colour GetColour() const { return colour; }
    bool IsNull() const { return style == PS_NULL; }
    bool operator==(const Pen&) const = default;

private:
    int style = PS_SOLID;
    int width = 1;
    Colour colour = 0;
};

class Brush {
public:
    // The default brush: solid white.
    Brush() = default;
    explicit Brush(Colour colour) { CreateSolidBrush(colour); }

    bool CreateSolidBrush(Colour colour);
    bool CreateHollowBrush();
    void DeleteObject() { *this = Brush(); }

    int Style() const { return style; }
    Colour GetColour() const { return colour; }
    bool IsNull() const { return style == BS_NULL; }
    bool operator==(const Brush&) const = default;

private:
    int style = BS_SOLID;
    Colour colour = RGB(255, 255, 255);
};

struct FontData;

class Font {
public:
    // An unloaded font; a DC draws with its default face then.
    Font() = default;
    Font(std::string_view face, int height, int weight = FW_NORMAL, bool italic = false, bool underline = false,
         bool strikeOut = false)
    {
        CreateFont(face, height, weight, italic, underline, strikeOut);
    }

    // Looks the face up through fontconfig (a face that is not installed gets
    // the closest installed one, so this fails only when no font at all can
    // be loaded). height > 0 is the cell height (ascent + descent) in pixels,
    // height < 0 the character height without internal leading, 0 a default.
    bool CreateFont(std::string_view face, int height, int weight = FW_NORMAL, bool italic = false,
                    bool underline = false, bool strikeOut = false);
    void DeleteObject() { data.reset(); }
    bool IsLoaded() const { return data != nullptr; }

    // What was asked for.
    const std::string& FaceName() const;
    int Height() const;
    int Weight() const;
    bool Italic() const;
    bool Underline() const;
    bool StrikeOut() const;
    // The family fontconfig chose, for example "Liberation Sans".
    std::string LoadedFamily() const;

    const FontData* Data() const { return data.get(); }
    bool operator==(const Font& other) const { return data == other.data; }

private:
    std::shared_ptr<const FontData> data;
};

Pen StockPen(StockObject which);
Brush StockBrush(StockObject which);
// The font a DC starts with (a sans face, 16 pixels high).
Font DefaultFont();
