/*
 * Edits the scenario's general settings: title, date, side to move, number of turns, visibility,
 * ground conditions, victory levels and limits for each side. HeaderValues::FromGame takes a copy
 * of these from the game, HeaderDialog shows and changes only its copy, and StoreInGame writes a
 * copy back. On OK the controls are read into a second, temporary copy, which replaces the
 * dialog's values only when every check has passed. One table of control ids and value pointers
 * drives both filling and reading the number boxes. The night air rule selects a larger template
 * with three more pairs of limits.
 */
#include "editor/HeaderDialog.h"

#include <cctype>
#include <cstdio>
#include <optional>
#include <string>

#include "editor/DateCombos.h"
#include "editor/HexDialogs.h"
#include "editor/TitleTable.h"
#include "model/DateTime.h"
#include "model/GameBase.h"
#include "model/Sides.h"
#include "editor/DialogItems.h"
#include "platform/core/Resources.h"

namespace {

constexpr std::uint32_t kEdit = WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;

// Labels with fixed text share id 0xFFFF. Those that must show a side's name are created empty
// under an id of their own, and OnInitDialog fills them in.
DialogItem Label(const char* text, int x, int y, int w = 60, unsigned id = 0xFFFF)
{
    return {ControlKind::Static, id, text, x, y, w, 8, SS_LEFT};
}
DialogItem Edit(unsigned id, int x, int y, int w = 40) { return {ControlKind::Edit, id, "", x, y, w, 12, kEdit}; }
// The height of 120 covers the dropped-down list as well, not just the closed box.
DialogItem Combo(unsigned id, int x, int y, int w = 60) { return {ControlKind::ComboBox, id, "", x, y, w, 120, kEditorCombo}; }

DialogTemplate HeaderTemplate(const char* name, bool alternative)
{
    DialogTemplate t{name, "Header Dialog", 0, 0, 330, alternative ? 260 : 206, kEditorDialogStyle,
                     {
                         Label("Title", 7, 8, 30), Edit(101, 40, 6, 283),
                         Label("Turns", 7, 26, 30), Edit(107, 40, 24, 30),
                         Label("First Side", 90, 26, 40), Combo(106, 135, 24, 70),
                         Label("Year", 7, 44, 30), Combo(102, 7, 54, 50),
                         Label("Month", 62, 44, 30), Combo(103, 62, 54, 70),
                         Label("Day", 137, 44, 30), Combo(104, 137, 54, 40),
                         Label("Hour", 182, 44, 30), Combo(105, 182, 54, 50),
                         {ControlKind::GroupBox, 0xFFFF, "Visibility", 7, 74, 150, 58, 0},
                         Label("Current", 14, 86, 40), Edit(108, 60, 84),
                         Label("Minimum", 14, 100, 40), Edit(110, 60, 98),
                         Label("Maximum", 14, 114, 40), Edit(109, 60, 112),
                         {ControlKind::GroupBox, 0xFFFF, "Conditions", 165, 74, 158, 58, 0},
                         Label("Current", 172, 86, 40), Combo(111, 215, 84, 100),
                         Label("Best", 172, 100, 40), Combo(113, 215, 98, 100),
                         Label("Worst", 172, 114, 40), Combo(112, 215, 112, 100),
                         {ControlKind::GroupBox, 0xFFFF, "Victory Levels", 7, 138, 200, 40, 0},
                         Label("Major Defeat", 14, 148, 45), Edit(116, 14, 160, 40),
                         Label("Minor Defeat", 62, 148, 45), Edit(117, 62, 160, 40),
                         Label("Minor Victory", 110, 148, 45), Edit(118, 110, 160, 40),
                         Label("Major Victory", 158, 148, 45), Edit(119, 158, 160, 40),
                         {ControlKind::GroupBox, 0xFFFF, "Supply Levels", 215, 138, 108, 40, 0},
                         Label("", 222, 148, 45, 120), Edit(114, 222, 160, 40),
                         Label("", 270, 148, 45, 121), Edit(115, 270, 160, 40),
                     }};
    // The top of the button row, pushed down by 44 when the extra groups are inserted above it:
    // 186 in the plain form, 230 in the alternative one.
    int y = 186;
    if (alternative) {
        struct Pair {
            const char* caption;
            unsigned labels[2];
            unsigned edits[2];
        };
        const Pair pairs[3] = {{"Guided Missile Experience", {1027, 1029}, {1028, 1030}},
                               {"Chemical Limits", {1031, 1032}, {1033, 1034}},
                               {"Artillery Mine Limits", {1035, 1036}, {1037, 1038}}};
        // Three groups side by side at x = 7, 115 and 223, each 104 wide, so the last ends at 327
        // within the dialog's width of 330. Within a group the second side's label and box sit 48
        // to the right of the first's.
        for (int i = 0; i < 3; ++i) {
            const int x = 7 + i * 108;
            t.items.push_back({ControlKind::GroupBox, 0xFFFF, pairs[i].caption, x, y - 4, 104, 40, 0});
            for (int s = 0; s < 2; ++s) {
                t.items.push_back(Label("", x + 5 + s * 48, y + 6, 45, pairs[i].labels[s]));
                t.items.push_back(Edit(pairs[i].edits[s], x + 5 + s * 48, y + 18, 40));
            }
        }
        y += 44;
    }
    t.items.push_back({ControlKind::Button, IDOK, "OK", 83, y, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON});
    t.items.push_back({ControlKind::Button, IDCANCEL, "Cancel", 140, y, 50, 14, WS_TABSTOP});
    t.items.push_back({ControlKind::Button, IDHELP, "Help", 197, y, 50, 14, WS_TABSTOP});
    return t;
}

// The decimal number at the start of the text (none gives 0, as before);
// nothing when it lies outside 32 bits.
std::optional<std::int32_t> ReadFittingNumber(const String& text)
{
    const std::string s = text.Std();
    size_t i = s.find_first_not_of(" \t\r\n");
    if (i == std::string::npos) return 0;
    bool negative = false;
    // Reads the sign and steps past it in one go; a sign without a digit after it still gives 0
    // below.
    if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
    // The cast matters: isdigit is undefined for negative values, which a plain char can hold for
    // non-ASCII text.
    if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return 0;
    std::int64_t value = 0;
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
        value = value * 10 + (s[i] - '0');
        // Stopping here keeps the 64-bit sum from overflowing however many digits follow. The
        // limit is one above INT32_MAX so that "-2147483648" can get through: its digits add up to
        // 2147483648 and fit once negated, while the same digits without the minus fail the last
        // check. Text after the digits is ignored, so "12abc" gives 12.
        if (value > std::int64_t{INT32_MAX} + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

const DialogTemplate kHeaderDialog = HeaderTemplate("HeaderDialog", false);
const DialogTemplate kHeaderDialogAlt = HeaderTemplate("HeaderDialogAlt", true);

// Stands after both templates so that they are already initialised when they are registered.
const ResourceRegistration kHeaderResources([] {
    RegisterDialogTemplate(&kHeaderDialog);
    RegisterDialogTemplate(&kHeaderDialogAlt);
});

void CopyPair(std::int32_t* to, const std::int32_t* from)
{
    to[0] = from[0];
    to[1] = from[1];
}

}  // namespace

// Takes the extra pairs whether or not the dialog will show them, so that StoreInGame can write
// back a complete set.
HeaderValues HeaderValues::FromGame(const GameBase& game)
{
    HeaderValues v;
    v.title = game.title;
    v.turnState.CopyTurnState(game.turnState);
    for (int i = 0; i < 4; ++i) v.victoryLevels[i] = game.victoryLevels[i];
    CopyPair(v.supplyLevel, game.supplyLevel);
    CopyPair(v.guidedMissileExperience, game.guidedMissileExperience);
    CopyPair(v.chemicalLimit, game.chemicalLimit);
    CopyPair(v.artilleryMineLimit, game.artilleryMineLimit);
    v.visibility = game.visibility;
    v.minVisibility = game.minVisibility;
    v.maxVisibility = game.maxVisibility;
    v.conditions = game.conditions;
    v.bestConditions = game.bestConditions;
    v.worstConditions = game.worstConditions;
    return v;
}

// Turn state, victory levels, visibility and conditions go through the game's own setters as whole
// groups; the title and the pairs for each side are assigned directly.
void HeaderValues::StoreInGame(GameBase& game) const
{
    game.title = title;
    game.SetTurnState(turnState);
    game.SetVictoryLevels(victoryLevels[0], victoryLevels[1], victoryLevels[2], victoryLevels[3]);
    CopyPair(game.supplyLevel, supplyLevel);
    CopyPair(game.guidedMissileExperience, guidedMissileExperience);
    CopyPair(game.chemicalLimit, chemicalLimit);
    CopyPair(game.artilleryMineLimit, artilleryMineLimit);
    game.SetVisibilityRange(visibility, minVisibility, maxVisibility);
    game.SetGroundConditions(conditions, bestConditions, worstConditions);
}

BEGIN_MESSAGE_MAP(HeaderDialog, Dialog)
    ON_CBN_SELCHANGE(111, OnCurrentConditionsChange)
    ON_CBN_SELCHANGE(113, OnBestConditionsChange)
    ON_CBN_SELCHANGE(112, OnWorstConditionsChange)
END_MESSAGE_MAP()

HeaderDialog::HeaderDialog(Window* parent, const HeaderValues& values)
    : Dialog(GetNightAirRule() ? "HeaderDialogAlt" : "HeaderDialog", parent), values(values)
{
}

// Ties each number box to the value it edits and to the name used in error messages. The pointers
// lead into v, so the table must not outlive it: OnInitDialog builds one over the stored values,
// ReadHeaderDialog one over its temporary copy. Ids do not follow the order on screen; 110 is the
// minimum and 109 the maximum. In the pairs, index 0 belongs to side 0 and index 1 to side 1.
std::vector<HeaderDialog::NumberField> HeaderDialog::NumberFields(HeaderValues& v)
{
    const std::string sides[2] = {SideName(0), SideName(1)};
    return {
        {108, &v.visibility, "Current visibility"},
        {110, &v.minVisibility, "Minimum visibility"},
        {109, &v.maxVisibility, "Maximum visibility"},
        {116, &v.victoryLevels[0], "Major Defeat"},
        {117, &v.victoryLevels[1], "Minor Defeat"},
        {118, &v.victoryLevels[2], "Minor Victory"},
        {119, &v.victoryLevels[3], "Major Victory"},
        {114, &v.supplyLevel[0], sides[0] + " supply level"},
        {115, &v.supplyLevel[1], sides[1] + " supply level"},
        {1028, &v.guidedMissileExperience[0], sides[0] + " guided missile experience"},
        {1030, &v.guidedMissileExperience[1], sides[1] + " guided missile experience"},
        {1033, &v.chemicalLimit[0], sides[0] + " chemical limit"},
        {1034, &v.chemicalLimit[1], sides[1] + " chemical limit"},
        {1037, &v.artilleryMineLimit[0], sides[0] + " artillery mine limit"},
        {1038, &v.artilleryMineLimit[1], sides[1] + " artillery mine limit"},
    };
}

void HeaderDialog::SetNumber(unsigned id, std::int32_t value)
{
    // The table lists boxes from both templates, so those absent from the plain one are passed
    // over.
    if (!GetDlgItem(id)) return;
    SetDlgItemText(id, std::to_string(value).c_str());
}

bool HeaderDialog::OnInitDialog()
{
    SubclassDlgItem(102, &year);
    SubclassDlgItem(103, &month);
    SubclassDlgItem(104, &day);
    SubclassDlgItem(105, &hour);
    SubclassDlgItem(106, &side);
    SubclassDlgItem(111, &current);
    SubclassDlgItem(113, &best);
    SubclassDlgItem(112, &worst);
    SetDlgItemText(101, values.title.Text());
    SetNumber(107, values.turnState.lastTurn);
    const DateTime& date = values.turnState.date;
    FillDateCombos(year, month, day, hour, date);
    side.AddString(SideName(0));
    side.AddString(SideName(1));
    side.SetCurSel(values.turnState.sideToMove);
    for (ComboBox* box : {&current, &best, &worst}) {
        // PerTitleNumber is itself a valid index, hence the inclusive bound. All three boxes get
        // the same entries in the same order, which lets the handlers below compare selections
        // directly.
        for (int c = 0; c <= PerTitleNumber; ++c) box->AddString(ConditionsName(c));
    }
    current.SetCurSel(values.conditions);
    best.SetCurSel(values.bestConditions);
    worst.SetCurSel(values.worstConditions);
    // Ids alternate between side 0 and side 1, so i % 2 picks the name. The last six exist only in
    // the alternative template.
    const unsigned sideLabels[] = {120, 121, 1027, 1029, 1031, 1032, 1035, 1036};
    for (int i = 0; i < 8; ++i) {
        if (GetDlgItem(sideLabels[i])) SetDlgItemText(sideLabels[i], SideName(i % 2));
    }
    for (const NumberField& field : NumberFields(values)) SetNumber(field.id, *field.value);
    CenterWindow();
    return true;
}

// The three handlers keep best <= current <= worst, where a lower index is a better condition.
// Here the limits give way to the new current value: with best 2 and worst 3, choosing 1 pulls
// best down to 1 and leaves worst alone.
void HeaderDialog::OnCurrentConditionsChange()
{
    const int c = current.GetCurSel();
    if (c < best.GetCurSel()) best.SetCurSel(c);
    if (c > worst.GetCurSel()) worst.SetCurSel(c);
}

// A new best pushes the other two up when they fall below it: with current 1 and worst 2, a best
// of 3 moves both to 3.
void HeaderDialog::OnBestConditionsChange()
{
    const int b = best.GetCurSel();
    if (worst.GetCurSel() < b) worst.SetCurSel(b);
    if (current.GetCurSel() < b) current.SetCurSel(b);
}

// The mirror case: with best 2 and current 3, a worst of 1 brings both down to 1.
void HeaderDialog::OnWorstConditionsChange()
{
    const int w = worst.GetCurSel();
    if (w < best.GetCurSel()) best.SetCurSel(w);
    if (w < current.GetCurSel()) current.SetCurSel(w);
}

// Always returns false, so that a failed check can report, put the focus on the offending box and
// leave ReadHeaderDialog in a single statement.
bool HeaderDialog::Refuse(unsigned id, const std::string& text)
{
    MessageBox(text.c_str(), "Header Dialog", MB_OK | MB_ICONEXCLAMATION);
    if (Window* item = GetDlgItem(id)) item->SetFocus();
    return false;
}

bool HeaderDialog::ReadHeaderDialog()
{
    // Starting from the stored values carries over whatever the current template has no box for.
    // Any refusal below drops this copy and leaves the stored values as they were.
    HeaderValues read = values;
    std::string title = GetDlgItemText(101).Std();
    // An overlong title is cut to 255 bytes without a message, unlike the numbers, which are
    // refused.
    if (title.size() > 255) title.resize(255);
    read.title.AssignText(title.c_str());
    const DateTime date = ReadDateCombos(year, month, day, hour, values.turnState.date);
    // The month is checked first so that MonthLength and MonthName are asked only about 1 to 12.
    // For a month of 30 days, day 31 is refused and the focus goes to the day box.
    if (date.month >= 1 && date.month <= 12 && date.day > MonthLength(date.month)) {
        return Refuse(104, "Day: " + std::string(MonthName(date.month)) + " has only " +
                               std::to_string(MonthLength(date.month)) + " days, so " + std::to_string(date.day) + " " +
                               MonthName(date.month) + " " + std::to_string(date.year) + " does not exist.");
    }
    // Has to come before the number fields are read, so that the Turns box has the last word on
    // lastTurn. No selected side counts as side 0.
    read.turnState.InitTurnState(date, side.GetCurSel() < 0 ? 0 : side.GetCurSel(), 0);
    std::vector<NumberField> fields = NumberFields(read);
    // Turns is added only here because OnInitDialog fills that box separately. Being first, it is
    // also the first number to be reported when several are out of range.
    fields.insert(fields.begin(), NumberField{107, &read.turnState.lastTurn, "Turns"});
    for (const NumberField& field : fields) {
        // Without this skip, the empty text of an absent box would be read as 0 and replace the
        // value carried over from the game.
        if (!GetDlgItem(field.id)) continue;
        const std::optional<std::int32_t> number = ReadFittingNumber(GetDlgItemText(field.id));
        if (!number) {
            return Refuse(field.id, field.name + ": " + GetDlgItemText(field.id).Std() +
                                        " does not fit; the number must lie from -2147483648 to 2147483647.");
        }
        *field.value = *number;
    }
    // Compared only after the loop, when both numbers have been read; equal limits are allowed.
    if (read.minVisibility > read.maxVisibility) {
        return Refuse(110, "Minimum visibility: " + std::to_string(read.minVisibility) + " lies above the maximum, " +
                               std::to_string(read.maxVisibility) + ".");
    }
    read.conditions = current.GetCurSel();
    read.bestConditions = best.GetCurSel();
    read.worstConditions = worst.GetCurSel();
    // The single point where the dialog's values change, reached only after every check has
    // passed.
    values = read;
    return true;
}

void HeaderDialog::OnOK()
{
    // After a refusal the dialog stays open with the user's entries still in the controls.
    if (!ReadHeaderDialog()) return;
    Dialog::OnOK();
}
