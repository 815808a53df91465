// The network battle file: the session key's XOR and the checks of a read.

#include <gtest/gtest.h>

#include <sstream>

#include "../FileText.h"
#include "multiplayer/NetworkBattleFile.h"

namespace {

const char* const kState = "Title of a battle\n1 2 3\n";

// The callback fills state when it is called and not otherwise, so an empty string after a failed
// read proves that the reader gave up before reaching the state.
bool Read(const std::string& bytes, std::string_view key, int& side, std::string& state)
{
    std::istringstream in(bytes);
    return ReadNetworkBattleFile(in, key, side, [&state](std::istream& s) {
        std::ostringstream all;
        all << s.rdbuf();
        state = all.str();
        return true;
    });
}

std::string Write(int side, std::string_view key)
{
    std::ostringstream out;
    EXPECT_TRUE(WriteNetworkBattleFile(out, side, [](std::ostream& s) { return bool(s << kState); }, key));
    return out.str();
}

}  // namespace

// The file is the side number on a line of its own, followed by the state exactly as its writer
// produced it.
TEST(NetworkBattleFile, EmptyKeyWritesPlainTextAndReadsBack)
{
    const std::string file = Write(1, "");
    EXPECT_EQ(file, std::string("1\n") + kState);
    int side = -1;
    std::string state;
    ASSERT_TRUE(Read(file, "", side, state));
    EXPECT_EQ(side, 1);
    EXPECT_EQ(state, kState);
}

// The side line is enciphered along with the state. XOR keeps the length, and applying the same
// key again restores the text, so reading needs no separate method.
TEST(NetworkBattleFile, OneCharacterKeyXorsEveryByteWithIt)
{
    const std::string plain = std::string("0\n") + kState;
    const std::string file = Write(0, "K");
    ASSERT_EQ(file.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(file[i], static_cast<char>(plain[i] ^ 'K')) << i;
    int side = -1;
    std::string state;
    ASSERT_TRUE(Read(file, "K", side, state));
    EXPECT_EQ(side, 0);
}

TEST(NetworkBattleFile, WrongKeyOrBadSideLineFailsBeforeTheStateIsRead)
{
    const std::string file = ReadText(std::string(TARVEL_TEST_DATA) + "/multiplayer/alpha_key.btx");
    int side = -1;
    std::string state;
    ASSERT_TRUE(Read(file, "alpha", side, state));
    EXPECT_EQ(side, 1);
    EXPECT_EQ(state, kState);

    // An empty key leaves the bytes enciphered, and a shortened one goes out of step with the
    // right key; both must fail like a wholly different key.
    for (std::string_view key : {"beta", "", "alph"}) {
        state.clear();
        EXPECT_FALSE(Read(file, key, side, state)) << key;
        EXPECT_TRUE(state.empty()) << key;
    }
    // The first line must be exactly 0 or 1: another number, an empty line, a trailing space and a
    // leading zero are all refused.
    for (const char* text : {"2\nTitle\n", "\nTitle\n", "1 \nTitle", "01\nTitle"}) {
        EXPECT_FALSE(Read(text, "", side, state)) << text;
        EXPECT_TRUE(state.empty()) << text;
    }
    // The length is passed because a string built from the pointer alone would end at the NUL.
    EXPECT_FALSE(Read(std::string("0\nTi\0tle\n", 10), "", side, state)) << "a NUL byte";
}
