// What the headless backend composes, for the main window's screenshot test
// to compare with the screen. Runs with the data folder as the current
// directory:
//   frame_expect phase P SIDE TURN LAST OUT.bmp   the phase box picture
//   frame_expect hex C R                          a hex centre in 2D Normal map pixels
//   frame_expect pane2 WIDTH C R OUT.bmp          status-bar pane 2 of a bar WIDTH wide
//   frame_expect map W H HPOS VPOS C R OUT.bmp    the map's client area at that scroll
//                                                 position with the hot spot on hex (C, R)
//   frame_expect jump W H X Y CW CH OUT.bmp       the map's client area after a click at (X, Y)
//                                                 in a jump window whose client is CW x CH
//   frame_expect scheduled                        the Scheduled Dialog's lines on the demo battle,
//                                                 each after the number of units of its group
//   frame_expect supply                           the Supply Variation Dialog's lines
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ai/GameState.h"
#include "mapview/DrawingHelpers.h"
#include "mapview/MapView.h"
#include "model/HexMap.h"
#include "model/ScheduledEvents.h"
#include "model/Sides.h"
#include "platform/core/Application.h"
#include "platform/gfx/Bmp.h"
#include "platform/headless/Headless.h"
#include "shell/GameStatusBar.h"
#include "shell/PhaseDialog.h"
#include "shell/ScheduleDialogs.h"

namespace {

int Number(const char* text) { return std::atoi(text); }

bool Phase(char** a)
{
    BitmapImage strip("phasebox.bmp");
    Surface out;
    return strip.IsLoaded() && ComposePhasePicture(strip.Bitmap(), Number(a[0]), Number(a[1]), Number(a[2]),
                                                   Number(a[3]), out) &&
           SaveBmpFile(a[4], out);
}

bool HexCentre(char** a)
{
    HexLayout layout(nullptr, kView2DNormal);
    std::printf("%d %d\n", layout.HexCenterX(Number(a[0]), Number(a[1])), layout.HexCenterY(Number(a[0]), Number(a[1])));
    return true;
}

bool Pane2(char** a)
{
    FrameWindow frame;
    if (!frame.Create("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Rect(0, 0, Number(a[0]), 200), nullptr)) return false;
    GameStatusBar bar;
    if (!bar.CreateGameStatusBar(&frame)) return false;
    bar.SetHexCoordinates(Number(a[1]), Number(a[2]));
    Application::Get()->PumpUntilIdle();
    const Surface* screen = Headless().Screen(bar);
    if (screen == nullptr) return false;
    const Rect pane = bar.GetItemRect(2);
    Surface out(pane.Width(), pane.Height());
    out.Blit(out.Bounds(), *screen, pane.TopLeft());
    return SaveBmpFile(a[3], out);
}

// The demo battle as the game starts it, under a frame of its own.
bool StartDemo(GameState& game, FrameWindow& frame)
{
    AppTitleText.AssignText("Tarvel '51");
    SetSideNames("Russian", "Axis");
    std::ifstream scenario("demo.scn");
    String report;
    if (!game.StartNewBattleWithMaps(scenario, report, DefaultOptionalRules)) return false;
    return frame.Create("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Rect(0, 0, 1600, 1200), nullptr);
}

// The demo battle's map window of the given client size, as the game sets it up.
template <class Place>
bool ComposeMap(int width, int height, const char* out, Place place)
{
    GameState game;
    FrameWindow frame;
    if (!StartDemo(game, frame)) return false;
    MapView map(&game);
    // The game's settings: no blinking (as the test's profile says), the defaults otherwise.
    map.SetBlinkHotSpot(false);
    map.SetGraphicalUnitIcons(false);
    if (!map.Create("", WS_CHILD | WS_VISIBLE, Rect(0, 0, width, height), &frame, 0)) return false;
    place(map);
    map.RedrawAll();
    Application::Get()->PumpUntilIdle();
    const Surface* screen = Headless().Screen(map);
    return screen != nullptr && SaveBmpFile(out, *screen);
}

bool MapArea(char** a)
{
    return ComposeMap(Number(a[0]), Number(a[1]), a[6], [a](MapView& map) {
        map.SetHotSpot(Number(a[4]), Number(a[5]));
        map.ScrollTo(Number(a[2]), Number(a[3]));
    });
}

// The point is taken as the jump window takes it.
bool JumpArea(char** a)
{
    return ComposeMap(Number(a[0]), Number(a[1]), a[6], [a](MapView& map) {
        const long long x = Number(a[2]), y = Number(a[3]), cw = Number(a[4]), ch = Number(a[5]);
        if (cw <= 0 || ch <= 0) return;
        map.JumpToMapPoint(Point(static_cast<int>(x * map.MapPixelWidth() / cw),
                                 static_cast<int>(y * map.MapPixelHeight() / ch)));
        std::printf("%d %d\n", map.HotSpot().column, map.HotSpot().row);
    });
}

// The lines of a Units list dialog on the demo battle as the game starts it;
// the Scheduled Dialog's lines begin with the number of units of their group.
bool UnitsList(const std::string& which)
{
    GameState game;
    FrameWindow frame;
    if (!StartDemo(game, frame)) return false;
    std::unique_ptr<EventListDialog> dialog;
    if (which == "scheduled") dialog = std::make_unique<ScheduleDialog>("ScheduleDialog", &frame, &game);
    else dialog = std::make_unique<SupplyVarDialog>(&frame, &game);
    if (!dialog->Create(&frame)) return false;
    // The n-th line is the n-th group of a side without fog of war.
    std::vector<int> units;
    for (const Reinforcement& event : game.reinforcements)
        if (!game.HasFogOfWar(UnitGroupSide(event.group))) units.push_back(static_cast<int>(event.group.units.Count()));
    const ListBox& list = dialog->EventList();
    for (int i = 0; i < list.GetCount(); ++i) {
        if (which == "scheduled") std::printf("%d ", i < static_cast<int>(units.size()) ? units[static_cast<size_t>(i)] : -1);
        std::printf("%s\n", list.GetText(i).Text());
    }
    dialog->DestroyWindow();
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    Headless();
    Application app("Tarvel51");
    const std::string what = argc > 1 ? argv[1] : "";
    bool done = false;
    if (what == "phase" && argc == 7) done = Phase(argv + 2);
    else if (what == "hex" && argc == 4) done = HexCentre(argv + 2);
    else if (what == "pane2" && argc == 6) done = Pane2(argv + 2);
    else if (what == "map" && argc == 9) done = MapArea(argv + 2);
    else if (what == "jump" && argc == 9) done = JumpArea(argv + 2);
    else if ((what == "scheduled" || what == "supply") && argc == 2) done = UnitsList(what);
    if (!done) std::fprintf(stderr, "frame_expect: cannot make %s\n", what.c_str());
    return done ? 0 : 1;
}
