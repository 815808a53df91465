// The parameter layer's operations that only the scenario editor calls: the
// one check a placed unit passes, and the stacking mark of the Scheduled list.

#include "model/GameParameters.h"
#include "model/Sides.h"

String GameParameters::CheckPlacement(const Unit& unit, int x, int y)
{
    const int holder = HexHolder(x, y);
    if (holder >= 0 && OtherSide(holder) == unit.UnitSide())
        return String("Cannot mix units from different sides in same hex");
    if (!IsEdgeHex(x, y) && StackingExceeded(1, StackingValue(unit), x, y, TypeOf(unit).mobility == MobilityNAV))
        return String("Placement exceeds maximum stack limitation");
    Unit placed = unit;
    PlaceUnitInHex(placed, x, y);
    return String();
}

bool GameParameters::ExceedsTravelStacking(const UnitGroup& group) const
{
    if (!map.IsOnMap(group.column, group.row)) return false;
    return ExceedsAmphibiousStacking(group);
}
