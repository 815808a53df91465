/*
 * Gathers the units of the side to move from three sources and passes each to TallyUnit, which
 * climbs from the unit's type through its parents and adds the unit to the tally of each
 * organisation, creating the tally on first meeting.
 */
#include "ai/GameAi.h"

GameAi::~GameAi() = default;

void GameAi::TallyUnit(FormationTallyList& list, const Unit& unit, int x, int y, bool arrived, bool fortified)
{
    if (!unit.type) return;
    for (OobOrganization* org = unit.type->parent; org; org = org->parent) {
        // A unit with two organisations above its type is added to two tallies.
        FormationTallyNode* tally = FindAiOrder(org, list);
        if (!tally) {
            FormationTally fresh;
            fresh.formation = org;
            tally = list.Append(std::move(fresh));
        }
        AddUnitToTally(tally->value, unit, x, y, arrived, fortified);
    }
}

void GameAi::TallyFormations(FormationTallyList& list) const
{
    const int side = turnState.sideToMove;
    for (int x = 0; x < map.columns; ++x)
        for (int y = 0; y < map.rows; ++y) {
            if (HexHolder(x, y) != side) continue;
            const bool fortified = TestHexFlag(x, y, HexFortifications);
            for (const Unit& unit : HexStackCell(x, y)) TallyUnit(list, unit, x, y, false, fortified);
        }
    for (const Reinforcement& r : reinforcements) {
        if (UnitGroupSide(r.group) != side) continue;
        for (const Unit& unit : r.group.units) TallyUnit(list, unit, r.group.column, r.group.row, false, false);
    }
    // arrivedGroups is indexed by side, so any other value must leave before the loop.
    if (side != 0 && side != 1) return;
    for (const UnitGroup& group : arrivedGroups[side])
        for (const Unit& unit : group.units) TallyUnit(list, unit, group.column, group.row, true, false);
}
