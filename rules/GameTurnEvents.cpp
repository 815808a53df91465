#include "rules/GameTurnEvents.h"

#include <istream>
#include <vector>

#include "model/HexMap.h"
#include "model/Sides.h"
#include "rules/AirAssaultTexts.h"
#include "rules/RuleTexts.h"

GameTurnEvents::GameTurnEvents() = default;

GameTurnEvents::~GameTurnEvents()
{
    visitedUnits.Clear();
}

std::string GameTurnEvents::UnitLine(const Unit& unit, int x, int y) const
{
    return "    " + CombinedUnitName(unit).Std() + Location(x, y) + "\n";
}

void GameTurnEvents::ClearUnitCursor()
{
    cursorX = -1;
    cursorY = -1;
    visitedUnits.Clear();
}

void GameTurnEvents::ResetTurnEvents()
{
    ClearUnitCursor();
    ResetScenario();
}

bool GameTurnEvents::ResetAndReadScenario(std::istream& stream, bool upgrade)
{
    ClearUnitCursor();
    ResetAssault();
    return ReadScenario(stream, upgrade);
}

// Down the column, then to the top of the next one; false past the last hex.
// Every step forgets the units offered on the hex left behind.
bool GameTurnEvents::StepUnitCursor()
{
    visitedUnits.Clear();
    if (cursorY + 1 < map.rows) {
        ++cursorY;
    } else if (cursorX + 1 < map.columns) {
        ++cursorX;
        cursorY = 0;
    } else {
        cursorX = -1;
        cursorY = -1;
        return false;
    }
    return true;
}

bool GameTurnEvents::UnitCanFireNow(const Unit& unit)
{
    const int range = unit.type ? unit.type->MaxFireRange() : 0;
    int x0, x1, y0, y1;
    map.HexBoxAround(cursorX, cursorY, range, x0, x1, y0, y1);
    const int enemy = OtherSide(turnState.sideToMove);
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
            if (map.IsOnMap(x, y) && HexHolder(x, y) == enemy &&
                CanFireAtHex(unit, cursorX, cursorY, x, y, FireNormal, false))
                return true;
    ClearLosBlockingHex();
    return false;
}

// The probe commits the unit to trial assaults; whatever assault the player
// is setting up (its defending hex, the committed flags and the last error
// text) is put back afterwards.
bool GameTurnEvents::UnitCanAssaultNow(Unit& unit)
{
    const Pair defending = DefendingHex;
    const char* const errorText = AssaultErrorText;
    std::vector<Unit*> committed;
    for (int x = 0; x < map.columns; ++x)
        for (int y = 0; y < map.rows; ++y)
            for (Unit& u : HexStackCell(x, y))
                if (u.phaseFlags & PhaseAttacking) committed.push_back(&u);

    bool hit = false;
    for (int i = 0; i < 6 && !hit; ++i) {
        Pair n;
        if (!map.NeighborHex(DirectionFromIndex(i), cursorX, cursorY, n)) continue;
        hit = CheckAssaultHex(n.x, n.y) && CommitAssaultUnit(cursorX, cursorY, unit);
        ResetAssault();
    }

    for (int x = 0; x < map.columns; ++x)
        for (int y = 0; y < map.rows; ++y)
            for (Unit& u : HexStackCell(x, y)) u.phaseFlags &= ~PhaseAttacking;
    for (Unit* u : committed) u->phaseFlags |= PhaseAttacking;
    DefendingHex = defending;
    if (HasDefendingHex()) RecomputeAssault();
    AssaultErrorText = errorText;
    return hit;
}

bool GameTurnEvents::UnitCanActNow(const Unit& unit, bool movement)
{
    switch (turnState.phase) {
    case MovementPhase:
        if (movement) return unit.usedMovement == 0 && CanUnitMove(unit);
        return UnitCanFireNow(unit);
    case DefensiveFirePhase:
    case OffensiveFirePhase:
        return UnitCanFireNow(unit);
    case AssaultPhase:
        return UnitCanAssaultNow(const_cast<Unit&>(unit));
    default:
        return false;
    }
}

bool GameTurnEvents::SearchCursorStack(bool movement, int* index)
{
    int position = 0;
    for (UnitNode* node = HexStackCell(cursorX, cursorY).Head(); node; node = node->next, ++position) {
        Unit& unit = node->value;
        const auto key = reinterpret_cast<std::intptr_t>(unit.type);
        if (visitedUnits.Contains(key)) continue;
        visitedUnits.ListAppend(key);
        if (UnitCanActNow(unit, movement)) {
            if (index) *index = position;
            return true;
        }
    }
    return false;
}

Pair GameTurnEvents::NextUnitToAct(bool movement, int* index, int* found)
{
    if (found) *found = 0;
    if (map.columns < 1 || map.rows < 1) {
        ClearUnitCursor();
        return Pair{-1, -1};
    }
    if (cursorX == -1 || cursorY == -1 || !map.IsOnMap(cursorX, cursorY)) {
        visitedUnits.Clear();
        cursorX = 0;
        cursorY = 0;
    } else if (!index) {
        StepUnitCursor();
    }
    while (cursorX != -1 && cursorY != -1) {
        if (HeldBySideToMove(cursorX, cursorY) && SearchCursorStack(movement, index)) {
            if (found) *found = 1;
            break;
        }
        // No unit here can act (or none is left to offer): the next hex.
        StepUnitCursor();
    }
    return Pair{cursorX, cursorY};
}

Pair GameTurnEvents::UnitsCentreHex(const OobOrganization* organization) const
{
    long long sumX = 0, sumY = 0, count = 0;
    for (int x = 0; x < map.columns; ++x)
        for (int y = 0; y < map.rows; ++y)
            if (HexHasUnits(x, y) && (!organization || HexHasUnitOf(x, y, organization))) {
                sumX += x;
                sumY += y;
                ++count;
            }
    if (count == 0) return organization ? Pair{-1, -1} : Pair{0, 0};
    const Pair mean{static_cast<std::int32_t>(sumX / count), static_cast<std::int32_t>(sumY / count)};
    if (organization || !HexHasUnits(mean.x, mean.y)) return mean;
    for (int i = 0; i < 6; ++i) {
        Pair n;
        if (map.NeighborHex(DirectionFromIndex(i), mean.x, mean.y, n) && !HexHasUnits(n.x, n.y)) return n;
    }
    return mean;
}

Unit* GameTurnEvents::FindUnitById(int x, int y, std::int32_t id)
{
    if (!map.IsOnMap(x, y)) return nullptr;
    for (Unit& unit : HexStackCell(x, y))
        if (unit.type && unit.type->id == id) return &unit;
    return nullptr;
}
