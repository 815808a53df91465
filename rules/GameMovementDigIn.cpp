// Digging in, combining and breaking down units, and recon spotting.

#include <cstdint>
#include <vector>

#include "model/HexGeometry.h"
#include "model/Random.h"
#include "model/Sides.h"
#include "rules/GameMovement.h"
#include "rules/RuleTexts.h"

namespace {

bool IsCombined(const Unit& unit)
{
    return unit.HasStatus(StatusCombined);
}

}  // namespace

// ---- Digging in ----

String& GameMovement::ToggleDiggingInCommand(String& result, int x, int y, const int* positions, int n)
{
    // The counter is read before the action runs, so that CommandAnswer can tell a refusal
    // recorded by this command from a text left by an earlier one.
    const std::uint64_t before = MoveErrorCount;
    return CommandAnswer(result, ToggleDiggingIn(x, y, positions, n), before);
}

// Switches each selected unit on its own: with one unit digging in and one idle, the two swap
// states. A refused check leaves the status bits of all of them as they were.
bool GameMovement::ToggleDiggingIn(int x, int y, const int* positions, int n)
{
    if (!CheckSelection(x, y, positions, n)) return false;
    // The undo copy has to be taken while the units still carry their old status bits.
    SaveHexForUndo(x, y);
    if (!CanToggleDiggingIn(x, y, positions, n)) return false;
    for (Unit* unit : CommandUnits(x, y, positions, n)) {
        if (unit->HasStatus(StatusDiggingIn)) {
            unit->ClearStatus(StatusDiggingIn);
        } else {
            unit->SetStatus(StatusDiggingIn);
            // Digging in excludes mine laying and clearing. ToggleClearing and LayMines clear
            // StatusDiggingIn in return when they start a unit on their task.
            unit->ClearStatus(StatusLayingMines | StatusClearing);
        }
        unit->SetStatus(StatusActive);
        unit->phaseFlags &= ~PhaseAttacking;
    }
    return true;
}

// Tests phase, selection, holder and fortifications once for the hex, then looks at the units
// about to start. One unfit unit refuses the whole selection, so ToggleDiggingIn never applies
// half a command.
bool GameMovement::CanToggleDiggingIn(int x, int y, const int* positions, int n)
{
    if (OutsideMovementPhase()) return Fail("Unit can only change Digging-In in Movement Phase");
    if (n <= 0) return Fail("No units have been selected to change Digging-In");
    if (!HeldBySideToMove(x, y)) return Fail("Cannot change Digging-In of units from other side");
    // A pillbox or bunker blocks digging in regardless, a trench only as long as the hex is not
    // flagged HexVacated.
    if (TestHexFlag(x, y, HexPillbox | HexBunker) ||
        (TestHexFlag(x, y, HexTrench) && !TestHexFlag(x, y, HexVacated)))
        return Fail("Cannot initiate Digging-In in hex with fortifications");
    for (const Unit* unit : CommandUnits(x, y, positions, n)) {
        // Units already digging in skip the tests below, so frozen conditions or spent movement do
        // not keep them from stopping.
        if (unit->HasStatus(StatusDiggingIn)) continue;
        const OobUnit& type = TypeOf(*unit);
        if (conditions == ConditionsFrozen) return Fail("Cannot initiate Digging-In under Frozen Conditions");
        if (type.mobility == MobilityNAV) return Fail("Ships cannot initiate Digging-In");
        if (type.unitClass == ClassSUP) return Fail("Supply Units cannot initiate Digging-In");
        if (unit->HasStatus(StatusBridgeOps)) return Fail("Units making bridge cannot initiate Digging-In");
        if (unit->HasStatus(StatusTravelOrRail))
            return Fail("Units in Travel or Rail Mode cannot initiate Digging-In");
        if (unit->HasStatus(StatusDisrupted | StatusBroken))
            return Fail("Units which are Disrupted or Broken cannot initiate Digging-In");
        if (unit->usedMovement != 0) return Fail("Units which have moved or fired cannot initiate Digging-In");
    }
    return true;
}

// ---- Combining and breaking down ----

String& GameMovement::CombineBreakdownCommand(String& result, int x, int y, const int* positions, int n, bool allInHex)
{
    if (!CheckSelection(x, y, positions, n)) return result.AssignText(MoveErrorText);
    // An empty selection is an error only when the request is not for the whole hex, which needs
    // no positions.
    if (n == 0 && !allInHex) return result.AssignText("No units have been selected to Combine/Breakdown");
    if (!HeldBySideToMove(x, y)) return result.AssignText("Cannot Combine/Breakdown units from other side");
    return CombineOrBreakdown(result, x, y, positions, n, allInHex);
}

String& GameMovement::CombineOrBreakdown(String& result, int x, int y, const int* positions, int n, bool allInHex)
{
    if (allInHex) {
        // The whole-hex request answers with the empty text even when no units matched.
        CombineAllInHex(x, y);
        return result.AssignText("");
    }
    const std::uint64_t before = MoveErrorCount;
    return CommandAnswer(result, CombineUnits(x, y, positions, n), before);
}

// Chooses between breaking down and combining from the selection itself. If all units are combined
// they go straight to CombineOrBreakdownUnits; otherwise the first must be of company level and
// each of the others must be able to combine with it.
bool GameMovement::CombineUnits(int x, int y, const int* positions, int n)
{
    if (!CheckSelection(x, y, positions, n)) return false;
    const std::vector<Unit*> units = CommandUnits(x, y, positions, n);
    bool allCombined = true;
    for (const Unit* unit : units) allCombined = allCombined && IsCombined(*unit);
    // An empty list leaves allCombined true and returns here, so units.front() below has a unit to
    // read.
    if (allCombined || n < 1) {
        CombineOrBreakdownUnits(x, y, positions, n);
        return true;
    }
    const OobUnit* first = units.front()->type;
    if (!first || !IsCompanyLevel(first)) return Fail("Units cannot be combined");
    for (std::size_t i = 1; i < units.size(); ++i)
        if (!units[i]->type || !units[i]->type->CanCombineWith(*first)) return Fail("Units cannot be combined");
    CombineOrBreakdownUnits(x, y, positions, n);
    return true;
}

// Walks the stack from position 1 and lets each uncombined company-level unit gather its partners
// from further along. Units without a type are passed over.
void GameMovement::CombineAllInHex(int x, int y)
{
    if (!map.IsOnMap(x, y)) return;
    // Each merge shrinks the stack, so its size is taken anew for every position.
    for (int p = 1; p <= static_cast<int>(HexStackCell(x, y).Count()); ++p) {
        // The node is looked up again for each position, because a merge in the previous pass may
        // have changed the stack.
        const UnitNode* node = UnitAtStackPosition(x, y, p);
        if (node && !IsCombined(node->value) && node->value.type && IsCompanyLevel(node->value.type))
            CombineWithMatches(x, y, p);
    }
}

// Collects the base unit and the later units that can combine with it, then merges them in one
// call. With the base at 2 and matches at 4 and 5, gathered is {2, 4, 5}.
void GameMovement::CombineWithMatches(int x, int y, int position)
{
    const UnitNode* base = UnitAtStackPosition(x, y, position);
    if (!base || !base->value.type) return;
    const OobUnit& type = *base->value.type;
    std::vector<int> gathered{position};
    // q counts along with node, so it has to advance for units that do not match too.
    int q = position + 1;
    for (const UnitNode* node = base->next; node; node = node->next, ++q)
        if (node->value.type && node->value.type->CanCombineWith(type)) gathered.push_back(q);
    // A base without a partner is left untouched.
    if (gathered.size() >= 2)
        CombineOrBreakdownUnits(x, y, gathered.data(), static_cast<int>(gathered.size()));
}

// ---- Recon spotting ----

String& GameMovement::ReconSpottingCommand(String& result, int x, int y, const int* positions, int n, PairList& hexes)
{
    if (!CheckSelection(x, y, positions, n)) return result.AssignText(MoveErrorText);
    if (OutsideMovementPhase()) return result.AssignText("Can only perform Recon Spotting in Movement Phase");
    if (n == 0) return result.AssignText("No units have been selected to perform Recon Spotting");
    if (!HeldBySideToMove(x, y)) return result.AssignText("Cannot perform Recon Spotting using units from other side");
    const std::uint64_t before = MoveErrorCount;
    return CommandAnswer(result, ReconSpotting(x, y, positions, n, hexes), before);
}

// The whole selection is checked before the first unit spots, so a refusal costs no movement and
// draws no random numbers.
bool GameMovement::ReconSpotting(int x, int y, const int* positions, int n, PairList& hexes)
{
    if (!CheckSelection(x, y, positions, n)) return false;
    if (!CanReconSpot(x, y, positions, n)) return false;
    for (Unit* unit : CommandUnits(x, y, positions, n)) ReconSpotFromUnit(*unit, x, y, hexes);
    return true;
}

bool GameMovement::CanReconSpot(int x, int y, const int* positions, int n)
{
    for (const Unit* unit : CommandUnits(x, y, positions, n)) {
        if (TypeOf(*unit).unitClass != ClassREC) return Fail("Selected unit is not a Recon unit");
        // The sum is made in 64 bits so that it cannot overflow before it is compared with the
        // allowance.
        if (std::int64_t{unit->usedMovement} + ActionCost(*unit) > MovementAllowance(*unit))
            return Fail("Unit does not have enough Movement Points to perform Recon Spotting");
    }
    return true;
}

// Tries to spot each enemy-held hex in the box around the unit and records the result for the
// unit's side. The cost is charged once, whatever was found.
void GameMovement::ReconSpotFromUnit(Unit& unit, int x, int y, PairList& hexes)
{
    const int s = unit.UnitSide();
    const int e = OtherSide(s);
    // Without an opposing side there is nothing to look for, and spotState is not indexed; the
    // unit still pays below.
    if (e >= 0) {
        const int r = VisibilityRange();
        int x0, x1, y0, y1;
        map.HexBoxAround(x, y, r, x0, x1, y0, y1);
        HexGrid<std::int32_t>& seen = spotState[s];
        for (int cx = x0; cx <= x1; ++cx) {
            for (int cy = y0; cy <= y1; ++cy) {
                if (HexHolder(cx, cy) != e) continue;
                const std::int32_t state = seen.At(cx, cy);
                // State 1 is the best result and cannot improve, so no chance is worked out for
                // it.
                if (state == 1) continue;
                const int v = ReconSpotChance(unit, x, y, cx, cy);
                // Contact never lowers what is already known.
                if (v == 1 || (v == 2 && state == 0)) {
                    seen.At(cx, cy) = v;
                    // Several units may scan the same hex, hence the list takes each pair once. A
                    // hex going from state 2 to 1 is reported as well.
                    hexes.AppendPairOnce(cx, cy);
                }
            }
        }
    }
    unit.AddUsedMovement(ActionCost(unit));
}

// Returns 1 for the better result, 2 for the lesser and 0 for none. The chance grows with the
// unit's strength, falls with distance and is scaled by terrain, morale and disruption.
int GameMovement::ReconSpotChance(const Unit& unit, int fromX, int fromY, int x, int y)
{
    if (!HasLos(fromX, fromY, x, y)) return 0;
    const std::int64_t v = std::int64_t{StackingValue(unit)} * (100 + std::int64_t{CombatModifier(unit)}) / 100;
    // A stacking value of 50 with a modifier of 20 gives v = 60 and p = 60 / 160 = 0.375. Values
    // of zero or less give no chance and keep the divisor above zero.
    double p = v > 0 ? static_cast<double>(v) / static_cast<double>(v + 100) : 0.0;
    if (unit.HasStatus(StatusDisrupted)) p *= 0.5;
    if (unit.HasStatus(StatusBroken)) p = 0.0;
    const int terrain = HexTerrain(x, y);
    // A terrain outside the table counts as modifier 0 instead of reading past its end.
    const std::int32_t modifier = terrain >= 0 && terrain < kTerrainTypes ? parameters.terrainCombat[terrain] : 0;
    const int d = HexDistance(fromX, fromY, x, y);
    // Each hex beyond the first adds a quarter to the divisor. With p = 0.5 and modifier 0, q is
    // 0.5 at distance 1 and 0.25 at distance 5, where the divisor is 2.
    double q = static_cast<double>(std::int64_t{modifier} + 100) * p / ((d - 1) * 0.25 + 1.0) * 0.01;
    switch (TypeOf(unit).morale) {
    case 1: q *= 0.4; break;
    case 2: q *= 0.6; break;
    case 3: q *= 0.8; break;
    case 5: q *= 1.25; break;
    case 6: q *= 1.5; break;
    // Morale 4 and values outside 1 to 6 leave q as it is.
    default: break;
    }
    const double u = NextRandom();
    // One draw decides both grades: with q = 0.5, a number below 0.25 returns 1, one from 0.25 up
    // to 0.5 returns 2, and the rest return 0.
    if (u < q * 0.5) return 1;
    if (u < q) return 2;
    return 0;
}
