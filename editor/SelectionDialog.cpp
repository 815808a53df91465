/*
 * Lets the user pick several of the units stacked on one hex. OnInitDialog writes one line per
 * unit in stack order and marks the positions given to the constructor; OnOK stores the marked
 * positions back in the same vector, which Lines() then returns. A position is the only link
 * between a line and a unit, so the stack must keep its order while the dialog is open and until
 * the caller has used the result.
 */
#include "editor/SelectionDialog.h"

#include "ai/GameState.h"
#include "model/OobFile.h"
#include "platform/core/Application.h"
#include "platform/core/Resources.h"

namespace {

const DialogTemplate kSelectionDialog{
    "SelectionDialog",
    "Selection Dialog",
    0,
    0,
    180,
    150,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    {
        {ControlKind::ListBox, SelectionDialog::kListId, "", 7, 7, 166, 114,
         WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_EXTENDEDSEL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS},
        {ControlKind::Button, IDOK, "OK", 7, 128, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
        {ControlKind::Button, IDCANCEL, "Cancel", 65, 128, 50, 14, WS_TABSTOP},
        {ControlKind::Button, IDHELP, "Help", 123, 128, 50, 14, WS_TABSTOP},
    },
};

const ResourceRegistration kSelectionResources([] { RegisterDialogTemplate(&kSelectionDialog); });

}  // namespace

BEGIN_MESSAGE_MAP(SelectionDialog, Dialog)
    ON_LBN_DBLCLK(SelectionDialog::kListId, OnListDoubleClick)
END_MESSAGE_MAP()

SelectionDialog::SelectionDialog(Window* parent, GameState* game, int x, int y, std::vector<int> lines, bool counters)
    : Dialog("SelectionDialog", parent), game(game), x(x), y(y), lines(std::move(lines)), list(game)
{
    list.SetUnitListBoxStyle(counters ? 1 : 0);
    list.SetHex(x, y);
}

std::string SelectionDialog::SelectionLine(const GameState& game, const Unit& unit, int x, int y)
{
    const int side = unit.UnitSide();
    const bool fog = game.HasFogOfWar(side);
    if (fog && !game.IsHexRevealed(x, y)) return "Unknown";
    const std::string name = unit.type ? unit.type->name.Std() : std::string();
    if (fog) return "[???] " + name;
    return "[" + std::to_string(unit.strength) + " " + MoraleLetter(unit.type ? unit.type->morale : 0) + "] " + name;
}

bool SelectionDialog::OnInitDialog()
{
    SubclassDlgItem(kListId, &list);
    for (const UnitNode* u = game->HexStackCell(x, y).Head(); u; u = u->next) {
        list.AddString(SelectionLine(*game, u->value, x, y).c_str());
    }
    // Marking works by line number, so it has to follow the filling of the list.
    for (int line : lines) list.SetSel(line, true);
    // Centred on the mouse, kept inside the parent and on the screen.
    Point mouse;
    GetCursorPos(&mouse);
    Rect r = GetWindowRect();
    int left = mouse.x - r.Width() / 2;
    int top = mouse.y - r.Height() / 2;
    if (Window* parent = GetParent()) {
        const Rect p = parent->GetWindowRect();
        if (left + r.Width() > p.right) left = p.right - r.Width();
        if (top + r.Height() > p.bottom) top = p.bottom - r.Height();
    }
    // The clamp to 0 comes last, so the top left corner wins over the parent's edges. With a width
    // of 300, a mouse at x 100 gives left -50, which becomes 0.
    MoveWindow(left < 0 ? 0 : left, top < 0 ? 0 : top, r.Width(), r.Height());
    return true;
}

void SelectionDialog::OnOK()
{
    lines = list.GetSelItems();
    const int count = static_cast<int>(game->HexStackCell(x, y).Count());
    if (static_cast<int>(lines.size()) > count) lines.resize(static_cast<size_t>(count));
    Dialog::OnOK();
}

// A double click accepts the whole current selection, not just the clicked line.
void SelectionDialog::OnListDoubleClick(unsigned) { OnOK(); }
