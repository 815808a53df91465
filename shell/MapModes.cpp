/*
 * Drives the on/off switches of what the map shows from one table of MapView member pointers, so
 * that toggling an item and drawing its check mark read the same state. MapView holds the state;
 * nothing is kept here.
 */
#include "shell/MapModes.h"

namespace {

// checkedWhenHidden is set for items worded as "Off", whose check mark means the opposite of
// shown.
struct MapShowsRow {
    bool (MapView::*shown)() const;
    void (MapView::*show)(bool);
    bool checkedWhenHidden;
};

// In the order of MapShows.
constexpr MapShowsRow kMapShows[] = {
    {&MapView::UnitsShown, &MapView::SetUnitsShown, true},
    {&MapView::UnitBasesShown, &MapView::SetUnitBasesShown, true},
    {&MapView::ObjectivesShown, &MapView::SetObjectivesShown, false},
    {&MapView::SupplySourcesShown, &MapView::SetSupplySourcesShown, false},
    {&MapView::MapContoursShown, &MapView::SetMapContours, false},
    {&MapView::DivisionalMarkings, &MapView::SetDivisionalMarkings, false},
    {&MapView::SpecialMarkersOnTop, &MapView::SetSpecialMarkersOnTop, false},
    {&MapView::AiOrdersShown, &MapView::SetAiOrdersShown, false},
    {&MapView::LocalSupplyValuesShown, &MapView::SetLocalSupplyValuesShown, false},
    {&MapView::AreaBoundariesShown, &MapView::SetAreaBoundaries, false},
};

// The enum value is used directly as the index, without a range check, so a new MapShows value
// needs its row at the same position.
const MapShowsRow& RowOf(MapShows what) { return kMapShows[static_cast<int>(what)]; }

}  // namespace

void ToggleMapShows(MapView& map, MapShows what)
{
    const MapShowsRow& row = RowOf(what);
    (map.*row.show)(!(map.*row.shown)());
}

bool MapShowsChecked(const MapView& map, MapShows what)
{
    const MapShowsRow& row = RowOf(what);
    // The inequality flips the result for "Off" items: units shown gives true != true, unchecked;
    // objectives shown gives true != false, checked.
    return (map.*row.shown)() != row.checkedWhenHidden;
}
