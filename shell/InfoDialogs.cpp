/*
 * Builds the texts, layouts and behaviour of four information dialogs plus the text of a weather
 * report. The templates at the top are registered by name, and each dialog fills its controls from
 * the battle object in OnInitDialog. The two hex lists share one base class: it clears the list,
 * lets the derived class add lines through AddHexLine, and turns a selected line back into its hex
 * for a callback. Strength and victory figures are fetched as totals and then folded into rows.
 * Control ids tie templates to code, so both sides have to change together.
 */
#include "shell/InfoDialogs.h"

#include <cstdio>
#include <map>
#include <string>

#include "ai/GameState.h"
#include "model/Oob.h"
#include "model/OobFile.h"
#include "model/Sides.h"
#include "platform/core/BitmapResources.h"
#include "platform/gfx/Surface.h"
#include "platform/core/Resources.h"
#include "shell/DialogPlacement.h"

namespace {

// The format must hold exactly one long long conversion. The longest plain 64-bit number takes 20
// characters, so 32 bytes leave room for it and the terminator.
std::string Printf(const char* format, long long value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// Pads both numbers to four places, so hex (12, 7) reads "(  12,    7)" and hexes up to four
// digits keep one width.
std::string HexText(int x, int y) { return "(" + Printf("%4lld", x) + ", " + Printf("%4lld", y) + ")"; }

// Only the width varies. The buttons sit 6 units either side of the middle: with cx 220, OK spans
// 54 to 104 and Help 116 to 166. The list needs LBS_USETABSTOPS for the tabs in its lines and
// LBS_NOTIFY for the selection messages. It must stay without LBS_SORT, because a line's index is
// also its place in the dialog's hex list.
DialogTemplate HexListTemplate(const char* name, const char* caption, int cx, const char* heading)
{
    return DialogTemplate{name, caption, 0, 0, cx, 119, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, {
        {ControlKind::Static, 0, heading, 6, 4, cx - 12, 9, SS_LEFT},
        {ControlKind::ListBox, HexListDialog::kListId, "", 6, 14, cx - 12, 82,
         WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT},
        {ControlKind::Button, IDOK, "OK", cx / 2 - 56, 100, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
        {ControlKind::Button, IDHELP, "Help", cx / 2 + 6, 100, 50, 14, WS_TABSTOP},
    }};
}

const DialogTemplate kObjectiveTemplate =
    HexListTemplate("ObjectiveDialog", "Objectives Dialog", 220, "Objectives (Owner, location, value)");
const DialogTemplate kSourceTemplate =
    HexListTemplate("SourceDialog", "Supply Sources Dialog", 181, "Supply Sources (Select to scroll to location)");

// One label and its value per row.
void AddRow(DialogTemplate& t, const char* label, unsigned id, int x, int y)
{
    t.items.push_back({ControlKind::Static, 0, label, x, y, 90, 8, SS_LEFT});
    t.items.push_back({ControlKind::Static, id, "", x + 100, y, 50, 8, SS_RIGHT});
}

// Builds the layout in code because both sides repeat the same ten rows. The side frames start at
// 28 and 134 and are 103 high, so they end at 131 and 237, above the last frame at 241. The values
// start empty and VictoryDialog::OnInitDialog fills them.
DialogTemplate MakeVictoryTemplate()
{
    // Rows 9 units apart stay clear of each other and of the frames round them.
    DialogTemplate t{"VictoryDialog", "Victory Dialog", 0, 0, 224, 314,
                     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, {}};
    AddRow(t, "First Side", 101, 12, 6);
    AddRow(t, "Objective Points", 102, 12, 16);
    // One line per side, in the order of the labels below. The table in
    // VictoryDialog::OnInitDialog has to hold the same ids in the same order, or figures land
    // beside the wrong label.
    const unsigned ids[2][10] = {{104, 108, 105, 109, 106, 110, 1001, 1002, 1003, 1004},
                                 {113, 117, 114, 118, 115, 119, 1005, 1007, 1006, 1008}};
    const char* labels[10] = {"Men Losses",   "Men Point Loss",   "Gun Losses",   "Gun Point Loss",
                              "Vehicle Losses", "Vehicle Point Loss", "Naval Losses", "Naval Point Loss",
                              "Air Losses",   "Air Point Loss"};
    const unsigned groups[2] = {103, 112};
    for (int side = 0; side < 2; ++side) {
        const int top = 28 + side * 106;
        t.items.push_back({ControlKind::GroupBox, groups[side], "", 6, top, 212, 103, 0});
        for (int i = 0; i < 10; ++i) AddRow(t, labels[i], ids[side][i], 12, top + 10 + i * 9);
    }
    t.items.push_back({ControlKind::GroupBox, 121, "Victory Values", 6, 241, 160, 67, 0});
    const char* values[6] = {"Major Defeat", "Minor Defeat", "Minor Victory", "Major Victory", "Total Points",
                             "Outcome"};
    for (int i = 0; i < 6; ++i) {
        t.items.push_back({ControlKind::Static, 0, values[i], 10, 251 + i * 9, 56, 8, SS_LEFT});
        // Gives ids 122 to 125 to the four levels, 126 to the total and 127 to the outcome.
        t.items.push_back({ControlKind::Static, static_cast<unsigned>(122 + i), "", 66, 251 + i * 9, 96, 8, SS_RIGHT});
    }
    t.items.push_back({ControlKind::Button, IDOK, "OK", 170, 256, 48, 14, BS_DEFPUSHBUTTON | WS_TABSTOP});
    t.items.push_back({ControlKind::Button, IDHELP, "Help", 170, 280, 48, 14, WS_TABSTOP});
    return t;
}

const DialogTemplate kVictoryTemplate = MakeVictoryTemplate();

// Trees 101 and 102 belong to sides 0 and 1. The headings 103 and 104 are replaced with the sides'
// current names when the dialog opens.
const DialogTemplate kStrengthTemplate{
    "StrengthDialog", "Strength Dialog", 0, 0, 329, 207, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, {
        {ControlKind::Static, 103, "Allied Strength", 6, 4, 155, 9, SS_LEFT},
        {ControlKind::TreeView, 101, "", 6, 14, 155, 166,
         WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_DISABLEDRAGDROP},
        {ControlKind::Static, 104, "Axis Strength", 168, 4, 155, 9, SS_LEFT},
        {ControlKind::TreeView, 102, "", 168, 14, 155, 166,
         WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_DISABLEDRAGDROP},
        {ControlKind::Button, IDOK, "OK", 104, 187, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
        {ControlKind::Button, IDHELP, "Help", 175, 187, 50, 14, WS_TABSTOP},
    }};

// Defined after the templates, since objects in one source file are constructed in order and these
// must exist before their addresses are registered.
const ResourceRegistration kInfoResources([] {
    RegisterDialogTemplate(&kObjectiveTemplate);
    RegisterDialogTemplate(&kSourceTemplate);
    RegisterDialogTemplate(&kVictoryTemplate);
    RegisterDialogTemplate(&kStrengthTemplate);
});

}  // namespace

// ---- Texts ----

String ObjectiveLine(const char* nation, int x, int y, std::int32_t value, bool fog)
{
    std::string line = nation ? nation : "";
    // A short name needs a second tab to bring the hex to the same column as after a name of nine
    // or more characters.
    line += line.size() < 9 ? "\t\t" : "\t";
    line += HexText(x, y) + " \tvalue = ";
    // Fog matters only for negative values; a value of 0 or more is shown either way.
    if (value >= 0) {
        line += Printf("%3lld", value);
    } else if (fog) {
        line += "?? X";
    } else {
        // 64 bits: the most negative value from a file does not overflow.
        line += Printf("%3lld", (-static_cast<long long>(value) - 1) / 100) + " X";
    }
    return String(line);
}

String SourceLine(const char* side, int x, int y, std::int32_t value, bool explicitSupply)
{
    const std::string name = std::string(side ? side : "").substr(0, 8);
    if (!explicitSupply) return String(name + "\t" + HexText(x, y) + " \tvalue = " + Printf("%3lld", value));
    if (value != 0) return String(name + "\t" + HexText(x, y));
    return String("[" + name + "]\t" + HexText(x, y));
}

String VictoryOutcomeText(std::int64_t total, const std::int32_t levels[4], const char* firstSide)
{
    const std::string outcome = VictoryOutcome(total, levels);
    // A draw belongs to neither side, so it goes without the name. The comparison is with the
    // exact word that VictoryOutcome returns.
    if (outcome == "Draw") return String(outcome);
    return String(std::string(firstSide ? firstSide : "") + " " + outcome);
}

// Categories 4 and 5 are shown as one figure under category 5's noun. For example, {12, 2, 0, 0,
// 1, 1} lists 12, 2 and 2, each with its noun, and leaves out the zeros.
String StrengthItemText(const char* name, const std::int32_t totals[6])
{
    std::string text = name ? name : "";
    bool any = false;
    // Tests all six before any folding, so an entry with nothing but category 4 still counts as
    // present.
    for (int c = 0; c < 6; ++c) any = any || totals[c] != 0;
    if (!any) return String(text + " *** Not Present ***");
    text += " (";
    bool first = true;
    for (int c : {0, 1, 2, 3, 5}) {
        // Ships count the naval units with them.
        const long long total = c == 5 ? static_cast<long long>(totals[4]) + totals[5] : totals[c];
        if (total == 0) continue;
        // The first figure printed may be of any category because zeros are skipped, so the comma
        // depends on a flag and not on the index.
        if (!first) text += ", ";
        first = false;
        text += std::to_string(total) + " " + StrengthNoun(c, total == 1 ? 1 : 2, false);
    }
    return String(text + ")");
}

// Turns the battle's [category][side] arrays into the tally's [side][category] and folds
// categories 4 and 5 into slot 4, as StrengthItemText does for strengths. The local arrays start
// without values, so CategoryLosses has to set every entry read here.
VictoryTally TallyVictory(const GameTurnEvents& battle)
{
    VictoryTally tally;
    std::int32_t losses[TargetCategoryCount][2], points[TargetCategoryCount][2];
    battle.CategoryLosses(losses, points);
    for (int side = 0; side < 2; ++side) {
        for (int c = 0; c < 4; ++c) {
            tally.losses[side][c] = losses[c][side];
            tally.points[side][c] = points[c][side];
        }
        tally.losses[side][4] = losses[4][side] + losses[5][side];
        // Widened before adding, so that two large 32-bit point counts cannot overflow.
        tally.points[side][4] = static_cast<std::int64_t>(points[4][side]) + points[5][side];
    }
    tally.objectivePoints = battle.ObjectivePoints();
    tally.total = battle.VictoryPoints();
    return tally;
}

String WeatherReportText(const GameTurnEvents& battle)
{
    std::string text = "Current Weather: ";
    text += ConditionsName(battle.conditions);
    text += "\nVisibility: " + std::to_string(battle.VisibilityRange()) + " km\n";
    text += "Tomorrow's Forecast: ";
    // A copy, because AddHours changes the date it is called on and the battle's own date must
    // stay.
    DateTime tomorrow = battle.turnState.date;
    tomorrow.AddHours(24);
    std::int32_t chances[5] = {0, 0, 0, 0, 0};
    std::int32_t low = 0, high = 0;
    // The table is read only when the rule is on. With the rule off, or with a result below 1, the
    // forecast is "None" and the zeros above are not shown.
    if (battle.RuleIsOn(RuleProgrammedWeather) && battle.ReadWeatherTable(tomorrow, chances, low, high) >= 1) {
        text += "\n";
        for (int c = 0; c < 5; ++c)
            if (chances[c] != 0)
                text += "    " + std::to_string(chances[c]) + "% chance of " + ConditionsName(c) + "\n";
        text += "    Visibility from " + std::to_string(low) + " to " + std::to_string(high) + " km\n";
    } else {
        text += "None\n";
    }
    return String(text);
}

// ---- Hex lists ----

BEGIN_MESSAGE_MAP(HexListDialog, Dialog)
    ON_LBN_SELCHANGE(HexListDialog::kListId, OnSelChange)
    ON_LBN_DBLCLK(HexListDialog::kListId, OnDoubleClick)
END_MESSAGE_MAP()

HexListDialog::HexListDialog(const char* templateName, Window* parent, GameState* battle)
    : Dialog(templateName, parent), battle(battle)
{
    // Ties the member to the control with this id, so a template used with this class must have a
    // list box numbered kListId.
    SubclassDlgItem(kListId, &list);
}

HexListDialog::~HexListDialog() = default;

// Runs at each opening. The same dialog object can be opened again, so the lines, hexes and choice
// of the last run go first. Without a battle the list stays empty.
bool HexListDialog::OnInitDialog()
{
    list.ResetContent();
    hexes.Clear();
    selected = Pair{-1, -1};
    if (battle) FillHexList();
    PlaceDialogAtThreeQuarters(*this, Owner());
    return true;
}

// The only place that adds lines. It appends to both lists at once, which keeps line n and hex n
// together; a line added to just one of them would shift every later choice.
void HexListDialog::AddHexLine(int x, int y, const String& line)
{
    hexes.Append(Pair{x, y});
    list.AddString(line.Text());
}

// Walks the hexes to the selected index: index 2 stops at the third hex. An empty list, or an
// index past its end, leaves the former choice and makes no callback.
void HexListDialog::OnSelChange()
{
    const int at = list.GetCurSel();
    int n = 0;
    const Pair* found = nullptr;
    for (const Pair& h : hexes) {
        // Without a selection the last hex.
        if (at < 0 || n == at) found = &h;
        if (n == at) break;
        ++n;
    }
    if (!found) return;
    // Stored before the callback runs, because the callback takes no argument and its receiver
    // reads SelectedHex.
    selected = *found;
    if (onSelect) onSelect->Invoke();
}

// Lists column by column, from top to bottom. The base class calls this only with a battle set.
// Fog is looked up for the owner's side and hides an exit hex's points, not the line itself.
void ObjectiveDialog::FillHexList()
{
    for (int x = 0; x < battle->map.columns; ++x)
        for (int y = 0; y < battle->map.rows; ++y) {
            const ObjectiveCell& cell = battle->objectives.At(x, y);
            if (cell.value == 0) continue;
            const bool fog = battle->HasFogOfWar(SideOfNation(cell.nation));
            AddHexLine(x, y, ObjectiveLine(NationNameOrUnknown(cell.nation), x, y, cell.value, fog));
        }
}

// Unlike the objectives, a source whose side has fog of war is left out altogether. The test for
// -1 comes first so that HasFogOfWar is not asked about a hex without a side.
void SourceDialog::FillHexList()
{
    const bool explicitSupply = battle->RuleIsOn(RuleExplicitSupply);
    for (int x = 0; x < battle->map.columns; ++x)
        for (int y = 0; y < battle->map.rows; ++y) {
            const SideValueCell& cell = battle->supplySources.At(x, y);
            if (cell.side == -1 || battle->HasFogOfWar(cell.side)) continue;
            AddHexLine(x, y, SourceLine(SideName(cell.side), x, y, cell.value, explicitSupply));
        }
}

// ---- Strength ----

StrengthDialog::StrengthDialog(const char* templateName, Window* parent, GameState* battle)
    : Dialog(templateName, parent), battle(battle)
{
    // The index in trees is the side number, which SideTree and OnInitDialog rely on.
    SubclassDlgItem(101, &trees[0]);
    SubclassDlgItem(102, &trees[1]);
}

StrengthDialog::~StrengthDialog() = default;

namespace {

// Adds one organisation and, by recursion, those below it; units get no item. Strengths are looked
// up by id and not added up here, so an organisation missing from the map keeps six zeros and
// reads "Not Present".
void InsertStrengthItems(TreeView& tree, const OobNode& entry, TreeItem parent,
                         const std::map<std::int32_t, CategoryTotals>& strengths, bool top)
{
    if (entry.IsUnit()) return;
    std::int32_t totals[6] = {0, 0, 0, 0, 0, 0};
    if (auto it = strengths.find(entry.id); it != strengths.end())
        for (int c = 0; c < 6 && c < static_cast<int>(it->second.size()); ++c) totals[c] = it->second[static_cast<size_t>(c)];
    // Keeps the index within the twelve images the list is created for: level 14 uses image 11 and
    // level -1 uses image 0.
    const int image = entry.level < 0 ? 0 : entry.level > 11 ? 11 : entry.level;
    TreeItem item = tree.InsertItem(StrengthItemText(entry.name.Text(), totals).Text(), image, image, parent);
    if (const auto* organization = dynamic_cast<const OobOrganization*>(&entry))
        for (const OobNode* child : organization->children)
            if (child) InsertStrengthItems(tree, *child, item, strengths, false);
    // Comes after the children are in, since a tree view cannot expand an item that has none. Only
    // top entries are opened, so deeper levels start closed.
    if (top) tree.Expand(item, TVE_EXPAND);
}

}  // namespace

bool StrengthDialog::OnInitDialog()
{
    images.Create(18, 12, ILC_COLOR24 | ILC_MASK, 12, 0);
    // Without the bitmap the image list stays empty, but the trees are still filled with their
    // texts.
    if (const Surface* orgs = LoadBitmapResource("Orgs")) images.Add(orgs, Size(orgs->Width(), orgs->Height()), 0xffffff);
    for (TreeView& tree : trees) {
        tree.DeleteAllItems();
        tree.SetImageList(&images);
    }
    if (battle) {
        // Fetched once and shared by the whole recursion over both trees.
        const auto strengths = battle->OrganizationStrengths();
        for (const OobNode* top : battle->oob.entries) {
            if (!top) continue;
            const int side = SideOfNation(top->nation);
            // Only sides 0 and 1 have a tree to go into, so other results must not reach
            // trees[side]. A side with fog of war keeps an empty tree.
            if ((side != 0 && side != 1) || battle->HasFogOfWar(side)) continue;
            InsertStrengthItems(trees[side], *top, TVI_ROOT, strengths, true);
        }
    }
    SetDlgItemText(103, (std::string(SideName(0)) + " Strength").c_str());
    SetDlgItemText(104, (std::string(SideName(1)) + " Strength").c_str());
    CentreOverOwner();
    return true;
}

// ---- Victory ----

VictoryDialog::VictoryDialog(const char* templateName, Window* parent, GameState* battle)
    : Dialog(templateName, parent), battle(battle)
{
}

VictoryDialog::~VictoryDialog() = default;

bool VictoryDialog::OnInitDialog()
{
    // Without a battle the dialog still opens, with its values blank and without being centred.
    if (!battle) return true;
    const VictoryTally tally = TallyVictory(*battle);
    const unsigned ids[2][10] = {{104, 108, 105, 109, 106, 110, 1001, 1002, 1003, 1004},
                                 {113, 117, 114, 118, 115, 119, 1005, 1007, 1006, 1008}};
    // Rows: men, guns, vehicles, naval, air.
    const int categories[5] = {0, 1, 2, 4, 3};
    for (int side = 0; side < 2; ++side)
        for (int row = 0; row < 5; ++row) {
            const int c = categories[row];
            SetDlgItemText(ids[side][row * 2], Printf("%lld", tally.losses[side][c]).c_str());
            SetDlgItemText(ids[side][row * 2 + 1], Printf("%lld", tally.points[side][c]).c_str());
        }
    // Anything other than 1 counts as side 0. This choice affects only the name and the outcome;
    // the two loss frames stay in side order.
    const int first = battle->firstSide == 1 ? 1 : 0;
    SetDlgItemText(101, SideName(first));
    SetDlgItemText(102, Printf("%lld", tally.objectivePoints).c_str());
    for (int i = 0; i < 4; ++i) SetDlgItemText(122 + i, Printf("%lld", battle->victoryLevels[i]).c_str());
    SetDlgItemText(126, Printf("%lld", tally.total).c_str());
    SetDlgItemText(127, VictoryOutcomeText(tally.total, battle->victoryLevels, SideName(first)).Text());
    SetDlgItemText(103, (std::string(SideName(0)) + " Losses").c_str());
    SetDlgItemText(112, (std::string(SideName(1)) + " Losses").c_str());
    CentreOverOwner();
    return true;
}
