/*
 * Keeps the main menu and the keyboard shortcuts as constant tables and registers them under the
 * names "MainMenu" and "ProgramAccel". The menu table is flat: MenuTemplateFromLines rebuilds the
 * nesting by recursion, with every level reading from one shared span that shrinks as lines are
 * used up. The accelerator table is already in its final form and is only copied. Command ids tie
 * the two tables together, so an id found in both gives one command a menu item and a key.
 */
#include "shell/MainMenuData.h"

#include <iterator>
#include <span>

#include "platform/core/Messages.h"
#include "platform/core/Resources.h"
#include "shell/MenuIds.h"

namespace {

// The menu written in the shape of a resource script: a popup opens a level,
// End closes it.
enum class MenuLineKind { Popup, Item, Separator, End };

// The kind decides which fields count: an Item uses id and text, a Popup only its text, and a
// Separator or End neither, so those two carry id 0 and a null text.
struct MenuLine {
    MenuLineKind kind;
    int id;
    const char* text;
};

// These four constexpr builders let the table read like a script while still being a compile-time
// constant, so it does not depend on the order in which other files' globals are initialised.
constexpr MenuLine Popup(const char* text) { return {MenuLineKind::Popup, 0, text}; }
constexpr MenuLine Item(int id, const char* text) { return {MenuLineKind::Item, id, text}; }
constexpr MenuLine Separator() { return {MenuLineKind::Separator, 0, nullptr}; }
constexpr MenuLine End() { return {MenuLineKind::End, 0, nullptr}; }

// The order here is the order on screen. Nesting comes only from Popup and End; the indentation is
// for the reader. Every Popup needs its own End: without the one after "Exit", the "Turn" menu
// would become a submenu of "File", while a surplus End at the outer level would cut off all menus
// after it. Ids do not follow position (312 stands between 306 and 307), so a line can be moved
// without changing its command, but its id must stay as it is.
const MenuLine kMainMenu[] = {
    Popup("File"),
        Item(101, "New..."),
        Item(102, "Open..."),
        Item(103, "Save"),
        Item(104, "Save As..."),
        Separator(),
        Item(105, "File Selection..."),
        Item(106, "Snapshot..."),
        Item(107, "Replay..."),
        Separator(),
        Item(108, "Exit"),
    End(),
    // The core layer retitles this menu "Phase" and gives the item id 201 when
    // the phase-by-phase optional rule is on.
    Popup("Turn"),
        Item(202, "Next"),
    End(),
    Popup("Command"),
        Item(301, "To Top of Stack"),
        Item(302, "To Bottom of Stack"),
        Separator(),
        Item(303, "Turn Clockwise"),
        Item(304, "Turn Counterclockwise"),
        Separator(),
        Item(305, "Change Travel Mode"),
        Item(306, "Change Rail Mode"),
        Item(312, "Go On Foot"),
        Item(307, "Save Movement Costs"),
        Item(308, "Toggle Digging-In"),
        Item(309, "Damage Rail"),
        Item(310, "Combine/Breakdown"),
        Item(311, "Recon Spotting"),
        Item(313, "Remove From Map"),
        Separator(),
        Item(314, "Artillery Dialog..."),
        Item(315, "Air Mission"),
        Item(316, "Use Alternate Fire"),
        Separator(),
        Item(317, "Undo Last Movement"),
    End(),
    Popup("Engineer"),
        Item(401, "Bridge Operations"),
        Item(402, "Clear Mines or Rubble"),
        Item(403, "Lay Mines"),
        Item(404, "Damage Bridge or AT Ditch"),
    End(),
    Popup("Assault"),
        Item(501, "Begin Assault"),
        Item(502, "Cancel Assault"),
        Item(503, "Add to Assault"),
        Item(504, "Resolve Assault"),
        Separator(),
        Item(505, "Show Odds"),
    End(),
    Popup("Units"),
        Item(601, "Scheduled"),
        Item(602, "Arrived"),
        Item(603, "Releases"),
        Item(607, "Withdrawals"),
        Separator(),
        Item(604, "Air Availability"),
        Item(605, "Corps Attachments"),
        Item(606, "Supply Variations"),
        Item(608, "Deception Units"),
    End(),
    Popup("Info"),
        Item(701, "Strength..."),
        Item(702, "Objectives..."),
        Item(703, "Supply Sources..."),
        Item(704, "Removed Units..."),
        Item(705, "Victory..."),
        Separator(),
        Item(706, "Last Command Report"),
        Item(707, "Weather..."),
    End(),
    Popup("View"),
        Item(801, "Units Off"),
        Item(802, "Unit Bases Off"),
        Item(803, "Objectives"),
        Item(804, "Supply Sources"),
        Item(807, "Map Contours"),
        Item(811, "Divisional Markings"),
        Item(812, "Special Markers On Top"),
        Item(813, "A/I Orders"),
        Item(814, "Local Supply Values"),
        Item(815, "Area Boundaries"),
        Separator(),
        Popup("Shade"),
            Item(901, "Visible Hexes"),
            Item(902, "Command Range"),
            Item(903, "Target Hexes"),
            Item(904, "Maximum Range"),
            Item(905, "Reachable Hexes"),
            Item(906, "SAM Coverage"),
            Item(907, "Air Strike Limits"),
            Item(908, "Protected Hexes"),
        End(),
        Popup("Highlight"),
            Item(1001, "Spotted Units"),
            Item(1002, "Units Using Movement Points"),
            Item(1003, "Disrupted or Broken Units"),
            Item(1004, "Headquarters"),
            Item(1005, "Engineer Units"),
            Item(1006, "Non-Full Strength Units"),
            Item(1007, "Fixed Units"),
            Item(1008, "Isolated Units"),
            Item(1009, "Organization"),
            Item(1010, "Low on Ammo or Fuel"),
            Item(1011, "High Fatigue Units"),
            Item(1012, "Detached Units"),
            Item(1014, "Commanded Units"),
            Item(1015, "Road Stacking Limits"),
            Item(1016, "Single Use Units"),
            Item(1017, "Indirect Fire Spotters"),
        End(),
        Separator(),
        Item(805, "Locations..."),
        Item(808, "Show Organization..."),
        Item(809, "Find Unit..."),
        Item(810, "Jump Dialog..."),
        Item(816, "Hex By Coordinate..."),
        Separator(),
        Item(806, "Full Screen Map"),
        Item(817, "2D Zoom-Out View"),
        Item(818, "2D Normal View"),
        Item(819, "3D Normal View"),
        Item(820, "3D Zoom-Out View"),
    End(),
    // The core layer puts the side names in front of the control texts.
    Popup("A/I"),
        Item(1100, "Allied (Manual)"),
        Item(1101, "Allied (Automatic)"),
        Item(1102, "Allied (Automatic with Fog-of-War)"),
        Separator(),
        Item(1103, "Axis (Manual)"),
        Item(1104, "Axis (Automatic)"),
        Item(1105, "Axis (Automatic with Fog-of-War)"),
        Separator(),
        Item(1106, "Set Advantage"),
        Item(1107, "Activate A/I"),
        Item(1108, "Activate A/I Firing"),
        Item(1109, "Activate A/I Movement"),
        Item(1110, "View/Delete A/I Orders"),
    End(),
    Popup("Mode"),
        Item(1201, "Direct-Play Host"),
        Item(1202, "Direct-Play Caller"),
        Item(1203, "Play by E-Mail"),
        Item(1204, "Two-Player Hot-Seat"),
        Item(1205, "Record Battle"),
        Separator(),
        Item(1206, "New Encryption Key"),
        Item(1207, "Resync with Remote"),
        Item(1208, "Restart Replay"),
        Separator(),
        Item(1209, "Communication Dialog..."),
        Item(1210, "Set Multi-Player Timer"),
        Item(1211, "Multi-Player Dialog..."),
        Item(1212, "Scroll to View Enemy Action"),
    End(),
    Popup("Settings"),
        Item(1301, "Introduction"),
        Item(1302, "Prompt for Scenario"),
        Item(1303, "Beep on Error"),
        Item(1304, "Blink Hot Spot"),
        Item(1305, "Smooth Scroll"),
        Item(1306, "Auto Scroll"),
        Item(1321, "Alternative Scrolling"),
        Item(1307, "Sound Effects"),
        Item(1308, "Background Sound"),
        Separator(),
        Item(1309, "Graphical Unit Icons"),
        Item(1311, "Hex Outlines"),
        Item(1314, "Alternative Highlighting"),
        Item(1319, "Alt Label Style"),
        Item(1320, "3D Counters"),
        Item(1313, "Complete Toolbar"),
        Separator(),
        Item(1312, "Auto Save"),
        Item(1315, "PBEM Encryption"),
        Item(1316, "PBEM No File Save"),
        Item(1317, "Ask Before Advancing"),
        Item(1318, "Continuous Action"),
        Separator(),
        Popup("Initial View"),
            Item(1401, "Last View"),
            Item(1402, "2D Zoom-Out View"),
            Item(1403, "2D Normal View"),
            Item(1404, "3D Normal View"),
            Item(1405, "3D Zoom-Out View"),
        End(),
        Popup("Hex Info Area"),
            Item(1501, "Left"),
            Item(1502, "Right"),
            Item(1503, "Top"),
            Item(1504, "Bottom"),
        End(),
        Separator(),
        Item(1322, "Optional Rules..."),
    End(),
    Popup("Help"),
        Item(1601, "General Help (F1)"),
        Item(1602, "Users Manual (F2)"),
        Item(1604, "Campaign Notes (F3)"),
        Item(1603, "Parameter Data (F4)"),
    End(),
};


// FVIRTKEY makes the key a virtual-key code, not a character. Letters and digits have codes equal
// to their upper-case ASCII values, so they must be written in upper case: 'a' is 0x61, which is
// the code of VK_NUMPAD1.
constexpr Accelerator Key(unsigned key, unsigned command) { return {FVIRTKEY, key, command}; }
// Each entry stands for one combination of modifiers, so a shortcut that should work with and
// without Alt needs two entries, as 'O' has below.
constexpr Accelerator Alt(unsigned key, unsigned command) { return {FVIRTKEY | FALT, key, command}; }
constexpr Accelerator Ctrl(unsigned key, unsigned command) { return {FVIRTKEY | FCONTROL, key, command}; }
// Needs both modifiers held together; it does not stand in for the separate Ctrl and Alt entries,
// which is why 'N' is listed in four forms.
constexpr Accelerator CtrlAlt(unsigned key, unsigned command) { return {FVIRTKEY | FCONTROL | FALT, key, command}; }

// Several keys may share a command: L, numpad 4 and Delete all send 304. The reverse must not
// happen, so check that a key and modifier combination is still free before adding it. Ids such as
// 1703 and 1801 to 1813 have no line in kMainMenu and are reached here by key alone. The menu
// texts name F1 to F4, so those four entries and the Help items have to change together; F3 sends
// 1604 and F4 sends 1603, as the texts say.
const Accelerator kProgramAccel[] = {
    Key('A', 315),
    Key('B', 1808), Key(VK_END, 1808),
    Key('C', 1704),
    Key('D', 308),
    Key('E', 314),
    Key('F', 1807), Key(VK_HOME, 1807),
    Key('G', 903),
    Key('H', 904),
    Key('I', 1107),
    Key('J', 810),
    Key('K', 902),
    Key('L', 304), Key(VK_NUMPAD4, 304), Key(VK_DELETE, 304),
    Key('M', 602),
    Key('N', 1703), Alt('N', 1703), Ctrl('N', 1703), CtrlAlt('N', 1703),
    Key('O', 1009), Alt('O', 1009),
    Key('P', 808),
    Key('Q', 1004),
    Key('R', 303), Key(VK_NUMPAD6, 303), Key(VK_NEXT, 303),
    Key('S', 901),
    Key('T', 305), Key(VK_NUMPAD0, 305),
    CtrlAlt('T', 1815),
    Key('U', 317),
    Key('V', 811),
    Key('W', 1017),
    Key('X', 313),
    Key('Y', 905),
    Key('Z', 806),
    Key(VK_NUMPAD1, 1801), Key(VK_NUMPAD2, 1802), Key(VK_NUMPAD3, 1803),
    Key(VK_NUMPAD7, 1804), Key(VK_NUMPAD8, 1805), Key(VK_NUMPAD9, 1806),
    Key(VK_F1, 1601), Key(VK_F2, 1602), Key(VK_F3, 1604), Key(VK_F4, 1603),
    Key(VK_F8, 1809), Key(VK_F7, 1810), Key(VK_F6, 1811), Key(VK_F5, 1812),
    Key('1', 817), Key('2', 818), Key('3', 820), Key('4', 819),
    Key(VK_SPACE, 1813),
};

// Turns the script-shaped lines into the menu template, one popup per level.
std::vector<MenuTemplateItem> MenuTemplateFromLines(std::span<const MenuLine>& lines)
{
    // Since lines is a reference, whatever a nested call takes is gone for its caller as well. For
    // "Shade" the nested call takes the eight items and their End, and the caller goes on with
    // "Highlight".
    std::vector<MenuTemplateItem> items;
    while (!lines.empty()) {
        MenuLine line = lines.front();
        // The line must leave the span before the switch: a popup's nested call has to start at
        // the first child, or it would meet the same Popup line again and recurse without end.
        lines = lines.subspan(1);
        switch (line.kind) {
        // Ends this level only; the End itself is already consumed, so the caller resumes at the
        // line after it.
        case MenuLineKind::End: return items;
        // A default-constructed template item serves as the separator.
        case MenuLineKind::Separator: items.emplace_back(); break;
        case MenuLineKind::Item: items.emplace_back(line.text, static_cast<unsigned>(line.id)); break;
        // The type of the second argument picks the constructor: a number makes a command, a list
        // of items makes a submenu. A popup therefore has no command id of its own.
        case MenuLineKind::Popup: items.emplace_back(line.text, MenuTemplateFromLines(lines)); break;
        }
    }
    // The outermost call leaves here, once the last End has emptied the span. A popup left
    // unclosed at the end of the table would also return here, without an error.
    return items;
}

}  // namespace

void RegisterGameMenuResources()
{
    // The local static runs the lambda on the first call only, and the language makes concurrent
    // first callers wait for it. If a registration throws, the static stays uninitialised and the
    // next call tries again. The bool has no other use.
    static const bool registered = [] {
        // Only this span is consumed while the template is built; the constant table behind it is
        // untouched.
        std::span<const MenuLine> lines(kMainMenu);
        RegisterMenu("MainMenu", MenuTemplateFromLines(lines));
        RegisterAccelerators("ProgramAccel", std::vector<Accelerator>(std::begin(kProgramAccel), std::end(kProgramAccel)));
        return true;
    }();
    (void)registered;
}
