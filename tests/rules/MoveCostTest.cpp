/*
 * Checks what one step across the map costs by building small scenes and comparing the rule
 * functions' results, together with the refusal text they leave behind, against expected values.
 * The fixture keeps one set of unit types and one shared scene, which must be reset before it is
 * arranged. The large table runs reset, setup, expected cost and MoveCost in that order for each
 * row. The other tests call the rules directly with units that are not placed on the map.
 */
#include <functional>

#include "tests/rules/RulesFixture.h"

namespace {

// One step from (4, 4) up to (4, 3) unless a row says otherwise.
class MoveCostTest : public RulesTest {
protected:
    // The types are made once for each test and their pointers are used again after every
    // ResetScene, so resizing the map must leave them valid.
    MoveCostTest()
    {
        foot = Type(0, ClassINF, MobilityFT);
        truck = Type(0, ClassINF, MobilityMOT, 8);
        tracked = Type(0, ClassARM, MobilityHT, 8);
        rail = Type(0, ClassINF, MobilityRL, 8);
        heli = Type(0, ClassARM, MobilityHEL, 8);
        naval = Type(0, ClassDES, MobilityNAV, 8);
        commando = Type(0, ClassCOM, MobilityFT);
        engineer = Type(0, ClassENG, MobilityFT);
        // The flag sits on the type, so it applies to every engineer in the test. The revealed
        // mines row needs it, as it expects the terrain cost of 2 plus one action.
        engineer->flags |= OobFlagMineClear;
        enemy = Type(1, ClassINF, MobilityFT);
    }

    // Gives a row the same starting point whatever the previous row changed. It leaves mover
    // alone, so until the next Mover call that pointer still refers to the previous scene's unit.
    void ResetScene()
    {
        f.Resize(10, 10);
        auto& p = f->parameters;
        // Back to defaults first, which drops modifiers, multipliers and limits set by an earlier
        // row. The costs below must follow, or this assignment would wipe them.
        p = ParameterData();
        // Every mobility gets the same numbers, so a row's result depends on the rule under test
        // and not on the unit chosen, apart from the two exceptions after the loop.
        for (int m = 0; m < ParameterData::Mobilities; ++m) {
            p.moveCost[TerrainClear][m] = 2;
            p.moveCost[TerrainForest][m] = 4;
            // A terrain cost of 0 closes the hex to that mobility; it does not make entry free.
            p.moveCost[TerrainWater][m] = 0;
            // The trail is deliberately dearer than clear ground (3 against 2) and the primary
            // road cheaper (1), so the result shows which of the three costs was used.
            p.hexsideMoveCost[HexsideTrail][m] = 3;
            p.hexsideMoveCost[HexsideSecondary][m] = 2;
            p.hexsideMoveCost[HexsidePrimary][m] = 1;
            p.hexsideMoveCost[HexsideRail][m] = 2;
            p.hexsideMoveCost[HexsideStream][m] = 2;
            p.hexsideMoveCost[HexsideGully][m] = 3;
            // A negative hexside cost bars the crossing, while the positive stream and gully costs
            // are added to the terrain: a stream into clear ground gives 2 + 2 = 4.
            p.hexsideMoveCost[HexsideCanal][m] = -1;
            p.hexsideMoveCost[HexsideCliff][m] = -1;
        }
        // Closes forest to halftracks, so one row can show that obstacles and chemicals never turn
        // a closed hex into a payable one.
        p.moveCost[TerrainForest][MobilityHT] = 0;
        p.moveCost[TerrainWater][MobilityNAV] = 1;
        f->optionalRules = 0;
        f->conditions = ConditionsNormal;
        toX = 4;
        toY = 3;
        n = 1;
        stackValue = 0;
    }

    // Places the unit on the start hex and remembers it for Allowance and the final MoveCost call.
    // Several rows put more units down afterwards, so the stored pointer has to survive later Put
    // calls.
    Unit& Mover(OobUnit* type, std::uint32_t status = 0) { return *(mover = &Put(type, 4, 4, status)); }
    std::int32_t Allowance() { return f->MovementAllowance(*mover); }
    // Marks the side on the start hex only. The road, rail and bridge rows rely on that single
    // mark being enough.
    void Side(Direction d, int kind) { f->map.RecordOf(4, 4).hexsides[kind].AddDirections(d); }
    void Both(Direction d, int kind) { f.Hexside(4, 4, d, kind); }

    OobUnit *foot, *truck, *tracked, *rail, *heli, *naval, *commando, *engineer, *enemy;
    Unit* mover = nullptr;
    int toX = 4, toY = 3, n = 1;
    std::int32_t stackValue = 0;
};

// Each row arranges one situation and states its cost. A result of 0 means the step is refused,
// with or without a text, so cost and text are checked separately.
TEST_F(MoveCostTest, StepCosts)
{
    const Direction up = Direction::Up;
    struct Row {
        const char* name;
        std::function<void()> setup;
        // A function and not a number, because some costs depend on the mover's allowance or
        // action cost, and the mover exists only after setup has run.
        std::function<std::int32_t()> cost;  // the expected cost
        const char* text;                    // null: no text stored
    };
    // Captures the number by value, since the returned function outlives this call's parameter.
    auto fixed = [](std::int32_t c) { return [c] { return c; }; };
    // Percentages truncate: clear ground at 50 gives 2 * 50 / 100 = 1, but at 40 it gives 80 / 100
    // = 0, which refuses the step. Scaling comes before the surcharges, so a commando at 50 pays 1
    // for the ground plus half its allowance for the cliff. Climbing adds 1 for each 10 metres, so
    // 150 metres cost 2 + 15.
    const Row rows[] = {
        {"clear", [&] { Mover(foot); }, fixed(2), nullptr},
        {"forest", [&] { Mover(foot); f.Terrain(4, 3, TerrainForest); }, fixed(4), nullptr},
        {"mud halves", [&] { Mover(foot); f->conditions = ConditionsMud; f->parameters.moveModifier[ConditionsMud][0] = 50; },
         fixed(1), nullptr},
        {"scaled to zero is refused without text",
         [&] { Mover(foot); f->parameters.moveModifier[0][0] = 40; }, fixed(0), nullptr},
        {"impassable flag", [&] { Mover(foot); f->SetHexFlags(4, 3, HexImpassable); }, fixed(0),
         "Cannot move into Impassible hex"},
        {"no speed", [&] { Mover(Type(0, ClassINF, MobilityFT, 0)); }, fixed(0), "Unit is not capable of movement"},
        {"fixed", [&] { Mover(foot, StatusFixed); }, fixed(0), "Fixed unit cannot move"},
        {"stacking into an own hex",
         [&] { Mover(foot); Put(foot, 4, 3).strength = f->parameters.maxStacking; stackValue = 10; }, fixed(0),
         "Movement exceeds maximum stacking limitation"},
        {"naval counts units",
         [&] {
             // Water has to cover the neighbours of both hexes of the step. Otherwise the rule
             // against moving next to land would refuse first, as the following naval row shows
             // with only two water hexes.
             for (int x = 3; x <= 5; ++x)
                 for (int y = 2; y <= 5; ++y) f.Terrain(x, y, TerrainWater);
             for (int i = 0; i < 4; ++i) Put(naval, 4, 3);
             Mover(naval);
             stackValue = 80;
         },
         fixed(0), "Movement exceeds maximum stacking limitation"},
        {"naval next to land", [&] { f.Terrain(4, 4, TerrainWater); f.Terrain(4, 3, TerrainWater); Mover(naval); },
         fixed(0), "Naval units cannot move adjacent to ground hexes"},
        {"rail step costs 1 anywhere",
         [&] { Mover(rail, StatusRailMode); Side(up, HexsideRail); f.Terrain(4, 3, TerrainForest); }, fixed(1), nullptr},
        {"rail without a line", [&] { Mover(rail, StatusRailMode); }, fixed(0),
         "Valid rail line does not exist in selected direction"},
        {"rail damaged", [&] { Mover(rail, StatusRailMode); Side(up, HexsideRail); f->SetHexFlags(4, 3, HexRailDamage); },
         fixed(0), "Rail line has been damaged"},
        {"rail capacity",
         [&] {
             Mover(rail, StatusRailMode);
             Side(up, HexsideRail);
             // The hex is filled exactly to the road limit, so the arriving 10 goes over it. The
             // text shows that this limit, and not the general stacking maximum, governs a rail
             // step.
             Put(foot, 4, 3).strength = f->parameters.roadStacking;
             stackValue = 10;
         },
         fixed(0), "Stacking in destination hex exceeds rail capacity"},
        {"flying helicopter", [&] { Mover(heli, StatusTravelMode); f.Terrain(4, 3, TerrainForest); }, fixed(4), nullptr},
        {"river without crossing", [&] { Mover(foot); Both(up, HexsideRiver); }, fixed(0),
         "Unit cannot cross river hexside"},
        {"bridge needs travel mode", [&] { Mover(truck); Both(up, HexsideRiver); Side(up, HexsideHvyBridge); }, fixed(0),
         "Unit must be in Travel Mode to use bridge"},
        {"light bridge under a halftrack",
         [&] { Mover(tracked, StatusTravelMode); Both(up, HexsideRiver); Side(up, HexsideLtBridge); }, fixed(0),
         "Bridge cannot support unit"},
        {"medium bridge carries a truck",
         [&] { Mover(truck, StatusTravelMode); Both(up, HexsideRiver); Side(up, HexsideMedBridge); }, fixed(2), nullptr},
        {"engineer crosses with its whole allowance",
         [&] { Mover(engineer, StatusTravelMode); Both(up, HexsideRiver); }, [&] { return Allowance(); }, nullptr},
        {"broken unit toward the enemy",
         [&] { Mover(foot, StatusBroken); Put(enemy, 4, 1); f->spotState[0].At(4, 1) = 1; }, fixed(0),
         "Broken units cannot move closer to enemy units"},
        {"broken unit along the same distance",
         [&] { Mover(foot, StatusBroken); Put(enemy, 4, 1); f->spotState[0].At(4, 1) = 1; toX = 5; toY = 4;
               // The mover starts 3 hexes from the enemy. The expected cost is worked out with
               // HexDistance, so it follows the map's hex layout: 2 if the step gets no closer,
               // otherwise 0.
               f->map.RecordOf(4, 4).terrain = TerrainClear; },
         [&] { return HexDistance(5, 4, 4, 1) >= HexDistance(4, 4, 4, 1) ? 2 : 0; }, nullptr},
        {"trail wins over primary on one side",
         [&] { Mover(truck, StatusTravelMode); Side(up, HexsidePrimary); Side(up, HexsideTrail); }, fixed(3), nullptr},
        {"primary road is not scaled",
         [&] { Mover(truck, StatusTravelMode); Side(up, HexsidePrimary); f->parameters.moveModifier[0][MobilityMOT] = 50; },
         fixed(1), nullptr},
        {"trail scaled to zero",
         [&] { Mover(truck, StatusTravelMode); Side(up, HexsideTrail);
               // Unlike the primary road, a trail is scaled: 1 * 50 / 100 = 0. The step is then
               // refused outright and does not fall back to cross-country, which would have cost 2
               // * 50 / 100 = 1.
               f->parameters.hexsideMoveCost[HexsideTrail][MobilityMOT] = 1; f->parameters.moveModifier[0][MobilityMOT] = 50; },
         fixed(0), nullptr},
        {"a full road falls back to cross-country",
         [&] { Mover(truck, StatusTravelMode); Side(up, HexsidePrimary); Put(foot, 4, 3).strength = 395; stackValue = 10; },
         fixed(2), nullptr},
        {"embarking beside an engineer with boats costs the whole allowance",
         [&] { Mover(foot, StatusTravelMode); Put(engineer, 4, 4, StatusBoatsOrSetUp); f.Terrain(4, 3, TerrainWater); },
         [&] { return Allowance(); }, nullptr},
        {"no boats, no water", [&] { Mover(foot, StatusTravelMode); f.Terrain(4, 3, TerrainWater); }, fixed(0),
         "Unit is blocked by terrain"},
        {"climbing 150 metres", [&] { Mover(foot); f->map.levels[1] = 150; f->map.levels[0] = 0; f.Elevation(4, 3, 1); },
         fixed(2 + 15), nullptr},
        {"descending adds nothing", [&] { Mover(foot); f->map.levels[1] = 150; f->map.levels[0] = 0; f.Elevation(4, 4, 1); },
         fixed(2), nullptr},
        {"revealed mines cost a mine clearer its action",
         [&] { Mover(engineer); f->SetHexFlags(4, 3, HexMines1); f->spotState[0].At(4, 3) = 1; },
         [&] { return 2 + f->ActionCost(*mover); }, nullptr},
        {"ZOC to ZOC doubled",
         [&] { Mover(foot); Put(enemy, 5, 4); f->spotState[0].At(5, 4) = 1; f->parameters.zocMovementMultiplier = 2;
               // The spotted enemy at (5, 4) affects both hexes of the step, so 2 is doubled to 4.
               // The unspotted row below keeps the multiplier and still expects 2, so only the
               // spotting makes the difference.
               stackValue = 10; },
         fixed(4), nullptr},
        {"ZOC to ZOC locked",
         [&] { Mover(foot); Put(enemy, 5, 4); f->spotState[0].At(5, 4) = 1; f->optionalRules = RuleLockingZonesOfControl;
               // With the locking rule on, the same position refuses the step, and does so without
               // storing a text.
               stackValue = 10; },
         fixed(0), nullptr},
        {"ZOC unspotted enemy costs nothing extra",
         [&] { Mover(foot); Put(enemy, 5, 4); f->parameters.zocMovementMultiplier = 2; stackValue = 10; }, fixed(2), nullptr},
        {"anti-tank ditch as canal", [&] { Mover(foot); f->antiTankDitches.At(4, 4).AddDirections(up); }, fixed(0),
         "Unit cannot cross Anti-Tank Ditch"},
        {"anti-tank ditch as gully where the bridge mark is set",
         [&] { Mover(foot); f->antiTankDitches.At(4, 4).AddDirections(up); f->bridgeDamage.At(4, 4).AddDirections(up); },
         fixed(2 + 3), nullptr},
        {"stream from either side", [&] { Mover(foot); f->map.RecordOf(4, 3).hexsides[HexsideStream].AddDirections(Direction::Down); },
         fixed(2 + 2), nullptr},
        {"cliff blocks", [&] { Mover(foot); Both(up, HexsideCliff); }, fixed(0), "Unit is blocked by hexside"},
        {"commando climbs a cliff for its allowance, scaled",
         [&] { Mover(commando); Both(up, HexsideCliff); f->parameters.moveModifier[0][0] = 50; },
         [&] { return 1 + Allowance() * 50 / 100; }, nullptr},
        {"seen obstacles cost the whole allowance", [&] { Mover(foot); f->SetHexFlags(4, 3, HexObstacles); },
         [&] { return Allowance(); }, nullptr},
        {"penetrated obstacles cost travel-mode units the terrain",
         [&] { Mover(truck, StatusTravelMode); f->SetHexFlags(4, 3, HexObstacles | HexPenetrated); }, fixed(2), nullptr},
        {"penetrated obstacles cost others a quarter allowance",
         [&] { Mover(foot); f->SetHexFlags(4, 3, HexObstacles | HexPenetrated); },
         [&] { return 2 + Allowance() / 4; }, nullptr},
        {"chemicals add half the allowance", [&] { Mover(foot); f->SetHexFlags(4, 3, HexChemicals); },
         [&] { return 2 + Allowance() / 2; }, nullptr},
        {"rubble triples", [&] { Mover(foot); f->SetHexFlags(4, 3, HexRubble); }, fixed(6), nullptr},
        {"hazards never open closed terrain",
         [&] { Mover(tracked); f.Terrain(4, 3, TerrainForest); f->SetHexFlags(4, 3, HexObstacles | HexChemicals); },
         fixed(0), "Unit is blocked by terrain"},
        {"bridge carrier may not turn away",
         [&] { Mover(engineer, StatusHasBridge).facing = Direction::Down; }, fixed(0),
         "Units building or maintaining bridge cannot move away from bridge"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ResetScene();
        row.setup();
        // Must come after setup, which creates the mover, and before MoveCost, so the expectation
        // is taken from the untouched scene.
        const std::int32_t expected = row.cost();
        // Plants a known text, so a refusal left over from an earlier row cannot satisfy the
        // comparison below.
        SetMoveError("earlier");
        // Read after the planted text, so only texts stored by MoveCost can change the count.
        const auto count = MoveErrorCount;
        EXPECT_EQ(f->MoveCost(*mover, 4, 4, toX, toY, n, stackValue), expected);
        if (row.text) {
            EXPECT_STREQ(Error(), row.text);
        } else {
            // Comparing the count also catches a stored text that happens to equal the previous
            // one.
            EXPECT_EQ(MoveErrorCount, count) << Error();
        }
    }
}

TEST_F(MoveCostTest, HexesOffTheMapCostNothing)
{
    ResetScene();
    Unit u = Unit::UnitFromType(foot);
    EXPECT_EQ(f->MoveCost(u, 0, 0, 0, -1, 1, 0), 0);
    // The map is 10 by 10 with valid indices 0 to 9, so x = 10 is the first column past the edge.
    EXPECT_EQ(f->MoveCost(u, 9, 9, 10, 9, 1, 0), 0);
    // Here the start is off the map and the destination is on it; either one is enough for a cost
    // of 0.
    EXPECT_EQ(f->StepCost(u, -1, 3, 0, 3, 1, 0), 0);
}

// Several rows break two rules at once, and the text tells which check runs first. Missing rail or
// travel mode and lack of speed are reported before the fixed status, and fixed before bridge
// work.
TEST_F(MoveCostTest, CanUnitMoveChecksInOrder)
{
    ResetScene();
    struct Row {
        OobUnit* type;
        std::uint32_t status;
        const char* text;  // null: may move
    } rows[] = {
        {rail, StatusFixed, "Unit must be in Rail Mode to move"},
        {rail, StatusRailMode | StatusFixed, "Fixed unit cannot move"},
        {heli, 0, "Helicopters must be in Travel Mode to move"},
        {heli, StatusOnFoot, nullptr},
        {heli, StatusRailMode, nullptr},
        {Type(0, ClassART, MobilityMOT), StatusFixed, "Unit must be in Travel Mode to move"},
        {Type(0, ClassART, MobilityMOT), StatusRailMode, nullptr},
        {foot, StatusFixed | StatusBridgeOps, "Fixed unit cannot move"},
        {foot, StatusBridgeOps, "Units building or maintaining bridge cannot move away from bridge"},
        {Type(0, ClassINF, MobilityFT, 0), StatusFixed, "Unit is not capable of movement"},
    };
    for (const Row& row : rows) {
        Unit u = Unit::UnitFromType(row.type);
        // Replaces the whole status, so only the row's own bits are set.
        u.status = row.status;
        // Clears the text of the previous row, because a unit that may move must leave it empty.
        ResetRuleTexts();
        EXPECT_EQ(f->CanUnitMove(u), row.text == nullptr) << row.type->mobility << " " << row.status;
        EXPECT_STREQ(Error(), row.text ? row.text : "");
    }
}

TEST_F(MoveCostTest, CanEnterHex)
{
    ResetScene();
    Unit u = Unit::UnitFromType(foot);
    EXPECT_TRUE(f->CanEnterHex(u, 4, 3));
    // The same unit and hex as before, so the changed answer comes from the terrain alone.
    f.Terrain(4, 3, TerrainWater);
    EXPECT_FALSE(f->CanEnterHex(u, 4, 3));
    Unit h = Unit::UnitFromType(heli);
    h.status = StatusTravelMode;
    EXPECT_TRUE(f->CanEnterHex(h, 4, 3));  // helicopters always
    Unit t = Unit::UnitFromType(truck);
    t.status = StatusTravelMode;
    // (4, 4) is unchanged since the reset, so this refusal does not come from the water at (4, 3).
    EXPECT_FALSE(f->CanEnterHex(t, 4, 4));
    // Assignment drops the travel mode bit, so the next check sees deploying alone.
    t.status = StatusDeploying;
    EXPECT_FALSE(f->CanEnterHex(t, 4, 4));
}

}  // namespace
