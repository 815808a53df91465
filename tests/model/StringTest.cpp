#include <gtest/gtest.h>

#include <sstream>
#include <string>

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
    s.AssignText(s.Text() + 1);
    EXPECT_TRUE(s == "b");
    s.AssignText("ab");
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
    EXPECT_EQ(list.Head()->back, three);
    EXPECT_EQ(three->next, nullptr);

    IntList copy = IntList::CopyIntList(list);
    list.FreeIdList();
    EXPECT_TRUE(list.Empty());
    std::vector<std::intptr_t> seen(copy.begin(), copy.end());
    EXPECT_EQ(seen, (std::vector<std::intptr_t>{1, 2, 3}));

    copy.AppendIntList(copy);
    EXPECT_EQ(copy.Count(), 6u);
}

TEST(Lists, InsertAndUnlinkKeepTheLayout)
{
    PairList list;
    auto* a = list.AppendPair(1, 1);
    auto* c = list.AppendPair(3, 3);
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
