#include "shell/ParameterDataDialog.h"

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

const ResourceRegistration kParameterDataResources([] { RegisterDialogTemplate(&kParameterDataDialog); });

constexpr int kMobilitiesReported = ParameterData::FileMobilities;

class Report {
public:
    Report& operator<<(const char* text)
    {
        out += text;
        return *this;
    }
    Report& operator<<(std::int32_t value)
    {
        out += std::to_string(value);
        return *this;
    }
    void Line() { out += "\r\n"; }
    void Tab() { out += "\t"; }

    // One line: side 0's value, a tab, side 1's.
    void SidePair(const char* label, const ParameterData::Side2& values, const char* suffix)
    {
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

std::string ParameterReportText(const ParameterData& p)
{
    Report r;
    r << "Time Parameters:";
    r.Line();
    const bool dawnDusk = p.hasDawnDusk;
    r << (dawnDusk ? "    Dawn: " : "    Day: ") << p.dawnHour << ":00";
    r.Tab();
    r << (dawnDusk ? "    Dusk: " : "    Night: ") << p.duskHour << ":00";
    r.Line();
    r << "    Day turn: " << p.dayTurnHours << " hours";
    r.Tab();
    r << "    Night turn: " << p.nightTurnHours << " hours";
    r.Line();
    r << "    Has Dawn and Dusk Turns: " << (dawnDusk ? "Yes" : "No");
    r.Line();
    r.Line();

    r << "Stacking Limits:";
    r.Line();
    r << "    Road: " << p.roadStacking << " men";
    r.Tab();
    r << "    Maximum: " << p.maxStacking << " men";
    r.Line();
    r.Line();

    r << "Miscellaneous:";
    r.Line();
    r << "    Foot Speed: " << p.footSpeed << " km/h";
    r.Tab();
    r << "    Infantry Defense: " << p.infantryDefence;
    r.Line();
    r << "    Digging-In: " << p.diggingIn << "% per turn";
    r.Tab();
    r << "    Fatigue Recovery: " << p.fatigueRecovery;
    r.Line();
    r.SidePair(" Bridge Value: ", p.bridgeValue, "%");
    r.SidePair(" Pontoon Value: ", p.pontoonValue, "");
    r.SidePair(" Air Availability: ", p.airAvailability, "%");
    r.SidePair(" Air Interdiction: ", p.airInterdiction, "%");
    r << "    Interdiction Effect: " << p.interdictionEffect << "%";
    r.Line();
    r.SidePair(" Air Interception: ", p.airInterception, "%");
    r.SidePair(" SAM Intercept: ", p.samIntercept, "%");
    r.SidePair(" Electronic Warfare: ", p.electronicWarfare, "%");
    r.SidePair(" Rail Capacity: ", p.railCapacity, "");
    r << "    Railroad movement: " << p.railroadMovement;
    r.Line();
    r << "    Light Bridge Strength: " << p.bridgeStrength[0];
    r.Tab();
    r << "    Medium Bridge Strength: " << p.bridgeStrength[1];
    r.Tab();
    r << "    Heavy Bridge Strength: " << p.bridgeStrength[2];
    r.Line();
    r << "    Infantry Strength of " << p.infantryMenPercent << "% men = " << p.infantryEffectPercent
      << "% effectiveness";
    r.Line();
    r.SidePair(" Unit Recovery: ", p.unitRecovery, "%");
    r << "    Rubble Fire Value: " << p.rubbleFireValue;
    r.Line();
    r << "    Refuel Percentage: " << p.refuelPercentage << "%";
    r.Line();
    r.SidePair(" Dust Spotting: ", p.dustSpotting, "%");
    r.SidePair(" Breakdown: ", p.breakdown, "");
    r.Line();

    r << "Air Limitation:";
    r.Line();
    r << "    Visibility 1 Hex: " << p.AirLimitByVisibility(1) << "%";
    r.Tab();
    r << "    Visibility 2 Hexes: " << p.AirLimitByVisibility(2) << "%";
    r.Tab();
    r << "    Visibility 3 Hexes: " << p.AirLimitByVisibility(3) << "%";
    r.Line();
    r << "    Visibility 4 Hexes: " << p.AirLimitByVisibility(4) << "%";
    r.Tab();
    r << "    Visibility 5 Hexes: " << p.AirLimitByVisibility(5) << "%";
    r.Line();
    r << "    Air Strike Hex Limit: " << p.airStrikeHexLimit;
    r.Line();
    r.Line();

    r << "Artillery Values:";
    r.Line();
    r.SidePair(" Counterbattery: ", p.counterbattery, "%");
    r.SidePair(" Stockpiling: ", p.stockpiling, "%");
    r.SidePair(" Stockpile Fire: ", p.stockpileFire, "%");
    r.SidePair(" Artillery Set Up: ", p.artillerySetUp, "%");
    r.SidePair(" Indirect Mod: ", p.indirectMod, "%");
    r.Line();

    r << "Combat Losses (per 1000 combat value):";
    r.Line();
    r << "    Fire Low Value: " << p.fireLossLow;
    r.Tab();
    r << "    Fire High Value: " << p.fireLossHigh;
    r.Line();
    r << "    Attacker Low Value: " << p.attackerLossLow;
    r.Tab();
    r << "    Attacker High Value: " << p.attackerLossHigh;
    r.Line();
    r << "    Defender Low Value: " << p.defenderLossLow;
    r.Tab();
    r << "    Defender High Value: " << p.defenderLossHigh;
    r.Line();
    r.Line();

    r << "Deception Values";
    r.Line();
    r.SidePair(" Range: ", p.deceptionRange, "");
    r.SidePair(" Effect: ", p.deceptionEffect, "%");
    r.SidePair(" Damage: ", p.deceptionDamage, "%");
    r.SidePair(" Detect: ", p.deceptionDetect, "%");
    r.Line();

    const auto terrain = [](int t) { return TerrainName(t); };
    const auto hexside = [](int h) { return HexsideName(h); };
    r << "Terrain Elevations:";
    r.Listing(ParameterData::TerrainTypes, 4, terrain, [&](int t) { return p.terrainHeight[t]; }, " meters");
    r.Line();
    r.Line();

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

    r << "Movement Modifiers:";
    r.Line();
    r << "    ZOC Movement Multiplier: " << p.zocMovementMultiplier;
    r.Tab();
    r << "    Movement Elevation Modifier: " << p.elevationMoveCost << " MP per 100 meters";
    r.Line();
    r.Line();

    r << "Terrain Combat Modifiers:";
    r.Listing(ParameterData::TerrainTypes, 4, terrain, [&](int t) { return p.terrainCombat[t]; }, "%");
    r.Line();
    r.Line();

    r << "Hexside Combat Modifiers:";
    r.Listing(ParameterData::HexsideKinds, 4, hexside, [&](int h) { return p.hexsideCombat[h]; }, "%");
    r.Line();
    r.Line();

    r << "Combat Modifiers";
    r.Line();
    r << "    Improved: " << p.improved << "%";
    r.Tab();
    r << "    Trench: " << p.trench << "%";
    r.Tab();
    r << "    Bunker: " << p.bunker << "%";
    r.Tab();
    r << "    Pillbox: " << p.pillbox << "%";
    r.Line();
    r << "    Bunker Defense: " << p.bunkerDefence;
    r.Tab();
    r << "    Pillbox Defense: " << p.pillboxDefence;
    r.Tab();
    r << "    Elevation: " << p.elevationCombat << "%";
    r.Tab();
    r << "    Range Effect: " << "1/" << p.rangeEffect;
    r.Line();
    return r.out;
}

ParameterDataDialog::ParameterDataDialog(const char* templateName, Window* parent, const ParameterData& data)
    : Dialog(templateName, parent), data(data)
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
    Edit* edit = GetItem<Edit>(kReportEdit);
    if (edit == nullptr) return;
    WaitCursor wait;
    edit->SetTabStops({kReportTabStop});
    edit->SetWindowText(ParameterReportText(data).c_str());
}
