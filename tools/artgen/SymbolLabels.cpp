/*
 * Works out the text for each symbol sheet cell by running every combination of class, mobility
 * and HQ level through the cell lookups. Collect merges the combinations that land on the same
 * cell and blanks whatever text they disagree on. Cells are numbered row by row, 12 to a row.
 */
#include "tools/artgen/SymbolLabels.h"

#include <string>

#include "mapview/MapTerrain.h"
#include "mapview/SheetCells.h"
#include "mapview/UnitSymbols.h"
#include "model/Oob.h"
#include "model/OobFile.h"

namespace {

struct Collect {
    std::vector<SymbolLabel>& labels;
    // Keeps of the cell's texts only what this type shares with those seen before.
    void Add(int n, const std::string& top, const std::string& bottom, int side, int facing = -1)
    {
        if (n < 0 || n >= static_cast<int>(labels.size())) return;
        SymbolLabel& l = labels[static_cast<std::size_t>(n)];
        if (!l.unit) {
            l = {top, bottom, side, facing, true};
            return;
        }
        if (l.top != top) l.top.clear();
        if (l.bottom != bottom) l.bottom.clear();
    }
};

std::string HqLevel(int level) { return std::to_string(HqSymbolOfLevel(level)); }

}  // namespace

std::vector<SymbolLabel> SymbolLabels(int which)
{
    std::vector<SymbolLabel> labels(static_cast<std::size_t>(12 * kSymbolSheetRows));
    Collect add{labels};
    auto forTypes = [](auto&& f) {
        for (int c = 0; c < UnitClassCount; ++c)
            for (int m = 0; m < MobilityCount; ++m)
                for (int level = 0; level < OobLevelCount; ++level) {
                    // Only HQs vary by level; other classes are visited once per mobility.
                    if (c != ClassHQ && level > 0) break;
                    const std::string top = UnitClassCode(c);
                    const std::string bottom = c == ClassHQ ? HqLevel(level) : MobilityCode(m);
                    f(c, m, level, top, bottom);
                }
    };
    if (which == kSymbols3DFull || which == kSymbols3DHalf) {
        forTypes([&](int c, int m, int, const std::string& top, const std::string& bottom) {
            for (int travel = 0; travel < 2; ++travel) {
                // PictureRow takes no level, so the HQ's level text is left out below. Side 1
                // fills columns 0 to 5 and side 0 columns 6 to 11: row 2, facing 4 gives cells 64
                // and 70.
                const int row = PictureRow(c, m, travel != 0);
                for (int f = 0; f < 6; ++f) {
                    add.Add(36 + 12 * row + f, top, c == ClassHQ ? "" : bottom, 1, f);
                    add.Add(42 + 12 * row + f, top, c == ClassHQ ? "" : bottom, 0, f);
                }
            }
        });
        return labels;
    }
    const bool small = which == kSymbols2DSmall;
    const int base = small ? 24 : 36;
    add.Add(base + 57, "RAIL", "MODE", -1);
    forTypes([&](int c, int m, int level, const std::string& top, const std::string& bottom) {
        add.Add(base + ClassSymbol(c, m, small, level), top, bottom, -1);
    });
    // Only the large sheet has blocks for the two sides, starting at cells 96 and 144.
    if (!small) {
        add.Add(96 + 41, "RAIL", "MODE", 1);
        add.Add(144 + 41, "RAIL", "MODE", 0);
        forTypes([&](int c, int m, int level, const std::string& top, const std::string& bottom) {
            for (int travel = 0; travel < 2; ++travel) {
                const int s = CounterSymbol(c, m, travel != 0, level);
                add.Add(96 + s, top, bottom, 1);
                add.Add(144 + s, top, bottom, 0);
            }
        });
    }
    return labels;
}
