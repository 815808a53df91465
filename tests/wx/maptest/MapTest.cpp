// A small map test program, for the tests only: the map window and the hex
// information area over a scenario file. It reports on standard output what
// the windows do (callbacks, selection, detail mode), writes the composed map
// picture once it has settled, and tells where a known stack lies.
//   maptest SCENARIO OUTFOLDER [--no-blink] [--view N]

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

constexpr int kInfoWidth = 200;
constexpr int kWidth = 1200, kHeight = 900;

void Say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

class TestFrame : public Window {
public:
    GameState* game = nullptr;
    MapView* map = nullptr;
    HexInfoWnd* info = nullptr;
    std::string out;
    bool lastDetail = false;
    int ticks = 0;

    void OnLeftPress()
    {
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
    void OnTimer(unsigned)
    {
        if (info->DetailMode() != lastDetail) {
            lastDetail = info->DetailMode();
            Say(lastDetail ? "detail on" : "detail off");
        }
        if (++ticks == 15) Ready();
    }

    void Ready()
    {
        const Size c = map->GetClientSize();
        Surface s(c.cx, c.cy);
        s.Blit(Rect(0, 0, c.cx, c.cy), *map->WorkSurface2(), Point(0, 0));
        SaveBmpFile(out + "/surface2.bmp", s);
        // A known stack: the visible hex with the most units.
        HexCoord best{-1, -1};
        int most = 0;
        int columns = 0, rows = 0;
        map->VisibleHexCounts(columns, rows);
        for (int x = map->GetHScrollPos(); x < map->GetHScrollPos() + columns; ++x)
            for (int y = map->GetVScrollPos(); y < map->GetVScrollPos() + rows; ++y) {
                if (!game->map.IsOnMap(x, y) || !game->AreHexUnitsVisibleToOtherSide(x, y)) continue;
                const int n = game->UnitCountInHex(x, y);
                if (n > most && !(map->HotSpot() == HexCoord{x, y})) most = n, best = {x, y};
            }
        const Point mapOrigin = map->ClientToScreen(Point(0, 0));
        const Point infoOrigin = info->ClientToScreen(Point(0, 0));
        const int cx = map->HexCenterX(best.column, best.row) - map->ScrollOffsetX();
        const int cy = map->HexCenterY(best.column, best.row) - map->ScrollOffsetY();
        Say("ready map=" + std::to_string(mapOrigin.x) + "," + std::to_string(mapOrigin.y) + "," +
            std::to_string(c.cx) + "," + std::to_string(c.cy) + " info=" + std::to_string(infoOrigin.x) + "," +
            std::to_string(infoOrigin.y) + " hex=" + std::to_string(best.column) + "," + std::to_string(best.row) +
            " at=" + std::to_string(cx) + "," + std::to_string(cy) + " units=" + std::to_string(most) +
            " box=" + std::to_string(info->UnitBoxHeight()));
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestFrame, Window)
    ON_WM_TIMER(OnTimer)
END_MESSAGE_MAP()

class MapTestApp : public Application {
public:
    MapTestApp() : Application("Tarvel51") {}

    bool InitInstance() override
    {
        const std::string line = CommandLine().Text();
        std::string words[5];
        int n = 0;
        for (std::size_t i = 0; i < line.size() && n < 5;) {
            while (i < line.size() && line[i] == ' ') ++i;
            const std::size_t start = i;
            while (i < line.size() && line[i] != ' ') ++i;
            if (i > start) words[n++] = line.substr(start, i - start);
        }
        if (n < 2) {
            std::fprintf(stderr, "usage: maptest SCENARIO OUTFOLDER [--no-blink] [--view N]\n");
            return false;
        }
        SetSideNames("Russian", "Axis");
        AppTitleText = String(kTarvelAppTitle);
        game = std::make_unique<GameState>();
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
        map = std::make_unique<MapView>(game.get());
        int view = 1;
        for (int i = 2; i < n; ++i) {
            if (words[i] == "--no-blink") map->SetBlinkHotSpot(false);
            if (words[i] == "--view" && i + 1 < n) view = std::atoi(words[i + 1].c_str());
        }
        map->Create("", WS_CHILD | WS_VISIBLE, Rect(kInfoWidth, 0, client.cx, client.cy), &frame, 10);
        info = std::make_unique<HexInfoWnd>(game.get(), map.get());
        info->Create("", WS_CHILD | WS_VISIBLE, Rect(0, 0, kInfoWidth, client.cy), &frame, 11);
        frame.map = map.get();
        frame.info = info.get();
        map->SetLeftPressCallback(NewCallback(&frame, &TestFrame::OnLeftPress));
        map->SetDoubleClickCallback(NewCallback(&frame, &TestFrame::OnDoubleClick));
        map->SetRightPressCallback(NewCallback(&frame, &TestFrame::OnRightPress));
        map->SetLeftReleaseCallback(NewCallback(&frame, &TestFrame::OnLeftRelease));
        info->SetChangeCallback(NewCallback(&frame, &TestFrame::OnSelectionChange));
        map->ResetView();
        if (view != 1) map->ChangeViewMode(view, true);
        info->ReloadUnitPictures();
        frame.SetTimer(1, 100);
        return true;
    }
    int ExitInstance() override
    {
        if (info) info->DestroyWindow();
        if (map) map->DestroyWindow();
        frame.DestroyWindow();
        info.reset();
        map.reset();
        return Application::ExitInstance();
    }

private:
    std::unique_ptr<GameState> game;
    TestFrame frame;
    std::unique_ptr<MapView> map;
    std::unique_ptr<HexInfoWnd> info;
};

}  // namespace

int main(int argc, char** argv)
{
    MapTestApp app;
    return RunApplication(app, argc, argv);
}
