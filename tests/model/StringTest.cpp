/*
 * Checks the String class and the linked lists of ids and pairs. The String tests cover null and
 * empty text, a string used as its own source, and the cutting of long input into pieces of at
 * most 1023 characters. The list tests cover the links between nodes, copies that live on after
 * their original, and the append that refuses a pair already listed, with and without marks.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "model/Lists.h"
#include "model/String.h"

TEST(String, EmptyFormsAreAllocatedAndEqualToEmptyText)
{
    String a;
    String b = String::StringFromText(nullptr);
    EXPECT_NE(a.Text(), nullptr);
    EXPECT_EQ(b.StringLength(), 0u);
    EXPECT_TRUE(a.StringEqualsText(""));
    EXPECT_TRUE(a.StringsEqual(b));
}

TEST(String, SelfAssignAndSelfAppend)
{
    String s("ab");
    s.AssignString(s);
    EXPECT_TRUE(s == "ab");
    // The source points into the string's own buffer, so the text must survive until it is copied.
    s.AssignText(s.Text() + 1);
    EXPECT_TRUE(s == "b");
    s.AssignText("ab");
    // Doubles the text, so the length to copy has to be fixed before the string grows.
    s.AppendString(s);
    EXPECT_TRUE(s == "abab");
    s.AppendText(nullptr);
    EXPECT_TRUE(s == "abab");
}

TEST(String, ComparisonIsCaseSensitive)
{
    EXPECT_TRUE(String("Axis").StringDiffersFromText("axis"));
    EXPECT_TRUE(ConcatTexts(nullptr, "x") == "x");
    EXPECT_TRUE(ConcatStringText(String("a"), nullptr) == "a");
    EXPECT_TRUE(ConcatTextString("a", String("b")) == "ab");
}

TEST(String, FromStreamStopsAtNulAndSpendsTheStream)
{
    std::ostringstream os;
    os << "hello" << '\0' << "rest";
    String s = String::StringFromStream(os);
    EXPECT_TRUE(s == "hello");
    EXPECT_TRUE(os.str().empty());
}

TEST(String, ReadLineSplitsLinesAndHandlesLongLines)
{
    struct Case {
        std::string input;
        std::vector<std::string> lines;
    };
    const std::string l1500(1500, 'a');
    const std::string l1023(1023, 'b');
    // Of the 1500 characters, 1023 come first and the remaining 477 with the next read. A line of
    // exactly 1023 fills the piece before its newline is reached, so the next read yields an empty
    // line. A carriage return is dropped only right before the newline.
    const Case cases[] = {
        {"one\ntwo\n", {"one", "two", ""}},
        {"one\r\ntwo\r\n", {"one", "two", ""}},
        {"last", {"last", ""}},
        {"\n\nx", {"", "", "x"}},
        {"a\rb\n", {"a\rb"}},
        {l1500 + "\n", {l1500.substr(0, 1023), l1500.substr(1023), ""}},
        {l1023 + "\nz", {l1023, "", "z"}},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.input);
        // Starts with text so that a read which leaves the old content in place shows up.
        String s("junk");
        for (const std::string& want : c.lines) {
            s.ReadLine(in, '\n');
            EXPECT_EQ(s.Std(), want) << "input of " << c.input.size() << " chars";
        }
    }
}

TEST(String, ReadLineReportsEndOfStream)
{
    std::istringstream in("x\n");
    String s;
    EXPECT_TRUE(s.ReadLine(in));
    EXPECT_FALSE(s.ReadLine(in));
    EXPECT_TRUE(s.Empty());
}

TEST(String, ReadWordTakesBlankDelimitedWords)
{
    std::istringstream in("  first   second");
    String s;
    s.ReadWord(in);
    EXPECT_TRUE(s == "first");
    s.ReadWord(in);
    EXPECT_TRUE(s == "second");
    s.ReadWord(in);
    EXPECT_TRUE(s.Empty());

    std::istringstream longWord(std::string(1500, 'w') + " next");
    s.ReadWord(longWord);
    // A word longer than the limit is split, not cut off: 1023 characters now, then 1500 - 1023 =
    // 477, before "next" is reached.
    EXPECT_EQ(s.StringLength(), 1023u);
    s.ReadWord(longWord);
    EXPECT_EQ(s.StringLength(), 477u);
}

TEST(Lists, AppendKeepsOrderAndBackLinkToTail)
{
    IntList list;
    list.ListAppend(1);
    list.ListAppend(2);
    IntListNode* three = list.ListAppend(3);
    // The head's back link leads straight to the tail, while the tail's next link stays null, so a
    // forward walk ends there.
    EXPECT_EQ(list.Head()->back, three);
    EXPECT_EQ(three->next, nullptr);

    IntList copy = IntList::CopyIntList(list);
    list.FreeIdList();
    EXPECT_TRUE(list.Empty());
    std::vector<std::intptr_t> seen(copy.begin(), copy.end());
    EXPECT_EQ(seen, (std::vector<std::intptr_t>{1, 2, 3}));

    // The walk has to stop at the old tail, or it would chase the nodes it is adding; 3 entries
    // become 6.
    copy.AppendIntList(copy);
    EXPECT_EQ(copy.Count(), 6u);
}

std::vector<Pair> PairsOf(const PairList& list) { return std::vector<Pair>(list.begin(), list.end()); }

TEST(Lists, MarkedAppendOnceNamesEachPairOnceInTheWalkOrder)
{
    // The same appends on a list under marks and on a plain one, with pairs
    // listed before the marks, plain appends among them and pairs off the grid.
    PairList marked, plain;
    for (PairList* list : {&marked, &plain}) {
        list->AppendPair(2, 1);
        list->AppendPair(-1, 0);
    }
    {
        // The marks cover a grid of 4 by 3, so (-1,0), (4,0) and (0,3) lie outside it and must
        // still be refused when repeated. They last until the end of this block.
        const PairListMarks marks(marked, 4, 3);
        const Pair steps[] = {{2, 1}, {0, 0}, {3, 2}, {0, 0}, {-1, 0}, {4, 0}, {4, 0}, {0, 3}, {3, 2}, {1, 1}};
        int i = 0;
        for (const Pair& p : steps) {
            // True at the 4th and 8th step.
            if (++i % 4 == 0) {
                // A plain append meanwhile must be found by the next ones.
                marked.AppendPair(1, 2);
                plain.AppendPair(1, 2);
                EXPECT_FALSE(marked.AppendPairOnce(1, 2));
            }
            EXPECT_EQ(marked.AppendPairOnce(p.x, p.y), plain.AppendPairOnce(p.x, p.y)) << p.x << "," << p.y;
        }
        EXPECT_EQ(PairsOf(marked), PairsOf(plain));

        // A copy does not share the marks of its original.
        PairList copy(marked);
        // Had the copy shared the marks, this append would make the copy refuse the same pair
        // below.
        EXPECT_TRUE(marked.AppendPairOnce(3, 0));
        EXPECT_TRUE(copy.AppendPairOnce(3, 0));
        EXPECT_FALSE(copy.AppendPairOnce(3, 0));

        // Emptied, the list forgets its marks.
        marked.ClearPairList();
        EXPECT_TRUE(marked.AppendPairOnce(2, 1));
        EXPECT_EQ(marked.Count(), 1u);
    }
    // The marks gone, the walk finds the pairs again.
    EXPECT_FALSE(marked.AppendPairOnce(2, 1));
    // This pair was listed before the list was emptied, so it counts as new again.
    EXPECT_TRUE(marked.AppendPairOnce(3, 2));
    EXPECT_EQ(marked.Count(), 2u);
}

TEST(Lists, InsertAndUnlinkKeepTheLayout)
{
    PairList list;
    auto* a = list.AppendPair(1, 1);
    auto* c = list.AppendPair(3, 3);
    // The list goes from 1,3 to 1,2,3 and 0,1,2,3; removing the old tail and then the head leaves
    // 1,2. The head's back link must follow each change of tail.
    list.InsertBefore(c, Pair{2, 2});
    list.InsertBefore(a, Pair{0, 0});
    list.Remove(c);
    EXPECT_EQ(list.Tail()->value, (Pair{2, 2}));
    list.Remove(list.Head());
    EXPECT_EQ(list.Head(), a);
    EXPECT_EQ(list.Head()->back->value, (Pair{2, 2}));
    EXPECT_TRUE(list.ContainsPair(1, 1));
    list.AppendPairOnce(1, 1);
    EXPECT_EQ(list.Count(), 2u);
    list.ClearPairList();
    list.ClearPairList();
    EXPECT_TRUE(list.Empty());
}
