#pragma once
// Layer 6 of the battle object: whether one hex can see another. The range of
// the turn comes first; then the hexes that the straight line between the two
// centres crosses are walked from the origin outward, and each is tested for
// terrain and for units standing above the line. The hex that blocked the last
// line and, on request, the reason are kept program-wide (rules/RuleTexts.h).

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/HexGeometry.h"

#include "rules/GameAdjacentMarking.h"
#include "rules/RuleTexts.h"

class GameLos : public GameAdjacentMarking {
public:
    GameLos() = default;
    ~GameLos() override;

    // With report set a failure stores its reason in LosErrorText. A blocking
    // hex is recorded in either case.
    bool CheckLos(int x0, int y0, int x1, int y1, bool report);
    // CheckLos without report, leaving no blocking hex behind.
    bool HasLos(int x0, int y0, int x1, int y1);
    // HasLos for the given sight range, for callers asking many times a turn.
    bool HasLosWithin(int x0, int y0, int x1, int y1, int range);
    // The sight range in hexes of the current turn.
    int VisibilityRange() const;
    int ElevationDifference(int x0, int y0, int x1, int y1) const;

    static void GetLosBlockingHex(int& x, int& y)
    {
        x = LosBlockingX;
        y = LosBlockingY;
    }
    static void ClearLosBlockingHex()
    {
        LosBlockingX = -1;
        LosBlockingY = -1;
    }
    static const char* LosErrorMessage() { return LosErrorText.Text(); }

    // One intermediate hex of a line from (x0, y0) of length D rising by E metres.
    bool LosPassesHex(int x0, int y0, int x, int y, int D, int E);
    bool ColumnLosDown(int x0, int y0, int y1, int D, int E);
    bool ColumnLosUp(int x0, int y0, int y1, int D, int E);
    bool BorderLosUpRightDownRight(int x0, int y0, int x1, int D, int E);
    bool BorderLosDownLeftUpLeft(int x0, int y0, int x1, int D, int E);
    bool BorderLosUpUpRight(int x0, int y0, int x1, int D, int E);
    bool BorderLosDownRightDown(int x0, int y0, int x1, int D, int E);
    bool BorderLosUpLeftUp(int x0, int y0, int x1, int D, int E);
    bool BorderLosDownDownLeft(int x0, int y0, int x1, int D, int E);
    bool GeneralLos(Direction a, int x0, int y0, int x1, int y1, int D, int E);

    // Set for the whole run of the spotting recompute: every unit then blocks
    // sight, not only those the other side can see.
    bool RecomputingSpotting = false;

    // For a run of many sights while nothing on the map changes and every
    // unit blocks (RecomputingSpotting): what a line asks of each hex is read
    // from one table made here from the map, the terrain and the stacks.
    void HoldSightHexes();
    void ReleaseSightHexes();

private:
    // One hex as a line through it sees it: elevation plus terrain height,
    // elevation, and whether units stand there.
    struct SightHex {
        std::int64_t top = 0;
        std::int32_t elevation = 0;
        std::int32_t occupied = 0;
    };
    // How WalkLos goes from one hex to another in a different column; the
    // same for any two hexes the same columns and rows apart from a column of
    // the same parity.
    enum class SightWalk : std::int8_t { Unknown, RowRight, RowLeft, UpUpRight, DownRightDown, UpLeftUp, DownDownLeft, General };
    // A General shape keeps its line and in shapeSteps the offsets of the
    // hexes it walks, with their distances from the origin, up to the end
    // (complete) or to the first hexside near a corner.
    struct SightShape {
        SightWalk walk = SightWalk::Unknown;
        bool complete = false;
        std::int32_t firstStep = 0;
        std::int32_t stepCount = 0;
        std::optional<SightLine> line;
    };
    // The shape for a line from (x0, y0) to (x1, y1), x0 != x1, kept for
    // offsets within shapeReach; null beyond.
    SightShape* ShapeFor(int x0, int y0, int x1, int y1);
    // Makes room for offsets up to reach (and the visibility range), within
    // a bound kept small; false beyond it.
    bool WidenShapes(int reach);
    void MakeShape(SightShape& shape, int x0, int y0, int x1, int y1);
    void RecordSteps(SightShape& shape, int x0, int y0, int x1, int y1);
    static SightWalk WalkFor(Direction a, Direction b);
    bool GeneralWalk(const SightLine& line, int x0, int y0, int x1, int y1, int D, int E, Pair start);
    bool StepsWalk(const SightShape& shape, int x0, int y0, int D, int E);
    static bool HeldHexPasses(const SightHex& hex, std::int64_t base, std::int64_t d, int D, int E, int x, int y);

    bool PassesHex(int x0, int y0, int x, int y, int D, int E);
    // Records the hex that blocks a line, and why when reporting; false.
    static bool LosBlockedAt(int x, int y, const char* reason);
    // The walk of CheckLos once the hexes are known to lie d apart, d >= 2.
    bool WalkLos(int x0, int y0, int x1, int y1, int d);
    // The walks along a row, in steps of +1 or -1 columns.
    bool RowBorderWalk(int x0, int y0, int x1, int step, int D, int E);
    // The 30-degree walks; upper: toward Up, else toward Down.
    bool SlantBorderWalk(int x0, int y0, int x1, int step, bool upper, int D, int E);

    std::vector<SightHex> sightHexes;
    bool holdingSightHexes = false;
    std::vector<SightShape> sightShapes;
    std::vector<std::array<std::int8_t, 3>> shapeSteps;
    int shapeReach = -1;
};
