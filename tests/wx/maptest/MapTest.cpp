// A small map test program, for the tests only: the map window and the hex
// information area over a scenario file. It reports on standard output what
// the windows do (callbacks, selection, detail mode), writes the composed map
// picture once it has settled, and tells where a known stack lies. Keys 0-3
// switch the view (the picture is written again), C switches 3D counters and
// figures, V the Visible Hexes shading, S plays a shot from the
// known stack two columns to the right and its impact. --six makes the largest
// stack of the map six units high and the hot spot.
//   maptest SCENARIO OUTFOLDER [--no-blink] [--view N] [--six]

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "ai/GameState.h"
#include "mapview/HexInfoWnd.h"
#include "mapview/MapView.h"
#include "model/DataFilePath.h"
#include "model/HexMap.h"
#include "model/Sides.h"
#include "platform/core/Application.h"
#include "platform/core/MessageMap.h"
#include "platform/core/Window.h"
#include "platform/gfx/Bmp.h"

namespace {

// Loads a scenario named on the command line, shows the information area and the map side by side
// in one frame, and prints a line for what happens so that a driving test can follow. MapTestApp
// builds the game, the frame, the map and the information area in that order and ties the windows'
// callbacks to TestFrame, which reports them through Say. A 100 ms timer watches the detail mode
// and, on its fifteenth tick, saves the first picture and prints the ready line. Keys reach
// TestFrame::OnKey from the frame itself or through TestMap. The windows share one GameState,
// which must outlive them.
constexpr int kInfoWidth = 200;
constexpr int kWidth = 1200, kHeight = 900;

// Flushes after each line because standard output into a pipe is buffered in blocks, and a reader
// waiting for a line would otherwise not get it in time.
void Say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Copies from the map's picture in memory, not from the screen, so windows lying on top do not
// matter. Only the part as large as the client area is saved.
void SaveSurface2(MapView& map, const std::string& path)
{
    const Size c = map.GetClientSize();
    Surface s(c.cx, c.cy);
    s.Blit(Rect(0, 0, c.cx, c.cy), *map.WorkSurface2(), Point(0, 0));
    SaveBmpFile(path, s);
}

// Declared ahead because TestMap keeps a pointer to it; TestMap::OnKey is defined further down,
// where the frame's members are known.
class TestFrame;

// The map window with the program's keys.
class TestMap : public MapView {
public:
    // Key messages go to the window with the focus, which may be the map, so the map hands them to
    // the frame and both paths end in the same handler.
    TestMap(GameState* game, TestFrame* owner) : MapView(game), frame(owner) {}
    void OnKey(unsigned key, unsigned repeat, unsigned flags);

private:
    TestFrame* frame;
    DECLARE_MESSAGE_MAP()
};

class TestFrame : public Window {
public:
    GameState* game = nullptr;
    MapView* map = nullptr;
    // The hex of the stack made for --six. A column of -1 means there is none, and the code tests
    // only the column.
    HexCoord six{-1, -1};
    HexInfoWnd* info = nullptr;
    std::string out;
    bool lastDetail = false;
    int ticks = 0;

    void OnLeftPress()
    {
        // Printed before the hex is shown, so any change line this causes follows the press that
        // led to it.
        Say("left-press");
        info->ShowHexInfo(map->HotSpot().column, map->HotSpot().row);
    }
    void OnDoubleClick() { Say("double-click"); }
    void OnRightPress() { Say("right-press"); }
    void OnLeftRelease() { Say("left-release"); }
    void OnSelectionChange()
    {
        const HexCoord h = info->ShownHex();
        Say("change hex=" + std::to_string(h.column) + "," + std::to_string(h.row) +
            " items=" + std::to_string(info->UnitList().GetCount()) +
            " selected=" + std::to_string(info->UnitList().GetSelCount()) +
            " boxes=" + std::to_string(std::min(info->UnitList().GetCount(), info->UnitBoxCapacity())));
    }
    void OnKey(unsigned key, unsigned, unsigned)
    {
        if (key >= '0' && key <= '3') {
            const int view = static_cast<int>(key - '0');
            map->ChangeViewMode(view, true);
            // Scrolling follows the change of view, and the redraw comes before the save, so the
            // file holds the new view at its final position.
            if (six.column != -1) map->ScrollToHex(six.column, six.row, true);
            map->RedrawAll();
            SaveSurface2(*map, out + "/surface2_view" + std::to_string(view) + ".bmp");
            ReportStack("view " + std::to_string(view));
            return;
        }
        if (key == 'C' || key == 'V') {
            if (key == 'C') map->SetCounters3D(!map->Counters3D());
            if (key == 'V') map->SetShadeMode(MapView::kShadeVisibleHexes);
            // Both keys write the same file, so a reader must fetch it before the next key is
            // sent.
            SaveSurface2(*map, out + "/surface2_key.bmp");
            Say(key == 'C' ? "counters toggled" : "shade toggled");
            return;
        }
        if (key == 'S') {
            // Without a made stack the shot starts from the stack of the last report, so S does
            // nothing until a report has found one.
            const HexCoord from = six.column != -1 ? six : shotFrom;
            const UnitNode* u = from.column != -1 ? game->FirstUnitInHex(from.column, from.row) : nullptr;
            if (!u) return;
            // Kept on the map: with 40 columns, a shot from column 38 goes to 39 instead of 40.
            const int tc = std::min(from.column + 2, game->map.columns - 1);
            game->SetFireDisplay(Direction::UpRight, from.column, from.row, Direction::UpLeft, tc, from.row);
            map->AnimateShot(u->value, from.column, from.row, tc, from.row);
            map->AnimateImpact(u->value, tc, from.row);
            // The fire display is set for the two animations only; -1 clears both its ends again.
            game->fireDisplayFiringX = game->fireDisplayFiringY = -1;
            game->fireDisplayTargetX = game->fireDisplayTargetY = -1;
            Say("shot done");
        }
    }
    void OnTimer(unsigned)
    {
        // Detail mode is compared with the last value seen at each tick, so only a change prints a
        // line.
        if (info->DetailMode() != lastDetail) {
            lastDetail = info->DetailMode();
            Say(lastDetail ? "detail on" : "detail off");
        }
        // The equality makes this happen once, about 1.5 seconds after the timer starts; the count
        // simply runs on.
        if (++ticks == 15) Ready();
    }

    void Ready()
    {
        SaveSurface2(*map, out + "/surface2.bmp");
        ReportStack("ready");
    }

    // Where the windows lie and a known stack: the six-unit hex, else the
    // visible hex with the most units that is not the hot spot.
    void ReportStack(const std::string& word)
    {
        const Size c = map->GetClientSize();
        HexCoord best{-1, -1};
        int most = 0;
        int columns = 0, rows = 0;
        map->VisibleHexCounts(columns, rows);
        // The scroll positions are the first visible column and row, so the loops cover only hexes
        // in view.
        for (int x = map->GetHScrollPos(); x < map->GetHScrollPos() + columns; ++x)
            for (int y = map->GetVScrollPos(); y < map->GetVScrollPos() + rows; ++y) {
                // The map check comes first because the visible range may reach past the map's
                // edge, and the second test must not see such a hex.
                if (!game->map.IsOnMap(x, y) || !game->AreHexUnitsVisibleToOtherSide(x, y)) continue;
                const int n = game->UnitCountInHex(x, y);
                // The strict comparison keeps the first of equal stacks, going down each column in
                // turn.
                if (n > most && !(map->HotSpot() == HexCoord{x, y})) most = n, best = {x, y};
            }
        // The made stack wins over the search, even though it was set as the hot spot.
        if (six.column != -1) best = six, most = game->UnitCountInHex(six.column, six.row);
        // Remembered as the starting hex for the S key.
        shotFrom = best;
        const Point mapOrigin = map->ClientToScreen(Point(0, 0));
        const Point infoOrigin = info->ClientToScreen(Point(0, 0));
        // Map position less the scroll offset gives a point in the map's client area. A reader
        // adds the map origin from the same line to get the screen: centre 500, offset 300 and
        // origin 220 give 420.
        const int cx = map->HexCenterX(best.column, best.row) - map->ScrollOffsetX();
        const int cy = map->HexCenterY(best.column, best.row) - map->ScrollOffsetY();
        Say(word + " map=" + std::to_string(mapOrigin.x) + "," + std::to_string(mapOrigin.y) + "," +
            std::to_string(c.cx) + "," + std::to_string(c.cy) + " info=" + std::to_string(infoOrigin.x) + "," +
            std::to_string(infoOrigin.y) + " hex=" + std::to_string(best.column) + "," + std::to_string(best.row) +
            " at=" + std::to_string(cx) + "," + std::to_string(cy) + " units=" + std::to_string(most) +
            " box=" + std::to_string(info->UnitBoxHeight()) + " hh=" + std::to_string(map->HexHeight()));
    }

    HexCoord shotFrom{-1, -1};

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestFrame, Window)
    ON_WM_TIMER(OnTimer)
    ON_WM_KEYDOWN(OnKey)
END_MESSAGE_MAP()

void TestMap::OnKey(unsigned key, unsigned repeat, unsigned flags) { frame->OnKey(key, repeat, flags); }

BEGIN_MESSAGE_MAP(TestMap, MapView)
    ON_WM_KEYDOWN(OnKey)
END_MESSAGE_MAP()

// The largest stack of the map, topped up with copies of its top unit to six.
HexCoord MakeSixUnitStack(GameState& game)
{
    // The search leaves out a border of the map: with 10 columns it takes columns 2 to 6. That
    // also leaves room for the shot's target two columns to the right.
    HexCoord best{-1, -1};
    int most = 0;
    for (int x = 2; x < game.map.columns - 3; ++x)
        for (int y = 2; y < game.map.rows - 2; ++y)
            if (game.UnitCountInHex(x, y) > most) most = game.UnitCountInHex(x, y), best = {x, y};
    if (best.column == -1) return best;
    // A copy by value, so the source does not depend on the stack while it grows. A stack that
    // already has six or more units is left as it is.
    const Unit top = game.FirstUnitInHex(best.column, best.row)->value;
    while (game.UnitCountInHex(best.column, best.row) < 6) AppendUnitCopy(game.HexStackCell(best.column, best.row), top);
    return best;
}

class MapTestApp : public Application {
public:
    MapTestApp() : Application("Tarvel51") {}

    bool InitInstance() override
    {
        const std::string line = CommandLine().Text();
        // Words are split at spaces only, with no quoting, so a path must not contain a space.
        // After eight words the rest is ignored.
        std::string words[8];
        int n = 0;
        for (std::size_t i = 0; i < line.size() && n < 8;) {
            while (i < line.size() && line[i] == ' ') ++i;
            const std::size_t start = i;
            while (i < line.size() && line[i] != ' ') ++i;
            // Trailing spaces leave an empty word, which is dropped here.
            if (i > start) words[n++] = line.substr(start, i - start);
        }
        if (n < 2) {
            std::fprintf(stderr, "usage: maptest SCENARIO OUTFOLDER [--no-blink] [--view N] [--six]\n");
            return false;
        }
        SetSideNames("Russian", "Axis");
        AppTitleText = String(kTarvelAppTitle);
        game = std::make_unique<GameState>();
        // Set before the scenario is read, so the folder is already known during loading.
        game->scenarioFolder = FolderOfPath(String(words[0].c_str()));
        std::ifstream file(words[0], std::ios::binary);
        if (!file || !game->ReadScenario(file, false)) {
            std::fprintf(stderr, "maptest: %s does not load\n", words[0].c_str());
            return false;
        }
        frame.out = words[1];
        frame.game = game.get();
        if (!frame.Create("Tarvel map test", WS_OVERLAPPEDWINDOW, Rect(0, 0, kWidth, kHeight), nullptr)) return false;
        SetMainWindow(&frame);
        frame.ShowWindow(SW_SHOWNORMAL);
        frame.UpdateWindow();
        const Size client = frame.GetClientSize();
        map = std::make_unique<TestMap>(game.get(), &frame);
        int view = 1;
        bool six = false;
        for (int i = 2; i < n; ++i) {
            if (words[i] == "--no-blink") map->SetBlinkHotSpot(false);
            if (words[i] == "--six") six = true;
            // The number is not skipped by the loop, but it matches no option; text that is not a
            // number becomes view 0.
            if (words[i] == "--view" && i + 1 < n) view = std::atoi(words[i + 1].c_str());
        }
        // The rectangle's third value is its right edge, so the map takes what the information
        // area leaves of the client width.
        map->Create("", WS_CHILD | WS_VISIBLE, Rect(kInfoWidth, 0, client.cx, client.cy), &frame, 10);
        info = std::make_unique<HexInfoWnd>(game.get(), map.get());
        info->Create("", WS_CHILD | WS_VISIBLE, Rect(0, 0, kInfoWidth, client.cy), &frame, 11);
        // The handlers use these pointers without a null check, so they are set before the
        // callbacks are attached and the timer starts.
        frame.map = map.get();
        frame.info = info.get();
        map->SetLeftPressCallback(NewCallback(&frame, &TestFrame::OnLeftPress));
        map->SetDoubleClickCallback(NewCallback(&frame, &TestFrame::OnDoubleClick));
        map->SetRightPressCallback(NewCallback(&frame, &TestFrame::OnRightPress));
        map->SetLeftReleaseCallback(NewCallback(&frame, &TestFrame::OnLeftRelease));
        info->SetChangeCallback(NewCallback(&frame, &TestFrame::OnSelectionChange));
        map->ResetView();
        // The stack must exist before the scrolling, the hot spot and the unit pictures that
        // follow, since all of them show it.
        if (six) frame.six = MakeSixUnitStack(*game);
        if (view != 1) map->ChangeViewMode(view, true);
        if (frame.six.column != -1) {
            map->ScrollToHex(frame.six.column, frame.six.row, true);
            map->SetHotSpot(frame.six.column, frame.six.row);
            map->RedrawAll();
        }
        info->ReloadUnitPictures();
        frame.SetTimer(1, 100);
        return true;
    }
    int ExitInstance() override
    {
        // The pointers are null if starting up stopped early. The child windows go before the
        // frame, and the information area before the map it was given a pointer to.
        if (info) info->DestroyWindow();
        if (map) map->DestroyWindow();
        frame.DestroyWindow();
        info.reset();
        map.reset();
        return Application::ExitInstance();
    }

private:
    // Declared first, so it is destroyed after the frame and the windows that point to it.
    std::unique_ptr<GameState> game;
    TestFrame frame;
    std::unique_ptr<TestMap> map;
    std::unique_ptr<HexInfoWnd> info;
};

}  // namespace

int main(int argc, char** argv)
{
    MapTestApp app;
    return RunApplication(app, argc, argv);
}
