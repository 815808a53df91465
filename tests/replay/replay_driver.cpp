// Plays a battle through the game's main window, headless, and saves what it
// ends with, so that a script can compare what separate processes make of the
// same battle. Runs with the data folder as the current directory:
//   replay_driver record SCENARIO OUT.btr OUT.btl [SEED]
//       the computer takes both sides, then Record Battle while it plays to the
//       end; the random numbers start from SEED (51), so a run can be repeated
//   replay_driver replay IN.btr OUT.btl
//       File/Replay... of the recording, to "End of Battle Replay"
//   replay_driver pbem-send SCENARIO OUT.bte [SIDE]
//       Play by E-Mail, enciphered: the computer plays the turn of SIDE (0),
//       the side to move, then the file goes to the opponent
//   replay_driver pbem-read IN.bte yes|no OUT.btl [AGAIN.btl]
//       the side the turn goes to reads it, watching the sender's replay or
//       not, and saves the battle; with AGAIN.btl reads the same file once more
//   replay_driver pbem-answer TURN.bte yes|no
//       the opponent reads the turn, the computer plays its side's turn and
//       the answer is saved over TURN.bte, as the game does
//   replay_driver hotseat-send SCENARIO OUT.btt
//       Two-Player Hot-Seat: the computer plays the first side's turn by hand
//       over, and the file the hand-over writes is kept
// Every dialog the game opens is answered here; one nobody expected fails the run.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ai/GameState.h"
#include "model/HexMap.h"
#include "model/Random.h"
#include "model/Sides.h"
#include "multiplayer/KeyDialog.h"
#include "platform/core/Application.h"
#include "platform/core/Controls.h"
#include "platform/core/Dialog.h"
#include "platform/headless/Headless.h"
#include "shell/AiDialogs.h"
#include "shell/ChooseDialogs.h"
#include "shell/MainFrame.h"
#include "shell/MenuIds.h"

namespace {

constexpr const char* kPasswords[2] = {"russ", "axis"};
// Virtual time a whole battle may take.
constexpr std::uint64_t kBattleBudgetMs = 4ull * 3600 * 1000;

std::vector<std::string> failures;
std::uint32_t seed = 51;

void Fail(const std::string& what)
{
    failures.push_back(what);
    std::fprintf(stderr, "replay_driver: %s\n", what.c_str());
}

// A settings profile of this run only.
class PrivateProfile {
public:
    PrivateProfile()
    {
        char pattern[] = "/tmp/replay_driver_XXXXXX";
        if (const char* made = mkdtemp(pattern)) folder = made;
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    }
    ~PrivateProfile()
    {
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }

private:
    std::string folder;
};

HeadlessBackend& hb() { return Headless(); }

// Answers every report box of the battle with OK, however many come.
void KeepAnswering(const char* name)
{
    hb().ExpectDialog(name, [name](Dialog& d) {
        KeepAnswering(name);
        d.UserPress(IDOK);
    });
}

// Types the password of the side the dialog asks for, each time it is asked.
void KeepTypingPasswords()
{
    hb().ExpectDialog("Key Dialog", [](Dialog& d) {
        KeepTypingPasswords();
        const std::string label = d.GetDlgItemText(KeyDialog::kKeyLabel).Std();
        const int side = label.rfind(SideName(1), 0) == 0 ? 1 : 0;
        d.GetItem<Edit>(KeyDialog::kKeyEdit)->UserType(kPasswords[side]);
        d.UserPress(IDOK);
    });
}

class Game {
public:
    Game()
    {
        app.WriteProfileInt("Options", "intro", 0);
        app.WriteProfileInt("Options", "prompt", 0);
        // What the program sets before its frame exists.
        AppTitleText.AssignText("Tarvel '51");
        SetSideNames("Russian", "Axis");
        SetRussianNationsSide(0);
        frame = std::make_unique<MainFrame>("", 0, false);
        if (!frame->Create("Tarvel '51", WS_OVERLAPPEDWINDOW, DefaultWindowRect, nullptr)) Fail("no main window");
        app.SetMainWindow(frame.get());
        hb().AcceptUnscriptedMessageBoxes(true);
        for (const char* name : {"Report", "VictoryDialog", "PhaseDialog"}) KeepAnswering(name);
    }
    ~Game()
    {
        if (frame->IsCreated()) frame->DestroyWindow();
    }

    void Command(unsigned id) { frame->SendMessage(WM_COMMAND, id, 0); }

    // The scenario with both sides by hand (the dialog lets one side at most
    // be the computer's).
    bool StartScenario(const char* path)
    {
        hb().ExpectDialog("ChooseDialog", [](Dialog& d) { d.UserPress(IDOK); });
        return frame->StartScenario(path);
    }

    // Test mode lets the computer take both sides; continuous mode keeps the
    // command reports of each new phase off the screen.
    void ComputerPlays(bool side0, bool side1)
    {
        Command(ID_ENABLE_TEST_MODE);
        Command(ID_TEST_CONTINUOUS);
        const int toMove = frame->Game->turnState.sideToMove;
        // The side to move last, so that the computer starts at once.
        for (int side : {1 - toMove, toMove}) {
            if (side == 0 ? side0 : side1) Command(side == 0 ? ID_AI_SIDE0_AUTOMATIC : ID_AI_SIDE1_AUTOMATIC);
        }
        Command(ID_AI_SPEED_FASTEST);
    }

    // Runs the message loop on the virtual clock while the condition holds.
    template <class Condition>
    bool RunWhile(Condition going)
    {
        const std::uint64_t end = hb().Clock() + kBattleBudgetMs;
        while (going()) {
            if (hb().Clock() > end || !failures.empty()) return false;
            // The computer's speed keys only work while it has the side to move.
            if (frame->SideToMoveIsAi() && frame->AiDialog()->StepDelay() != 0) Command(ID_AI_SPEED_FASTEST);
            hb().RunFor(50);
        }
        return true;
    }

    // To its end box, with no record rejected on the way.
    bool RunReplay()
    {
        if (!frame->IsReplaying()) {
            std::string boxes;
            for (const ShownMessageBox& box : hb().messageBoxes) boxes += " [" + box.caption + ": " + box.text + "]";
            Fail("no replay runs; boxes:" + boxes);
        }
        if (!RunWhile([this] { return frame->IsReplaying(); })) return false;
        for (const ShownMessageBox& box : hb().messageBoxes) {
            if (box.caption == "Replay Error") Fail("the replay reported: " + box.text);
        }
        if (hb().messageBoxes.empty() || hb().messageBoxes.back().text != "End of Battle Replay")
            Fail("the replay did not end with its box");
        return failures.empty();
    }

    bool SaveBattle(const char* path)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        return frame->Game->WriteGameState(out) && out.good();
    }

    Application app{"Tarvel51"};
    std::unique_ptr<MainFrame> frame;
};

// The same numbers on every run of the same command.
void FixRandomNumbers()
{
    SetRandomClock([]() -> std::int32_t { return static_cast<std::int32_t>(seed); });
    SetRandomSeed(seed);
}

bool Record(const char* scenario, const char* btr, const char* btl)
{
    FixRandomNumbers();
    Game g;
    if (!g.StartScenario(scenario)) return false;
    // The A/I menu changes the battle unrecorded (scenario orders, advantage):
    // the sides are handed over first.
    g.ComputerPlays(true, true);
    hb().ExpectFileDialog(btr);
    g.Command(ID_MODE_RECORD);
    if (g.frame->GetPlayMode() != 4) return false;
    if (!g.RunWhile([&] { return !g.frame->IsCompleted(); })) return false;
    // Record Battle again ends the recording and closes the file.
    g.Command(ID_MODE_RECORD);
    return g.frame->GetPlayMode() == 0 && g.SaveBattle(btl);
}

bool Replay(const char* btr, const char* btl)
{
    Game g;
    hb().ExpectFileDialog(btr);
    g.Command(ID_FILE_REPLAY);
    return g.RunReplay() && g.SaveBattle(btl);
}

bool StartFileMode(Game& g, bool hotSeat);

bool PbemSend(const char* scenario, const char* bte, int side)
{
    FixRandomNumbers();
    Game g;
    if (!StartFileMode(g, false)) return false;
    // Each side has its password; the sender is asked for its own when saving.
    g.frame->Envelope().SetSideKey(1 - side, kPasswords[1 - side]);
    hb().ExpectDialog("NewModemDialog", [side](Dialog& d) {
        d.GetItem<Button>(side == 0 ? NewModemDialog::kSide0 : NewModemDialog::kSide1)->UserClick();
        d.UserPress(IDOK);
    });
    if (!g.frame->StartScenario(scenario) || g.frame->Game->turnState.sideToMove != side) return false;
    // The end of the local turn saves the file for the opponent.
    hb().ExpectFileDialog(bte);
    g.ComputerPlays(side == 0, side == 1);
    if (!g.RunWhile([&] { return g.frame->HasControl(); })) return false;
    return failures.empty() && std::filesystem::exists(bte);
}

bool PbemRead(Game& g, const char* bte, bool watch, const char* btl)
{
    hb().ExpectMessageBox("Replay Message", watch ? IDYES : IDNO);
    g.frame->ReadBattleFile(bte);
    if (watch && !g.RunReplay()) return false;
    if (!g.frame->HasControl() || g.frame->LocalSide() != g.frame->Game->turnState.sideToMove) {
        Fail("the side to play has no control after reading the turn (local side " +
             std::to_string(g.frame->LocalSide()) + ", side to move " +
             std::to_string(g.frame->Game->turnState.sideToMove) + ")");
        return false;
    }
    return failures.empty() && (!btl || g.SaveBattle(btl));
}

// Play by e-mail, or hot-seat play, as the program is started for it.
bool StartFileMode(Game& g, bool hotSeat)
{
    g.frame->PbemEncryption = !hotSeat;
    g.Command(hotSeat ? ID_MODE_HOT_SEAT : ID_MODE_PBEM);
    if (g.frame->GetPlayMode() != (hotSeat ? 5 : 3)) return false;
    KeepTypingPasswords();
    return true;
}

bool PbemReceive(const char* bte, bool watch, const char* btl, const char* again)
{
    Game g;
    const bool hotSeat = std::filesystem::path(bte).extension() == ".btt";
    if (!StartFileMode(g, hotSeat)) return false;
    if (hotSeat) hb().ExpectMessageBox("Hot-Seat Play", IDOK);
    if (!PbemRead(g, bte, watch, btl)) return false;
    if (hotSeat && again) hb().ExpectMessageBox("Hot-Seat Play", IDOK);
    return !again || PbemRead(g, bte, watch, again);
}

bool PbemAnswer(const char* bte, bool watch)
{
    FixRandomNumbers();
    Game g;
    if (!StartFileMode(g, false)) return false;
    if (!PbemRead(g, bte, watch, nullptr)) return false;
    const int side = g.frame->LocalSide();
    // The sender's computer control came with its state; here the computer
    // plays this side only, as a player would by hand.
    g.frame->Game->ClearAiControl(1 - side);
    // The end of this turn saves the answer over the file that was read.
    g.ComputerPlays(side == 0, side == 1);
    if (!g.RunWhile([&] { return g.frame->HasControl(); })) return false;
    return failures.empty() && g.frame->GetDocumentPath().Std() == bte;
}

bool HotSeatSend(const char* scenario, const char* btt)
{
    FixRandomNumbers();
    Game g;
    if (!StartFileMode(g, true)) return false;
    hb().ExpectDialog("RuleDialog", [](Dialog& d) { d.UserPress(IDOK); });
    hb().ExpectMessageBox("Hot-Seat Play", IDOK);
    if (!g.frame->StartScenario(scenario)) return false;
    const int first = g.frame->Game->turnState.sideToMove;
    // The hand-over saves the file, then reads it back for the other player.
    hb().ExpectFileDialog(btt);
    hb().ExpectMessageBox("Hot-Seat Play", IDOK);
    hb().ExpectMessageBox("Replay Message", IDNO);
    g.ComputerPlays(first == 0, first == 1);
    if (!g.RunWhile([&] { return g.frame->Game->turnState.sideToMove == first; })) return false;
    if (g.frame->LocalSide() == first || !g.frame->HasControl()) Fail("the hand-over did not reach the other player");
    return failures.empty() && std::filesystem::exists(btt);
}

}  // namespace

int main(int argc, char** argv)
{
    PrivateProfile profile;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Headless().SetFailureHandler(Fail);
    // A sound thread on a busy machine may take its time to post.
    Headless().SetIdleWaitLimit(10000);
    const std::string what = argc > 1 ? argv[1] : "";
    bool done = false;
    if (what == "record" && (argc == 5 || argc == 6)) {
        if (argc == 6) seed = static_cast<std::uint32_t>(std::strtoul(argv[5], nullptr, 10));
        done = Record(argv[2], argv[3], argv[4]);
    }
    else if (what == "replay" && argc == 4)
        done = Replay(argv[2], argv[3]);
    else if (what == "pbem-send" && (argc == 4 || argc == 5))
        done = PbemSend(argv[2], argv[3], argc == 5 ? std::atoi(argv[4]) & 1 : 0);
    else if (what == "pbem-answer" && argc == 4)
        done = PbemAnswer(argv[2], std::string(argv[3]) == "yes");
    else if (what == "hotseat-send" && argc == 4)
        done = HotSeatSend(argv[2], argv[3]);
    else if (what == "pbem-read" && (argc == 5 || argc == 6))
        done = PbemReceive(argv[2], std::string(argv[3]) == "yes", argv[4], argc == 6 ? argv[5] : nullptr);
    if (!done || !failures.empty()) {
        std::fprintf(stderr, "replay_driver: %s failed\n", what.c_str());
        return 1;
    }
    return 0;
}
