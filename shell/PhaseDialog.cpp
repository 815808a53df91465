/*
 * Shows a phase's report as a list beside a picture of side, phase and turn. SetReport only stores
 * the texts; OnInitDialog splits them into lines, composes the picture and places the window, so a
 * report set while the box is open appears only at the next initialisation. Selecting a line that
 * names a hex stores it in ChosenReportHex and then invokes the callback, which gets no argument
 * and so has to look there.
 */
#include "shell/PhaseDialog.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "ai/GameState.h"
#include "platform/core/Resources.h"
#include "platform/gfx/DC.h"

namespace {

const DialogTemplate kPhaseTemplate{
    "PhaseDialog", "Phase Dialog", 0, 0, 300, 132, 0,
    {
        {ControlKind::Picture, PhaseDialog::kPictureId, "", 6, 6, 62, 82, SS_CENTERIMAGE},
        {ControlKind::ListBox, PhaseDialog::kListId, "", 76, 6, 218, 98,
         WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_TABSTOP},
        {ControlKind::Static, 0, "Select a report to scroll to the given location", 6, 114, 200, 10, SS_LEFT},
        {ControlKind::Button, IDOK, "OK", 244, 110, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    }};

ResourceRegistration registerPhaseTemplate([] { RegisterDialogTemplate(&kPhaseTemplate); });

// A decimal number as the C library reads one: leading blanks, a sign, digits; 0 without digits.
int ReadNumber(std::string_view s) { return std::atoi(std::string(s).c_str()); }

}  // namespace

bool ComposePhasePicture(const Surface& strip, int p, int side, int turn, int lastTurn, Surface& out)
{
    if (!out.Create(kPhaseCellWidth, kPhaseCellHeight)) return false;
    // Pictures run across the strip and sides run down it, with side 1 in the top row. Picture 2
    // for side 0 is taken from (93 * 2 + 1, 133 * 1) = (187, 133).
    out.Blit(out.Bounds(), strip, Point(kPhaseCellWidth * p + 1, kPhaseCellHeight * (1 - side)));
    DC dc(&out);
    const Font font("MS Sans Serif", 14);
    dc.SelectObject(font);
    dc.SetTextColor(RGB(255, 204, 0));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_CENTER | TA_TOP);
    char number[16];
    std::snprintf(number, sizeof number, "%d", turn);
    dc.TextOut(40, 114, number);
    std::snprintf(number, sizeof number, "%d", lastTurn);
    dc.TextOut(76, 114, number);
    return true;
}

std::vector<String> SplitReportLines(const char* text)
{
    std::vector<String> lines;
    std::string_view rest(text ? text : "");
    while (!rest.empty()) {
        const size_t nl = rest.find('\n');
        // Without a further newline nl is npos and substr takes all that is left. "a\n\nb\n" gives
        // "a", "" and "b": inner empty lines stay, and a final newline adds none.
        std::string_view line = rest.substr(0, nl);
        // A line of exactly 1024 characters is kept whole, yet it too ends the list.
        if (line.size() >= static_cast<size_t>(kReportLineLimit)) {
            // A line this long ends the report.
            lines.emplace_back(line.substr(0, kReportLineLimit));
            return lines;
        }
        lines.emplace_back(line);
        if (nl == std::string_view::npos) break;
        rest.remove_prefix(nl + 1);
    }
    // Reached with no lines only for a null or empty text; a lone newline already counts as one
    // empty line.
    if (lines.empty()) lines.emplace_back("*** No changes in command ***");
    return lines;
}

bool ParseReportHex(const char* line, HexCoord& hex)
{
    const std::string_view s(line ? line : "");
    const size_t at = s.find(" at (");
    if (at == std::string_view::npos) return false;
    // The 5 skips " at (". In "Corps at (12, 34)" the first number is read from "12" and the
    // second from " 34)", where reading stops at the bracket. On false, hex is left as it was.
    const size_t comma = s.find(',', at + 5);
    if (comma == std::string_view::npos) return false;
    hex = {ReadNumber(s.substr(at + 5, comma - at - 5)), ReadNumber(s.substr(comma + 1))};
    return true;
}

BEGIN_MESSAGE_MAP(PhaseDialog, Dialog)
    ON_LBN_SELCHANGE(kListId, OnLineSelected)
    ON_WM_DESTROY(OnPhaseDestroy)
END_MESSAGE_MAP()

PhaseDialog::PhaseDialog(const char* templateName, Window* parent, GameState& game)
    : Dialog(templateName, parent), game(game), strip("phasebox.bmp")
{
    SubclassDlgItem(kPictureId, &pictureControl);
    SubclassDlgItem(kListId, &list);
}

PhaseDialog::~PhaseDialog() = default;

void PhaseDialog::SetReport(const char* report, const char* newCaption)
{
    caption.AssignText(newCaption ? newCaption : "");
    text.AssignText(report ? report : "");
}

bool PhaseDialog::OnInitDialog()
{
    SetWindowText(caption.Text());
    list.ResetContent();
    for (const String& line : SplitReportLines(text.Text())) list.AddString(line.Text());

    const Rect r = pictureControl.GetWindowRectInParent();
    // The template sizes the control in dialog units, but the cell is 93 by 133 pixels, so the
    // control takes that size around its old centre.
    const Point c((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    pictureControl.MoveWindow(c.x - kPhaseCellWidth / 2, c.y - kPhaseCellHeight / 2, kPhaseCellWidth,
                              kPhaseCellHeight);
    ComposePicture();

    const Rect box = GetWindowRect();
    Point topLeft = position;
    // (-1, -1) means the box has not been placed yet. Its centre then goes to three quarters of
    // the owner's width and height: an owner 800 wide at 0 and a box 300 wide give left = 600 -
    // 150 = 450.
    if (topLeft.x == -1 && topLeft.y == -1) {
        Window* parent = Owner() ? Owner() : GetParent();
        const Rect pr = parent ? parent->GetWindowRect() : Rect(0, 0, 0, 0);
        topLeft = Point(pr.left + pr.Width() * 3 / 4 - box.Width() / 2, pr.top + pr.Height() * 3 / 4 - box.Height() / 2);
    }
    MoveWindow(Rect(topLeft, box.GetSize()), false);
    return true;
}

void PhaseDialog::ComposePicture()
{
    const TurnState& t = game.turnState;
    const int p = t.phase + (game.RuleIsOn(1) ? 1 : 0);
    if (strip.IsLoaded()) {
        ComposePhasePicture(strip.Bitmap(), p, t.sideToMove, t.turn, t.lastTurn, picture);
    } else {
        // Drops a picture composed earlier, so that IsValid fails below and the control gets none.
        picture.Destroy();
    }
    pictureControl.SetImage(picture.IsValid() ? &picture : nullptr);
}

void PhaseDialog::OnLineSelected()
{
    const int index = list.GetCurSel();
    if (index < 0) return;
    HexCoord hex;
    if (!ParseReportHex(list.GetText(index).Text(), hex)) return;
    // Must be set before the callback runs. A line without a hex returns above and keeps the
    // previous choice.
    ChosenReportHex = hex;
    if (callback) callback->Invoke();
}

void PhaseDialog::OnPhaseDestroy()
{
    // Read while the window still exists; the next OnInitDialog of this object reopens the box
    // here.
    position = GetWindowRect().TopLeft();
    Default();
}
