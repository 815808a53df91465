// The players' tables: who holds which organisation, who commands a unit,
// the Commander's promotion; the players' records as they travel; and which
// sender may send which record.

#include <gtest/gtest.h>

#include "RecordScene.h"
#include "multiplayer/PlayerRecords.h"
#include "multiplayer/PlayerTable.h"
#include "multiplayer/SenderChecks.h"

namespace {

// Organisation lists store a node as the integer value of its address, so this key matches only
// nodes of the same scene in the same run.
std::intptr_t Key(const OobNode* node) { return reinterpret_cast<std::intptr_t>(node); }

// Turns the stored integers back into node pointers, in list order, so that an expected list can
// be written with the scene's own nodes. The comparison is therefore sensitive to order and to
// duplicates.
std::vector<const OobNode*> Held(const PlayerEntry& e)
{
    std::vector<const OobNode*> out;
    for (std::intptr_t v : e.organisations) out.push_back(reinterpret_cast<const OobNode*>(v));
    return out;
}

// Reads the ids in table order. Order carries meaning here: the first entry of a side is its
// Commander.
std::vector<std::uint32_t> Ids(const PlayerTable& t)
{
    std::vector<std::uint32_t> out;
    for (const PlayerEntry& e : t) out.push_back(e.id);
    return out;
}

}  // namespace

class PlayerTableTest : public ModelGlobalsTest {
protected:
    RecordScene s;
    PlayerTables t;
    // Positions count from 1. The result of EntryAt is dereferenced without a check, so a test
    // must have added at least n players to the side first.
    PlayerEntry& Entry(int side, int n) { return t[side].EntryAt(n)->value; }
};

TEST_F(PlayerTableTest, TheFirstPlayerOfASideCommandsAllOfItAndAMovedIdLeavesItsOldSide)
{
    // Being first in an empty side is what gives Host the whole army; Second joins a side that
    // already has a first player and starts with nothing.
    t.Add(String("Host"), 0, 7, s.B().oob);
    t.Add(String("Second"), 0, 8, s.B().oob);
    EXPECT_EQ(Held(Entry(0, 1)), (std::vector<const OobNode*>{s.army}));
    EXPECT_TRUE(Entry(0, 2).organisations.Empty());

    // Adding removes first: 7 now stands only in side 1, as its first player.
    t.Add(String("Host"), 1, 7, s.B().oob);
    EXPECT_EQ(Ids(t[0]), (std::vector<std::uint32_t>{8}));
    // The enemy army replaces the army held before: an organisation of the old side does not
    // travel with the id.
    EXPECT_EQ(Held(Entry(1, 1)), (std::vector<const OobNode*>{s.enemyArmy}));
    EXPECT_EQ(t.SideOf(7), 1);

    // Moved by its own entry's name, which the move frees.
    t.Add(t.Find(8)->name, 1, 8, s.B().oob);
    // The name passed in belonged to the entry that Add removes, so reading "Second" back shows
    // that the text outlived its old entry.
    EXPECT_EQ(Entry(1, 2).name.Std(), "Second");
    // Side 0 is empty at this point, so 8 returns as its first player and gets the army again.
    t.Add(String("Second"), 0, 8, s.B().oob);

    // The first player already holds the army here. Exactly one entry must remain afterwards, so a
    // reset may not list it twice.
    t.ResetSideAssignments(0, s.B().oob);
    EXPECT_EQ(Held(Entry(0, 1)), (std::vector<const OobNode*>{s.army}));
}

TEST_F(PlayerTableTest, AssigningMovesAnOrganisationFromItsHolderAndDeassignTakesOnlyTheExactHolder)
{
    t.Add(String("A"), 0, 1, s.B().oob);
    t.Add(String("B"), 0, 2, s.B().oob);
    t.Add(String("C"), 0, 3, s.B().oob);
    // A holds the army above corps1, yet the result is 0: only an entry that lists the
    // organisation itself counts as its holder.
    EXPECT_EQ(t.Assign(0, 2, s.corps1), 0) << "nobody held it";
    // Moving it on: the loser (position 2) sends its record before the winner.
    EXPECT_EQ(t.Assign(0, 3, s.corps1), 2);
    EXPECT_TRUE(Entry(0, 2).organisations.Empty());
    EXPECT_EQ(Held(Entry(0, 3)), (std::vector<const OobNode*>{s.corps1}));

    // Deassign: not the entry holding an organisation above it, nor another side's.
    EXPECT_EQ(t.Unassign(0, s.division), 0);
    EXPECT_EQ(t.Unassign(0, s.enemyArmy), 0);
    // The result is the holder's position counted from 1, which leaves 0 free to mean that nobody
    // held it.
    EXPECT_EQ(t.Unassign(0, s.corps1), 3);
    EXPECT_TRUE(Entry(0, 3).organisations.Empty());
}

TEST_F(PlayerTableTest, PromotionKeepsAssignmentsAndChangesNothingPastTheTable)
{
    EXPECT_FALSE(t.Promote(1, 0)) << "empty table";
    t.Add(String("A"), 0, 1, s.B().oob);
    t.Add(String("B"), 0, 2, s.B().oob);
    t.Add(String("C"), 0, 3, s.B().oob);
    // Positions 4 and -1 name no entry of a table of three. Both are refused, and the order must
    // stay 1, 2, 3.
    EXPECT_FALSE(t.Promote(4, 0));
    EXPECT_FALSE(t.Promote(-1, 0));
    EXPECT_EQ(Ids(t[0]), (std::vector<std::uint32_t>{1, 2, 3}));
    // True means that the position was valid, not that anything moved: the order is the same
    // before and after.
    EXPECT_TRUE(t.Promote(1, 0)) << "the Commander itself";
    EXPECT_EQ(Ids(t[0]), (std::vector<std::uint32_t>{1, 2, 3}));
    // The last entry moves to the front and the others shift down by one, so 1, 2, 3 becomes 3, 1,
    // 2.
    EXPECT_TRUE(t.Promote(0, 0)) << "0 names the last";
    EXPECT_EQ(Ids(t[0]), (std::vector<std::uint32_t>{3, 1, 2}));
    // Only positions change. The new Commander holds nothing, while A, now second, still has the
    // army, so being first and holding the army are separate facts after a promotion.
    EXPECT_TRUE(Entry(0, 1).organisations.Empty());
    EXPECT_EQ(Held(Entry(0, 2)), (std::vector<const OobNode*>{s.army}));
}

TEST_F(PlayerTableTest, TheInnermostHolderCommandsAUnit)
{
    t.Add(String("Corps"), 0, 5, s.B().oob);
    t.Add(String("Army"), 0, 6, s.B().oob);
    IntList corps;
    corps.ListAppend(Key(s.corps1));
    IntList army;
    army.ListAppend(Key(s.army));
    // The corps' holder comes first in the table, the army's after it.
    ASSERT_TRUE(t.ReplaceOrganisations(5, 0, corps));
    // The new list replaces the old one as a whole. Player 5 received the army as first player and
    // lost it when its list became corps1 alone, so the two holdings no longer overlap.
    ASSERT_TRUE(t.ReplaceOrganisations(6, 0, army));
    EXPECT_FALSE(t.ReplaceOrganisations(99, 0, army));
    EXPECT_FALSE(t.ReplaceOrganisations(5, 1, army)) << "5 is not of side 1";

    struct Case {
        const OobNode* node;
        std::uint32_t player;
        const char* what;
    };
    // For s.inf both players hold something above it: 5 the corps, 6 the army. The nearer one
    // wins, so the answer is 5. A search that let a later table entry overwrite an earlier match
    // would answer 6.
    for (const Case& c : {Case{s.inf, 5, "below the corps"}, Case{s.tanks, 6, "only the army above"},
                          Case{s.corps1, 5, "the corps itself"}, Case{s.army, 6, "the army itself"},
                          Case{s.enemyInf, kNoPlayer, "a side without players"}, Case{nullptr, kNoPlayer, "none"}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(t.PlayerOfUnit(c.node), c.player);
    }

    IntList own;
    IntList others;
    // Seen from player 6, the army goes into the first list and the corps held by player 5 into
    // the second. The corps lies inside the army, but it has a holder of its own and so counts as
    // another's.
    t.CollectCommandedOrganisations(0, 6, own, others);
    EXPECT_TRUE(own.Contains(Key(s.army)));
    EXPECT_TRUE(others.Contains(Key(s.corps1)));
}

TEST_F(PlayerTableTest, ReadyMarksFollowTheIdAndClearBySide)
{
    t.Add(String("A"), 0, 1, s.B().oob);
    t.Add(String("B"), 1, 2, s.B().oob);
    // Id 2 is listed in side 1, so marking it for side 0 must fail. The side is part of the match,
    // not just the id.
    EXPECT_FALSE(t.MarkReady(2, 0));
    EXPECT_TRUE(t.MarkReady(2, 1));
    EXPECT_TRUE(t.MarkReady(1, 0));
    t.ClearReady(1);
    EXPECT_FALSE(Entry(1, 1).IsReady());
    EXPECT_TRUE(Entry(0, 1).IsReady());
}

TEST_F(PlayerTableTest, PlayerRecordsReadBackAndHostileFieldsAreRefused)
{
    PlayerEntry e;
    // This id is above 2147483647, the largest signed 32-bit value, so it reads back only if ids
    // are handled as unsigned.
    e.id = 4000000000u;
    // The space matters: the name is the last field and must run to the end of the text instead of
    // stopping at the first word.
    e.name = String("Anna Maria");
    e.organisations.ListAppend(Key(s.corps2));
    // A side 1 division beside a side 0 corps gives the side 0 assignment record below something
    // to leave out.
    e.organisations.ListAppend(Key(s.enemyDivision));

    // The fields point into the record text.
    const std::string d = PlayerRecordText(1, e);
    // The texts are kept in named locals because the decoded names are views into them; a
    // temporary string would be gone at the end of its statement.
    const std::string ann = AnnounceRecordText(9, 0, "Caller");
    const std::string chat = ChatRecordText(true, false, "(Bob): hi");
    PlayerFields p;
    // The decoders take the fields without the record's letter, hence the substr(1) here and in
    // the calls below.
    ASSERT_TRUE(DecodePlayerFields(std::string_view(d).substr(1), p));
    EXPECT_EQ(p.side, 1);
    EXPECT_EQ(p.id, 4000000000u);
    EXPECT_EQ(p.name, "Anna Maria");
    ASSERT_TRUE(DecodeAnnounceFields(std::string_view(ann).substr(1), p));
    EXPECT_EQ(p.id, 9u);
    EXPECT_EQ(p.name, "Caller");

    // 't' of side 0: the other side's division and an unknown id are left out.
    AssignmentFields a;
    // Three organisations are listed and one is kept, yet decoding succeeds: an unusable
    // organisation is dropped by itself and does not refuse the record.
    const std::string t0 = AssignmentRecordText(0, e) + "\n999";
    ASSERT_TRUE(DecodeAssignmentFields(t0.substr(1), s.B(), a));
    EXPECT_EQ(a.id, 4000000000u);
    EXPECT_EQ(a.organisations.Count(), 1u);
    EXPECT_TRUE(a.organisations.Contains(Key(s.corps2)));

    ChatFields c;
    ASSERT_TRUE(DecodeChatFields(std::string_view(chat).substr(1), c));
    EXPECT_TRUE(c.sideOnly);
    EXPECT_FALSE(c.senderHostSide);
    EXPECT_EQ(c.text, "(Bob): hi");

    TimerFields tf;
    PromoteFields pf;
    ReadyFields rf;
    struct Refused {
        const char* fields;
        bool (*decode)(std::string_view);
    };
    // These lambdas capture nothing, so they convert to the plain function pointer in Refused and
    // let one loop drive decoders with different result types.
    auto timer = [](std::string_view f) { TimerFields x; return DecodeTimerFields(f, x); };
    auto player = [](std::string_view f) { PlayerFields x; return DecodePlayerFields(f, x); };
    auto ready = [](std::string_view f) { ReadyFields x; return DecodeReadyFields(f, x); };
    auto promote = [](std::string_view f) { PromoteFields x; return DecodePromoteFields(f, x); };
    auto chatLine = [](std::string_view f) { ChatFields x; return DecodeChatFields(f, x); };
    // Several cases sit just outside a limit: 1441 minutes against the accepted 1440, and
    // 4294967296, which is 2 to the power 32 and one more than a 32-bit id can hold. "0 5" lacks
    // the name.
    for (const Refused& r : {Refused{"1441", timer}, Refused{"-1", timer}, Refused{"2 5 name", player},
                             Refused{"0 -1 name", player}, Refused{"0 4294967296 name", player},
                             Refused{"0 5", player}, Refused{"x", ready}, Refused{"-2 0", promote},
                             Refused{"1 2", promote}, Refused{"1", chatLine}}) {
        SCOPED_TRACE(r.fields);
        EXPECT_FALSE(r.decode(r.fields));
    }
    // The accepted ends of the same ranges, so that a check tightened by one would show up here.
    EXPECT_TRUE(DecodeTimerFields("1440", tf));
    EXPECT_TRUE(DecodePromoteFields("0 1", pf));
    EXPECT_TRUE(DecodeReadyFields("4294967295", rf));
}

// Side 0 to move. Side 0: Commander 2, player 3; side 1: Commander 4, then the host 1.
TEST_F(PlayerTableTest, SendersMaySendOnlyTheirOwnLetters)
{
    // The order of the Add calls sets the roles. Player 4 must come before the host in side 1, or
    // the host would also be that side's Commander and the two could not be told apart.
    t.Add(String("Other"), 1, 4, s.B().oob);
    t.Add(String("Host"), 1, 1, s.B().oob);
    t.Add(String("Commander"), 0, 2, s.B().oob);
    t.Add(String("Player"), 0, 3, s.B().oob);
    const std::uint32_t host = 1;
    const std::uint32_t unlisted = 9;

    // Roles: host, Commander and player of the side to move, other listed player, unlisted.
    struct Row {
        const char* record;
        bool allowed[kSenderRoleCount];
    };
    // Column i of each row's allowed array belongs to senders[i], so the two orders must be
    // changed together.
    const std::uint32_t senders[kSenderRoleCount] = {host, 2, 3, 4, unlisted};
    // Rights widen from row to row: "q" is for the host, "p" also for the Commander of the side to
    // move, "g" also for that side's other player, and "c" for whoever is listed.
    const Row rows[] = {
        {"A5", {true, false, false, false, false}},
        {"d0 9 x", {true, false, false, false, false}},
        {"q", {true, false, false, false, false}},
        {"u1 3 x", {true, false, false, false, false}},
        {"y2 0", {true, false, false, false, false}},
        {"p", {true, true, false, false, false}},
        {"z", {true, true, false, false, false}},
        {"g1 1 x", {true, true, true, false, false}},
        {"s0\nstate", {true, false, false, false, false}},
        {"x1 1 a\n2 2 b", {true, true, true, false, false}},
        {"c00hello", {true, true, true, true, false}},
        {"kkey", {true, true, true, true, false}},
        // 't' is judged by its own side: side 0's Commander for t0, side 1's for t1.
        {"t0 3 0", {true, true, false, false, false}},
        {"t1 4 0", {true, false, false, true, false}},
        {"t2 4 0", {false, false, false, false, false}},
        {"", {false, false, false, false, false}},
        {"#", {false, false, false, false, false}},
    };
    for (const Row& r : rows) {
        for (int role = 0; role < kSenderRoleCount; ++role) {
            SCOPED_TRACE(std::string(r.record) + " from role " + std::to_string(role));
            // The last argument is the side to move. For "t1 4 0" it does not help player 2: the
            // record names side 1, so 4 passes and 2 is refused.
            EXPECT_EQ(IsRecordSenderAllowed(r.record, senders[role], t, host, 0), r.allowed[role]);
        }
    }

    // 'e' and 'j' must name the sender itself; 'e' only before it is listed.
    struct Named {
        std::string record;
        std::uint32_t sender;
        bool allowed;
    };
    // Sender 9 is unlisted, so it may announce itself with e9 but not announce 8, and j9 is
    // refused. Player 3 is listed, so e3 is refused and j3 passes. Player 4 shows that 'j' does
    // not depend on the side to move.
    for (const Named& n : {Named{"e9 0 Nine", 9, true}, Named{"e8 0 Eight", 9, false}, Named{"e3 0 Again", 3, false},
                           Named{"j3", 3, true}, Named{"j2", 3, false}, Named{"j9", 9, false},
                           Named{"j4", 4, true}}) {
        SCOPED_TRACE(n.record);
        EXPECT_EQ(IsRecordSenderAllowed(n.record, n.sender, t, host, 0), n.allowed);
    }
}
