#pragma once
// The map's highlight and shade modes that the frame layers act on.

inline constexpr int kHighlightOrganization = 8;
inline constexpr int kHighlightCommandedUnits = 13;
inline constexpr int kHighlightSpotters = 16;
inline constexpr int kShadeCommandRange = 2;
inline constexpr int kShadeTargetHexes = 3;
inline constexpr int kShadeMaximumRange = 4;
inline constexpr int kShadeReachable = 5;
