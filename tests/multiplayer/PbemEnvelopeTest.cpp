// Play-by-e-mail and hot-seat envelopes over text states: passwords, the
// cipher, damaged files, mail headers and the seed of the random generator.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "../FileText.h"
#include "model/Random.h"
#include "multiplayer/PbemEnvelope.h"
#include "platform/core/Profile.h"

namespace {

const char* const kState = "Title of a battle\n1 2 3\n";

// The text is captured by value, so the returned function stays valid after the argument is gone.
StateWriter WriteText(const std::string& text)
{
    return [text](std::ostream& out) { return bool(out << text); };
}

// The string is captured by reference and must outlive the returned function.
StateReader ReadInto(std::string& text)
{
    return [&text](std::istream& in) {
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
        return true;
    };
}

// A password prompt that answers from a list and counts its questions.
struct Prompt {
    std::vector<std::pair<bool, std::string>> answers;  // OK?, typed text
    std::vector<int> sides;
    // The function holds a pointer to this Prompt, so the Prompt must stay in place while the
    // function is in use. Answers are used up from the front.
    KeyPrompt Fn()
    {
        return [this](int side, String& typed) {
            sides.push_back(side);
            // A question beyond the list counts as Cancel, while the side asked for is still
            // recorded.
            if (answers.empty()) return false;
            auto [ok, text] = answers.front();
            answers.erase(answers.begin());
            // The text is filled in even when the answer is Cancel, so a test can show that a
            // cancelled prompt is refused although the text was right.
            typed.AssignText(text.c_str());
            return ok;
        };
    }
};

class PbemEnvelopeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sender.Log().OpenLog(false)); }

    // The sender's turn: two records, then the file.
    std::string SendTurn(PbemEnvelope& envelope, const PbemWriteOptions& options, Prompt& prompt)
    {
        envelope.Log().OpenLog(false);
        envelope.Log().Stream() << "C1 2|\nD2 3 0|\n";
        std::ostringstream file;
        EXPECT_TRUE(envelope.WritePbemFile(file, options, WriteText(kState), prompt.Fn()));
        return file.str();
    }

    // Tests also use this to see what the receiver stored, which works because the logs of both
    // envelopes share one file. Closing first makes sure that written lines have reached it; the
    // log stays closed afterwards.
    std::string LogText()
    {
        std::string lines;
        sender.Log().CloseLog();
        EXPECT_TRUE(sender.Log().ReadLogLines(lines));
        return lines;
    }

    // Two envelopes with the same built-in key play the two computers: passwords known to one
    // reach the other through the file.
    PbemEnvelope sender{String(kDefaultPbemKey)};
    PbemEnvelope receiver{String(kDefaultPbemKey)};
};

}  // namespace

TEST_F(PbemEnvelopeTest, PlainTurnCarriesStateAndMoveLog)
{
    Prompt none;
    // The options are, in order: encipher, forbid saving, turn ended, and the sending side. Side 0
    // has ended its turn, so the file names side 1 as the next to play, which gives the flag and
    // side in the line "1 1".
    const std::string file = SendTurn(sender, {false, false, true, 0}, none);
    EXPECT_EQ(file, std::string("----- PEM Header -----\n1 1\n") + kState +
                        "----- PEM Middle -----\nC1 2|\nD2 3 0|\n----- PEM Trailer -----\n");
    EXPECT_TRUE(none.sides.empty());
    EXPECT_TRUE(sender.Log().IsOpen()) << "the log goes on after the write";

    std::istringstream in(file);
    const PbemReadResult r = receiver.ReadPbemFile(in, none.Fn());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.flag, 1);
    EXPECT_EQ(r.side, 1);
    EXPECT_FALSE(receiver.FileEncrypted());
    std::string state;
    // Reading a file just stages the state; the game takes it in this second step, and that
    // empties the stage.
    ASSERT_TRUE(receiver.LoadStagedState(ReadInto(state)));
    EXPECT_EQ(state, kState);
    EXPECT_FALSE(receiver.HasStagedState());
    EXPECT_EQ(LogText(), "C1 2|\nD2 3 0|\n");
}

TEST_F(PbemEnvelopeTest, WorkFolderIsPrivate)
{
    struct stat st {};
    ASSERT_EQ(::stat(PbemWorkFolder().c_str(), &st), 0);
    // The mask drops the file type bits, leaving the permissions: full access for the owner, none
    // for others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(std::filesystem::path(sender.Log().Path()).parent_path(), PbemWorkFolder());
}

TEST_F(PbemEnvelopeTest, EncipheredTurnsWithPasswords)
{
    // Side 0 sets its password on its first send; side 1 has none yet and
    // opens the file without a prompt, then sets its own on sending back.
    Prompt first{{{true, "tiger"}}, {}};
    const std::string toAxis = SendTurn(sender, {true, false, true, 0}, first);
    EXPECT_EQ(first.sides, std::vector<int>{0});
    // Searching backwards from position 0 can match at the start alone, so this tests the prefix.
    // The header line tells an enciphered file from a plain one.
    EXPECT_EQ(toAxis.rfind("----- PEMX Header -----\n", 0), 0u);
    EXPECT_EQ(toAxis.find("tiger"), std::string::npos);
    EXPECT_EQ(toAxis.find("Title of a battle"), std::string::npos);

    Prompt none;
    std::istringstream in(toAxis);
    ASSERT_TRUE(receiver.ReadPbemFile(in, none.Fn()).ok);
    EXPECT_TRUE(none.sides.empty()) << "an empty password asks nothing";
    std::string state;
    ASSERT_TRUE(receiver.LoadStagedState(ReadInto(state)));
    EXPECT_EQ(state, kState);

    Prompt second{{{true, "lion"}}, {}};
    // The receiver learned side 0's password from the first file and carries it back in this one,
    // which is why the readers below are asked for it.
    const std::string toRussian = SendTurn(receiver, {true, false, true, 1}, second);
    EXPECT_EQ(second.sides, std::vector<int>{1});

    struct Case {
        const char* why;
        Prompt prompt;
        bool ok;
    };
    Case cases[] = {
        {"the right password", {{{true, "tiger"}}, {}}, true},
        {"a wrong password", {{{true, "tigre"}}, {}}, false},
        {"a password's prefix", {{{true, "tige"}}, {}}, false},
        {"Cancel", {{{false, "tiger"}}, {}}, false},
    };
    for (Case& c : cases) {
        // A new envelope for each case knows no password yet, so nothing is carried over from the
        // case before.
        PbemEnvelope reader{String(kDefaultPbemKey)};
        std::istringstream back(toRussian);
        const PbemReadResult r = reader.ReadPbemFile(back, c.prompt.Fn());
        EXPECT_EQ(r.ok, c.ok) << c.why;
        // A refused password is reported apart from other failures, and the side is filled in even
        // then, so a caller can say whose password was wanted.
        EXPECT_EQ(r.passwordRefused, !c.ok) << c.why;
        EXPECT_EQ(r.side, 0) << c.why;
        EXPECT_EQ(c.prompt.sides, std::vector<int>{0}) << c.why;
        EXPECT_EQ(reader.HasStagedState(), c.ok) << c.why;
    }
}

TEST_F(PbemEnvelopeTest, NoSaveFileAndKeptTurn)
{
    Prompt prompt{{{true, "x"}}, {}};
    // The turn has not ended, so the file stays with side 1 and asks for that side's own password
    // when opened. Forbidding saves changes the header to PEMY.
    const std::string file = SendTurn(sender, {true, true, false, 1}, prompt);
    EXPECT_EQ(file.rfind("----- PEMY Header -----\n", 0), 0u);

    Prompt answer{{{true, "x"}}, {}};
    std::istringstream in(file);
    const PbemReadResult r = receiver.ReadPbemFile(in, answer.Fn());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.flag, 0) << "saved during its own turn";
    EXPECT_EQ(r.side, 1);
    EXPECT_TRUE(receiver.FileEncrypted());
    EXPECT_TRUE(receiver.FileNoSave());

    // A new scenario forgets the passwords and starts an empty log.
    EXPECT_STREQ(receiver.SideKey(1).Text(), "x");
    ASSERT_TRUE(receiver.ResetPbemLog(true));
    EXPECT_TRUE(receiver.SideKey(0).Empty());
    EXPECT_TRUE(receiver.SideKey(1).Empty());
    EXPECT_EQ(LogText(), "");
}

TEST_F(PbemEnvelopeTest, MailHeadersAndCrlfLineEnds)
{
    std::istringstream in(ReadText(std::string(TARVEL_TEST_DATA) + "/multiplayer/pem_mail.bte"));
    Prompt none;
    const PbemReadResult r = receiver.ReadPbemFile(in, none.Fn());
    ASSERT_TRUE(r.ok);
    std::string state;
    ASSERT_TRUE(receiver.LoadStagedState(ReadInto(state)));
    EXPECT_EQ(state, kState);
    EXPECT_EQ(LogText(), "C1 2|\n");

    // The seed is the sum of the state lines' bytes, line ends left out.
    std::uint32_t sum = 0;
    // The cast keeps bytes above 127 positive where char is signed; without it they would lower
    // the sum.
    for (char c : std::string("Title of a battle1 2 3")) sum += static_cast<unsigned char>(c);
    EXPECT_EQ(r.seed, sum);
}

TEST_F(PbemEnvelopeTest, DamagedEnvelopesFailAndLeaveLogAndStagedStateAlone)
{
    // This line is in the log before any read, so a failed read that had already begun to replace
    // the log would be noticed.
    sender.Log().Stream() << "Cmine|\n";
    sender.Log().CloseLog();
    for (const char* name : {"pem_truncated.bte", "pem_no_middle.bte", "pem_bad_flag_side.bte"}) {
        std::istringstream in(ReadText(std::string(TARVEL_TEST_DATA) + "/multiplayer/" + name));
        Prompt none;
        EXPECT_FALSE(receiver.ReadPbemFile(in, none.Fn()).ok) << name;
        EXPECT_FALSE(receiver.HasStagedState()) << name;
        EXPECT_EQ(LogText(), "Cmine|\n") << name;
    }
    std::istringstream empty("");
    EXPECT_FALSE(receiver.ReadPbemFile(empty, nullptr).ok);
}

TEST_F(PbemEnvelopeTest, ReadingTheSameFileTwiceRepeatsTheDraws)
{
    Prompt prompt{{{true, "pw"}}, {}};
    const std::string file = SendTurn(sender, {true, false, true, 0}, prompt);
    double draws[2][3];
    for (auto& d : draws) {
        SetRandomSeed(12345);
        NextRandom();
        std::istringstream in(file);
        // No prompt is needed: the file goes to side 1, which has not set a password.
        ASSERT_TRUE(receiver.ReadPbemFile(in, nullptr).ok);
        for (double& v : d) v = NextRandom();
    }
    // The values can be compared exactly, since the same generator state gives the same doubles
    // bit for bit.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(draws[0][i], draws[1][i]);
    // The generator is global, so it is left in a known state for the tests that follow.
    SetRandomSeed(1);
}

TEST_F(PbemEnvelopeTest, MissingLogFailsTheWriteAfterTheMiddleAndTheLogGoesOn)
{
    sender.Log().CloseLog();
    // The state goes out before the log is read from its file, so with the file gone the output
    // already has its middle line when the write fails, and the trailer is not added.
    std::filesystem::remove(sender.Log().Path());
    std::ostringstream file;
    Prompt none;
    EXPECT_FALSE(sender.WritePbemFile(file, {false, false, true, 0}, WriteText(kState), none.Fn()));
    const std::string text = file.str();
    EXPECT_NE(text.find("----- PEM Middle -----\n"), std::string::npos);
    EXPECT_EQ(text.find("----- PEM Trailer -----"), std::string::npos);
    // The write closes the log to read it and must open it again on the failure path too, or later
    // moves would not be recorded.
    EXPECT_TRUE(sender.Log().IsOpen());
}

TEST_F(PbemEnvelopeTest, BuiltInKeyIsASettingWithItsDefault)
{
    const std::filesystem::path ini =
        std::filesystem::path(::testing::TempDir()) / ("pbem_key_" + std::to_string(::getpid()) + ".ini");
    Profile profile;
    profile.SetPath(ini.string());
    EXPECT_STREQ(PbemBuiltInKey(profile).Text(), "Mervan '63");
    // An empty value, a control character and a byte outside ASCII each make the setting unusable,
    // and the default is taken instead.
    for (const char* bad : {"", "tab\there", "caf\xe9"}) {
        profile.WriteString("PBEM", "key", bad);
        EXPECT_STREQ(PbemBuiltInKey(profile).Text(), "Mervan '63") << bad;
    }
    profile.WriteString("PBEM", "key", "Other key!");
    const String other = PbemBuiltInKey(profile);
    EXPECT_STREQ(other.Text(), "Other key!");
    std::filesystem::remove(ini);

    // A file enciphered with one key does not open with the other.
    PbemEnvelope otherSender{other};
    Prompt prompt{{{true, "pw"}}, {}};
    const std::string file = SendTurn(otherSender, {true, false, true, 0}, prompt);
    std::istringstream in(file);
    // An answer is at hand, so the read cannot fail merely for want of one; the different built-in
    // key is what stops it.
    Prompt answer{{{true, "pw"}}, {}};
    EXPECT_FALSE(receiver.ReadPbemFile(in, answer.Fn()).ok);
}

TEST_F(PbemEnvelopeTest, LinesOfAnyLengthCrossWhole)
{
    // Lines this long would be cut or split by a line buffer of fixed size. The state and the log
    // each carry one, since both pass through the cipher and back.
    const std::string state = std::string(20000, 'u') + "\n" + std::string(1500, 'v') + "\n";
    sender.Log().Stream() << "s0\n" << std::string(12000, 'w') << "|\n";
    std::ostringstream file;
    Prompt prompt{{{true, "pw"}}, {}};
    ASSERT_TRUE(sender.WritePbemFile(file, {true, false, true, 0}, WriteText(state), prompt.Fn()));

    std::istringstream in(file.str());
    ASSERT_TRUE(receiver.ReadPbemFile(in, nullptr).ok);
    std::string read;
    ASSERT_TRUE(receiver.LoadStagedState(ReadInto(read)));
    EXPECT_EQ(read, state);
    EXPECT_EQ(LogText(), "s0\n" + std::string(12000, 'w') + "|\n");
}
