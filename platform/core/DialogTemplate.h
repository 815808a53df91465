#pragma once
// Dialog templates as data of the program: a name, a caption, a size in dialog
// units and the controls (kind, id, text, rectangle in dialog units, style).
// Dialog units are those of the dialog font: a horizontal unit is a quarter of
// its average character width, a vertical unit an eighth of its character
// height. The backend measures them (DialogBaseUnits); without a display they
// are 6 and 13 pixels (the constants below).

#include <cstdint>
#include <vector>

#include "platform/core/Geometry.h"

enum class ControlKind : unsigned char {
    Button,       // push button
    CheckBox,
    RadioButton,
    GroupBox,
    Static,       // text
    Picture,      // a bitmap or icon named by the text
    Edit,
    ListBox,
    ComboBox,
    TreeView,
    Trackbar,
};

// Control styles: the low 16 bits of a control's style, read with its kind.
// buttons
inline constexpr std::uint32_t BS_DEFPUSHBUTTON = 0x0001;
inline constexpr std::uint32_t BS_AUTO = 0x0002;  // check boxes and radio buttons toggle themselves when clicked
inline constexpr std::uint32_t BS_3STATE = 0x0004;
inline constexpr std::uint32_t BS_OWNERDRAW = 0x0008;
// static text and pictures
inline constexpr std::uint32_t SS_LEFT = 0x0000;
inline constexpr std::uint32_t SS_CENTER = 0x0001;
inline constexpr std::uint32_t SS_RIGHT = 0x0002;
inline constexpr std::uint32_t SS_SUNKEN = 0x0004;
inline constexpr std::uint32_t SS_NOTIFY = 0x0008;
inline constexpr std::uint32_t SS_CENTERIMAGE = 0x0010;
// edits
inline constexpr std::uint32_t ES_MULTILINE = 0x0001;
inline constexpr std::uint32_t ES_READONLY = 0x0002;
inline constexpr std::uint32_t ES_NUMBER = 0x0004;
inline constexpr std::uint32_t ES_AUTOHSCROLL = 0x0008;
inline constexpr std::uint32_t ES_AUTOVSCROLL = 0x0010;
inline constexpr std::uint32_t ES_WANTRETURN = 0x0020;
inline constexpr std::uint32_t ES_PASSWORD = 0x0040;
inline constexpr std::uint32_t ES_CENTER = 0x0080;
inline constexpr std::uint32_t ES_RIGHT = 0x0100;
// list boxes
inline constexpr std::uint32_t LBS_NOTIFY = 0x0001;
inline constexpr std::uint32_t LBS_SORT = 0x0002;
inline constexpr std::uint32_t LBS_MULTIPLESEL = 0x0008;
inline constexpr std::uint32_t LBS_OWNERDRAWFIXED = 0x0010;
inline constexpr std::uint32_t LBS_OWNERDRAWVARIABLE = 0x0020;
inline constexpr std::uint32_t LBS_HASSTRINGS = 0x0040;
inline constexpr std::uint32_t LBS_USETABSTOPS = 0x0080;
inline constexpr std::uint32_t LBS_NOINTEGRALHEIGHT = 0x0100;
inline constexpr std::uint32_t LBS_EXTENDEDSEL = 0x0800;
inline constexpr std::uint32_t LBS_DISABLENOSCROLL = 0x1000;
// combo boxes
inline constexpr std::uint32_t CBS_SIMPLE = 0x0001;
inline constexpr std::uint32_t CBS_DROPDOWN = 0x0002;
inline constexpr std::uint32_t CBS_DROPDOWNLIST = 0x0003;
inline constexpr std::uint32_t CBS_TYPEMASK = 0x0003;
inline constexpr std::uint32_t CBS_AUTOHSCROLL = 0x0040;
inline constexpr std::uint32_t CBS_SORT = 0x0100;
inline constexpr std::uint32_t CBS_HASSTRINGS = 0x0200;
// tree views
inline constexpr std::uint32_t TVS_HASBUTTONS = 0x0001;
inline constexpr std::uint32_t TVS_HASLINES = 0x0002;
inline constexpr std::uint32_t TVS_LINESATROOT = 0x0004;
inline constexpr std::uint32_t TVS_DISABLEDRAGDROP = 0x0010;
inline constexpr std::uint32_t TVS_SHOWSELALWAYS = 0x0020;
// trackbars
inline constexpr std::uint32_t TBS_HORZ = 0x0000;
inline constexpr std::uint32_t TBS_AUTOTICKS = 0x0001;
inline constexpr std::uint32_t TBS_VERT = 0x0002;
inline constexpr std::uint32_t TBS_TOP = 0x0004;
inline constexpr std::uint32_t TBS_BOTH = 0x0008;
inline constexpr std::uint32_t TBS_NOTICKS = 0x0010;
// dialogs
inline constexpr std::uint32_t DS_3DLOOK = 0x0004;
inline constexpr std::uint32_t DS_SETFONT = 0x0040;
inline constexpr std::uint32_t DS_MODALFRAME = 0x0080;
inline constexpr std::uint32_t DS_CENTER = 0x0800;
// dialog items: items are created visible unless they carry this bit
inline constexpr std::uint32_t DI_HIDDEN = 0x8000;


struct DialogItem {
    ControlKind kind = ControlKind::Static;
    unsigned id = 0;
    const char* text = "";
    int x = 0, y = 0, cx = 0, cy = 0;   // dialog units
    std::uint32_t style = 0;            // WS_ bits | the kind's own bits (visible unless DI_HIDDEN)
};

struct DialogTemplate {
    const char* name = "";
    const char* caption = "";
    int x = 0, y = 0, cx = 0, cy = 0;   // dialog units; cx, cy the client area
    std::uint32_t style = 0;            // WS_VISIBLE: a modeless dialog shows at creation
    std::vector<DialogItem> items;
};

constexpr int kDialogBaseX = 6;
constexpr int kDialogBaseY = 13;
constexpr int DialogUnitsToPixelsX(int dlu) { return dlu * kDialogBaseX / 4; }
constexpr int DialogUnitsToPixelsY(int dlu) { return dlu * kDialogBaseY / 8; }
// A rectangle (x, y, cx, cy) in dialog units to pixels.
constexpr Rect MapDialogRect(int x, int y, int cx, int cy)
{
    return Rect(DialogUnitsToPixelsX(x), DialogUnitsToPixelsY(y), DialogUnitsToPixelsX(x + cx),
                DialogUnitsToPixelsY(y + cy));
}

// The base units of the font the backend's dialogs use (average character
// width and height in pixels).
Size DialogBaseUnits();
// A rectangle (x, y, cx, cy) in dialog units to pixels with those base units.
Rect DialogRectToPixels(int x, int y, int cx, int cy);
