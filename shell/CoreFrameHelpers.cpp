// The helpers every frame layer calls after it changed the battle: status
// texts and errors, the hot spot, redraws, move or fire mode, and what follows
// a change of the unit selection in the hex information area.

#include <algorithm>

#include "ai/GameState.h"
#include "mapview/DrawingHelpers.h"
#include "mapview/MapView.h"
#include "platform/core/Application.h"
#include "shell/CoreFrame.h"
#include "shell/GameStatusBar.h"
#include "mapview/HexInfoWnd.h"
#include "shell/MapModes.h"

namespace {

constexpr int kMaxSelected = 128;
constexpr std::uint32_t kIndirectFireFlag = 0x1;

bool IsHex(int x, int y) { return x != -1 && y != -1; }

}  // namespace

void CoreFrame::SetStatusText(const char* text)
{
    if (StatusBar && StatusBar->IsCreated()) StatusBar->SetStatusPaneText(text);
}

void CoreFrame::ShowStatusError(const char* text)
{
    SetStatusText(text);
    if (Map->BeepOnError()) MessageBeep(static_cast<unsigned>(-1));
}

void CoreFrame::UpdateStatusBar()
{
    String text;
    SetStatusText(GetStatusText(text).Text());
    if (!StatusBar || !StatusBar->IsCreated()) return;
    const ParameterData& p = Game->parameters;
    const int length = Game->IsDaytime() ? p.dayTurnHours : p.nightTurnHours;
    StatusBar->SetDayBar(Game->turnState.date.hour, length, p.dawnHour, p.duskHour,
                         p.hasDawnDusk ? p.dayTurnHours : 0);
}

void CoreFrame::RefreshStatus()
{
    UpdateStatusBar();
    int x = -1, y = -1;
    GameState::GetLosBlockingHex(x, y);
    GameState::ClearLosBlockingHex();
    if (IsHex(x, y) && Game->map.IsOnMap(x, y)) Map->RedrawHex(x, y);
}

void CoreFrame::ClearMoveUndo()
{
    PairList hexes;
    Game->CollectUndoHexes(hexes);
    Game->DiscardUndoSnapshots();
    Map->RedrawHexList(hexes);
}

void CoreFrame::RedrawHexAndInfo(int x, int y)
{
    const HexCoord hot = Map->HotSpot();
    const bool isHotSpot = hot.column == x && hot.row == y;
    if (isHotSpot) Map->ClearStackSelection();
    Map->RedrawHex(x, y);
    if (isHotSpot) HexInfo->RefreshHexInfo();
}

void CoreFrame::RedrawHotSpot()
{
    Map->ClearStackSelection();
    const HexCoord hot = Map->HotSpot();
    Map->RedrawHex(hot.column, hot.row);
    HexInfo->RefreshHexInfo();
}


void CoreFrame::FollowHotSpotInHexInfo()
{
    const HexCoord hot = Map->HotSpot();
    if (!(HexInfo->ShownHex() == hot)) HexInfo->ShowHexInfo(hot.column, hot.row);
}

void CoreFrame::SelectAllHotSpotUnits() { HexInfo->SelectAllHexInfoUnits(true); }

void CoreFrame::MoveHotSpot(int x, int y)
{
    const HexCoord hot = Map->HotSpot();
    if (hot.column == x && hot.row == y) return;
    PlaceHotSpot(x, y);
}

void CoreFrame::PlaceHotSpot(int x, int y)
{
    Map->SetHotSpotForView(x, y);
    HexInfo->ShowHexInfo(x, y);
}

void CoreFrame::ShowHexWithSelection(int x, int y, const int* positions, int count)
{
    Map->SetHotSpotWithSelection(x, y, positions, count);
    HexInfo->ShowHexInfoWithSelection(x, y, positions, count);
    // A move along a route turns the selection callback off, which would leave
    // pane 2 on the hex the units started from.
    ShowHotSpotCoordinates();
}

void CoreFrame::GoToHex(int x, int y, bool centre)
{
    MoveHotSpot(x, y);
    UpdateWindow();
    Map->ScrollToHex(x, y, centre);
}

void CoreFrame::ShowEventHex(int x, int y, bool centre)
{
    PlaceHotSpot(x, y);
    Map->ScrollToHex(x, y, centre);
}

void CoreFrame::ShowEventHexWithSelection(int x, int y, const int* positions, int count, bool centre)
{
    ShowHexWithSelection(x, y, positions, count);
    Map->ScrollToHex(x, y, centre);
}

void CoreFrame::CancelPendingAssault()
{
    if (!Game->HasDefendingHex()) return;
    const Pair hex = Game->DefendingHex;
    Game->ResetAssault();
    RedrawHotSpot();
    Map->RedrawAroundHex(hex.x, hex.y);
}

void CoreFrame::ClearFireDisplay(int fx, int fy, int tx, int ty)
{
    Game->fireDisplayFiringX = Game->fireDisplayFiringY = -1;
    Game->fireDisplayTargetX = Game->fireDisplayTargetY = -1;
    if (Game->RuleIsOn(1)) {
        HexInfo->SelectAllHexInfoUnits(false);
    } else {
        HexInfo->RefreshHexInfo();
    }
    Map->RedrawLineArea(fx, fy, tx, ty);
    Map->RedrawHex(fx, fy);
    Map->RedrawAroundHex(tx, ty);
}

void CoreFrame::MarkChangedAt(int x, int y)
{
    ModifiedFlag = true;
    Map->RedrawAroundHex(x, y);
    PlaceHotSpot(x, y);
}

bool CoreFrame::IsMoveMode() const
{
    const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    return ctrl ? !MoveMode : MoveMode;
}

void CoreFrame::SetMoveMode(bool on)
{
    SavedMoveMode = MoveMode;
    MoveMode = on;
}

void CoreFrame::RestoreMoveMode() { MoveMode = SavedMoveMode; }

void CoreFrame::ToggleMoveMode() { MoveMode = !MoveMode; }

void CoreFrame::UpdateMoveModeUI(CommandUI& ui)
{
    const bool move = IsMoveMode();
    ui.SetCheck(move ? 0 : 1);
    Map->SetCursorIndex(move ? 0 : 1);
}

void CoreFrame::HighlightOrganization(const OobNode* organization)
{
    Map->SetOrganizationHighlight(organization);
    HexInfo->SetHighlightedOrganization(organization);
}

void CoreFrame::OnInfoSelectionChanged()
{
    if (!InfoSelectionEnabled) return;
    int positions[kMaxSelected];
    const int count = HexInfo->UnitList().GetSelItems(kMaxSelected, positions);
    Map->SetStackSelection(positions, count);
    const int highlight = Map->HighlightMode();
    if (highlight == kHighlightOrganization || highlight == kHighlightSpotters) HighlightSelectedOrganization();
    ShowShadeDataOfSelection();
    ShowHotSpotCoordinates();
}

void CoreFrame::ShowHotSpotCoordinates()
{
    const HexCoord hot = Map->HotSpot();
    if (StatusBar && StatusBar->IsCreated()) StatusBar->SetHexCoordinates(hot.column, hot.row);
}

void CoreFrame::ShowShadeDataOfSelection()
{
    switch (Map->ShadeMode()) {
    case kShadeCommandRange: ShowCommandRangeOfSelection(); break;
    case kShadeTargetHexes:
    case kShadeMaximumRange: ShowRangeOfSelection(); break;
    case kShadeReachable: ShowReachableOfSelection(); break;
    default: break;
    }
}

int CoreFrame::SelectedPositions(int* positions)
{
    const int count = HexInfo->UnitList().GetSelItems(kMaxSelected, positions);
    ToOneBased(positions, count);
    return count;
}

void CoreFrame::HighlightSelectedOrganization()
{
    int positions[kMaxSelected];
    if (SelectedPositions(positions) == 0) return;
    const HexCoord hot = Map->HotSpot();
    const UnitNode* n = Game->UnitAtStackPosition(hot.column, hot.row, positions[0]);
    if (n == nullptr || n->value.type == nullptr) return;
    const Unit& unit = n->value;
    if (Game->HasFogOfWar(unit.UnitSide())) {
        HighlightOrganization(nullptr);
    } else if (Map->HighlightMode() == kHighlightOrganization) {
        HighlightOrganization(unit.type->parent);
    } else if (unit.type->HasFlag(kIndirectFireFlag)) {
        HighlightOrganization(Game->CommandingOrganization(unit, false));
    }
}

void CoreFrame::ShowCommandRangeOfSelection() { ShowRangeOfSelectedUnit(true); }

void CoreFrame::ShowRangeOfSelection() { ShowRangeOfSelectedUnit(false); }

// The first selected unit (a headquarters, for the command range) of a side
// without fog of war gives the map its range; a fogged one turns the shading off.
void CoreFrame::ShowRangeOfSelectedUnit(bool headquartersOnly)
{
    int positions[kMaxSelected];
    const int count = SelectedPositions(positions);
    const HexCoord hot = Map->HotSpot();
    for (int i = 0; i < count; ++i) {
        const UnitNode* n = Game->UnitAtStackPosition(hot.column, hot.row, positions[i]);
        if (n == nullptr || n->value.type == nullptr) continue;
        if (headquartersOnly && !n->value.type->IsHqClass()) continue;
        if (!Game->HasFogOfWar(n->value.UnitSide())) {
            Map->SetSelectedUnitInfo(n->value, hot.column, hot.row);
            return;
        }
        Map->SetShadeMode(0);
    }
    Map->RedrawView(false);
}

void CoreFrame::ShowReachableOfSelection()
{
    WaitCursor wait;
    int positions[kMaxSelected];
    const int count = SelectedPositions(positions);
    if (count == 0) return;
    const HexCoord hot = Map->HotSpot();
    ReachableHexes.Clear();
    const int holder = Game->HexHolder(hot.column, hot.row);
    if (holder < 0 || !Game->HasFogOfWar(holder)) {
        Game->FindReachableHexes(hot.column, hot.row, positions, count, ReachableHexes);
    }
    PairList hexes;
    for (const IntQuad& q : ReachableHexes) hexes.AppendPair(q.a, q.b);
    Map->SetReachableHexes(hexes);
}

bool CoreFrame::RouteFromReachableList(PairList& route, int x0, int y0, int x1, int y1)
{
    Game->RouteFromReachable(route, ReachableHexes, x0, y0, x1, y1);
    return route.Empty();
}

void CoreFrame::ToOneBased(int* positions, int count)
{
    for (int i = 0; i < count; ++i) ++positions[i];
}

void CoreFrame::ToZeroBased(int* positions, int count)
{
    for (int i = 0; i < count; ++i) --positions[i];
}
