/*
 * Holds the editor's menu, accelerator keys and prompt texts as tables in code and registers them
 * under names and numbers for the window code to look up. The command number ties the tables
 * together: the same value identifies a menu item, the key that triggers it and the text that
 * explains it, and it must equal the id in the frames' message maps. RegisterEditorResources has
 * to run before the main window is created, because the window loads the accelerators by name.
 */
#include "editor/EditorMenuData.h"

#include <iterator>

#include "editor/EditorViewFrame.h"
#include "platform/core/Messages.h"
#include "platform/core/Resources.h"

namespace {

using M = MenuTemplateItem;

// Builds the menu tree afresh on each call. An item made from a text and a number is a command;
// one made from a text and a braced list is a submenu, which can be nested, as Corps Attachments
// is inside Units. M() without arguments stands between groups of related commands. Items appear
// in the order written here.
std::vector<M> EditorMainMenu()
{
    // Numbers are grouped in hundreds by menu or submenu, so File has 101 to 107 and Highlight
    // uses 11xx. The position of an item does not follow its number: Info (8xx) comes after View
    // (9xx), and under Initial View 1303 stands before 1302. Moving an item is therefore harmless,
    // but changing its number means changing its handler, key and prompt as well. Each number
    // occurs once in this menu.
    return {
        M("File", {M("New...", 101), M("Open...", 102), M("Save", 103), M("Save As...", 104), M(),
                   M("Missing Unit Pictures...", 105), M("Filenames...", 106), M(), M("Exit", 107)}),
        M("Scenario", {M("Header...", 201), M("Description...", 202), M("Air Support...", 203)}),
        M("Command",
          {M("To Top of Stack", 301), M("To Bottom of Stack", 302), M(), M("Turn Clockwise", 303),
           M("Turn Counterclockwise", 304), M(), M("Change Travel Mode", 305), M("Change Rail Mode", 306), M(),
           M("Increase Strength", 307), M("Decrease Strength", 308), M("Increase Fatigue", 309),
           M("Decrease Fatigue", 310), M(), M("Toggle Disrupted", 311), M("Toggle Low Ammo", 312),
           M("Toggle Low Fuel", 313), M("Toggle Stockpiled", 314), M("Toggle Fixed", 315), M("Toggle Facing", 316),
           M("Toggle On-Foot", 317), M(), M("Combine/Breakdown", 318), M("Deploy/Recall Deception", 319), M(),
           M("Remove From Map", 320), M("Display Unit Dialog", 321)}),
        M("Engineer", {M("Toggle Bridge", 401), M("Toggle Has Boats", 402)}),
        M("Hexes",
          {M("Add/Remove Objective", 501), M("Add/Remove Supply Source", 502), M("Add/Remove SAM Sites", 503), M(),
           M("Add/Clear Improved", 504), M("Add/Clear Trenches", 505), M("Add/Clear Mines", 506),
           M("Add/Clear Chemicals", 507), M("Add/Clear Bunkers", 508), M("Add/Clear Pillboxes", 509),
           M("Add/Clear Impassible Hexes", 510), M(), M("Set/Clear Rubble", 511), M("Set/Clear Vacated", 512),
           M("Set/Clear Penetrated", 513), M("Set/Clear Rail Damage", 514), M(),
           M("Establish Bridge/Ditch Damage", 515), M("Set/Clear Full-Hex Bridge Damage", 516),
           M("Set/Clear Wired Bridge", 517), M("Establish Anti-Tank Ditches", 518), M(),
           M("Shift Units on Map", 519)}),
        M("Units", {M("Scheduled...", 601), M("Add Reinforcement...", 602), M("Add Release...", 603),
                    M("View/Delete Releases...", 604), M("Supply Variations...", 605), M("Withdrawals...", 606),
                    M("Corps Attachments", {M("Side 0", 607), M("Side 1", 608)}), M("Strategies...", 609)}),
        M("A/I", {M("Add Active Order...", 701), M("Add Hold Order...", 702), M("View/Delete Orders...", 703), M(),
                  M("Add Bridge Order...", 704), M("View/Delete Bridge Orders...", 705), M(),
                  M("Add Deception Deploy Hex", 706), M("View/Delete Deploy Hexes...", 707)}),
        M("View",
          {M("Units Off", 901), M("Unit Bases Off", 902), M("Objectives", 903), M("Supply Sources", 904),
           M("Full Screen Map", 906), M("Map Contours", 907), M("Divisional Markings", 911),
           M("Special Markers On Top", 912), M("Area Boundaries", 913), M(),
           M("Shade", {M("Visible Hexes", 1001), M("Command Range", 1002), M("Maximum Range", 1004)}),
           M("Highlight",
             {M("Fixed Units", 1107), M("Low on Ammo or Fuel", 1110), M("Disrupted or Broken Units", 1103),
              M("High Fatigue Units", 1111), M("Non-Full Strength Units", 1106), M("Headquarters", 1104),
              M("Engineer Units", 1105), M("Organization", 1109), M("Indirect Fire Spotters", 1117),
              M("Single Use Units", 1116), M("Road Stacking Limits", 1115)}),
           M(), M("2D Zoom-Out View", 915), M("2D Normal View", 916), M("3D Normal View", 917),
           M("3D Zoom-Out View", 918), M(), M("Locations...", 905), M("Show Organization...", 908),
           M("Find Unit...", 909), M("Jump Dialog...", 910), M("Hex By Coordinate...", 914)}),
        M("Info", {M("Strength...", 801), M("Objectives...", 802), M("Supply Sources...", 803)}),
        M("Settings",
          {M("Prompt for Scenario", 1201), M("Beep on Error", 1202), M("Blink Hot Spot", 1203),
           M("Smooth Scroll", 1204), M("Auto Scroll", 1205), M("Graphical Unit Icons", 1206),
           M("Hex Outlines", 1207), M("Confirm Unit Removals", 1208), M("Complete Toolbar", 1209),
           M("Alternative Highlighting", 1210), M("Alt Label Style", 1211), M("3D Counters", 1212),
           M("Alternative Scrolling", 1213), M(),
           M("Initial View", {M("Last View", 1301), M("2D Normal View", 1303), M("2D Zoom-Out View", 1302),
                              M("3D Normal View", 1304), M("3D Zoom-Out View", 1305)}),
           M("Hex Info Area", {M("Left", 1401), M("Right", 1402), M("Top", 1403), M("Bottom", 1404)})}),
        M("Help", {M("General Help", 1501), M("Parameter Data...", 1502), M(), M("About scnedit...", 1503)}),
    };
}

// FVIRTKEY makes the key a virtual-key code and not a character, so Shift and Caps Lock do not
// matter. Letters must be written in upper case: 'F' is the F key, but 'f' has the value 0x66,
// which is VK_NUMPAD6.
constexpr Accelerator Key(unsigned key, unsigned command) { return {FVIRTKEY, key, command}; }
// Matches only while Alt is held, just as an entry without FALT matches only while it is not. A
// command that should work both ways needs two entries, as 1109 has for O.
constexpr Accelerator Alt(unsigned key, unsigned command) { return {FVIRTKEY | FALT, key, command}; }

// The digits at the top of the keyboard pair the views: 1 and 2 are the 2D zoom-out and normal
// views, 3 and 4 the same for 3D, which is why '4' gives 917 and '3' gives 918. The keypad numbers
// do not follow the digits, since 4 to 6 are unused: keypad 7 gives 1704. With Num Lock off,
// keypad 7 arrives as VK_HOME and gives 1707 instead. Commands 1701 to 1708 and 1802 have no menu
// item.
const Accelerator kEditorAccel[] = {
    Key(VK_F1, 1501),
    Key(VK_NUMPAD1, 1701), Key(VK_NUMPAD2, 1702), Key(VK_NUMPAD3, 1703),
    Key(VK_NUMPAD7, 1704), Key(VK_NUMPAD8, 1705), Key(VK_NUMPAD9, 1706),
    Key('F', 1707), Key(VK_HOME, 1707), Key('B', 1708), Key(VK_END, 1708),
    Key(VK_SPACE, 1802),
    Key('Z', 906), Key('V', 911), Key('P', 908), Key('J', 910),
    Key('1', 915), Key('2', 916), Key('4', 917), Key('3', 918),
    Key('Q', 1104), Key('O', 1109), Alt('O', 1109), Key('W', 1117),
    Key('S', 1001), Key('H', 1004),
};

// One row of the prompt table. Rows are registered one by one under their number, so their order
// has no effect.
struct Prompt {
    // The command number the text belongs to. It need not be a menu command: 1600, 1601 and 1801
    // have a prompt but no item in the menu above.
    unsigned id;
    // Both parts in one string, parted by a newline. For 307 the status bar part mentions the Alt
    // key's step of 10, while the tool tip is just "Increase Strength". A row without the newline
    // would have no separate tip.
    const char* text;
};

// "Prompt\nTip": the status-bar prompt and the tool tip.
const Prompt kPrompts[] = {
    {101, "Start a new scenario from a map, an order of battle and parameter data\nNew Scenario"},
    {102, "Open an existing scenario\nOpen"},
    {103, "Save the scenario\nSave"},
    {104, "Save the scenario under a new name\nSave As"},
    {105, "List the unit pictures that could not be found\nMissing Unit Pictures"},
    {106, "Show the scenario's data file names\nFile Names"},
    {107, "Quit the editor; asks to save the scenario\nExit"},
    {201, "Edit the scenario header\nHeader"},
    {202, "Edit the author and the description\nDescription"},
    {203, "Edit the air support\nAir Support"},
    {301, "Move the selected units to the top of the stack\nTo Top of Stack"},
    {302, "Move the selected units to the bottom of the stack\nTo Bottom of Stack"},
    {303, "Turn the selected units clockwise\nTurn Clockwise"},
    {304, "Turn the selected units counterclockwise\nTurn Counterclockwise"},
    {305, "Change the travel mode of the selected units\nChange Travel Mode"},
    {306, "Change the rail mode of the selected units\nChange Rail Mode"},
    {307, "Increase the strength of the selected units (Alt: by 10)\nIncrease Strength"},
    {308, "Decrease the strength of the selected units (Alt: by 10)\nDecrease Strength"},
    {309, "Increase the fatigue of the selected units (Alt: by 10)\nIncrease Fatigue"},
    {310, "Decrease the fatigue of the selected units (Alt: by 10)\nDecrease Fatigue"},
    {311, "Toggle the disrupted state of the selected units\nToggle Disrupted"},
    {312, "Toggle low ammunition of the selected units\nToggle Low Ammo"},
    {313, "Toggle low fuel of the selected units\nToggle Low Fuel"},
    {314, "Toggle stockpiled ammunition of the selected units\nToggle Stockpiled"},
    {315, "Toggle the fixed state of the selected units\nToggle Fixed"},
    {316, "Toggle the facing restriction of the selected units\nToggle Facing"},
    {317, "Toggle on-foot of the selected units\nToggle On-Foot"},
    {318, "Combine the selected units (Alt: break down)\nCombine/Breakdown"},
    {319, "Deploy or recall deception units\nDeploy/Recall Deception"},
    {320, "Remove the selected units from the map\nRemove From Map"},
    {321, "Show the unit placement dialog\nDisplay Unit Dialog"},
    {401, "Toggle the bridge of the selected bridge engineers\nToggle Bridge"},
    {402, "Toggle boats of the selected engineers\nToggle Has Boats"},
    {501, "Add or remove a victory objective at the hot spot\nAdd/Remove Objective"},
    {502, "Add or remove a supply source at the hot spot\nAdd/Remove Supply Source"},
    {504, "Set/Clear Improved placement mode\nSet/Clear Improved"},
    {505, "Set/Clear Trenches placement mode\nSet/Clear Trenches"},
    {506, "Set/Clear Mines placement mode\nSet/Clear Mines"},
    {508, "Set/Clear Bunkers placement mode\nSet/Clear Bunkers"},
    {509, "Set/Clear Pillboxes placement mode\nSet/Clear Pillboxes"},
    {510, "Set/Clear Impassible Hexes placement mode\nSet/Clear Impassible Hexes"},
    {1501, "Open the editor's help\nHelp"},
    {1600, "Zoom the map in\nZoom In"},
    {1601, "Zoom the map out\nZoom Out"},
    {901, "Hide or show the units\nUnits Off"},
    {902, "Hide or show the unit bases\nUnit Bases Off"},
    {903, "Show or hide the objectives\nObjectives"},
    {907, "Show or hide the map contours\nMap Contours"},
    {910, "Jump to a point of the whole map\nJump Dialog"},
    {1001, "Shade the hexes visible from the hot spot\nVisible Hexes"},
    {1103, "Highlight disrupted or broken units\nDisrupted or Broken Units"},
    {1107, "Highlight fixed units\nFixed Units"},
    {1109, "Highlight the selected unit's organisation\nOrganization"},
    {1110, "Highlight units low on ammunition or fuel\nLow on Ammo or Fuel"},
    {1801, "Toggle between move and place mode\nMove/Place Mode"},
};

}  // namespace

// May be called more than once; calls after the first successful one register nothing.
void RegisterEditorResources()
{
    // The initializer of a local static runs once, even if several threads arrive together, so the
    // lambda's registrations are not repeated. Its return value serves only to give the static
    // something to hold. Should a registration throw, the static stays uninitialized and the next
    // call tries again.
    static const bool registered = [] {
        RegisterMenu("MainMenu", EditorMainMenu());
        // The name must match the one EditorMainFrameOnCreate passes to LoadAccelTable. Taking
        // both ends from the array lets the table grow without a separate count.
        RegisterAccelerators("ProgramAccel", std::vector<Accelerator>(std::begin(kEditorAccel), std::end(kEditorAccel)));
        for (const Prompt& p : kPrompts) RegisterString(p.id, p.text);
        // The view layer's dialog templates share the same guard, so one call to this function
        // covers them too.
        RegisterEditorViewTemplates();
        return true;
    }();
    (void)registered;
}
