/*
 * Draws the scenario editor's toolbar strips, two cursors and program icon on a white mask and
 * saves them as BMP files in the Editor folder. WriteEditorArt makes the folder, then passes one
 * surface to each drawing function in turn, which creates it anew at its own size, and stops at
 * the first failure. Toolbar buttons follow the order given by EditorToolBarIds, with colour and
 * label looked up by command id.
 */
#include "tools/artgen/EditorArt.h"

#include <cstring>
#include <filesystem>

#include "editor/EditorToolBarIds.h"
#include "platform/gfx/Bmp.h"
#include "platform/gfx/DC.h"

namespace {

// Background of these pictures. The pens, brushes and text colours used here all differ from pure
// white, so a drawn shape isn't mistaken for background.
constexpr Colour kMask = RGB(255, 255, 255);
constexpr int kCell = 20;

struct Glyph {
    unsigned id;
    const char* label;
};

// Short labels on the menu group's colour.
const Glyph kGlyphs[] = {
    {1801, "P/M"}, {101, "New"}, {102, "Opn"}, {103, "Sav"}, {303, "CW"}, {304, "CCW"}, {305, "TM"},
    {307, "S+"},   {308, "S-"},  {309, "F+"},  {310, "F-"},  {311, "D"},  {315, "Fx"},  {318, "C/B"},
    {320, "X"},    {501, "Obj"}, {502, "Sup"}, {504, "Imp"}, {505, "Tr"}, {506, "Mn"},  {508, "Bk"},
    {509, "Px"},   {1600, "Z+"}, {1601, "Z-"}, {901, "U"},   {902, "B"},  {903, "O"},   {1001, "Vis"},
    {907, "Ct"},   {910, "J"},   {1107, "HF"}, {1103, "HD"}, {1110, "HA"}, {1109, "HO"}, {1501, "?"},
};

// The tests run in order, so each range starts where the previous one ended: 303 fails the first
// two and takes the third colour. Ids that match nothing, such as 907 or 1600, get the last one.
Colour GroupColour(unsigned id)
{
    if (id == 1801) return RGB(190, 60, 40);
    if (id < 200) return RGB(70, 90, 140);
    if (id < 500) return RGB(60, 120, 70);
    if (id < 600) return RGB(150, 110, 40);
    if (id >= 1100 && id < 1200) return RGB(120, 60, 130);
    if (id == 1501) return RGB(60, 60, 60);
    return RGB(40, 110, 130);
}

// An id that the table lacks reaches the return after the loop, so the caller gets a string and
// not null.
const char* LabelOf(unsigned id)
{
    for (const Glyph& g : kGlyphs) {
        if (g.id == id) return g.label;
    }
    return "";
}

// x is the left edge of the button's cell. Font and transparent background must already be set on
// the DC, as DrawEditorToolBar does; only the colours are set here.
void DrawButtonGlyph(DC& dc, int x, unsigned id)
{
    dc.SelectObject(Pen(PS_SOLID, 1, RGB(20, 20, 20)));
    dc.SelectObject(Brush(GroupColour(id)));
    dc.Rectangle(x + 1, 2, x + kCell - 1, kCell - 2);
    dc.SetTextColor(RGB(250, 245, 220));
    Rect r(x + 1, 2, x + kCell - 1, kCell - 2);
    dc.DrawText(LabelOf(id), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

bool Write(const std::string& path, const Surface& s) { return SaveBmpFile(path, s); }

// A counter with a cross hair: right clicks put the palette's unit here.
bool DrawPlaceCursor(Surface& out)
{
    if (!out.Create(32, 32)) return false;
    out.Fill(kMask);
    DC dc(&out);
    dc.SelectObject(Pen(PS_SOLID, 1, RGB(0, 0, 0)));
    dc.SelectObject(Brush(RGB(200, 170, 90)));
    dc.Rectangle(8, 9, 25, 24);
    // The lines cross at (16, 16), inside the box, and are drawn after it so that the fill doesn't
    // hide them.
    dc.MoveTo(2, 16);
    dc.LineTo(31, 16);
    dc.MoveTo(16, 2);
    dc.LineTo(16, 31);
    return true;
}

// Four arrows: right clicks move the selected units here.
bool DrawMoveCursor(Surface& out)
{
    if (!out.Create(32, 32)) return false;
    out.Fill(kMask);
    DC dc(&out);
    dc.SelectObject(Pen(PS_SOLID, 1, RGB(0, 0, 0)));
    dc.SelectObject(Brush(RGB(40, 40, 40)));
    dc.MoveTo(4, 16);
    dc.LineTo(28, 16);
    dc.MoveTo(16, 4);
    dc.LineTo(16, 28);
    // The tips reach 1 and 31, beyond the shafts' ends at 4 and 28. Drawing the heads last covers
    // those ends.
    const Point arrows[4][3] = {{{16, 1}, {12, 6}, {20, 6}},
                                {{16, 31}, {12, 26}, {20, 26}},
                                {{1, 16}, {6, 12}, {6, 20}},
                                {{31, 16}, {26, 12}, {26, 20}}};
    for (const auto& a : arrows) dc.Polygon(a, 3);
    return true;
}

// A hex with a pen over it.
bool DrawIcon(Surface& out, int size)
{
    if (!out.Create(size, size)) return false;
    out.Fill(kMask);
    DC dc(&out);
    const int s = size;
    // At size 32 the corners are (8, 1), (24, 1), (31, 16), (24, 30), (8, 30) and (0, 16).
    // Fractions of s let the same code serve both icon sizes.
    const Point hex[6] = {{s / 4, 1}, {3 * s / 4, 1}, {s - 1, s / 2}, {3 * s / 4, s - 2}, {s / 4, s - 2}, {0, s / 2}};
    dc.SelectObject(Pen(PS_SOLID, 1, RGB(20, 60, 20)));
    dc.SelectObject(Brush(RGB(90, 160, 80)));
    dc.Polygon(hex, 6);
    dc.SelectObject(Pen(PS_SOLID, size >= 32 ? 3 : 2, RGB(150, 30, 30)));
    dc.MoveTo(s / 4, 3 * s / 4);
    dc.LineTo(3 * s / 4, s / 4);
    return true;
}

}  // namespace

bool DrawEditorToolBar(Surface& out, int screenWidth, bool complete)
{
    const std::vector<unsigned>& ids = EditorToolBarIds(screenWidth, complete);
    if (!out.Create(kCell * static_cast<int>(ids.size()), kCell)) return false;
    out.Fill(kMask);
    DC dc(&out);
    dc.SelectObject(Font("DejaVu Sans", 8, FW_BOLD));
    dc.SetBkMode(TRANSPARENT);
    for (size_t i = 0; i < ids.size(); ++i) {
        // An id of 0 draws nothing but still takes its 20 pixels, leaving a gap; the button at
        // index 2 starts at x = 40 either way.
        if (ids[i] != 0) DrawButtonGlyph(dc, static_cast<int>(i) * kCell, ids[i]);
    }
    return true;
}

bool WriteEditorArt(const std::string& dataFolder)
{
    const std::filesystem::path dir = std::filesystem::path(dataFolder) / "Editor";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    Surface s;
    const int widths[3] = {640, 800, 1024};
    for (int i = 0; i < 3; ++i) {
        // Widths 640, 800 and 1024 give Toolbar1, Toolbar2 and Toolbar3, so the order of the array
        // fixes the file names.
        const std::string name = "Toolbar" + std::to_string(i + 1) + ".bmp";
        if (!DrawEditorToolBar(s, widths[i], false) || !Write((dir / name).string(), s)) return false;
    }
    if (!DrawPlaceCursor(s) || !Write((dir / ("Cursor" + std::to_string(kEditorPlaceCursor) + ".bmp")).string(), s)) return false;
    if (!DrawMoveCursor(s) || !Write((dir / ("Cursor" + std::to_string(kEditorMoveCursor) + ".bmp")).string(), s)) return false;
    if (!DrawIcon(s, 32) || !Write((dir / "ProgramIcon_lg.bmp").string(), s)) return false;
    if (!DrawIcon(s, 16) || !Write((dir / "ProgramIcon_sm.bmp").string(), s)) return false;
    return true;
}
