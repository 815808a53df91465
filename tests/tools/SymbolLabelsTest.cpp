// The unit cells of the symbol sheets name only what every type reaching them has.
#include "tools/artgen/SymbolLabels.h"

#include <gtest/gtest.h>

#include <string>

#include "mapview/MapTerrain.h"
#include "mapview/UnitSymbols.h"
#include "model/Oob.h"
#include "model/OobFile.h"

namespace {

// Every type and mode with the cell it reaches on a sheet; f(cell, class, mobility text or "" for the 3D HQ rows).
template <class F>
void ForEachTypeCell(int which, F f)
{
    for (int c = 0; c < UnitClassCount; ++c)
        for (int m = 0; m < MobilityCount; ++m)
            for (int level = 0; level < (c == ClassHQ ? OobLevelCount : 1); ++level) {
                const std::string bottom = c == ClassHQ ? std::to_string(HqSymbolOfLevel(level)) : MobilityCode(m);
                if (which == kSymbols3DFull) {
                    for (bool travel : {false, true})
                        for (int base : {36, 42}) f(base + 12 * PictureRow(c, m, travel), c, c == ClassHQ ? "" : bottom);
                    continue;
                }
                const bool small = which == kSymbols2DSmall;
                f((small ? 24 : 36) + ClassSymbol(c, m, small, level), c, bottom);
                if (small) continue;
                for (bool travel : {false, true})
                    for (int base : {96, 144}) f(base + CounterSymbol(c, m, travel, level), c, bottom);
            }
}

TEST(SymbolLabels, ASharedCellNamesOnlyWhatItsTypesShare)
{
    for (int which : {kSymbols2DLarge, kSymbols2DSmall, kSymbols3DFull}) {
        SCOPED_TRACE(which);
        const auto labels = SymbolLabels(which);
        ForEachTypeCell(which, [&](int cell, int c, const std::string& bottom) {
            const SymbolLabel& l = labels[static_cast<std::size_t>(cell)];
            EXPECT_TRUE(l.unit) << cell;
            EXPECT_TRUE(l.top.empty() || l.top == UnitClassCode(c)) << cell << " " << l.top << " for " << UnitClassCode(c);
            EXPECT_TRUE(l.bottom.empty() || l.bottom == bottom) << cell << " " << l.bottom << " for " << bottom;
        });
    }
    // The motorcycle company: its own class on its symbol, and on its shared
    // carrier's counter in travel mode the mobility alone.
    const auto large = SymbolLabels(kSymbols2DLarge);
    const SymbolLabel& own = large[static_cast<std::size_t>(36 + ClassSymbol(ClassREC, MobilityMC, false, 0))];
    EXPECT_EQ(own.top, "REC");
    const SymbolLabel& carrier = large[static_cast<std::size_t>(144 + CounterSymbol(ClassREC, MobilityMC, true, 0))];
    EXPECT_EQ(carrier.top, "");
    EXPECT_EQ(carrier.bottom, "MC");
    EXPECT_EQ(carrier.side, 0);
    // A cell of one type keeps both texts.
    const SymbolLabel& ski = large[static_cast<std::size_t>(36 + ClassSymbol(ClassINF, MobilitySKI, false, 0))];
    EXPECT_EQ(ski.top + "/" + ski.bottom, "INF/SKI");
}

}  // namespace
