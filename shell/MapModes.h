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
