#pragma once
// The map's highlight and shade modes that the frame layers act on.

#include "mapview/MapView.h"

inline constexpr int kHighlightOrganization = 8;
inline constexpr int kHighlightCommandedUnits = 13;
inline constexpr int kHighlightSpotters = 16;
inline constexpr int kShadeCommandRange = MapView::kShadeCommandRange;
inline constexpr int kShadeTargetHexes = MapView::kShadeTargetHexes;
inline constexpr int kShadeMaximumRange = MapView::kShadeMaximumRange;
inline constexpr int kShadeReachable = MapView::kShadeReachableHexes;

// The switches of what the map shows, in both programs' View menus.
enum class MapShows { Units, UnitBases, Objectives, SupplySources, Contours, Divisional, MarkersOnTop, AiOrders,
                      LocalSupplyValues, AreaBoundaries };
void ToggleMapShows(MapView& map, MapShows what);
// An item that hides a thing ("Units Off") is checked while the thing is hidden.
bool MapShowsChecked(const MapView& map, MapShows what);
// A menu's command for a switch.
struct MapShowsItem {
    unsigned id;
    MapShows what;
};
