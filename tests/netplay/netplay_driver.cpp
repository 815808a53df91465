// One game machine of the network tests: the main window without a display,
// run from commands on the standard input, one a line. Every answer ends with
// a line "ok" or "fail <why>". The data folder is the first argument; the
// settings profile goes where $XDG_CONFIG_HOME says.
//
//   scenario PATH            a new battle from the scenario, both sides by hand
//   host                     Direct-Play Host at a free port; answers "port N"
//   call PORT NAME SAME      Direct-Play Caller at 127.0.0.1:PORT (SAME 1: the host's side)
//   wait-title MS            until the battle has a title (a state arrived)
//   wait-dispatched N MS     until N received records were dispatched in all
//   wait-turn T SIDE PHASE MS  until the battle's clock shows that
//   settle MS                until no record arrived for MS milliseconds
//   status                   "mode M local L tomove S phase P turn T dispatched D control C"
//   state FILE               the battle's state (WriteGameState) into FILE
//   move FX FY TX TY COUNT   the first COUNT units at (FX, FY) ordered to (TX, TY)
//   next                     Turn/Next Phase
//   key TEXT                 Mode/New Encryption Key with that key
//   chat SIDEONLY TEXT...    a line typed into the Comm Dialog ("comm 0" without one)
//   history                  the Comm Dialog's history, "| line" a line ("comm 0" without one)
//   boxes                    the message boxes shown so far, "caption|text" a line
//   pump MS                  the message loop for that long
//   quit
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "ai/GameState.h"
#include "mapview/HexInfoWnd.h"
#include "mapview/MapView.h"
#include "model/HexMap.h"
#include "model/Sides.h"
#include "multiplayer/SessionDialogs.h"
#include "platform/core/Application.h"
#include "platform/core/Dialog.h"
#include "platform/headless/Headless.h"
#include "shell/MainFrame.h"
#include "shell/MenuIds.h"
#include "shell/ModeFrame.h"

namespace {

using Clock = std::chrono::steady_clock;

// Counts what the network brought: every record dispatched goes through one
// of these two, whatever its letter.
class DriverFrame : public MainFrame {
public:
    DriverFrame() : MainFrame("", 0, false) {}
    void ScheduleReplayStep(int delayMs) override
    {
        ++dispatched;
        last = Clock::now();
        MainFrame::ScheduleReplayStep(delayMs);
    }
    void ReportReplayReadError() override
    {
        ++dispatched;
        last = Clock::now();
        MainFrame::ReportReplayReadError();
    }
    int dispatched = 0;
    Clock::time_point last = Clock::now();
};

DriverFrame* frame = nullptr;

// The loop with the headless clock following the real one, so that timers fire.
void PumpFor(int ms)
{
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    auto before = Clock::now();
    do {
        Application::Get()->PumpUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const auto now = Clock::now();
        Headless().AdvanceClock(
            static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now - before).count()));
        before = now;
    } while (Clock::now() < end);
}

template <class Done>
bool PumpUntil(int ms, Done done)
{
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (Clock::now() >= end) return false;
        PumpFor(5);
    }
    return true;
}

std::string Status()
{
    const GameState& g = *frame->Game;
    std::ostringstream s;
    s << "mode " << frame->GetPlayMode() << " local " << frame->LocalSide() << " tomove " << g.turnState.sideToMove
      << " phase " << g.turnState.phase << " turn " << g.turnState.turn << " dispatched " << frame->dispatched
      << " control " << (frame->HasControl() ? 1 : 0);
    return s.str();
}

bool Run(std::istringstream& in, std::string& why)
{
    std::string word;
    in >> word;
    HeadlessBackend& hb = Headless();
    if (word == "scenario") {
        std::string path;
        in >> path;
        hb.ExpectDialog("ChooseDialog", [](Dialog& d) { d.UserPress(IDOK); });
        return frame->StartScenario(path.c_str());
    }
    if (word == "host") {
        Application::Get()->WriteProfileInt("Options", ModeFrame::kNetPortKey, 0);
        hb.ExpectDialog("PlayerDialog", [](Dialog& d) { d.UserPress(IDOK); });
        hb.ExpectDialog("ConnectionDialog", [](Dialog& d) { d.UserPress(IDOK); });
        frame->SendMessage(WM_COMMAND, ID_MODE_HOST, 0);
        if (frame->GetPlayMode() != ModeFrame::ModeHost) return false;
        std::printf("port %u\n", frame->NetSession()->LocalPort());
        return true;
    }
    if (word == "call") {
        std::string port, name;
        int same = 0;
        in >> port >> name >> same;
        hb.ExpectDialog("PlayerDialog", [name, same](Dialog& d) {
            d.SetDlgItemText(PlayerDialog::kNameEdit, name.c_str());
            d.CheckDlgButton(PlayerDialog::kSameSide, same ? BST_CHECKED : BST_UNCHECKED);
            d.UserPress(IDOK);
        });
        hb.ExpectDialog("ConnectionDialog", [](Dialog& d) { d.UserPress(IDOK); });
        hb.ExpectDialog("AddressDialog", [port](Dialog& d) {
            d.SetDlgItemText(AddressDialog::kAddressEdit, ("127.0.0.1:" + port).c_str());
            d.UserPress(IDOK);
        });
        hb.ExpectDialog("SessionDialog", [](Dialog& d) { d.UserPress(IDOK); });
        frame->SendMessage(WM_COMMAND, ID_MODE_CALLER, 0);
        return frame->GetPlayMode() == ModeFrame::ModeCaller;
    }
    int ms = 0;
    if (word == "wait-title") {
        in >> ms;
        return PumpUntil(ms, [] { return !frame->Game->title.Empty(); });
    }
    if (word == "wait-dispatched") {
        int n = 0;
        in >> n >> ms;
        const bool done = PumpUntil(ms, [n] { return frame->dispatched >= n; });
        std::printf("dispatched %d\n", frame->dispatched);
        return done;
    }
    if (word == "wait-turn") {
        int turn = 0, side = 0, phase = 0;
        in >> turn >> side >> phase >> ms;
        return PumpUntil(ms, [=] {
            const TurnState& t = frame->Game->turnState;
            return t.turn == turn && t.sideToMove == side && t.phase == phase;
        });
    }
    if (word == "settle") {
        in >> ms;
        frame->last = Clock::now();
        return PumpUntil(20000, [ms] { return Clock::now() - frame->last > std::chrono::milliseconds(ms); });
    }
    if (word == "status") {
        std::printf("%s\n", Status().c_str());
        return true;
    }
    if (word == "state") {
        std::string path;
        in >> path;
        std::ofstream out(path, std::ios::binary);
        return frame->Game->WriteGameState(out) && out.good();
    }
    if (word == "move") {
        int fx = 0, fy = 0, tx = 0, ty = 0, count = 0;
        in >> fx >> fy >> tx >> ty >> count;
        frame->PlaceHotSpot(fx, fy);
        for (int i = 0; i < count; ++i) frame->HexInfo->UnitList().SetSel(i, true);
        frame->Map->SetLastClickedHex(tx, ty);
        frame->OnMapOrder();
        return frame->Game->UnitCountInHex(tx, ty) >= count;
    }
    if (word == "next") {
        frame->SendMessage(WM_COMMAND, ID_TURN_NEXT_PHASE, 0);
        return true;
    }
    if (word == "key") {
        std::string key;
        in >> key;
        hb.ExpectDialog("KeyDialog", [key](Dialog& d) {
            d.SetDlgItemText(101, key.c_str());
            d.UserPress(IDOK);
        });
        frame->SendMessage(WM_COMMAND, ID_MODE_NEW_ENCRYPTION_KEY, 0);
        return true;
    }
    if (word == "chat" || word == "history") {
        auto* comm = dynamic_cast<Dialog*>(hb.FindWindowByText("Comm Dialog"));
        std::printf("comm %d\n", comm != nullptr ? 1 : 0);
        if (comm == nullptr) return true;
        if (word == "history") {
            std::istringstream lines(comm->GetDlgItemText(102).Std());
            std::string l;
            while (std::getline(lines, l)) {
                if (!l.empty() && l.back() == '\r') l.pop_back();
                std::printf("| %s\n", l.c_str());
            }
            return true;
        }
        int sideOnly = 0;
        in >> sideOnly;
        std::string text;
        std::getline(in >> std::ws, text);
        comm->SetDlgItemText(101, text.c_str());
        comm->CheckDlgButton(103, sideOnly ? BST_CHECKED : BST_UNCHECKED);
        comm->UserPress(IDOK);
        return true;
    }
    if (word == "boxes") {
        for (const ShownMessageBox& b : hb.messageBoxes) std::printf("%s|%s\n", b.caption.c_str(), b.text.c_str());
        return true;
    }
    if (word == "pump") {
        in >> ms;
        PumpFor(ms);
        return true;
    }
    why = "unknown command " + word;
    return false;
}

// A line from the standard input, the loop running meanwhile.
bool ReadCommand(std::string& line)
{
    line.clear();
    for (;;) {
        pollfd p{0, POLLIN, 0};
        if (::poll(&p, 1, 0) > 0) {
            char c = 0;
            const ssize_t n = ::read(0, &c, 1);
            if (n <= 0) return false;
            if (c == '\n') return true;
            line += c;
            continue;
        }
        PumpFor(5);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || ::chdir(argv[1]) != 0) {
        std::fprintf(stderr, "usage: netplay_driver DATA_FOLDER\n");
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    HeadlessBackend& hb = Headless();
    hb.Reset();
    hb.SetIdleWaitLimit(20);
    hb.AcceptUnscriptedMessageBoxes(true);
    // Dialogs the test did not script (a new phase's box, an arrival) are
    // answered with OK, as a player in a hurry would.
    hb.SetFailureHandler([](const std::string& what) {
        Dialog* d = Headless().ActiveModalDialog();
        if (d != nullptr && d->IsCreated() && !d->IsEnded()) {
            d->UserPress(IDOK);
            return;
        }
        std::fprintf(stderr, "driver: %s\n", what.c_str());
    });
    Application app("Tarvel51");
    app.WriteProfileInt("Options", "intro", 0);
    app.WriteProfileInt("Options", "prompt", 0);
    app.WriteProfileInt("Options", "save", 0);
    AppTitleText.AssignText("Tarvel '51");
    SetSideNames("Russian", "Axis");
    SetRussianNationsSide(0);
    DriverFrame main;
    frame = &main;
    if (!main.Create("Tarvel '51", WS_OVERLAPPEDWINDOW, DefaultWindowRect, nullptr)) return 1;
    app.SetMainWindow(&main);
    PumpFor(10);

    std::string line;
    while (ReadCommand(line)) {
        std::istringstream in(line);
        if (line == "quit") break;
        std::string why;
        if (Run(in, why)) {
            std::printf("ok\n");
        } else {
            std::printf("fail %s\n", why.empty() ? line.c_str() : why.c_str());
        }
    }
    main.CloseSession();
    main.DestroyWindow();
    app.PumpUntilIdle();
    std::printf("ok\n");
    return 0;
}
