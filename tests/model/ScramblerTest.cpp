/*
 * Checks a text scrambler that shifts characters by the codes of a key and undoes the shift with
 * the same key. The position in the key runs on from one text to the next, so scrambling and
 * unscrambling must start from a freshly set key and take the lines in the same order. Printable
 * text stays within the codes 32 to 126.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/Scrambler.h"

namespace {

// The text is passed by value because unscrambling works in place on the buffer.
std::string Unscramble(Scrambler& s, std::string text)
{
    s.UnscrambleText(text.data());
    return text;
}

}  // namespace

TEST(Scrambler, EmptyKeyPassesTextThrough)
{
    Scrambler s;
    const char* text = "Turn 3";
    // This compares pointers: without a key the caller's own text comes back, not a copy.
    EXPECT_EQ(s.ScrambleText(text), text);
    EXPECT_EQ(Unscramble(s, "Turn 3"), "Turn 3");
}

TEST(Scrambler, ShiftsRunThroughTheKeyThenZero)
{
    Scrambler s;
    ASSERT_TRUE(s.SetScramblerKey("AB"));
    // Blanks shifted by 'A' (65), 'B' (66), then 0, then the key again; the
    // newline and the tab are copied and use up no key character.
    EXPECT_STREQ(s.ScrambleText("  \n \t   "), "ab\n \tab ");
}

TEST(Scrambler, UnderscoreShiftsBy96)
{
    Scrambler s;
    // The code of '_' is 95, exactly the size of the range 32 to 126, so that shift alone would be
    // a full round.
    ASSERT_TRUE(s.SetScramblerKey("_"));
    EXPECT_STREQ(s.ScrambleText(" "), "!");  // 32 + 96 = 128, wrapped to 33
}

TEST(Scrambler, Character127UnscramblesToBlank)
{
    Scrambler s;
    ASSERT_TRUE(s.SetScramblerKey("A"));
    // 127 + 65 = 192, less 95 gives 97, an 'a'. A blank gives 97 as well, so the two cannot be
    // told apart afterwards.
    std::string scrambled = s.ScrambleText("\x7f");
    EXPECT_EQ(scrambled, "a");
    ASSERT_TRUE(s.SetScramblerKey("A"));
    EXPECT_EQ(Unscramble(s, scrambled), " ");
}

TEST(Scrambler, EveryValidKeyCharacterKeepsTextPrintableAndRestoresIt)
{
    std::string all;
    for (int c = 32; c <= 126; ++c) all += static_cast<char>(c);
    for (int k = 32; k <= 126; ++k) {
        std::string key(1, static_cast<char>(k));
        Scrambler s;
        ASSERT_TRUE(s.SetScramblerKey(key.c_str()));
        // With a one-character key, every second character is shifted by 0.
        std::string scrambled = s.ScrambleText(all.c_str());
        ASSERT_EQ(scrambled.size(), all.size()) << "key " << k;
        for (unsigned char c : scrambled) ASSERT_TRUE(c >= 32 && c <= 126) << "key " << k;
        // Setting the key again returns to its first character.
        ASSERT_TRUE(s.SetScramblerKey(key.c_str()));
        EXPECT_EQ(Unscramble(s, scrambled), all) << "key " << k;
    }
}

TEST(Scrambler, LinesRestoreOnlyInTheirOrder)
{
    const char* lines[] = {"Battle of Kessel Ridge", "3 12 1944 06:00", "~{}|_ ok"};
    Scrambler s;
    ASSERT_TRUE(s.SetScramblerKey("secret~"));
    std::string scrambled[3];
    for (int i = 0; i < 3; ++i) scrambled[i] = s.ScrambleText(lines[i]);

    ASSERT_TRUE(s.SetScramblerKey("secret~"));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Unscramble(s, scrambled[i]), lines[i]);

    ASSERT_TRUE(s.SetScramblerKey("secret~"));
    // The first line's 22 characters run through the seven key characters and the zero shift twice
    // and six further, so this line was scrambled starting at '~', not 's'.
    EXPECT_NE(Unscramble(s, scrambled[1]), lines[1]);
}

TEST(Scrambler, ShorterTextReusesTheBuffer)
{
    Scrambler s;
    ASSERT_TRUE(s.SetScramblerKey("k"));
    const char* first = s.ScrambleText("a longer line of text");
    const char* second = s.ScrambleText("short");
    // The result lives in the scrambler's own buffer, so the next call overwrites it. Copy it to
    // keep it.
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::string(second).size(), 5u);
}

TEST(Scrambler, KeysOutsidePrintableAsciiAreRefused)
{
    Scrambler s;
    ASSERT_TRUE(s.SetScramblerKey("good"));
    for (const char* bad : {"p\xc3\xa4ss", "\x80", "tab\there", "del\x7f", "\x1f"}) {
        EXPECT_FALSE(Scrambler::IsValidScramblerKey(bad));
        EXPECT_FALSE(s.SetScramblerKey(bad));
        EXPECT_TRUE(s.Key() == "good");  // the refused key changes nothing
    }
    EXPECT_TRUE(Scrambler::IsValidScramblerKey(" ~"));
    EXPECT_TRUE(Scrambler::IsValidScramblerKey(""));
}
