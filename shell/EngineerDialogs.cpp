#include "shell/EngineerDialogs.h"

#include <algorithm>

#include "ai/GameState.h"
#include "platform/core/Application.h"
#include "platform/core/Resources.h"
#include "shell/FireDialogs.h"

namespace {

constexpr std::uint32_t kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr std::uint32_t kRadioStyle = WS_TABSTOP | BS_AUTO;

// Six radio buttons around a hexagon; the left-hand ones have their captions on their left.
#define HEXSIDE_ITEMS                                                                           \
    {ControlKind::RadioButton, kFirstHexsideButton + 0, "Up", 88, 8, 40, 10, kRadioStyle},      \
    {ControlKind::RadioButton, kFirstHexsideButton + 1, "Up Right", 134, 26, 60, 10, kRadioStyle}, \
    {ControlKind::RadioButton, kFirstHexsideButton + 2, "Down Right", 134, 56, 60, 10, kRadioStyle}, \
    {ControlKind::RadioButton, kFirstHexsideButton + 3, "Down", 88, 74, 40, 10, kRadioStyle},   \
    {ControlKind::RadioButton, kFirstHexsideButton + 4, "", 62, 56, 10, 10, kRadioStyle},       \
    {ControlKind::Static, 0xFFFF, "Down Left", 10, 57, 50, 8, SS_RIGHT},                        \
    {ControlKind::RadioButton, kFirstHexsideButton + 5, "", 62, 26, 10, 10, kRadioStyle},       \
    {ControlKind::Static, 0xFFFF, "Up Left", 10, 27, 50, 8, SS_RIGHT},                          \
    {ControlKind::Button, IDOK, "OK", 46, 96, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},           \
    {ControlKind::Button, IDCANCEL, "Cancel", 110, 96, 50, 14, WS_TABSTOP}

const DialogTemplate kBridgeDamageDialog{"BridgeDamageDialog", "Bridge Damage Dialog", 0, 0, 206, 116, kDialogStyle,
                                         {HEXSIDE_ITEMS}};
const DialogTemplate kBridgeBuildDialog{"BridgeBuildDialog", "Bridge Build Dialog", 0, 0, 206, 116, kDialogStyle,
                                        {HEXSIDE_ITEMS}};
#undef HEXSIDE_ITEMS

const DialogTemplate kSelectionDialog{
    "SelectionDialog",
    "Selection Dialog",
    0,
    0,
    200,
    79,
    kDialogStyle | WS_VISIBLE,
    {
        {ControlKind::ListBox, SelectionDialog::kList, "", 7, 7, 186, 46,
         WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_EXTENDEDSEL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY},
        {ControlKind::Button, IDOK, "OK", 14, 59, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
        {ControlKind::Button, IDCANCEL, "Cancel", 75, 59, 50, 14, WS_TABSTOP},
        {ControlKind::Button, IDHELP, "Help", 136, 59, 50, 14, WS_TABSTOP},
    },
};

const ResourceRegistration kEngineerDialogResources([] {
    RegisterDialogTemplate(&kBridgeDamageDialog);
    RegisterDialogTemplate(&kBridgeBuildDialog);
    RegisterDialogTemplate(&kSelectionDialog);
});

}  // namespace

// ---- BridgeDamageDialog ----

BEGIN_MESSAGE_MAP(BridgeDamageDialog, Dialog)
    ON_CONTROL_RANGE(BN_CLICKED, kFirstHexsideButton, kFirstHexsideButton + 5, OnHexside)
END_MESSAGE_MAP()

BridgeDamageDialog::BridgeDamageDialog(const char* templateName, Window* parent, GameState* game, int x, int y)
    : Dialog(templateName, parent), game(game), x(x), y(y)
{
}

bool BridgeDamageDialog::OnInitDialog()
{
    bool checked = false;
    for (int i = 0; i < 6; ++i) {
        const Direction d = DirectionFromIndex(i);
        const unsigned id = kFirstHexsideButton + static_cast<unsigned>(i);
        Pair n;
        const bool damageable = game->map.NeighborHex(d, x, y, n) &&
                                (game->IntactBridgeBetween(x, y, n.x, n.y) ||
                                 game->antiTankDitches.At(x, y).HasDirection(d) ||
                                 game->TestHexFlag(n.x, n.y, HexWiredBridge));
        if (!damageable || game->bridgeDamage.At(x, y).HasDirection(d)) {
            GetControl(id)->EnableWindow(false);
            continue;
        }
        if (!checked) {
            CheckDlgButton(id, 1);
            chosen = d;
            checked = true;
        }
    }
    return true;
}

// ---- BridgeBuildDialog ----

BEGIN_MESSAGE_MAP(BridgeBuildDialog, Dialog)
    ON_WM_DESTROY(OnBuildDestroy)
END_MESSAGE_MAP()

BridgeBuildDialog::BridgeBuildDialog(const char* templateName, Window* parent, DirectionSet allowed)
    : Dialog(templateName, parent), allowed(allowed)
{
}

bool BridgeBuildDialog::OnInitDialog()
{
    bool checked = false;
    for (int i = 0; i < 6; ++i) {
        const unsigned id = kFirstHexsideButton + static_cast<unsigned>(i);
        const bool on = allowed.HasDirection(DirectionFromIndex(i));
        GetControl(id)->EnableWindow(on);
        if (on && !checked) {
            CheckDlgButton(id, 1);
            checked = true;
        }
    }
    CentreOverOwner();
    return true;
}

LRESULT BridgeBuildDialog::OnBuildDestroy()
{
    for (int i = 0; i < 6; ++i) {
        if (IsDlgButtonChecked(kFirstHexsideButton + static_cast<unsigned>(i)) != 0) {
            chosen = DirectionFromIndex(i);
            break;
        }
    }
    return Default();
}

// ---- SelectionDialog ----

BEGIN_MESSAGE_MAP(SelectionDialog, Dialog)
    ON_WM_DESTROY(OnSelectionDestroy)
END_MESSAGE_MAP()

SelectionDialog::SelectionDialog(const char* templateName, Window* parent, GameState* game)
    : Dialog(templateName, parent), game(game), list(game)
{
}

void SelectionDialog::SetInitialSelection(const int* lines, int count, int hx, int hy)
{
    x = hx;
    y = hy;
    const int units = game->UnitCountInHex(x, y);
    selection.assign(lines, lines + std::clamp(count, 0, units));
    list.SetHex(x, y);
}

bool SelectionDialog::OnInitDialog()
{
    SubclassDlgItem(kList, &list);
    for (const UnitNode* n = game->FirstUnitInHex(x, y); n != nullptr; n = n->next)
        list.AddString(HexUnitLine(*game, n->value, x, y).Text());
    for (int line : selection) list.SetSel(line, true);
    PlaceNearCursor();
    return true;
}

void SelectionDialog::PlaceNearCursor()
{
    Point cursor;
    GetCursorPos(&cursor);
    const Rect at = GetWindowRect();
    const int w = at.Width(), h = at.Height();
    int left = cursor.x - w / 2, top = cursor.y - h / 2;
    if (const Window* parent = Owner()) {
        const Rect limit = parent->GetWindowRect();
        left = std::min(left, limit.right - w);
        top = std::min(top, limit.bottom - h);
    }
    left = std::max(left, 0);
    top = std::max(top, 0);
    MoveWindow(left, top, w, h);
}

LRESULT SelectionDialog::OnSelectionDestroy()
{
    const int units = game->UnitCountInHex(x, y);
    selection.assign(static_cast<std::size_t>(std::max(units, 0)), 0);
    selection.resize(static_cast<std::size_t>(list.GetSelItems(units, selection.data())));
    return Default();
}

int SelectionDialog::GetSelection(int* lines) const
{
    std::copy(selection.begin(), selection.end(), lines);
    return static_cast<int>(selection.size());
}
