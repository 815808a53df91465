/*
 * Checks how a battle writes the state of one hex, and the losses and limits of both sides, as
 * numbers in text and reads them back. Two battles with the same order of battle act as writer and
 * reader: the sender's hex is filled, its text is taken, and the receiver reads it and is
 * compared. Unit types travel as ids, so both battles must be built alike. A refused record must
 * leave the receiver's hex as it was.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "model/GameBase.h"
#include "tests/model/BattleFixture.h"
#include "tests/model/ModelGlobalsFixture.h"

namespace {

class HexStateTest : public ModelGlobalsTest {
protected:
    // Ids 1, 2 and 3 name a division, an infantry type and a tank type in both battles, so an id
    // in the sender's text finds the same type in the receiver. The expected texts depend on these
    // ids and on the tank type's strength of 8.
    HexStateTest() : sender(4, 4), receiver(4, 4)
    {
        for (auto* f : {&sender, &receiver}) {
            OobOrganization* division = f->Organization(1, FixtureRussian, LevelD);
            f->UnitType(2, division, ClassINF, MobilityFT, 10, LevelC);
            f->UnitType(3, division, ClassARM, MobilityTRK, 8, LevelC);
        }
    }

    // The lookup result is used unchecked, so pass 2 or 3, the unit types made by the constructor.
    OobUnit* Type(BattleFixture<>& f, int id) { return f->oob.FindOobById(id)->AsUnit(); }

    // Every field of hex (1, 2) of the sender set to something.
    void FillSenderHex()
    {
        GameBase& b = sender.B();
        sender.Place(Type(sender, 2), 1, 2).strength = 7;
        Unit& tank = sender.Place(Type(sender, 3), 1, 2);
        tank.AttachUnit(Type(sender, 3));
        tank.SetStatus(StatusCombined);
        tank.strength = 12;
        b.spotState[0].At(1, 2) = 1;
        b.spotState[1].At(1, 2) = 2;
        b.objectives.At(1, 2) = ObjectiveCell{15, FixtureGerman};
        b.hexCounters.At(1, 2) = 300;
        b.bridgeDamage.At(1, 2) = DirectionSet(Direction::Down);
        b.hexFlags.At(1, 2) = HexTrench | HexRubble;
        b.antiTankDitches.At(1, 2) = DirectionSet(Direction::UpLeft | Direction::Up);
        b.firedStrength.At(1, 2) = 6;
        // The deception unit takes its strength from the type, which is why its record reads 8 and
        // not the 12 of the real tank.
        AppendUnitCopy(b.deceptionUnits.At(1, 2), Unit::UnitFromType(Type(sender, 3)));
        b.SetBridgeCountdown(1, 2, 0, 2);
        b.SetBridgeCountdown(1, 2, 1, 3);
        b.airStrikes.At(1, 2) = 11;
    }

    static std::string HexText(const GameBase& b, Pair hex)
    {
        std::ostringstream out;
        b.WriteHexState(out, hex);
        return out.str();
    }

    BattleFixture<> sender;
    BattleFixture<> receiver;
};

TEST_F(HexStateTest, RoundTrip)
{
    FillSenderHex();
    const std::string text = HexText(sender.B(), Pair{1, 2});
    // The count 2 and two unit records come first, then spot states 1 2, nation 0, counter 300,
    // bridge damage 8, flags 258, ditches 33, fired strength 6, one deception unit, bridge
    // countdowns 2 3 and air strikes 11.
    EXPECT_EQ(text, "2 2 1 1 7 0 0 0 3 1 1 12 0 0 16777216 3 -1 1 2 0 300 8 258 33 6 1 3 1 1 8 0 0 0 2 3 11");

    receiver->objectives.At(1, 2).value = 4;
    std::istringstream in(text);
    ASSERT_TRUE(receiver->ReadHexState(in, Pair{1, 2}, true));
    // The counter travels as a signed byte: 300 comes back as 44.
    EXPECT_EQ(receiver->hexCounters.At(1, 2), 44);
    EXPECT_EQ(receiver->objectives.At(1, 2).value, 4);  // the value is not part of the state
    sender->hexCounters.At(1, 2) = 44;
    sender->objectives.At(1, 2).value = 4;
    EXPECT_EQ(HexText(receiver.B(), Pair{1, 2}), HexText(sender.B(), Pair{1, 2}));
}

TEST_F(HexStateTest, SpotStatesOnlyWhenAsked)
{
    FillSenderHex();
    receiver->spotState[0].At(1, 2) = 2;
    std::istringstream in(HexText(sender.B(), Pair{1, 2}));
    // The text holds spot states 1 2, yet the receiver keeps its 2 and 0. The reader must still
    // step over both numbers, or the later air strikes would not come out as 11.
    ASSERT_TRUE(receiver->ReadHexState(in, Pair{1, 2}, false));
    EXPECT_EQ(receiver->spotState[0].At(1, 2), 2);
    EXPECT_EQ(receiver->spotState[1].At(1, 2), 0);
    EXPECT_EQ(receiver->HexStackCell(1, 2).Count(), 2u);
    EXPECT_EQ(receiver->airStrikes.At(1, 2), 11);
}

TEST_F(HexStateTest, AnEmptyHexEmptiesTheReceiversHex)
{
    const std::string text = HexText(sender.B(), Pair{0, 0});
    EXPECT_EQ(text, "0 0 0 -1 0 0 0 0 0 0 0 0 0");
    receiver.Place(Type(receiver, 2), 0, 0);
    std::istringstream in(text);
    ASSERT_TRUE(receiver->ReadHexState(in, Pair{0, 0}, true));
    EXPECT_TRUE(receiver->HexStackCell(0, 0).Empty());
}

TEST_F(HexStateTest, ADamagedRecordChangesNothing)
{
    FillSenderHex();
    const std::string good = HexText(sender.B(), Pair{1, 2});
    receiver.Place(Type(receiver, 2), 1, 2).strength = 5;
    receiver->hexFlags.At(1, 2) = HexBunker;
    // Dropping the last 3 characters of the good text removes " 11", so the air strikes are
    // missing. The text "2 2 1 1 7 0 0 0" announces two units and brings one.
    const std::string cases[] = {
        "1 99 1 1 7 0 0 0 0 0 -1 0 0 0 0 0 0 0 0 0 0",  // a unit whose id names nothing
        "1 1 1 1 7 0 0 0 0 0 -1 0 0 0 0 0 0 0 0 0 0",   // an id naming an organisation
        "-1 0 0 -1 0 0 0 0 0 0 0 0 0",                   // a negative count
        good.substr(0, good.size() - 3),                 // cut short
        "2 2 1 1 7 0 0 0",                               // a unit missing
        "0 0 0 36 0 0 0 0 0 0 0 0 0",                    // a nation that a saved battle cannot name
        "0 0 0 -2 0 0 0 0 0 0 0 0 0",
    };
    for (const std::string& text : cases) {
        std::istringstream in(text);
        EXPECT_FALSE(receiver->ReadHexState(in, Pair{1, 2}, true)) << text;
        ASSERT_EQ(receiver->HexStackCell(1, 2).Count(), 1u) << text;
        EXPECT_EQ(receiver->HexStackCell(1, 2).Head()->value.strength, 5);
        EXPECT_EQ(receiver->hexFlags.At(1, 2), static_cast<std::uint32_t>(HexBunker));
    }
    std::istringstream off(good);
    // Columns of the 4 x 4 map run from 0 to 3, so even a good record is refused for column 4.
    EXPECT_FALSE(receiver->ReadHexState(off, Pair{4, 0}, true));
}

TEST_F(HexStateTest, SideTalliesAndLossTallies)
{
    GameBase& b = sender.B();
    for (int c = 0; c < TargetCategoryCount; ++c)
        for (int s = 0; s < 2; ++s) {
            // The value tells category and side apart: 41 is category 4 of side 1, so a swapped
            // index would show in the text.
            b.pointsLost[c][s] = 10 * c + s;
            b.pointValueLost[c][s] = 100 * c + s;
        }
    b.guidedMissileExperience[1] = 2;
    b.chemicalLimit[0] = 3;
    b.artilleryMineLimit[1] = 4;
    std::ostringstream out;
    b.WriteSideTallies(out);
    EXPECT_EQ(out.str(),
              "0 10 20 30 40 50\n0 100 200 300 400 500\n1 11 21 31 41 51\n1 101 201 301 401 501\n"
              " 0 2 3 0 0 4");

    // A battle loaded from an old file reads the same layout the writer writes.
    receiver->fileVersion = 1;
    std::istringstream in(out.str());
    ASSERT_TRUE(receiver->ReadSideTallies(in));
    EXPECT_EQ(receiver->pointsLost[5][1], 51);
    EXPECT_EQ(receiver->artilleryMineLimit[1], 4);

    std::istringstream cut(out.str().substr(0, 30));
    EXPECT_FALSE(receiver->ReadSideTallies(cut));
    EXPECT_EQ(receiver->pointsLost[5][1], 51);

    // The loss tallies of a version-1 header: five numbers a line, the sixth kept.
    receiver->pointsLost[5][0] = 77;
    std::istringstream five("1 2 3 4 5\n1 2 3 4 5\n1 2 3 4 5\n1 2 3 4 5\n");
    ASSERT_TRUE(receiver->ReadLossTallies(five));
    // Side 0 has the first two lines and side 1 the last two, so the 5 ending the third line is
    // category 4 of side 1.
    EXPECT_EQ(receiver->pointsLost[4][1], 5);
    EXPECT_EQ(receiver->pointsLost[5][0], 77);
}

}  // namespace
