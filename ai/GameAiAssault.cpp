/*
 * Picks an enemy hex to assault and later resolves the assault. AiChooseAssault walks the shared
 * scan cursor until PrepareAiAssault accepts a hex, after committing units from randomly drawn
 * neighbours and testing the odds. The preparation stays in the battle object, with assaultTarget
 * and assaultText beside it, until AiRunAssault tests the odds again and resolves or cancels. The
 * choosing call must therefore come first.
 */
#include "ai/GameAiAssault.h"

#include <limits>

#include "model/HexGeometry.h"
#include "model/HexMap.h"
#include "model/Random.h"
#include "model/Sides.h"

GameAiAssault::~GameAiAssault() = default;

String& GameAiAssault::AiChooseAssault(String& text, Pair& hex)
{
    const int enemy = OtherSide(turnState.sideToMove);
    while (scanX != -1 || scanY != -1) {
        const int x = scanX;
        const int y = scanY;
        // Preparing comes last in the test because it can commit units and make random draws.
        if (map.IsOnMap(x, y) && HexHolder(x, y) == enemy && PrepareAiAssault(x, y)) {
            assaultTarget = Pair{x, y};
            hex = assaultTarget;
            // A fresh sweep, so that a surviving defender may be picked again.
            NewScanOrder();
            return text.AssignString(assaultText);
        }
        NextScanHex();
    }
    // The last hex refused may still have units committed to it.
    ResetAssault();
    NewScanOrder();
    return text.AssignText("");
}

bool GameAiAssault::PrepareAiAssault(int x, int y)
{
    String refusal;
    if (!AssaultHexCommand(refusal, x, y).Empty()) return false;
    assaultText = String("Assault");
    assaultText.AppendString(HexMap::LocationText(x, y));
    for (int i = 0; i < 6; ++i) {
        // The same direction may come up more than once.
        const Direction d = DirectionFromIndex(static_cast<int>(NextRandom() * 6.0));
        Pair n;
        if (map.NeighborHex(d, x, y, n) && HexHolder(n.x, n.y) == turnState.sideToMove &&
            IsGoodAssaultSource(n.x, n.y, x, y))
            CommitFromHex(n.x, n.y);
    }
    return IsAssaultWorthIt();
}

void GameAiAssault::CommitFromHex(int x, int y)
{
    for (Unit& unit : HexStackCell(x, y))
        if (CommitAssaultUnit(x, y, unit)) {
            assaultText.AppendText("\n    ");
            assaultText.AppendString(DualViewUnitName(unit, x, y));
        }
}

bool GameAiAssault::IsGoodAssaultSource(int x, int y, int targetX, int targetY) const
{
    // An objective is worth attacking from anywhere; the limits below apply to other targets.
    if (objectives.At(targetX, targetY).value != 0) return true;
    // Units do not leave an objective for a lesser hex.
    if (objectives.At(x, y).value != 0) return false;
    if (TestHexFlag(x, y, HexFortifications) && !TestHexFlag(targetX, targetY, HexFortifications)) return false;
    return TerrainCombatAt(targetX, targetY) <= TerrainCombatAt(x, y);
}

double GameAiAssault::AssaultLossRatio() const
{
    // Integer means: losses of 10 to 15 give 12, and 12 against a defender's 25 gives a ratio of
    // 0.48.
    const std::int32_t a = (parameters.attackerLossLow + parameters.attackerLossHigh) / 2;
    const std::int32_t b = (parameters.defenderLossLow + parameters.defenderLossHigh) / 2;
    // Parameter data without defender losses: no odds but an overrun pass.
    if (b == 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(a) / static_cast<double>(b);
}

// With a ratio of 1.0, odds of 0.3 pass only beside a beach, where they count as 1.2.
bool GameAiAssault::AssaultOddsPass(double odds, double ratio, bool beach)
{
    // The value -1 is a marker, so it is caught before odds are compared as numbers.
    if (odds == -1.0) return true;  // overrun
    if (odds >= ratio) return true;
    if (odds == 0.0) return false;
    // A defender with its back to the sea is taken on much lower odds.
    return beach && odds * 4.0 >= ratio;
}

bool GameAiAssault::IsAssaultWorthIt()
{
    const double odds = AssaultOdds();
    return AssaultOddsPass(odds, AssaultLossRatio(), HasBeachNeighbour(DefendingHex.x, DefendingHex.y));
}

bool GameAiAssault::HasBeachNeighbour(int x, int y) const
{
    if (!map.IsOnMap(x, y)) return false;
    Pair n;
    for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection())
        if (map.NeighborHex(d, x, y, n) && HexTerrain(n.x, n.y) == TerrainBeach) return true;
    return false;
}

String& GameAiAssault::AiRunAssault(String& report, Pair& hex)
{
    if (!IsAssaultWorthIt()) {
        ResetAssault();
        return report.AssignText("Assault cancelled");
    }
    hex = assaultTarget;
    ResolveAssault(report);
    const int side = turnState.sideToMove;
    // If the side now holds the hex, each of its orders is refreshed for it; IsSide is checked
    // before the order list is looked up.
    if (map.IsOnMap(hex.x, hex.y) && HexHolder(hex.x, hex.y) == side && IsSide(side))
        for (AiOrder& order : AiOrderListOf(side)) RefreshAiOrderAtHex(hex.x, hex.y, order);
    return report;
}
