#pragma once
// What the unit cells of the common symbol sheets say. Several unit types share
// a cell (every tracked carrier, every infantry-like class on foot...), so a
// cell names a class or a mobility only when every type that reaches it has it.

#include <string>
#include <vector>

struct SymbolLabel {
    std::string top;     // the class ("INF", "HQ"), empty when the types differ
    std::string bottom;  // the mobility or the HQ's level, empty when they differ
    int side = -1;       // -1 neutral
    int facing = -1;     // the 3D figures' facing column
    bool unit = false;   // some unit type or mode reaches the cell
};

// One label per cell of the sheet (which: kSymbols2DLarge ... kSymbols3DHalf).
std::vector<SymbolLabel> SymbolLabels(int which);
