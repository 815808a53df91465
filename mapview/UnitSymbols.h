#pragma once
// The cells of the artwork that show a unit: its symbol in the 2D views and
// the unit lists, its counter symbol, and the row of its 3D counter picture.
// Each depends only on the unit's type (class, mobility, nation, parent) and on
// its rail and travel mode bits. Cells lie 12 to a sheet row.

class Unit;
class OobUnit;

constexpr unsigned kUnitStatusTravel = 0x100;
constexpr unsigned kUnitStatusRail = 0x80000;

// The symbols for one type and mode; class values outside 0..23 give 0.
int ClassSymbol(int unitClass, int mobility, bool small, int hqParentLevel);
int CounterSymbol(int unitClass, int mobility, bool travel, int hqParentLevel);
int PictureRow(int unitClass, int mobility, bool travel);
// Level of an HQ's parent formation as the symbols read it (10 without parent).
int HqSymbolOfLevel(int level);

int UnitSymbolIndex(const Unit& unit, bool small);
int CounterSymbolIndex(const Unit& unit);
int CounterPictureIndex(const Unit& unit);
