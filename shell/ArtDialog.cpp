/*
 * Lists the moving side's indirect-fire units that can fire now and tells its owner through
 * callbacks when the selection may have changed. FillArtilleryDialog scans the map and builds the
 * list, then RefreshArtilleryList drops units that can no longer fire and works out which have a
 * target. The records and the list box lines match by index, so both must be changed together.
 * Records hold a hex and an id, not a pointer, and the unit is looked up afresh at each use.
 */
#include "shell/ArtDialog.h"

#include "ai/GameState.h"
#include "model/HexMap.h"
#include "model/Oob.h"
#include "model/Sides.h"
#include "platform/core/Application.h"
#include "platform/core/Resources.h"

namespace {

// The list box style leaves out LBS_SORT, since sorted lines would no longer match the records by
// index. LBS_NOTIFY is needed for the selection and double-click handlers to be called.
const DialogTemplate kArtDialog{
    "ArtDialog",
    "Artillery Dialog",
    0,
    0,
    220,
    116,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    {
        {ControlKind::ListBox, ArtDialog::kList, "", 7, 7, 206, 82,
         WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS},
        {ControlKind::Button, IDOK, "OK", 22, 95, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
        {ControlKind::Button, ArtDialog::kFind, "Find", 85, 95, 50, 14, WS_TABSTOP},
        {ControlKind::Button, IDHELP, "Help", 148, 95, 50, 14, WS_TABSTOP},
    },
};

// Registers the template whose name the constructor passes to Dialog; the two strings must stay
// the same.
const ResourceRegistration kArtResources([] { RegisterDialogTemplate(&kArtDialog); });

}  // namespace

// A line out of range falls back to the last record: with three records, both -1 and 7 give record
// 2. The result can also be null when the unit is no longer found in its recorded hex.
const Unit* ArtilleryListBox::UnitOfItem(int line) const
{
    if (records.empty()) return nullptr;
    const ArtilleryRecord& r =
        line < 0 || line >= static_cast<int>(records.size()) ? records.back() : records[static_cast<std::size_t>(line)];
    return game->FindUnitById(r.x, r.y, r.id);
}

// Marked means without a target. Here a line out of range is simply unmarked, with no fallback to
// the last record.
bool ArtilleryListBox::IsItemMarked(int line) const
{
    if (line < 0 || line >= static_cast<int>(records.size())) return false;
    return !records[static_cast<std::size_t>(line)].hasTarget;
}

BEGIN_MESSAGE_MAP(ArtDialog, Dialog)
    ON_LBN_SELCHANGE(ArtDialog::kList, OnListSelChange)
    ON_LBN_DBLCLK(ArtDialog::kList, OnFindCommand)
    ON_BN_CLICKED(ArtDialog::kFind, OnFindCommand)
    ON_WM_DESTROY(OnArtDestroy)
END_MESSAGE_MAP()

ArtDialog::ArtDialog(GameState* game) : Dialog("ArtDialog"), game(game), list(game) {}

ArtDialog::~ArtDialog() = default;

bool ArtDialog::OnInitDialog()
{
    SubclassDlgItem(kList, &list);
    PlaceArtilleryDialog();
    return true;
}

void ArtDialog::PlaceArtilleryDialog()
{
    const Rect at = GetWindowRect();
    const int w = at.Width(), h = at.Height();
    // On a 1920 by 1080 screen the centre is 1440, 810, so a window of 400 by 240 gets its top
    // left corner at 1240, 690.
    const int cx = GetSystemMetrics(SM_CXSCREEN) * 3 / 4, cy = GetSystemMetrics(SM_CYSCREEN) * 3 / 4;
    MoveWindow(cx - w / 2, cy - h / 2, w, h);
}

bool ArtDialog::FillArtilleryDialog()
{
    hasUnits = false;
    list.ResetContent();
    list.records.clear();
    const int side = game->turnState.sideToMove;
    for (int x = 0; x < game->map.columns; ++x) {
        for (int y = 0; y < game->map.rows; ++y) {
            if (game->HexHolder(x, y) != side) continue;
            for (const UnitNode* n = game->FirstUnitInHex(x, y); n != nullptr; n = n->next) {
                const Unit& unit = n->value;
                if (unit.type == nullptr || !unit.type->HasFlag(OobFlagIndirectFire)) continue;
                if (!game->CanUnitFire(unit, false) || unit.HasStatus(StatusBoatsOrSetUp)) continue;
                const String line = ConcatStrings(OobNodeName(unit.type), HexMap::LocationText(x, y));
                list.AddString(line.Text());
                // Must be added in step with AddString above. The false is only a start value;
                // RefreshArtilleryList sets the real one once the scan is done.
                list.records.push_back({x, y, unit.type->id, false});
                hasUnits = true;
            }
        }
    }
    RefreshArtilleryList();
    if (IsCreated()) ShowWindow(hasUnits ? SW_SHOW : SW_HIDE);
    if (hasUnits) {
        list.SetCurSel(0);
        Run(onSelection);
    }
    return hasUnits;
}

void ArtDialog::RefreshArtilleryList()
{
    // The selection is remembered by line number, not by unit, so it may rest on another unit
    // after deletions.
    const int selected = list.GetCurSel();
    int line = 0;
    for (auto r = list.records.begin(); r != list.records.end();) {
        const Unit* unit = game->FindUnitById(r->x, r->y, r->id);
        if (unit == nullptr || !game->CanUnitFire(*unit, false)) {
            r = list.records.erase(r);
            list.DeleteString(line);
            continue;
        }
        r->hasTarget = HasTargetInRange(*unit, r->x, r->y);
        ++r;
        ++line;
    }
    GameState::ClearLosBlockingHex();
    const int count = list.GetCount();
    list.SetCurSel(selected >= 0 && selected < count ? selected : count - 1);
}

bool ArtDialog::HasTargetInRange(const Unit& unit, int x, int y) const
{
    if (unit.type == nullptr) return false;
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    // The box only limits the search; CanFireAtHex decides for each enemy-held, spotted hex, and
    // the first hit ends the search.
    game->map.HexBoxAround(x, y, unit.type->MaxFireRange(), x0, x1, y0, y1);
    const int enemy = OtherSide(game->turnState.sideToMove);
    for (int tx = x0; tx <= x1; ++tx)
        for (int ty = y0; ty <= y1; ++ty)
            if (game->HexHolder(tx, ty) == enemy && game->HexSpotState(tx, ty) != 0 &&
                game->CanFireAtHex(unit, x, y, tx, ty, 0, false))
                return true;
    return false;
}

// The pointer leads into the records vector, so it must not be kept across a fill or refresh.
const ArtilleryRecord* ArtDialog::GetSelectedArtillery() const
{
    if (!hasUnits) return nullptr;
    const int line = list.GetCurSel();
    if (line < 0 || line >= static_cast<int>(list.records.size())) return nullptr;
    return &list.records[static_cast<std::size_t>(line)];
}

void ArtDialog::RefreshAfterArtilleryFire()
{
    RefreshArtilleryList();
    if (list.records.empty()) {
        hasUnits = false;
        if (IsCreated()) ShowWindow(SW_HIDE);
    }
    Run(onSelection);
}

void ArtDialog::HideArtilleryDialog()
{
    // This alone makes GetSelectedArtillery return null; the records stay and no callback runs.
    hasUnits = false;
    if (IsCreated()) ShowWindow(SW_HIDE);
}

void ArtDialog::CloseList()
{
    // Cleared before the callback, so that GetSelectedArtillery already gives null when the owner
    // asks.
    list.SetCurSel(-1);
    ShowWindow(SW_HIDE);
    Run(onSelection);
}

LRESULT ArtDialog::OnArtDestroy()
{
    // Set first so that a callback asking for the selection gets null without reaching the list
    // box of a window being destroyed.
    hasUnits = false;
    Run(onSelection);
    return Default();
}
