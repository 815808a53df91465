#pragma once
// A device context: draws on a Surface with a viewport origin, a clip region,
// a pen, a brush, a font and text settings. Coordinates given to the drawing
// operations are logical: device = logical + viewport origin. The clip region
// is in device coordinates (as a window or surface sees it).
//
// Shapes and text are drawn by cairo on the surface's own pixels with
// antialiasing off, so every pixel is either untouched or exactly the pen,
// brush, text or background colour: colour-keyed art stays exact. Short
// strings are written from the pixels cairo drew for them the first time.
//
// Pixel rules, as classic desktop drawing has them:
// - lines exclude their last point; a 1-pixel line covers the pixels it
//   passes through;
// - filled figures (Rectangle, Ellipse, Polygon) exclude their right and
//   bottom edges: Rectangle(0, 0, 10, 10) covers pixels 0..9 with its frame and
//   fills 1..8 inside it; with a null pen the fill covers 0..8;
// - FillRect(r) covers r.left .. r.right - 1 and r.top .. r.bottom - 1.
//
// A DC without a surface (or with an invalid one) draws nothing.

#include <memory>
#include <string>
#include <string_view>
#include <optional>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/gfx/DrawObjects.h"
#include "platform/gfx/Region.h"
#include "platform/gfx/Surface.h"

typedef struct _cairo cairo_t;
struct FontData;
struct KeptText;

enum BackgroundMode {
    TRANSPARENT = 1,
    OPAQUE = 2,
};

// Text alignment of TextOut: one horizontal and one vertical value or-ed.
enum TextAlign : unsigned {
    TA_LEFT = 0,
    TA_RIGHT = 2,
    TA_CENTER = 6,
    TA_TOP = 0,
    TA_BOTTOM = 8,
    TA_BASELINE = 24,
};

// DrawText formats.
enum DrawTextFormat : unsigned {
    DT_TOP = 0,
    DT_LEFT = 0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,      // with DT_SINGLELINE only
    DT_BOTTOM = 0x8,       // with DT_SINGLELINE only
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_EXPANDTABS = 0x40,
    DT_NOCLIP = 0x100,
    DT_CALCRECT = 0x400,
    DT_NOPREFIX = 0x800,
};

enum PolyFillMode {
    ALTERNATE = 1,
    WINDING = 2,
};

// Raster operations of BitBlt.
enum RasterOp {
    SRCCOPY,     // d = s
    SRCAND,      // d = d & s
    SRCPAINT,    // d = d | s
    SRCINVERT,   // d = d ^ s
    NOTSRCCOPY,  // d = ~s
    PATCOPY,     // d = brush colour (no source)
    BLACKNESS,   // d = black (no source)
    WHITENESS,   // d = white (no source)
    DSTINVERT,   // d = ~d (no source)
};

struct TextMetrics {
    int height = 0;  // ascent + descent
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
};

class DC {
public:
    DC() = default;
    explicit DC(Surface* surface) : surface(surface) {}
    DC(const DC&) = delete;
    DC& operator=(const DC&) = delete;
    virtual ~DC() = default;

    // The surface drawn on ("the bitmap selected"); answers the previous one.
    Surface* SelectSurface(Surface* s);
    Surface* GetSurface() { return surface; }
    const Surface* GetSurface() const { return surface; }
    bool IsDrawable() const { return surface && surface->IsValid(); }

    // Objects: selecting copies the object and answers the one it replaces.
    Pen SelectObject(const Pen& pen);
    Brush SelectObject(const Brush& brush);
    Font SelectObject(const Font& font);
    void SelectStockObject(StockObject which);
    const Pen& GetCurrentPen() const { return state.pen; }

    Colour SetTextColor(Colour c);
    Colour GetTextColor() const { return state.textColour; }
    Colour SetBkColor(Colour c);
    Colour GetBkColor() const { return state.bkColour; }
    int SetBkMode(int mode);
    int GetBkMode() const { return state.bkMode; }
    unsigned SetTextAlign(unsigned align);
    int SetPolyFillMode(int mode);

    // Viewport origin: where logical (0, 0) lies on the surface.
    Point SetViewportOrg(int x, int y);
    Point SetViewportOrg(Point p) { return SetViewportOrg(p.x, p.y); }
    Point GetViewportOrg() const { return state.origin; }
    Point LPtoDP(Point p) const { return p + state.origin; }

    // Clip region in device coordinates; null removes it (the whole surface).
    void SelectClipRgn(const Region* region);
    void SelectClipRgn(const Region& region) { SelectClipRgn(&region); }
    // Narrow the clip (logical rectangle).
    void IntersectClipRect(const Rect& r);
    bool HasClipRgn() const { return state.clip.has_value(); }
    // The clip in force (clip region and surface bounds), device coordinates.
    Region GetClipRegion() const;
    // Its bounds in logical coordinates.
    Rect GetClipBox() const;

    // Saved states: SaveDC answers its level (1, 2, ...); RestoreDC(-1)
    // restores the last one, RestoreDC(n) the one saved at level n.
    int SaveDC();
    bool RestoreDC(int level);

    // Lines.
    Point MoveTo(int x, int y);
    Point MoveTo(Point p) { return MoveTo(p.x, p.y); }
    bool LineTo(int x, int y);
    bool LineTo(Point p) { return LineTo(p.x, p.y); }
    Point GetCurrentPosition() const { return state.position; }
    bool Polyline(const Point* points, int count);
    bool Polyline(const std::vector<Point>& points) { return Polyline(points.data(), static_cast<int>(points.size())); }

    // Figures: outlined with the pen, filled with the brush.
    bool Polygon(const Point* points, int count);
    bool Polygon(const std::vector<Point>& points) { return Polygon(points.data(), static_cast<int>(points.size())); }
    bool Rectangle(int left, int top, int right, int bottom);
    bool Rectangle(const Rect& r) { return Rectangle(r.left, r.top, r.right, r.bottom); }
    bool Ellipse(int left, int top, int right, int bottom);
    bool Ellipse(const Rect& r) { return Ellipse(r.left, r.top, r.right, r.bottom); }

    // Fills without the pen.
    void FillRect(const Rect& r, const Brush& brush);
    void FillSolidRect(const Rect& r, Colour c);
    void FillSolidRect(int x, int y, int cx, int cy, Colour c) { FillSolidRect(Rect(x, y, x + cx, y + cy), c); }
    // A region (logical coordinates) in the brush's colour.
    void FillRgn(const Region& region, const Brush& brush);
    // A one-pixel frame just inside r in the brush's colour.
    void FrameRect(const Rect& r, const Brush& brush);
    void InvertRect(const Rect& r);
    // The dotted focus frame just inside r, drawn by inverting every other
    // pixel, so drawing it twice takes it away.
    void DrawFocusRect(const Rect& r);

    Colour SetPixel(int x, int y, Colour c);
    // CLR_INVALID outside the surface or the clip.
    Colour GetPixel(int x, int y) const;

    // Text: UTF-8, or when that is not valid, Windows-1252 bytes (Latin-1
    // with the typographic marks); control characters are skipped.
    bool TextOut(int x, int y, std::string_view text);
    // Answers the height of the text; with DT_CALCRECT draws nothing and sets
    // rect to the text's size (right and bottom; the width is kept with
    // DT_WORDBREAK unless a word is wider).
    int DrawText(std::string_view text, Rect& rect, unsigned format);
    int DrawText(std::string_view text, const Rect& rect, unsigned format);
    // Advance width and cell height of the text in the current font.
    Size GetTextExtent(std::string_view text) const;
    TextMetrics GetTextMetrics() const;

    // Blits. Source coordinates are logical in the source DC, destination
    // ones in this DC; the destination clip applies. The source may be this
    // DC (scrolling). Source-less ops take src null.
    bool BitBlt(int x, int y, int width, int height, const DC* src, int xSrc, int ySrc, RasterOp rop);
    bool BitBlt(const Rect& dst, const DC* src, Point srcPt, RasterOp rop)
    {
        return BitBlt(dst.left, dst.top, dst.Width(), dst.Height(), src, srcPt.x, srcPt.y, rop);
    }
    // Scaled copy (nearest pixel); SRCCOPY only for different sizes.
    bool StretchBlt(int x, int y, int width, int height, const DC* src, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, RasterOp rop);
    // Copy skipping source pixels of colour key; scaled when the sizes differ.
    bool TransparentBlt(int x, int y, int width, int height, const DC* src, int xSrc, int ySrc, int srcWidth,
                        int srcHeight, Colour key);

private:
    struct State {
        Pen pen;
        Brush brush;
        Font font;
        Colour textColour = 0;
        Colour bkColour = RGB(255, 255, 255);
        int bkMode = OPAQUE;
        unsigned textAlign = TA_LEFT | TA_TOP;
        int polyFillMode = ALTERNATE;
        Point origin;
        Point position;
        std::optional<Region> clip;
    };

    // A cairo context on the surface clipped to the clip in force, null when
    // nothing can be drawn. EndCairo releases it.
    cairo_t* BeginCairo() const;
    void EndCairo(cairo_t* cr) const;
    bool StrokePath(cairo_t* cr, bool closeJoins) const;
    // One-pixel solid pens: exact lines; false for other pens.
    bool StrokeThin(cairo_t* cr, const Point* points, int count, bool closed) const;
    void TextAt(int deviceX, int deviceTop, const std::string& utf8, int width, const std::optional<Region>& extraClip);
    // Draws the text with cairo in the text colour; false when cairo failed.
    bool ShowTextWithCairo(const FontData& f, int deviceX, int deviceTop, const std::string& utf8) const;
    // The pixels of the text in the text colour, taken from cairo on first use.
    std::shared_ptr<const KeptText> KeptTextFor(const FontData& f, const std::string& utf8, int width) const;
    const Font& TextFont() const;
    std::vector<Rect> ClipRects() const;

    Surface* surface = nullptr;
    State state;
    std::vector<State> saved;
};
