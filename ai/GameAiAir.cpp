/*
 * Chooses and flies one air mission in two calls that share airUnit and airTarget. The choosing
 * call draws a ready aircraft, then a target hex that suits it, and either step can set airUnit to
 * 0 to call the mission off. The flying call reads both members again, looks the aircraft up by
 * its place, and runs reconnaissance or a strike. AiChooseAirMission must therefore come first,
 * and the air-unit list must keep its order in between.
 */
#include "ai/GameAiAir.h"

#include "model/HexMap.h"
#include "model/Random.h"
#include "model/Sides.h"

GameAiAir::~GameAiAir() = default;

String& GameAiAir::AiChooseAirMission(String& text, Pair& hex, int& airUnitPlace)
{
    text.AssignText("");
    if (!CheckAirSupport(false)) return text;
    const bool recon = ChooseAiAirUnit();
    if (airUnit == 0) return text;
    text = AirMissionText(recon);
    // Both are copied only now, since AirMissionText sets airTarget and can clear airUnit.
    airUnitPlace = airUnit;
    hex = airTarget;
    return text;
}

bool GameAiAir::ChooseAiAirUnit()
{
    airUnit = 0;
    bool recon = false;
    int k = 0;
    RandomPicker picker;
    int place = 1;
    for (UnitNode* node = airUnits.Head(); node; node = node->next, ++place) {
        const Unit& unit = node->value;
        if (!unit.type || SideOfNation(unit.type->nation) != turnState.sideToMove || !IsAirUnitReady(unit)) continue;
        if (picker.Take()) {
            airUnit = place;
            recon = unit.type->unitClass == ClassRA;
            ++k;
        }
    }
    // The more often the choice changed, the likelier a mission is flown.
    const double r = NextRandom();
    // With one change of choice the mission is dropped for draws below 0.5, with three for draws
    // below 0.25.
    if (1.0 / (k + 1) > r) airUnit = 0;
    return recon;
}

String GameAiAir::AirMissionText(bool recon)
{
    airTarget = Pair{-1, -1};
    RandomPicker picker;
    for (int x = 0; x < map.columns; ++x)
        for (int y = 0; y < map.rows; ++y) {
            // Copies, because the target test may move the hex and must not disturb the loop
            // counters.
            int tx = x;
            int ty = y;
            if (IsAirTargetHex(tx, ty, recon) && picker.Take()) airTarget = Pair{tx, ty};
        }
    if (airTarget.x == -1 && airTarget.y == -1) {
        airUnit = 0;
        return String("");
    }
    String text("Air mission");
    text.AppendString(HexMap::LocationText(airTarget.x, airTarget.y));
    return text;
}

bool GameAiAir::IsAirTargetHex(int& x, int& y, bool recon)
{
    const int enemy = OtherSide(turnState.sideToMove);
    // Reconnaissance needs only an objective of an enemy nation; who holds the hex and whether it
    // is spotted do not matter.
    if (recon) return SideOfNation(objectives.At(x, y).nation) == enemy;
    if (HexHolder(x, y) != enemy) return false;
    bool onlyFlyingHelicopters = true;
    for (const Unit& unit : HexStackCell(x, y))
        if (!IsFlyingHelicopter(unit)) onlyFlyingHelicopters = false;
    if (onlyFlyingHelicopters) return false;
    if (!CheckAirStrike(airUnit, x, y)) return false;
    // x and y are read after the strike check, so a drifted target is judged where it ended up.
    return HexSpotState(x, y) != 0 || TestHexFlag(x, y, HexReconSpotted);
}

String& GameAiAir::AiRunAirMission(String& report, Pair& hex, PairList& hexes)
{
    hex = airTarget;
    report.AssignText("");
    // Nothing chosen to fly at.
    if (!map.IsOnMap(airTarget.x, airTarget.y)) return report;
    const Unit* unit = AirUnitNumbered(airUnit);
    if (!unit || !unit->type) return report;
    report = unit->type->unitClass == ClassRA ? AiRunAirRecon(hexes) : AiRunAirStrike();
    return report;
}

String GameAiAir::AiRunAirRecon(PairList& hexes)
{
    const Unit* unit = AirUnitNumbered(airUnit);
    if (!unit || unit->strength <= 0) return String("Air recon mission cancelled");
    PerformAirRecon(airUnit, airTarget.x, airTarget.y, hexes);
    return String("Air recon mission performed");
}

String GameAiAir::AiRunAirStrike()
{
    const int position = RandomTargetPosition();
    const Unit* unit = AirUnitNumbered(airUnit);
    if (!unit || unit->strength <= 0) return String("Air strike mission cancelled");
    String report;
    ExecuteAirStrike(report, airUnit, airTarget.x, airTarget.y, position);
    return report;
}

int GameAiAir::RandomTargetPosition() const
{
    const int n = map.IsOnMap(airTarget.x, airTarget.y) ? static_cast<int>(HexStackCell(airTarget.x, airTarget.y).Count()) : 0;
    // A stack of 3 and a draw of 0.5 give position 2; an empty stack or an off-map target gives 1.
    return static_cast<int>(NextRandom() * n) + 1;
}
