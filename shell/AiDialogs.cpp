/*
 * Lays out the computer player's dialogs and gives them their behaviour; they reach their owner
 * through callbacks. The action window works as a loop: a shown message arms a timer while
 * running, and the timer or the Step button ends the wait and invokes the step callback, from
 * which the owner can show the next message. The speed keys change the delay and may push that
 * loop on at once. The order list ties each row to its formation, and the advantage slider is read
 * back when its window is destroyed.
 */
#include "shell/AiDialogs.h"

#include <string>
#include <string_view>

#include "ai/GameState.h"
#include "model/Oob.h"
#include "model/Sides.h"
#include "platform/core/Application.h"
#include "platform/core/Backend.h"
#include "platform/core/Resources.h"
#include "shell/DialogPlacement.h"
#include "shell/CoreFrame.h"

namespace {

const DialogTemplate kAiTemplate{
    "AIDialog", "A/I Action Dialog", 0, 0, 234, 116, WS_POPUP | WS_CAPTION, {
        {ControlKind::Edit, AIDialog::kTextId, "", 6, 6, 222, 82,
         WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL},
        {ControlKind::Button, IDOK, "Step", 6, 96, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
        {ControlKind::Button, AIDialog::kRunId, "Run", 63, 96, 50, 14, WS_TABSTOP},
        {ControlKind::Button, IDCANCEL, "Cancel", 120, 96, 50, 14, WS_TABSTOP},
        {ControlKind::Button, IDHELP, "Help", 178, 96, 50, 14, WS_TABSTOP},
    }};

const DialogTemplate kOrderTemplate{
    "OrderDialog", "A/I Order Dialog", 0, 0, 198, 141, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, {
        {ControlKind::Static, 0, "A/I Orders", 6, 4, 120, 9, SS_LEFT},
        {ControlKind::ListBox, OrderDialog::kListId, "", 6, 14, 186, 104,
         WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT},
        {ControlKind::Button, IDOK, "OK", 6, 122, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
        {ControlKind::Button, OrderDialog::kDeleteId, "Delete", 74, 122, 50, 14, WS_TABSTOP},
        {ControlKind::Button, IDHELP, "Help", 142, 122, 50, 14, WS_TABSTOP},
    }};

// The printed scale 100, 0, 100 stands for slider positions 0, 100 and 200. The texts of 102 and
// 103 are replaced by the side names in OnInitDialog.
const DialogTemplate kAdvantageTemplate{
    "AdvantageDialog", "Advantage Dialog", 0, 0, 195, 69, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, {
        {ControlKind::Static, 0, "Advantage", 6, 4, 60, 9, SS_LEFT},
        {ControlKind::Static, 0, "100", 6, 14, 20, 9, SS_LEFT},
        {ControlKind::Static, 0, "0", 88, 14, 20, 9, SS_CENTER},
        {ControlKind::Static, 0, "100", 169, 14, 20, 9, SS_RIGHT},
        {ControlKind::Trackbar, AdvantageDialog::kSliderId, "", 6, 24, 183, 16,
         WS_TABSTOP | TBS_HORZ | TBS_AUTOTICKS | TBS_BOTH},
        {ControlKind::Static, 102, "Allied", 6, 40, 60, 9, SS_LEFT},
        {ControlKind::Static, 103, "Axis", 129, 40, 60, 9, SS_RIGHT},
        {ControlKind::Button, IDOK, "OK", 6, 51, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
        {ControlKind::Button, IDCANCEL, "Cancel", 72, 51, 50, 14, WS_TABSTOP},
        {ControlKind::Button, IDHELP, "Help", 139, 51, 50, 14, WS_TABSTOP},
    }};

// Stands below the templates because objects of one source file are initialised in the order of
// their definition, so all three are built before they are registered.
const ResourceRegistration kAiDialogResources([] {
    RegisterDialogTemplate(&kAiTemplate);
    RegisterDialogTemplate(&kOrderTemplate);
    RegisterDialogTemplate(&kAdvantageTemplate);
});

}  // namespace

// ---- AIDialog ----

BEGIN_MESSAGE_MAP(AIDialog, Dialog)
    ON_WM_TIMER(OnAiTimer)
    ON_BN_CLICKED(AIDialog::kRunId, OnRunPressed)
END_MESSAGE_MAP()

AIDialog::AIDialog(const char* templateName, Window* parent) : Dialog(templateName, parent)
{
    SubclassDlgItem(kTextId, &textEdit);
    SubclassDlgItem(kRunId, &runButton);
    SubclassDlgItem(IDCANCEL, &cancelButton);
}

AIDialog::~AIDialog()
{
    // The window goes while the control members still exist; they are destroyed after this body.
    if (IsCreated()) DestroyWindow();
}

bool AIDialog::OnInitDialog()
{
    PlaceAtScreenCorner();
    return true;
}

void AIDialog::PlaceAtScreenCorner()
{
    if (!IsCreated()) return;
    const Size screen = PlatformBackend().ScreenSize();
    const Rect r = GetWindowRect();
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    // Leaves 20 pixels at the right and 60 at the bottom: on a 1920 x 1080 screen a 400 x 250
    // window goes to (1500, 770).
    MoveWindow(screen.cx - 20 - w, screen.cy - 60 - h, w, h);
}

// A '!' marks detail up to the end of its line. "Fire\n!Odds 2:1\nHit" becomes "Fire\r\nHit" while
// running, the line end going with the detail; otherwise the mark alone is dropped and all three
// lines stay.
String AIDialog::AiMessageText(const String& text, bool running)
{
    std::string out;
    const std::string_view in(text.Text());
    for (size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '!') {
            if (running) {
                // A running dialog leaves out what is there to be read at leisure.
                const size_t end = in.find('\n', i);
                if (end == std::string_view::npos) break;
                i = end;
            }
            continue;
        }
        if (c == '\n') {
            // Both characters of the line end must fit: with 10239 characters written the text
            // stops here and not after a lone '\r'.
            if (out.size() + 2 > static_cast<size_t>(kTextLimit)) break;
            out += "\r\n";
            continue;
        }
        if (out.size() >= static_cast<size_t>(kTextLimit)) break;
        out += c;
    }
    return String(out);
}

// Leaves the dialog waiting: while running the timer ends the wait, otherwise a button does. The
// resolved message is kept whole in `message`; only the edit control gets the filtered text.
void AIDialog::ShowAiMessage(const char* text, bool cancelEnabled)
{
    const char* given = text ? text : "";
    message = ResolveAlternatives(given, true);
    if (IsCreated()) textEdit.SetWindowText(AiMessageText(message, running).Text());
    if (!used) {
        PlaceAtScreenCorner();
        used = true;
    }
    // Compares the text as given, before its alternatives were resolved. While running, a move
    // with nothing to tell is passed over at once, without bringing up the window.
    if (running && std::string_view(given) == kUnknownMove) {
        SetTimer(kStepTimer, 0);
        return;
    }
    if (running) SetTimer(kStepTimer, stepDelay);
    // With delay 0 the window stays hidden and the main window is not disabled; the timer armed
    // above still carries the run on.
    if (stepDelay == 0 || !IsCreated()) return;
    if (Window* main = Owner(); main && main->IsCreated()) main->EnableWindow(false);
    EnableWindow(true);
    cancelButton.EnableWindow(cancelEnabled);
    ShowWindow(SW_SHOW);
    SetFocus();
}

// Undoes what ShowAiMessage set up. The timer is stopped so that a step taken by hand is not
// followed by a second one from the same wait.
void AIDialog::EndWait(int result)
{
    if (IsCreated()) {
        KillTimer(kStepTimer);
        EndDialog(result);
    }
    if (Window* main = Owner(); main && main->IsCreated()) main->EnableWindow(true);
}

void AIDialog::OnOK()
{
    // The wait must end before the callback runs: the callback may show the next message, and
    // ending the wait afterwards would stop its new timer and close its window.
    EndWait(IDOK);
    if (onStep) onStep->Invoke();
}

void AIDialog::OnCancel()
{
    EndWait(IDCANCEL);
    if (onCancel)
        onCancel->Invoke();
    else if (onStep)
        onStep->Invoke();
}

void AIDialog::OnHelp()
{
    // Keeps a running dialog from stepping on while the help is read; the next message arms the
    // timer again.
    if (IsCreated()) KillTimer(kStepTimer);
    Dialog::OnHelp();
}

void AIDialog::OnAiTimer(unsigned id)
{
    if (id == kStepTimer) OnOK();
}

// Starting to run takes the waiting step at once; pausing stops the timer and leaves the message
// up. The button names what its next press does.
void AIDialog::ToggleRun()
{
    if (running && IsCreated()) KillTimer(kStepTimer);
    running = !running;
    if (IsCreated()) runButton.SetWindowText(running ? "Pause" : "Run");
    if (running) OnOK();
}

void AIDialog::StepOrRun(bool stepWhenRunning)
{
    if (!used) return;
    // ToggleRun takes a step itself, so the flag matters only to a dialog that already runs.
    if (!running)
        ToggleRun();
    else if (stepWhenRunning)
        OnOK();
}

void AIDialog::AiSpeedFastest()
{
    stepDelay = 0;
    if (IsCreated()) ShowWindow(SW_HIDE);
    if (!used) {
        // The first message then steps by itself, at once.
        running = true;
        if (IsCreated()) runButton.SetWindowText("Pause");
        return;
    }
    StepOrRun(true);
}

void AIDialog::AiSpeedFaster()
{
    // Halves down to 1 (1000, 500, 250, 125, 62, 31, 15, 7, 3, 1) and never reaches 0, the value
    // that hides the window.
    if (stepDelay > 1) stepDelay /= 2;
    StepOrRun(true);
}

void AIDialog::AiSpeedNormal()
{
    const unsigned old = stepDelay;
    stepDelay = 1000;
    // A wait longer than the normal delay is cut short by stepping now; a shorter one is left to
    // run out.
    StepOrRun(old > 1000);
}

void AIDialog::AiSpeedSlower()
{
    // The limit is tested before doubling, so 1000 ends at 16000 but 62 goes on from 15872 to
    // 31744. A timer already armed keeps its old length.
    if (stepDelay < 16000) stepDelay *= 2;
    StepOrRun(false);
}

bool AIDialog::PreTranslateMessage(const Message& m)
{
    if (m.message == WM_KEYDOWN && IsCreated()) {
        switch (m.wParam) {
        case VK_F8: AiSpeedFastest(); break;
        case VK_F7: AiSpeedFaster(); break;
        case VK_F6: AiSpeedNormal(); break;
        case VK_F5: AiSpeedSlower(); break;
        default: break;
        }
    }
    // Speed keys are still passed on to the base class. The window is checked again because a key
    // may have run the step callback.
    return IsCreated() && Dialog::PreTranslateMessage(m);
}

// ---- OrderDialog ----

BEGIN_MESSAGE_MAP(OrderDialog, Dialog)
    ON_LBN_SELCHANGE(OrderDialog::kListId, OnSelChange)
    ON_LBN_DBLCLK(OrderDialog::kListId, OnDoubleClick)
    ON_BN_CLICKED(OrderDialog::kDeleteId, OnDelete)
END_MESSAGE_MAP()

OrderDialog::OrderDialog(const char* templateName, Window* parent, GameState* battle)
    : Dialog(templateName, parent), battle(battle)
{
    SubclassDlgItem(kListId, &list);
}

OrderDialog::~OrderDialog() = default;

String OrderDialog::OrderLine(const OobNode& formation, int x, int y)
{
    std::string line = formation.name.Text();
    if (formation.parent) {
        line += ", ";
        line += formation.parent->name.Text();
    }
    line += " => (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return String(line);
}

bool OrderDialog::OnInitDialog()
{
    list.ResetContent();
    const int side = battle ? battle->turnState.sideToMove : -1;
    if (side == 0 || side == 1) {
        for (const AiOrder& order : battle->AiOrderListOf(side)) {
            // Orders without a formation get no row, so a row number is no index into the order
            // list; the formation pointer stored with the row identifies it.
            if (!order.formation) continue;
            const int at = list.AddString(OrderLine(*order.formation, order.objectiveX, order.objectiveY).Text());
            list.SetItemData(at, reinterpret_cast<std::uintptr_t>(order.formation));
        }
    }
    PlaceDialogAtTwoThirds(*this, Owner());
    return true;
}

const OobNode* OrderDialog::SelectedFormation() const
{
    const int at = list.GetCurSel();
    if (at < 0) return nullptr;
    return reinterpret_cast<const OobNode*>(list.GetItemData(at));
}

void OrderDialog::OnSelChange()
{
    if (onSelect) onSelect->Invoke();
}

void OrderDialog::OnDelete()
{
    // The callback comes first because it finds the order through SelectedFormation, which needs
    // the row still selected.
    if (onDelete) onDelete->Invoke();
    const int at = list.GetCurSel();
    if (at >= 0) list.DeleteString(at);
}

// ---- AdvantageDialog ----

BEGIN_MESSAGE_MAP(AdvantageDialog, Dialog)
    ON_WM_DESTROY(OnDestroy)
END_MESSAGE_MAP()

AdvantageDialog::AdvantageDialog(const char* templateName, Window* parent) : Dialog(templateName, parent)
{
    SubclassDlgItem(kSliderId, &slider);
}

AdvantageDialog::~AdvantageDialog() = default;

bool AdvantageDialog::OnInitDialog()
{
    slider.SetRange(0, 200);
    slider.SetTicFreq(10);
    // The scale is reversed: +100 sits at position 0, on the side 0 end, and -100 at position 200.
    // An advantage of 30 gives position 70.
    slider.SetPos(100 - Advantage);
    SetDlgItemText(102, SideName(0));
    SetDlgItemText(103, SideName(1));
    CentreOverOwner();
    return true;
}

// Inverts the mapping of OnInitDialog, so position 70 gives 30 again. It runs after Cancel too, so
// the caller must check the result of DoModal before using Advantage.
LRESULT AdvantageDialog::OnDestroy()
{
    Advantage = 100 - slider.GetPos();
    return 0;
}
