/*
 * Turns the scenario's parameter data into one long plain text and shows it in a multi-line edit.
 * ParameterReportText does the formatting, section by section, by appending to a local Report
 * whose helpers place the tabs and line ends; it touches no window, so the text can be had without
 * a dialog. The dialog holds a reference to the data and the editor flag, and fills the edit from
 * them when it is initialised. The data must therefore outlive the dialog.
 */
#include "shell/ParameterDataDialog.h"

#include <initializer_list>

#include "mapview/DrawingHelpers.h"
#include "model/HexMap.h"
#include "model/OobFile.h"
#include "model/ParameterData.h"
#include "model/Sides.h"
#include "platform/core/Resources.h"

namespace {

const DialogTemplate kParameterDataDialog{
    "ParameterDataDialog",
    "Parameter Data Dialog",
    0,
    0,
    396,
    210,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    {
        {ControlKind::Static, 0xFFFF, "Parameter Data", 7, 6, 120, 8, SS_LEFT},
        {ControlKind::Edit, ParameterDataDialog::kReportEdit, "", 7, 17, 382, 168,
         WS_TABSTOP | WS_VSCROLL | WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN},
        {ControlKind::Button, IDOK, "OK", 139, 190, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
        {ControlKind::Button, IDHELP, "Help", 207, 190, 50, 14, WS_TABSTOP},
    },
};

// Stands below the template on purpose: objects in one file are initialised top to bottom, so the
// template is complete whenever the lambda runs.
const ResourceRegistration kParameterDataResources([] { RegisterDialogTemplate(&kParameterDataDialog); });

// Bounds both per-mobility loops of the report, so movement costs and movement modifiers cover the
// same mobilities.
constexpr int kMobilitiesReported = ParameterData::FileMobilities;

// Collects the report by appending only. Nothing is padded to a width: columns come from the tabs,
// and the edit's tab stop lines them up.
class Report {
public:
    Report& operator<<(const char* text)
    {
        out += text;
        return *this;
    }
    // A narrower integer or a char converts to this overload too, so it prints as a number and not
    // as a character.
    Report& operator<<(std::int32_t value)
    {
        out += std::to_string(value);
        return *this;
    }
    // The pair is needed because a Windows edit control does not break a line at a lone LF.
    void Line() { out += "\r\n"; }
    void Tab() { out += "\t"; }
    void Heading(const char* text)
    {
        out += text;
        Line();
    }

    // The label brings its own indent and colon and the suffix its own leading space, since Cells
    // adds nothing but tabs. Neither may be null; use "" for no suffix.
    struct Cell {
        const char* label;
        std::int32_t value;
        const char* suffix;
    };
    // One line of cells, a tab between them.
    void Cells(std::initializer_list<Cell> cells)
    {
        // Empty for the first cell and a tab from the second on, so a line neither starts nor ends
        // with a tab. Road 12 and Maximum 20 give "    Road: 12 men", a tab, "    Maximum: 20
        // men".
        const char* separator = "";
        for (const Cell& c : cells) {
            *this << separator << c.label << c.value << c.suffix;
            separator = "\t";
        }
        Line();
    }

    // One line: side 0's value, a tab, side 1's.
    void SidePair(const char* label, const ParameterData::Side2& values, const char* suffix)
    {
        // The label follows the side's name directly, so it has to begin with a space.
        for (int side = 0; side < 2; ++side) {
            *this << "    " << SideName(side) << label << values[side] << suffix;
            if (side == 0) Tab();
        }
        Line();
    }
    // Named values four to a line (three for the ground conditions), each
    // list starting on a new line after its heading.
    template <typename Name, typename Value>
    void Listing(int count, int perLine, Name&& name, Value&& value, const char* suffix)
    {
        for (int i = 0; i < count; ++i) {
            // The break comes before a group, not after it, so item 0 ends the heading's line.
            // With 6 items, 4 to a line, items 0 and 4 start lines and 1, 2, 3 and 5 follow a tab.
            // The last line stays open for the caller to end; a count of 0 writes nothing at all.
            if (i % perLine == 0) {
                Line();
            } else {
                Tab();
            }
            *this << "    " << name(i) << ": " << value(i) << suffix;
        }
    }

    std::string out;
};

}  // namespace

std::string ParameterReportText(const ParameterData& p, bool editorLines)
{
    Report r;
    const bool dawnDusk = p.hasDawnDusk;
    r.Heading("Time Parameters:");
    // The same two hours are printed either way; only their labels depend on whether the scenario
    // has dawn and dusk turns. They are whole hours, so 6 shows as "6:00".
    r.Cells({{dawnDusk ? "    Dawn: " : "    Day: ", p.dawnHour, ":00"},
             {dawnDusk ? "    Dusk: " : "    Night: ", p.duskHour, ":00"}});
    r.Cells({{"    Day turn: ", p.dayTurnHours, " hours"}, {"    Night turn: ", p.nightTurnHours, " hours"}});
    // The value is a word, which a Cell cannot hold, so the line is streamed and must be ended by
    // hand. The second Line leaves the blank line between sections.
    r << "    Has Dawn and Dusk Turns: " << (dawnDusk ? "Yes" : "No");
    r.Line();
    r.Line();

    r.Heading("Stacking Limits:");
    r.Cells({{"    Road: ", p.roadStacking, " men"}, {"    Maximum: ", p.maxStacking, " men"}});
    r.Line();

    r.Heading("Miscellaneous:");
    r.Cells({{"    Foot Speed: ", p.footSpeed, " km/h"}, {"    Infantry Defense: ", p.infantryDefence, ""}});
    r.Cells({{"    Digging-In: ", p.diggingIn, "% per turn"}, {"    Fatigue Recovery: ", p.fatigueRecovery, ""}});
    r.SidePair(" Bridge Value: ", p.bridgeValue, "%");
    r.SidePair(" Pontoon Value: ", p.pontoonValue, "");
    r.SidePair(" Air Availability: ", p.airAvailability, "%");
    r.SidePair(" Air Interdiction: ", p.airInterdiction, "%");
    r.Cells({{"    Interdiction Effect: ", p.interdictionEffect, "%"}});
    r.SidePair(" Air Interception: ", p.airInterception, "%");
    r.SidePair(" SAM Intercept: ", p.samIntercept, "%");
    r.SidePair(" Electronic Warfare: ", p.electronicWarfare, "%");
    r.SidePair(" Rail Capacity: ", p.railCapacity, "");
    r.Cells({{"    Railroad movement: ", p.railroadMovement, ""}});
    r.Cells({{"    Light Bridge Strength: ", p.bridgeStrength[0], ""},
             {"    Medium Bridge Strength: ", p.bridgeStrength[1], ""},
             {"    Heavy Bridge Strength: ", p.bridgeStrength[2], ""}});
    // Two values share one sentence: 50 and 75 read "Infantry Strength of 50% men = 75%
    // effectiveness".
    r << "    Infantry Strength of " << p.infantryMenPercent << "% men = " << p.infantryEffectPercent
      << "% effectiveness";
    r.Line();
    r.SidePair(" Unit Recovery: ", p.unitRecovery, "%");
    r.Cells({{"    Rubble Fire Value: ", p.rubbleFireValue, ""}});
    r.Cells({{"    Refuel Percentage: ", p.refuelPercentage, "%"}});
    r.SidePair(" Dust Spotting: ", p.dustSpotting, "%");
    r.SidePair(" Breakdown: ", p.breakdown, "");
    if (editorLines) r.SidePair(" Air Drop Loss:", p.landingLoss, "%");
    r.Line();

    r.Heading("Air Limitation:");
    // The argument is the visibility in hexes, counted from 1, not an index from 0.
    r.Cells({{"    Visibility 1 Hex: ", p.AirLimitByVisibility(1), "%"},
             {"    Visibility 2 Hexes: ", p.AirLimitByVisibility(2), "%"},
             {"    Visibility 3 Hexes: ", p.AirLimitByVisibility(3), "%"}});
    r.Cells({{"    Visibility 4 Hexes: ", p.AirLimitByVisibility(4), "%"},
             {"    Visibility 5 Hexes: ", p.AirLimitByVisibility(5), "%"}});
    r.Cells({{"    Air Strike Hex Limit: ", p.airStrikeHexLimit, ""}});
    r.Line();

    r.Heading("Artillery Values:");
    r.SidePair(" Counterbattery: ", p.counterbattery, "%");
    r.SidePair(" Stockpiling: ", p.stockpiling, "%");
    r.SidePair(" Stockpile Fire: ", p.stockpileFire, "%");
    r.SidePair(" Artillery Set Up: ", p.artillerySetUp, "%");
    r.SidePair(" Indirect Mod: ", p.indirectMod, "%");
    r.Line();

    r.Heading("Combat Losses (per 1000 combat value):");
    r.Cells({{"    Fire Low Value: ", p.fireLossLow, ""}, {"    Fire High Value: ", p.fireLossHigh, ""}});
    r.Cells({{"    Attacker Low Value: ", p.attackerLossLow, ""}, {"    Attacker High Value: ", p.attackerLossHigh, ""}});
    r.Cells({{"    Defender Low Value: ", p.defenderLossLow, ""}, {"    Defender High Value: ", p.defenderLossHigh, ""}});
    // The editor's form shows this value here as well as in the last line of the report, where
    // both forms have it.
    if (editorLines) {
        r << "    Range Effect: " << "1 / " << p.rangeEffect;
        r.Line();
    }
    r.Line();

    r.Heading("Deception Values");
    r.SidePair(" Range: ", p.deceptionRange, "");
    r.SidePair(" Effect: ", p.deceptionEffect, "%");
    r.SidePair(" Damage: ", p.deceptionDamage, "%");
    r.SidePair(" Detect: ", p.deceptionDetect, "%");
    r.Line();

    // Each listing passes the same index to the name and to the value, so these names must run in
    // the order of the tables they label.
    const auto terrain = [](int t) { return TerrainName(t); };
    const auto hexside = [](int h) { return HexsideName(h); };
    // No Line after this heading or the other streamed ones: Listing begins with its own.
    r << "Terrain Elevations:";
    r.Listing(ParameterData::TerrainTypes, 4, terrain, [&](int t) { return p.terrainHeight[t]; }, " meters");
    r.Line();
    r.Line();

    // The tables are indexed by terrain or hexside first and mobility second, so the lambdas hold
    // m fixed while Listing runs the first index. The single Line between the two listings ends
    // the terrain costs, and the next Listing's opening break then leaves a blank line before the
    // hexside costs.
    for (int m = 0; m < kMobilitiesReported; ++m) {
        r << "Movement Cost: " << MobilityName(m);
        r.Listing(ParameterData::TerrainTypes, 4, terrain, [&](int t) { return p.moveCost[t][m]; }, " MP");
        r.Line();
        r.Listing(ParameterData::HexsideKinds, 4, hexside, [&](int h) { return p.hexsideMoveCost[h][m]; }, " MP");
        r.Line();
        r.Line();
    }

    for (int m = 0; m < kMobilitiesReported; ++m) {
        r << "Movement Modifier: " << MobilityName(m);
        r.Listing(ParameterData::Conditions, 3, [](int c) { return ConditionsName(c); },
                  [&](int c) { return p.moveModifier[c][m]; }, "%");
        r.Line();
        r.Line();
    }

    r.Heading("Movement Modifiers:");
    r.Cells({{"    ZOC Movement Multiplier: ", p.zocMovementMultiplier, ""},
             {"    Movement Elevation Modifier: ", p.elevationMoveCost, " MP per 100 meters"}});
    r.Line();

    r << "Terrain Combat Modifiers:";
    r.Listing(ParameterData::TerrainTypes, 4, terrain, [&](int t) { return p.terrainCombat[t]; }, "%");
    r.Line();
    r.Line();

    r << "Hexside Combat Modifiers:";
    r.Listing(ParameterData::HexsideKinds, 4, hexside, [&](int h) { return p.hexsideCombat[h]; }, "%");
    r.Line();
    r.Line();

    r.Heading("Combat Modifiers");
    r.Cells({{"    Improved: ", p.improved, "%"},
             {"    Trench: ", p.trench, "%"},
             {"    Bunker: ", p.bunker, "%"},
             {"    Pillbox: ", p.pillbox, "%"}});
    r.Cells({{"    Bunker Defense: ", p.bunkerDefence, ""},
             {"    Pillbox Defense: ", p.pillboxDefence, ""},
             {"    Elevation: ", p.elevationCombat, "%"},
             {"    Range Effect: 1/", p.rangeEffect, ""}});
    return r.out;
}

ParameterDataDialog::ParameterDataDialog(const char* templateName, Window* parent, const ParameterData& data,
                                         bool editorLines)
    : Dialog(templateName, parent), data(data), editorLines(editorLines)
{
}

bool ParameterDataDialog::OnInitDialog()
{
    BuildParameterReport();
    CentreOverOwner();
    return true;
}

void ParameterDataDialog::BuildParameterReport()
{
    // The caller names the template, so it may be one without this edit; the dialog then opens
    // without a report.
    Edit* edit = GetItem<Edit>(kReportEdit);
    if (edit == nullptr) return;
    WaitCursor wait;
    // Set before the text, so that its first layout already uses the stop. A single value makes a
    // Windows edit repeat it at each multiple (96, 192, 288), which serves the listings with four
    // columns.
    edit->SetTabStops({kReportTabStop});
    edit->SetWindowText(ParameterReportText(data, editorLines).c_str());
}
