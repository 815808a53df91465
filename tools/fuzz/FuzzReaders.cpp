// One libFuzzer entry point per reader, chosen by the TARVEL_FUZZ_<READER>
// definition. Each input is one file (or one network record); a reader may
// refuse it but must not crash, trip a sanitizer or hang. What a scenario
// read accepts must also save and read back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <span>
#include <sstream>
#include <string>

#include "mapview/Dib.h"
#include "model/GameBase.h"
#include "model/MapFile.h"
#include "model/ParameterData.h"
#include "platform/gfx/Bmp.h"

namespace {

// Wraps the input in a memory stream or span, gives it to the one reader compiled in, and checks
// what that reader accepts. Maps, orders of battle and scenarios are written out and read again,
// while images have their pixels visited. The helpers carry an attribute against unused warnings
// because no single build needs them all. A broken condition aborts, whereas a refused input
// simply returns 0.
[[maybe_unused]] std::string Text(const std::uint8_t* data, std::size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

[[maybe_unused]] std::unique_ptr<GameBase> NewBattle()
{
    auto b = std::make_unique<GameBase>();
    b->scenarioFolder.AssignText(TARVEL_TEST_DATA);
    return b;
}

[[maybe_unused]] void Require(bool condition)
{
    if (!condition) std::abort();
}

// Walks the units on the map, the deception, removed, eliminated and air units, the reinforcements
// and both sets of arrived groups. A new unit list in the battle has to be added here to be
// covered.
[[maybe_unused]] void RequireTypedUnits(const GameBase& b)
{
    auto check = [](const UnitList& list) {
        for (const Unit& unit : list) Require(unit.type != nullptr);
    };
    for (const UnitList& stack : b.unitStacks.cells) check(stack);
    for (const UnitList& stack : b.deceptionUnits.cells) check(stack);
    check(b.removedUnits);
    check(b.eliminatedUnits);
    check(b.airUnits);
    for (const Reinforcement& r : b.reinforcements) check(r.group.units);
    for (const UnitGroup& g : b.arrivedGroups[0]) check(g.units);
    for (const UnitGroup& g : b.arrivedGroups[1]) check(g.units);
}

// Reads into a fresh battle, so nothing left in the first can help the second read. Only
// acceptance is required; the contents are not compared.
[[maybe_unused]] void RequireReadsBack(const GameBase& b)
{
    std::ostringstream out;
    Require(b.WriteScenario(out));
    auto again = NewBattle();
    std::istringstream in(out.str());
    Require(again->ReadScenario(in, false));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    AppTitleText.AssignText(kTarvelAppTitle);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
#if defined(TARVEL_FUZZ_MAP)
    HexMap map;
    std::istringstream in(Text(data, size));
    if (map.ReadMap(in)) {
        std::ostringstream out;
        // A map that was read may still be refused by the writer; only a successful write must
        // read back. The order of battle below must always write.
        if (WriteMapFile(map, out)) {
            HexMap again;
            std::istringstream back(out.str());
            Require(again.ReadMap(back));
        }
    }
#elif defined(TARVEL_FUZZ_OOB)
    OrderOfBattle oob;
    std::istringstream in(Text(data, size));
    if (oob.ReadOrderOfBattle(in)) {
        std::ostringstream out;
        Require(oob.WriteOrderOfBattle(out));
        OrderOfBattle again;
        std::istringstream back(out.str());
        Require(again.ReadOrderOfBattle(back));
    }
#elif defined(TARVEL_FUZZ_PDT)
    ParameterData parameters;
    std::istringstream in(Text(data, size));
    // The result is not used; the read itself is the test.
    parameters.ReadParameterData(in);
#elif defined(TARVEL_FUZZ_SCENARIO)
    auto b = NewBattle();
    std::istringstream in(Text(data, size));
    if (b->ReadScenario(in, false)) {
        RequireTypedUnits(*b);
        RequireReadsBack(*b);
    }
#elif defined(TARVEL_FUZZ_HEXSTATE)
    // A battle to receive into, read once.
    static GameBase* receiver = [] {
        // Released from its owner to last for the whole process; what one input changes is still
        // there for the next.
        GameBase* b = NewBattle().release();
        std::ifstream file(TARVEL_TEST_DATA "/scn/canonical.scn", std::ios::binary);
        Require(b->ReadScenario(file, false));
        return b;
    }();
    const std::string text = Text(data, size);
    std::istringstream in(text);
    // The length picks the hex, so the whole input remains state text: 7 bytes give x 3, y 1 and,
    // being odd, false as the last argument.
    const Pair hex{static_cast<int>(size % 4), static_cast<int>((size / 4) % 3)};
    if (receiver->ReadHexState(in, hex, size % 2 == 0)) {
        RequireTypedUnits(*receiver);
        RequireReadsBack(*receiver);
    }
    // A new stream over the same text, because the first has been read from; this runs even when
    // the hex state was refused.
    std::istringstream tallies(text);
    receiver->ReadSideTallies(tallies);
#elif defined(TARVEL_FUZZ_BMP)
    BmpImage image;
    if (ReadBmp(std::span<const std::uint8_t>(data, size), image)) {
        // Widened before multiplying, so the product is not computed in int. The loop then reads
        // every pixel to let a sanitizer catch an access outside the bits.
        Require(image.bits.size() == static_cast<std::size_t>(image.RowBytes()) * image.height);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) (void)image.GetPixel(x, y);
    }
#elif defined(TARVEL_FUZZ_DIB)
    Dib dib;
    std::istringstream in(Text(data, size));
    if (dib.ReadDib(in)) {
        for (int y = 0; y < dib.Height(); ++y)
            for (int x = 0; x < dib.Width(); ++x) (void)dib.GetPixel(x, y);
    }
#else
#error "define one TARVEL_FUZZ_<READER>"
#endif
    return 0;
}
