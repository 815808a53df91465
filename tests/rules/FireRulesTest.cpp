/*
 * Checks which fire orders are allowed and which text explains a refusal. The tests go from the
 * single unit (CanUnitFire) through one firer and a target hex (CanFireAtHex) to a whole selection
 * (CanSelectionFire, FireCommand), and also cover turning to the target, special ammunition and
 * the choice of a target. Refusals leave their reason in the global FireErrorText, which the
 * helpers clear before a check so that an old text cannot pass for a new one. When several rules
 * are broken the first one tested supplies the text, so the order of the rules is part of what is
 * checked here.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/rules/FireFixture.h"

namespace {

// One rifle type per side, with range 3. Units read their values through the type, so a change to
// it reaches every unit placed from it and has to be undone before later checks in the same test.
class FireRulesTest : public FireFixture {
protected:
    FireRulesTest()
    {
        rifles = Shooter(russian);
        enemy = Shooter(axis);
    }
    OobUnit* rifles = nullptr;
    OobUnit* enemy = nullptr;
};

// One row of the table: setup breaks a rule on a fresh type and unit, and text is the refusal
// expected. An empty text means that the unit may fire.
struct UnitFireCase {
    const char* text;
    std::function<void(GameFire&, OobUnit&, Unit&)> setup;
};

// Manual defensive fire is the rule that makes the phases count. Without it the phase is ignored:
// the unchanged first case fires in the Movement Phase.
void Phased(GameFire& g, int phase)
{
    g.SetOptionalRules(RuleManualDefensiveFire);
    g.turnState.phase = phase;
}

TEST_F(FireRulesTest, CanUnitFireRefusesWithTheFirstRuleThatApplies)
{
    const UnitFireCase cases[] = {
        {"", [](GameFire&, OobUnit&, Unit&) {}},
        {"HQ units are not capable of firing", [](GameFire&, OobUnit& t, Unit& u) {
             t.unitClass = ClassHQ;
             u.status = StatusRailMode;  // the class is tested first
         }},
        {"Helicopters cannot fire while on ground", [](GameFire&, OobUnit& t, Unit&) {
             // No travel mode status is set, so this helicopter is on the ground; a flying one
             // carries StatusTravelMode.
             t.unitClass = ClassARM;
             t.mobility = MobilityHEL;
         }},
        {"Cannot fire using units from other side", [](GameFire& g, OobUnit&, Unit&) {
             Phased(g, DefensiveFirePhase);
             // The rifles belong to side 0, so with side 1 to move they are refused even in the
             // Defensive Fire Phase.
             g.turnState.sideToMove = 1;
         }},
        {"Units in Rail Mode cannot fire", [](GameFire&, OobUnit&, Unit& u) { u.status = StatusRailMode; }},
        {"Unit has no attack factors", [](GameFire&, OobUnit& t, Unit&) { t.softAttack = 0; }},
        {"Can only fire during fire phases", [](GameFire& g, OobUnit&, Unit&) { Phased(g, AssaultPhase); }},
        {"Naval units cannot fire during Defensive Fire Phase", [](GameFire& g, OobUnit& t, Unit&) {
             // Side 0 is still to move, so the side test passes and the naval rule is reached.
             Phased(g, DefensiveFirePhase);
             t.mobility = MobilityNAV;
         }},
        {"Unit has already fired this phase", [](GameFire& g, OobUnit&, Unit& u) {
             Phased(g, OffensiveFirePhase);
             u.status = StatusFired;
         }},
        {"Unit does not have enough Movement Points to fire", [](GameFire&, OobUnit&, Unit& u) {
             // 24 - 17 leaves 7 points, one short of the cost.
             u.usedMovement = 17;  // allowance 24, fire costs 8
         }},
        {"Unit cannot fire while in Travel Mode", [](GameFire&, OobUnit& t, Unit& u) {
             t.unitClass = ClassAT;
             u.status = StatusTravelMode;
         }},
        {"Units building or maintaining bridge cannot fire",
         [](GameFire&, OobUnit&, Unit& u) { u.status = StatusHasBridge; }},
        {"Units deploying from Travel Mode cannot fire",
         [](GameFire&, OobUnit&, Unit& u) { u.status = StatusDeploying; }},
        {"Unit with insufficient ammunition cannot fire", [](GameFire&, OobUnit& t, Unit& u) {
             // The ammunition rule needs the artillery class; an infantry unit out of supply
             // passes in a later case.
             t.unitClass = ClassART;
             t.flags = OobFlagIndirectFire;
             u.status = StatusOutOfSupply;
         }},
        {"Broken units cannot fire", [](GameFire&, OobUnit&, Unit& u) { u.status = StatusBroken; }},
        {"Units clearing or laying minefields cannot fire",
         [](GameFire&, OobUnit&, Unit& u) { u.status = StatusClearing; }},
        // Unphased play: either side fires, and having fired is no bar.
        {"", [](GameFire& g, OobUnit&, Unit& u) {
             g.turnState.sideToMove = 1;
             u.status = StatusFired;
         }},
        // A helicopter on foot fires on the ground; an out-of-supply gun that is no artillery fires.
        {"", [](GameFire&, OobUnit& t, Unit& u) {
             t.mobility = MobilityHEL;
             u.status = StatusOnFoot | StatusOutOfSupply;
         }},
        {"", [](GameFire& g, OobUnit& t, Unit&) {
             Phased(g, OffensiveFirePhase);
             t.mobility = MobilityNAV;
         }},
    };
    for (const UnitFireCase& c : cases) {
        // A copy for each case keeps the changes made by setup out of the next one. The unit
        // refers to this copy, so both live for the same pass of the loop.
        OobUnit type = *rifles;
        Unit unit = Unit::UnitFromType(&type);
        // Rules, phase and side are reset before setup runs, because the game object is shared by
        // all cases.
        f->SetOptionalRules(0);
        f->turnState.phase = MovementPhase;
        f->turnState.sideToMove = 0;
        c.setup(f.B(), type, unit);
        FireErrorText.AssignText("");
        // The return value and the text must agree: true goes with an empty text.
        EXPECT_EQ(f->CanUnitFire(unit, true), c.text[0] == '\0') << c.text;
        EXPECT_EQ(FireErrorText.Std(), c.text);
        FireErrorText.AssignText("");
        f->CanUnitFire(unit, false);
        EXPECT_TRUE(FireErrorText.Empty()) << "no text without report: " << c.text;
    }
}

// The first number is the distance, the second the limit. Above the limit it is a maximum, 5 - 3 =
// 2 hexes; below it a minimum, 2 - 1 = 1 hex; equal values give no text.
TEST_F(FireRulesTest, RangeExcessTexts)
{
    EXPECT_EQ(GameFireRules::RangeExcessText(5, 3).Std(), "Maximum range exceed by 2 hexes");
    EXPECT_EQ(GameFireRules::RangeExcessText(4, 3).Std(), "Maximum range exceed by 1 hex");
    EXPECT_EQ(GameFireRules::RangeExcessText(1, 2).Std(), "Range exceeds minimum range by 1 hex");
    EXPECT_EQ(GameFireRules::RangeExcessText(0, 3).Std(), "Range exceeds minimum range by 3 hexes");
    EXPECT_TRUE(GameFireRules::RangeExcessText(3, 3).Empty());
}

// Direct fire from (1, 5) along the column at a target d rows down.
TEST_F(FireRulesTest, DirectFireTargetChecks)
{
    // The firer stands at (1, 1) and shoots down column 1, so row 3 is range 2 and row 4 is the
    // last one within its soft range of 3.
    Unit& firer = f.Place(rifles, 1, 1);
    // Returns an empty string for an allowed shot and the refusal text otherwise, so one
    // comparison covers both results.
    auto fireAt = [&](int x, int y) {
        FireErrorText.AssignText("");
        const bool ok = f->CanFireAtHex(firer, 1, 1, x, y, FireNormal, true);
        return ok ? std::string() : FireErrorText.Std();
    };
    EXPECT_EQ(fireAt(1, 3), "Unit has no valid targets in hex");
    f.Place(rifles, 1, 3);
    EXPECT_EQ(fireAt(1, 3), "Cannot fire on units from same side");
    f->HexStackCell(1, 3).Clear();
    f.Place(enemy, 1, 3);
    EXPECT_EQ(fireAt(1, 3), "");
    f.Place(enemy, 1, 5);
    // Row 5 is also out of range at distance 4, but the line of sight is tested first and names
    // the reason. With (1, 3) cleared the range text appears.
    EXPECT_EQ(fireAt(1, 5), "Line-Of-Sight is blocked by units at (1, 3)");
    f.Place(enemy, 1, 6);
    f->HexStackCell(1, 3).Clear();
    EXPECT_EQ(fireAt(1, 5), "Maximum range exceed by 1 hex");
    EXPECT_EQ(fireAt(1, 6), "Line-Of-Sight is blocked by units at (1, 5)");
    f->HexStackCell(1, 5).Clear();
    EXPECT_EQ(fireAt(1, 6), "Maximum range exceed by 2 hexes");
    f.Place(enemy, 1, 3);
    // The distance is 2, so a minimum of 3 is missed by one hex.
    rifles->softMinRange = 3;
    EXPECT_EQ(fireAt(1, 3), "Range exceeds minimum range by 1 hex");
    rifles->softMinRange = 0;
    // The target is infantry, a soft target, so the hard attack value set below does not help the
    // firer.
    rifles->softAttack = 0;
    rifles->hardAttack = 3;
    EXPECT_EQ(fireAt(1, 3), "Firing unit has no Soft attack value");
    rifles->softAttack = 5;

    // A unit with a facing of its own fires only into its 120-degree wedge.
    firer.SetStatus(StatusHasFacing);
    // Up points away from the target, which lies further down the column.
    firer.facing = Direction::Up;
    EXPECT_EQ(fireAt(1, 3), "Unit must be facing target to fire");
    firer.facing = Direction::Down;
    EXPECT_EQ(fireAt(1, 3), "");
    firer.ClearStatus(StatusHasFacing);

    // A flying helicopter two hexes away meets only the AA value and ranges.
    OobUnit* heli = Shooter(axis, ClassINF, MobilityHEL);
    f->HexStackCell(1, 3).Clear();
    // The travel mode status puts the helicopter in the air. The rifles' soft values would allow
    // range 2, yet the cases below turn on the AA values alone.
    f.Place(heli, 1, 3).SetStatus(StatusTravelMode);
    struct Case {
        int attack, range, minimum;
        const char* text;
    };
    const Case cases[] = {
        {0, 3, 0, "Firing unit has no AA value"},
        {2, 1, 0, "Maximum range exceed by 1 hex"},
        {2, 3, 3, "Range exceeds minimum range by 1 hex"},
        {2, 2, 2, ""},
    };
    for (const Case& c : cases) {
        rifles->aaAttack = c.attack;
        rifles->aaRange = c.range;
        rifles->aaMinRange = c.minimum;
        EXPECT_EQ(fireAt(1, 3), c.text) << c.attack << " " << c.range << " " << c.minimum;
    }
    f->HexStackCell(1, 3).Clear();
    f.Place(enemy, 1, 3);

    // At night two hexes is beyond sight; the reason is the line of sight's.
    f->turnState.date.hour = 0;
    EXPECT_EQ(fireAt(1, 3), "Cannot see more than one hex during night turns");
}

// Here a unit of the firer's own side blocks the view, at a distance of 3 that is within range.
// The blocking hex is kept outside the game object and read back through a static call, so a stale
// value would show in the display.
TEST_F(FireRulesTest, UnitsInBetweenBlockTheLineAndTheBlockingHexStaysForTheDisplay)
{
    Unit& firer = f.Place(rifles, 1, 1);
    f.Place(enemy, 1, 4);
    f.Place(rifles, 1, 2);
    FireErrorText.AssignText("");
    EXPECT_FALSE(f->CanFireAtHex(firer, 1, 1, 1, 4, FireNormal, true));
    EXPECT_EQ(FireErrorText.Std(), "Line-Of-Sight is blocked by units at (1, 2)");
    int bx = 0;
    int by = 0;
    GameLos::GetLosBlockingHex(bx, by);
    EXPECT_EQ(bx, 1);
    EXPECT_EQ(by, 2);
    // A refusal that is not about sight clears it.
    firer.SetStatus(StatusHasFacing);
    firer.facing = Direction::Up;
    EXPECT_FALSE(f->CanFireAtHex(firer, 1, 1, 1, 4, FireNormal, true));
    GameLos::GetLosBlockingHex(bx, by);
    // -1 stands for no blocking hex.
    EXPECT_EQ(bx, -1);
}

// The battery at (0, 0) reaches 3 to 4 hexes with its hard attack and 2 to 6 with its soft one.
// With no unit in the target hex, one fitting range is enough. After the range come the tests for
// setting up and for a spotter.
TEST_F(FireRulesTest, IndirectFireAtAnEmptyHexNeedsRangeAndASpotter)
{
    OobUnit* guns = Shooter(russian, ClassART, MobilityFT);
    guns->flags = OobFlagIndirectFire;
    guns->hardAttack = 4;
    guns->hardRange = 4;
    guns->hardMinRange = 3;
    guns->softRange = 6;
    guns->softMinRange = 2;
    Unit& battery = f.Place(guns, 0, 0);
    f->visibility = 10;  // the battery sees every target by day
    auto fireAt = [&](int x, int y) {
        FireErrorText.AssignText("");
        const bool ok = f->CanFireAtHex(battery, 0, 0, x, y, FireNormal, true);
        return ok ? std::string() : FireErrorText.Std();
    };
    EXPECT_EQ(fireAt(0, 4), "");                           // within both ranges
    EXPECT_EQ(fireAt(0, 6), "");                           // beyond hard, within soft
    EXPECT_EQ(fireAt(0, 7), "Target hex is out of range");  // beyond both maximums
    EXPECT_EQ(fireAt(0, 1), "Target hex is out of range");  // below both minimums
    EXPECT_EQ(fireAt(0, 2), "");                           // at the soft minimum

    // At night no unit of the command sees three hexes away.
    f->turnState.date.hour = 0;
    EXPECT_EQ(fireAt(0, 3), "Target cannot be spotted by subordinate unit");
    battery.SetStatus(StatusBoatsOrSetUp);
    // The same shot now gets a different text, so setting up is tested before the spotter.
    EXPECT_EQ(fireAt(0, 3), "Artillery unit Setting Up cannot fire indirect");
    battery.ClearStatus(StatusBoatsOrSetUp);
    // Firing by the map spares the side to move its spotter, not the other side.
    f->SetOptionalRules(RuleIndirectFireByMap);
    EXPECT_EQ(fireAt(0, 3), "");
    f->turnState.sideToMove = 1;
    EXPECT_EQ(fireAt(0, 3), "Target cannot be spotted by subordinate unit");
    f->turnState.sideToMove = 0;
    // A hex spotted by reconnaissance counts as seen.
    f->SetOptionalRules(0);
    // It is still night and the map rule is off again, so this flag alone replaces the spotter.
    f->SetHexFlags(0, 3, HexReconSpotted);
    EXPECT_EQ(fireAt(0, 3), "");
}

TEST_F(FireRulesTest, HexFireLimitCountsWhatAlreadyFiredAgainstThreeTimesTheStackingLimit)
{
    rifles->strength = 10;
    Unit& firer = f.Place(rifles, 2, 2);
    f.Place(enemy, 2, 3);
    // Stack positions count from 1, with the first unit placed in the hex at position 1.
    const int positions[] = {1};
    // With 10 more the sum is 4800, which is still allowed; with 11 it is 4801 and refused. The
    // limit itself may therefore be reached but not passed.
    f->firedStrength.At(2, 2) = 4790;
    EXPECT_FALSE(f->ExceedsHexFireLimit(10, 2, 2));
    EXPECT_TRUE(f->CanSelectionFire(positions, 1, 2, 2, 2, 3, FireNormal, true));
    firer.strength = 11;
    EXPECT_TRUE(f->ExceedsHexFireLimit(11, 2, 2));
    FireErrorText.AssignText("");
    EXPECT_FALSE(f->CanSelectionFire(positions, 1, 2, 2, 2, 3, FireNormal, true));
    EXPECT_EQ(FireErrorText.Std(), "Fire from current hex exceeds Hex Fire Limitation");
    // The limit also holds for a single firer, not just for a selection.
    EXPECT_FALSE(f->CanFireAtHex(firer, 2, 2, 2, 3, FireNormal, true));
}

// The order of the tests is: an empty selection, the side, then whether at least one selected unit
// can fire. An HQ in the selection does not spoil the order as long as another unit can shoot.
TEST_F(FireRulesTest, FireCommandChecksInOrderAndTurnsTheFirers)
{
    OobUnit* hq = Shooter(russian, ClassHQ);
    f.Place(hq, 2, 2);
    Unit& firer = f.Place(rifles, 2, 2);
    f.Place(enemy, 4, 3);
    String out;
    const int both[] = {1, 2};
    const int hqOnly[] = {1};
    EXPECT_EQ(f->FireCommand(out, both, 0, 2, 2, 4, 3, FireNormal).Std(), "No units have been selected to fire");
    f->turnState.sideToMove = 1;
    EXPECT_EQ(f->FireCommand(out, both, 2, 2, 2, 4, 3, FireNormal).Std(), "Cannot fire using units from other side");
    f->turnState.sideToMove = 0;
    EXPECT_EQ(f->FireCommand(out, hqOnly, 1, 2, 2, 4, 3, FireNormal).Std(),
              "No valid units have been selected to fire");

    // A unit without a facing of its own turns to the heading nearer its old facing.
    firer.facing = Direction::Up;
    EXPECT_EQ(f->FireCommand(out, both, 2, 2, 2, 4, 3, FireNormal).Std(), "");
    Direction a;
    Direction b;
    HeadingTo(2, 2, 4, 3, a, b);
    // HeadingTo offers two headings and the unit takes the one nearer to its old facing. That
    // facing has been overwritten by now, so Up is passed in again.
    EXPECT_EQ(firer.facing, NearerDirection(a, b, Direction(Direction::Up)));
    EXPECT_NE(firer.facing, Direction(Direction::Up));

    // A unit with a facing of its own is never turned.
    firer.facing = Direction::DownRight;
    firer.SetStatus(StatusHasFacing);
    f->TurnUnitsToTarget(both, 2, 2, 2, 4, 1);
    EXPECT_EQ(firer.facing, Direction(Direction::DownRight));
}

// Both headings fit a target on the border, so the old facing decides: Up or Up Left turn to Up
// Right, Down or Down Left to Down Right. A unit that already faces along one of the two keeps its
// facing.
TEST_F(FireRulesTest, OnASectorBorderTheNearerHeadingWins)
{
    // (4, 2) lies straight right of (2, 2): between Up Right and Down Right.
    struct Turn {
        int from, to;
    };
    const Turn cases[] = {{Direction::Up, Direction::UpRight},     {Direction::Down, Direction::DownRight},
                          {Direction::UpLeft, Direction::UpRight}, {Direction::DownLeft, Direction::DownRight},
                          {Direction::UpRight, Direction::UpRight}, {Direction::DownRight, Direction::DownRight}};
    Unit unit = Unit::UnitFromType(rifles);
    for (const Turn& c : cases) {
        unit.facing = c.from;
        f->TurnUnitToTarget(unit, 2, 2, 4, 2);
        EXPECT_EQ(unit.facing, Direction(c.to)) << c.from;
    }
    unit.facing = Direction::Up;
    f->TurnUnitToTarget(unit, 2, 2, 2, 2);  // no heading to its own hex
    EXPECT_EQ(unit.facing, Direction(Direction::Up));
}

// FireCommand checks the stock itself, so a caller that skips CanUseSpecialAmmunition is still
// refused. Stocks are kept by side and by kind: with no chemicals and one mine load, only the mine
// order goes through.
TEST_F(FireRulesTest, SpecialAmmunitionMustBeLeftWhateverTheCaller)
{
    OobUnit* mortars = Shooter(russian, ClassART, MobilityFT);
    mortars->flags = OobFlagIndirectFire | OobFlagChemical;
    mortars->softRange = 5;
    f.Place(mortars, 2, 2);
    f.Place(enemy, 2, 4);
    const int one[] = {1};
    String out;
    EXPECT_TRUE(f->CanUseSpecialAmmunition(2, 2, one, 1));
    f->chemicalLimit[0] = 0;
    f->artilleryMineLimit[0] = 1;
    EXPECT_EQ(f->FireCommand(out, one, 1, 2, 2, 2, 4, FireChemicals).Std(),
              "Selected units have no ammunition left for this fire mode");
    // Mode 7 is refused although a mine load is still there.
    EXPECT_EQ(f->FireCommand(out, one, 1, 2, 2, 2, 4, 7).Std(),
              "Selected units have no ammunition left for this fire mode");
    EXPECT_EQ(f->FireCommand(out, one, 1, 2, 2, 2, 4, FireArtilleryMines).Std(), "");
    f->chemicalLimit[0] = 1;
    EXPECT_EQ(f->FireCommand(out, one, 1, 2, 2, 2, 4, FireChemicals).Std(), "");
    // The other side's stock is not this side's.
    f->chemicalLimit[0] = 0;
    f->chemicalLimit[1] = 5;
    EXPECT_FALSE(f->HasSpecialAmmunition(2, 2, one, 1, FireChemicals));
}

// A choice makes sense when there are at least two possible targets and the shot goes at one of
// them. Chemicals strike the whole hex, so nothing is asked.
TEST_F(FireRulesTest, WhenThePlayerIsAskedToPickTheTarget)
{
    OobUnit* guns = Shooter(russian, ClassART);
    guns->flags = OobFlagIndirectFire;
    f.Place(guns, 2, 2);
    f.Place(rifles, 2, 2);
    f.Place(enemy, 2, 4);
    const int gunsOnly[] = {1};
    const int both[] = {1, 2};
    EXPECT_FALSE(f->NeedsTargetChoice(both, 2, 2, 2, 2, 4, FireNormal));  // one target unit
    f.Place(enemy, 2, 4);
    EXPECT_TRUE(f->NeedsTargetChoice(both, 2, 2, 2, 2, 4, FireNormal));
    EXPECT_FALSE(f->NeedsTargetChoice(both, 2, 2, 2, 2, 4, FireChemicals));
    EXPECT_TRUE(f->NeedsTargetChoice(gunsOnly, 1, 2, 2, 2, 4, FireNormal));
    f->SetOptionalRules(RuleAlternativeIndirectFire);
    EXPECT_FALSE(f->NeedsTargetChoice(gunsOnly, 1, 2, 2, 2, 4, FireNormal));
    // The alternative indirect rule spreads the guns' fire over the stack, but the rifles in this
    // selection still need one target.
    EXPECT_TRUE(f->NeedsTargetChoice(both, 2, 2, 2, 2, 4, FireNormal));

    OobUnit* bombers = Shooter(russian, ClassHBO, MobilityAIR);
    OobUnit* fighters = Shooter(russian, ClassFI, MobilityAIR);
    Unit heavy = Unit::UnitFromType(bombers);
    Unit light = Unit::UnitFromType(fighters);
    f->SetOptionalRules(0);
    EXPECT_FALSE(f->NeedsAirTargetChoice(heavy, 2, 4));
    EXPECT_TRUE(f->NeedsAirTargetChoice(light, 2, 4));
    // Hex (2, 3) is empty, so there is nothing to choose from.
    EXPECT_FALSE(f->NeedsAirTargetChoice(light, 2, 2 + 1));
    f->SetOptionalRules(RuleAlternativeAirStrike);
    EXPECT_FALSE(f->NeedsAirTargetChoice(light, 2, 4));
}

}  // namespace
