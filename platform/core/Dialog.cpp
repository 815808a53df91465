/*
 * Turns a dialog template into a window with child controls, runs it modally or modelessly, and
 * gives it keyboard navigation. Create and DoModal set the modal flag and then share Open, which
 * makes the window and its controls before sending WM_INITDIALOG. EndDialog records the result and
 * a flag; the loop in DoModal polls that flag and the window is destroyed afterwards. The controls
 * list follows template order, and lookups by id, tab movement and the search for the default
 * button all walk it.
 */
#include "platform/core/Dialog.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/core/Application.h"
#include "platform/core/Backend.h"
#include "platform/core/Resources.h"

BEGIN_MESSAGE_MAP(Dialog, Window)
    ON_COMMAND(IDOK, OnCommandOK)
    ON_COMMAND(IDCANCEL, OnCommandCancel)
    ON_COMMAND(IDHELP, OnCommandHelp)
END_MESSAGE_MAP()

Size DialogBaseUnits()
{
    Size base = PlatformBackend().DialogBaseUnits();
    // At least 1 each way: a base of 0 would collapse every converted rectangle to nothing.
    return Size(std::max(1, base.cx), std::max(1, base.cy));
}

Rect DialogRectToPixels(int x, int y, int cx, int cy)
{
    Size base = DialogBaseUnits();
    // A horizontal unit is a quarter of the base width, a vertical one an eighth of its height.
    // With a base of 6 x 13, 50 units across are 75 pixels and 14 down are 22 (182 / 8, rounded
    // down).
    auto px = [&](int dlu) { return dlu * base.cx / 4; };
    auto py = [&](int dlu) { return dlu * base.cy / 8; };
    // The far edges are converted as positions, not as sizes, so items that touch in dialog units
    // also touch in pixels despite the rounding.
    return Rect(px(x), py(y), px(x + cx), py(y + cy));
}

Dialog::Dialog(const char* name, Window* parent) : templateName(name ? name : ""), owner(parent) {}

Dialog::Dialog(const DialogTemplate* t, Window* parent) : tmpl(t), templateName(t ? t->name : ""), owner(parent) {}

Dialog::~Dialog()
{
    // The members still exist while this body runs, so the window goes before the control objects
    // do.
    if (IsCreated())
        DestroyWindow();
}

bool Dialog::Open(Window* parent)
{
    if (IsCreated())
        return false;
    // A template found by name is kept, so later openings skip the search.
    if (tmpl == nullptr)
        tmpl = FindDialogTemplate(templateName.Text());
    if (tmpl == nullptr)
        return false;
    // A null parent keeps the owner set earlier.
    if (parent != nullptr)
        owner = parent;
    // Without an owner of its own the dialog belongs to the main window.
    Window* own = owner ? owner : Application::Get()->GetMainWindow();
    if (own != nullptr && !own->IsCreated())
        own = nullptr;
    openedOwner = own;

    Rect r = DialogRectToPixels(tmpl->x, tmpl->y, tmpl->cx, tmpl->cy);
    // Template positions count from the owner's client area, so 0,0 is its top-left corner on the
    // screen.
    if (own != nullptr) {
        Point o = own->ClientToScreen(Point(0, 0));
        r.OffsetRect(o);
    }
    // WS_VISIBLE is taken out so that the dialog stays hidden while it is being filled; Create and
    // DoModal show it later.
    std::uint32_t style = (tmpl->style & ~(WS_CHILD | WS_VISIBLE)) | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    // Reset before WM_INITDIALOG is sent, because OnInitDialog may already call EndDialog and that
    // result must survive.
    ended = false;
    result = -1;
    if (!Window::Create(tmpl->caption, style, r, own))
        return false;
    // The template gives the client area; the window grows by its frame.
    Size client = GetClientSize();
    Size want = r.GetSize();
    // If 300 x 200 was wanted and the client area came out as 294 x 171, the window grows by 6 and
    // 29.
    if (!(client == want)) {
        Rect wr = GetWindowRectInParent();
        MoveWindow(Rect(wr.left, wr.top, wr.right + want.cx - client.cx, wr.bottom + want.cy - client.cy), false);
    }
    if (tmpl->style & DS_CENTER)
        CenterWindow(own);
    if (!CreateControls()) {
        DestroyWindow();
        return false;
    }
    // OnInitDialog may destroy the window. The handle, read beforehand, tells afterwards whether
    // it still belongs to this dialog.
    WindowHandle h = GetHandle();
    Rect placed = GetWindowRect();
    SendMessage(WM_INITDIALOG);
    if (FromHandle(h) != this)
        return false;
    // A modal dialog that neither its template nor OnInitDialog placed opens
    // centred on its owner, not at the owner's corner.
    if (modal && own != nullptr && !(tmpl->style & DS_CENTER) && tmpl->x == 0 && tmpl->y == 0 &&
        GetWindowRect() == placed)
        CenterWindow(own);
    KeepOnScreen();
    return true;
}

// Wherever the program placed it, the whole dialog, its frame too, stays on
// the screen; the top-left corner wins when it is larger than the screen.
void Dialog::KeepOnScreen()
{
    Size screen = PlatformBackend().ScreenSize();
    if (screen.cx <= 0 || screen.cy <= 0)
        return;
    Rect frame = PlatformBackend().FrameMargins(*this);
    Rect r = GetWindowRect();
    // The inner min pulls the window back from the right edge, the outer max then guards the left
    // one. On a screen 800 wide with margins of 4, a window 300 wide at 600 moves to 496; one 900
    // wide would get -104 and so ends at 4.
    int x = std::max(frame.left, std::min(r.left, screen.cx - frame.right - r.Width()));
    int y = std::max(frame.top, std::min(r.top, screen.cy - frame.bottom - r.Height()));
    if (x != r.left || y != r.top)
        MoveWindow(Rect(Point(x, y), r.GetSize()), false);
}

bool Dialog::CreateControls()
{
    // Deletes the dialog's own objects from an earlier opening; attached controls belong to the
    // caller and are merely dropped from the list.
    ownedControls.clear();
    controls.clear();
    for (const DialogItem& item : tmpl->items) {
        Control* c = nullptr;
        auto it = attached.find(item.id);
        if (it != attached.end() && item.id != 0) {
            c = it->second;
        } else {
            // Stored before its window is created, so the object stays owned if that fails.
            ownedControls.push_back(MakeControl(item.kind));
            c = ownedControls.back().get();
        }
        if (c == nullptr || !c->CreateFromItem(item, this))
            return false;
        controls.push_back(c);
    }
    return true;
}

bool Dialog::Create(Window* parent)
{
    // Set before Open, which reads it to decide about centring.
    modal = false;
    if (!Open(parent))
        return false;
    if (tmpl->style & WS_VISIBLE)
        ShowWindow(SW_SHOW);
    return true;
}

int Dialog::DoModal()
{
    // -1 stands for a dialog that is already open, could not be opened, or lost its window without
    // EndDialog.
    if (IsCreated())
        return -1;
    Application* app = Application::Get();
    modal = true;
    if (!Open(owner)) {
        modal = false;
        return -1;
    }
    Window* own = openedOwner;
    Window* oldFocus = app->GetFocus();
    // The handle is kept beside the pointer: the window may be gone when the dialog ends, and the
    // pointer is used again only if the handle still leads to it.
    WindowHandle oldFocusHandle = oldFocus ? oldFocus->GetHandle() : 0;
    // When OnInitDialog has already ended the dialog it is never shown, and the loop's end
    // condition holds from the start.
    if (!ended) {
        ShowWindow(SW_SHOW);
        // The keyboard goes to the dialog's first control that can take it.
        Window* first = this;
        for (Control* c : controls) {
            if (c->IsWindowEnabled() && (c->GetStyle() & WS_VISIBLE) && c->Kind() != ControlKind::Static &&
                c->Kind() != ControlKind::GroupBox && c->Kind() != ControlKind::Picture) {
                first = c;
                break;
            }
        }
        first->SetFocus();
    }
    bool reenable = false;
    // An owner that is already disabled, say by an outer modal dialog, is left alone, so closing
    // this one does not enable it too early.
    if (own != nullptr && own->IsCreated() && own->IsWindowEnabled()) {
        own->EnableWindow(false);
        reenable = true;
    }
    WindowHandle h = GetHandle();
    WindowHandle ownHandle = own ? own->GetHandle() : 0;
    app->PushModal(this);
    PlatformBackend().ModalStarted(*this);
    app->RunModalLoop([&] { return ended || FromHandle(h) != this; });
    PlatformBackend().ModalEnded(*this);
    app->PopModal(this);
    // Enabled again before the dialog's window goes and the focus is handed back, so the owner is
    // not still disabled at that point.
    if (reenable && FromHandle(ownHandle) == own)
        own->EnableWindow(true);
    int r = ended ? result : -1;
    if (IsCreated())
        DestroyWindow();
    // The keyboard goes back where it was, or to the owner when nothing had it.
    if (oldFocus != nullptr && FromHandle(oldFocusHandle) == oldFocus)
        oldFocus->SetFocus();
    else if (own != nullptr && FromHandle(ownHandle) == own && app->GetFocus() == nullptr)
        own->SetFocus();
    modal = false;
    return r;
}

void Dialog::EndDialog(int r)
{
    result = r;
    ended = true;
    // A modal dialog is destroyed by DoModal after its loop. A modeless one is just hidden and
    // still counts as created, so it can't be opened again until its window is destroyed.
    if (!modal && IsCreated())
        ShowWindow(SW_HIDE);
}

void Dialog::OnHelp()
{
    Application* app = Application::Get();
    PlatformBackend().ShowHelp(this, app->GetHelpFilePath(), HELP_KEY, GetWindowText());
}

LRESULT Dialog::DefWindowProc(unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog() ? 1 : 0;
    case WM_CLOSE:
        // Closing the window takes the same path as a Cancel command, so one IDCANCEL handler
        // covers both.
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
        return 0;
    default:
        return Window::DefWindowProc(message, wParam, lParam);
    }
}

bool Dialog::SubclassDlgItem(unsigned id, Control* control)
{
    if (control == nullptr || id == 0)
        return false;
    // Just the pointer is kept, so the control must outlive its use by the dialog. Before the
    // window exists this is all that happens, and CreateControls picks the object up; whether the
    // template has such an item is not checked then.
    attached[id] = control;
    if (!IsCreated())
        return true;
    const DialogItem* item = nullptr;
    for (const DialogItem& i : tmpl->items) {
        if (i.id == id) {
            item = &i;
            break;
        }
    }
    if (item == nullptr)
        return false;
    for (size_t k = 0; k < controls.size(); ++k) {
        if (controls[k]->GetDlgCtrlID() != id)
            continue;
        Control* old = controls[k];
        if (old == control)
            return true;
        // The replacement is built from the template item, so text or state the old control gained
        // since then is not carried over.
        old->DestroyWindow();
        if (!control->CreateFromItem(*item, this))
            return false;
        // Taking over the same slot keeps the tab order. It is done before the old object is
        // erased, so the list never points to a deleted control.
        controls[k] = control;
        for (auto it = ownedControls.begin(); it != ownedControls.end(); ++it) {
            if (it->get() == old) {
                ownedControls.erase(it);
                break;
            }
        }
        return true;
    }
    return false;
}

Control* Dialog::GetControl(unsigned id) const
{
    // With duplicate ids the first in template order wins.
    for (Control* c : controls) {
        if (c->GetDlgCtrlID() == id)
            return c;
    }
    return nullptr;
}

std::vector<Control*> Dialog::Controls() const { return controls; }

void Dialog::SetDlgItemText(unsigned id, const char* text)
{
    if (Control* c = GetControl(id))
        c->SetWindowText(text);
}

String Dialog::GetDlgItemText(unsigned id) const
{
    Control* c = GetControl(id);
    return c ? c->GetWindowText() : String();
}

void Dialog::SetDlgItemInt(unsigned id, int value, bool isSigned)
{
    char buf[32];
    if (isSigned)
        std::snprintf(buf, sizeof buf, "%d", value);
    else
        std::snprintf(buf, sizeof buf, "%u", static_cast<unsigned>(value));
    SetDlgItemText(id, buf);
}

int Dialog::GetDlgItemInt(unsigned id, bool* ok, bool isSigned) const
{
    String t = GetDlgItemText(id);
    const char* s = t.Text();
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would spoil
    // a good number.
    errno = 0;
    long v = std::strtol(s, &end, 10);
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    // "12 " gives 12; "12x" and an empty text fail, as does "-5" when unsigned. The limits matter
    // where long is wider than int. A failure also returns 0, so ok alone tells it from a real
    // zero.
    bool good = end != s && end && *end == '\0' && errno != ERANGE && v >= INT_MIN && v <= INT_MAX &&
                (isSigned || v >= 0);
    if (ok)
        *ok = good;
    return good ? static_cast<int>(v) : 0;
}

void Dialog::CheckDlgButton(unsigned id, int check)
{
    if (auto* b = GetItem<Button>(id))
        b->SetCheck(check);
}

int Dialog::IsDlgButtonChecked(unsigned id) const
{
    auto* b = GetItem<Button>(id);
    return b ? b->GetCheck() : 0;
}

void Dialog::CheckRadioButton(unsigned first, unsigned last, unsigned check)
{
    for (Control* c : controls) {
        unsigned id = c->GetDlgCtrlID();
        if (id < first || id > last)
            continue;
        // Buttons in the id range other than the chosen one are cleared, so a check outside the
        // range leaves none checked.
        if (auto* b = dynamic_cast<Button*>(c))
            b->SetCheck(id == check ? BST_CHECKED : BST_UNCHECKED);
    }
}

unsigned Dialog::GetCheckedRadioButton(unsigned first, unsigned last) const
{
    for (Control* c : controls) {
        unsigned id = c->GetDlgCtrlID();
        auto* b = dynamic_cast<Button*>(c);
        if (b && id >= first && id <= last && b->GetCheck() == BST_CHECKED)
            return id;
    }
    return 0;
}

void Dialog::UserPress(unsigned id)
{
    if (auto* b = GetItem<Button>(id)) {
        b->UserClick();
        return;
    }
    // Without such a button the command is sent all the same, so Escape and Return work in dialogs
    // that have no Cancel or OK button.
    if (IsCreated())
        SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

namespace {

// The control of the dialog that the key message is aimed at.
Control* KeyTarget(const Dialog& d, const Message& m)
{
    auto* c = dynamic_cast<Control*>(Window::FromHandle(m.window));
    // Null when the dialog itself or a window deeper down has the message; callers must allow for
    // that.
    return c != nullptr && c->GetParent() == &d ? c : nullptr;
}

// Arrow keys move the focus and the check through a radio group, wrapping,
// over buttons that are hidden or disabled.
bool MoveInRadioGroup(Button& from, unsigned key)
{
    std::vector<Button*> group = from.RadioGroup();
    auto me = std::find(group.begin(), group.end(), &from);
    if (me == group.end())
        return false;
    bool forward = key == VK_DOWN || key == VK_RIGHT;
    size_t n = group.size();
    size_t at = static_cast<size_t>(me - group.begin());
    for (size_t step = 1; step < n; ++step) {
        // Adding n before subtracting keeps the unsigned index from wrapping: in a group of 3, one
        // step back from 0 is (0 + 3 - 1) % 3 = 2.
        Button* b = group[forward ? (at + step) % n : (at + n - step) % n];
        if (!b->IsWindowEnabled() || !(b->GetStyle() & WS_VISIBLE))
            continue;
        // Handlers run by the focus change may destroy the button, so it is looked up again before
        // the click.
        WindowHandle h = b->GetHandle();
        b->SetFocus();
        if (Window::FromHandle(h) == b && (b->ControlStyle() & BS_AUTO))
            b->UserClick();
        return true;
    }
    // The key counts as used even if no other button could take the focus.
    return true;
}

bool Reachable(const Control& c) { return c.IsWindowEnabled() && (c.GetStyle() & WS_VISIBLE) != 0; }

// A radio group is one tab stop: its checked button, or its first one that
// can take the focus when none is checked.
Button* GroupStop(Button& radio)
{
    std::vector<Button*> group = radio.RadioGroup();
    bool stop = false;
    // WS_TABSTOP on a single button is enough to make the whole group a stop.
    for (Button* b : group)
        stop = stop || (b->GetStyle() & WS_TABSTOP) != 0;
    if (!stop)
        return nullptr;
    Button* first = nullptr;
    for (Button* b : group) {
        if (!Reachable(*b))
            continue;
        if (b->GetCheck() == BST_CHECKED)
            return b;
        if (first == nullptr)
            first = b;
    }
    return first;
}

bool IsTabStop(Control& c)
{
    if (!Reachable(c))
        return false;
    auto* radio = dynamic_cast<Button*>(&c);
    // A radio button's own WS_TABSTOP does not decide; it is a stop only if it is the one its
    // group offers.
    if (radio != nullptr && radio->Kind() == ControlKind::RadioButton)
        return GroupStop(*radio) == radio;
    return (c.GetStyle() & WS_TABSTOP) != 0;
}

}  // namespace

Control* Dialog::NextTabStop(Control* from, bool back) const
{
    size_t n = controls.size();
    auto at = std::find(controls.begin(), controls.end(), from);
    // If from is not in the list, the start is chosen so that the first step lands on an end: with
    // 4 controls, forward starts at 3 and reaches 0, back starts at 0 and reaches 3.
    size_t start = at == controls.end() ? (back ? 0 : n - 1) : static_cast<size_t>(at - controls.begin());
    for (size_t step = 1; step <= n; ++step) {
        Control* c = controls[back ? (start + n - step) % n : (start + step) % n];
        // The last step comes round to from itself, which is skipped, so a lone tab stop gives
        // null.
        if (c != from && IsTabStop(*c))
            return c;
    }
    return nullptr;
}

bool Dialog::PreTranslateMessage(const Message& m)
{
    if (m.message != WM_KEYDOWN || !IsCreated())
        return false;
    if (m.wParam == VK_ESCAPE) {
        UserPress(IDCANCEL);
        return true;
    }
    Control* target = KeyTarget(*this, m);
    Application* app = Application::Get();
    // Tab with Ctrl or Alt held is not used for moving the focus; 0x8000 is the bit for a key that
    // is down.
    if (m.wParam == VK_TAB && !(app->GetKeyState(VK_CONTROL) & 0x8000) && !(app->GetKeyState(VK_MENU) & 0x8000)) {
        if (Control* next = NextTabStop(target, (app->GetKeyState(VK_SHIFT) & 0x8000) != 0))
            next->SetFocus();
        return true;
    }
    if (m.wParam == VK_UP || m.wParam == VK_DOWN || m.wParam == VK_LEFT || m.wParam == VK_RIGHT) {
        auto* radio = dynamic_cast<Button*>(target);
        // Arrow keys aimed at other controls are not consumed, so edits and lists still get them.
        return radio != nullptr && radio->Kind() == ControlKind::RadioButton && MoveInRadioGroup(*radio, m.wParam);
    }
    if (m.wParam != VK_RETURN)
        return false;
    if (auto* edit = dynamic_cast<Edit*>(target)) {
        // Only a multi-line edit with ES_WANTRETURN keeps Return for itself; in other edits it
        // goes on to the default button.
        if (edit->IsMultiLine() && (edit->ControlStyle() & ES_WANTRETURN))
            return false;
    }
    // Return on a focused push button presses that button.
    if (auto* b = dynamic_cast<Button*>(target); b != nullptr && b->Kind() == ControlKind::Button && b->IsWindowEnabled()) {
        b->UserClick();
        return true;
    }
    // IDOK is the fallback when no push button carries the default style.
    unsigned id = IDOK;
    for (Control* c : controls) {
        auto* b = dynamic_cast<Button*>(c);
        if (b && b->Kind() == ControlKind::Button && b->IsDefaultButton()) {
            id = b->GetDlgCtrlID();
            break;
        }
    }
    UserPress(id);
    return true;
}
