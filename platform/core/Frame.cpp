/*
 * Paints and lays out a frame's bars, and keeps buttons, panes and menu in step with the frame's
 * command handlers. A bar registers with its frame after its window is made, and the two hold raw
 * pointers to each other, so each side clears the other's pointer when it goes. Painting starts in
 * the base bar, which fills the canvas, lets the derived bar draw and then presents the result.
 * Update passes ask the frame about each command id and store the answer in the bar's own data.
 * Clicks and accelerator keys come back to the frame as WM_COMMAND.
 */
#include "platform/core/Frame.h"

#include <algorithm>

#include "platform/core/Application.h"
#include "platform/core/Resources.h"
#include "platform/gfx/DC.h"
#include "platform/gfx/Surface.h"

namespace {

// A fixed pane's width is its text's; its border and the text's inset come on top.
constexpr int kPaneMargin = 8;

// Splits a string at its first newline: 0 gives the part before it, any other value the part after
// it. "Open a file\nOpen" gives "Open a file" for 0 and "Open" for 1. Without a newline, 0 gives
// the whole text and 1 an empty string.
String Line(const String& text, int which)
{
    std::string_view t = text.View();
    size_t nl = t.find('\n');
    if (which == 0)
        return String(t.substr(0, nl));
    return nl == std::string_view::npos ? String() : String(t.substr(nl + 1));
}
}  // namespace

// Draws a one-pixel edge just inside the rectangle, lit from the top left when raised and with the
// two colours swapped when sunk. The bottom and right lines come last, so they own the corners
// they share with the other two.
static void Frame3D(DC& dc, const Rect& r, bool sunk)
{
    Colour tl = sunk ? kButtonShadow : kButtonHighlight;
    Colour br = sunk ? kButtonHighlight : kButtonShadow;
    dc.FillSolidRect(Rect(r.left, r.top, r.right, r.top + 1), tl);
    dc.FillSolidRect(Rect(r.left, r.top, r.left + 1, r.bottom), tl);
    dc.FillSolidRect(Rect(r.left, r.bottom - 1, r.right, r.bottom), br);
    dc.FillSolidRect(Rect(r.right - 1, r.top, r.right, r.bottom), br);
}

// ---------------------------------------------------------------- ControlBar

BEGIN_MESSAGE_MAP(ControlBar, Window)
    ON_WM_PAINT(OnPaint)
    ON_WM_DESTROY(OnBarDestroy)
END_MESSAGE_MAP()

ControlBar::~ControlBar()
{
    // The pointer is still set only if neither OnBarDestroy nor the frame's destructor has cleared
    // it, so a bar is not removed twice and a dead frame is not called.
    if (frame != nullptr)
        frame->RemoveControlBar(this);
}

bool ControlBar::CreateInFrame(FrameWindow* f, std::uint32_t barStyle, unsigned id, int height)
{
    if (f == nullptr || !f->IsCreated())
        return false;
    // Only the low 16 bits of the bar style are passed on, so the caller's flags cannot disturb
    // the WS_ bits in the upper half. The width is provisional, because registering the bar below
    // runs the layout.
    if (!Create("", WS_CHILD | WS_VISIBLE | (barStyle & 0xFFFF), Rect(0, 0, f->GetClientSize().cx, height), f, id))
        return false;
    // Set only once the window exists: a failed Create leaves the bar unattached, and GetFrame()
    // answers null to any handler that runs during Create.
    frame = f;
    f->AddControlBar(this);
    return true;
}

void ControlBar::OnBarDestroy()
{
    if (frame != nullptr) {
        // The member is cleared before the frame is called, so the destructor that runs later
        // finds null and does not unregister the bar again.
        FrameWindow* f = frame;
        frame = nullptr;
        f->RemoveControlBar(this);
    }
}

// Makes the surface on first use and recreates it only when the client size has changed. With a
// zero width or height the surface is destroyed but a reference is still returned, so callers must
// test IsValid() before drawing.
Surface& ControlBar::Canvas()
{
    Size s = GetClientSize();
    if (!canvas)
        canvas = std::make_unique<Surface>();
    if (canvas->Width() != s.cx || canvas->Height() != s.cy) {
        if (s.cx > 0 && s.cy > 0)
            canvas->Create(s.cx, s.cy);
        else
            canvas->Destroy();
    }
    return *canvas;
}

void ControlBar::PresentCanvas()
{
    Surface& c = Canvas();
    if (c.IsValid())
        Present(c, c.Bounds(), Point(0, 0));
}

void ControlBar::OnPaint()
{
    // BeginPaint and EndPaint stay paired even when there is no canvas to draw on; without them
    // the window's paint request would not be completed.
    PaintInfo p = BeginPaint();
    Surface& c = Canvas();
    if (c.IsValid()) {
        DC dc(&c);
        dc.FillSolidRect(c.Bounds(), kButtonFace);
        DrawBar(dc);
        PresentCanvas();
    }
    EndPaint(p);
}

// ---------------------------------------------------------------- ToolBar

bool ToolBar::CreateBar(FrameWindow* f, std::uint32_t barStyle, unsigned id)
{
    // A bar without buttons counts as one row, so at the default button height it starts 22 + 2 *
    // 3 = 28 pixels high.
    return CreateInFrame(f, barStyle, id, BarHeight());
}

void ToolBar::SetButtonInfo(int index, unsigned id, unsigned style, int image)
{
    if (index < 0 || index >= GetCount())
        return;
    ToolButton& b = buttons[static_cast<size_t>(index)];
    b.id = id;
    // Id 0 marks a separator throughout this class, so the style is forced to agree with it
    // whatever the caller passed.
    b.style = id == 0 ? TBBS_SEPARATOR : style;
    b.image = image;
    Changed(WindowChange::State);
    Invalidate(false);
}

void ToolBar::DrawBar(DC& dc)
{
    for (int i = 0; i < GetCount(); ++i) {
        const ToolButton& b = buttons[static_cast<size_t>(i)];
        Rect r = GetItemRect(i);
        if (b.id == 0) {
            // The groove is two columns around the middle: a separator from x 26 to 34 has its
            // middle at 30, giving shadow in column 29 and highlight in column 30.
            int x = (r.left + r.right) / 2;
            dc.FillSolidRect(Rect(x - 1, r.top + 2, x, r.bottom - 2), kButtonShadow);
            dc.FillSolidRect(Rect(x, r.top + 2, x + 1, r.bottom - 2), kButtonHighlight);
            continue;
        }
        if (b.checked)
            dc.FillSolidRect(Rect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1), 0x00E0E0E0);
        Frame3D(dc, r, b.checked);
        Surface* target = dc.GetSurface();
        if (bitmap == nullptr || !bitmap->IsValid() || target == nullptr || b.image < 0)
            continue;
        // The image is centred in the button and moves one pixel right and down when checked. With
        // a 23 by 22 button and a 16 by 15 image both offsets are 7 / 2 = 3, or 4 when checked.
        Point src(b.image * imageSize.cx, 0);
        Point at(r.left + (r.Width() - imageSize.cx) / 2 + (b.checked ? 1 : 0),
                 r.top + (r.Height() - imageSize.cy) / 2 + (b.checked ? 1 : 0));
        for (int y = 0; y < imageSize.cy; ++y) {
            for (int x = 0; x < imageSize.cx; ++x) {
                int sx = src.x + x, sy = src.y + y;
                int tx = at.x + x, ty = at.y + y;
                // Pixels outside the bitmap or the target are skipped one by one, so a cell that
                // is partly cut off still shows the rest of its image.
                if (sx >= bitmap->Width() || sy >= bitmap->Height() || tx < 0 || ty < 0 || tx >= target->Width() ||
                    ty >= target->Height())
                    continue;
                Colour c = bitmap->GetPixel(sx, sy) & kColourMask;
                // Skipped pixels let the face or the checked fill show through. Those that remain
                // keep their colour on an enabled button and turn into a flat shadow-coloured
                // silhouette on a disabled one.
                if ((whiteFace && c == RGB(255, 255, 255)) || (bitmap->HasColorKey() && c == bitmap->GetColorKey()))
                    continue;
                target->SetPixel(tx, ty, b.enabled ? c : kButtonShadow);
            }
        }
    }
}

// Replaces all buttons, which also drops their check, enable and wrap states. Separators use up no
// image: ids 10, 0, 11 get images 0, -1 and 1. The frame is laid out again because the number of
// rows may have changed.
bool ToolBar::SetButtons(const unsigned* ids, int count)
{
    buttons.clear();
    int image = 0;
    for (int i = 0; i < count; ++i) {
        ToolButton b;
        b.id = ids[i];
        if (b.id == 0) {
            b.style = TBBS_SEPARATOR;
        } else {
            b.image = image++;
        }
        buttons.push_back(b);
    }
    Changed(WindowChange::State);
    Invalidate(false);
    if (GetFrame() != nullptr)
        GetFrame()->RecalcLayout();
    return true;
}

void ToolBar::SetSizes(Size button, Size image)
{
    buttonSize = button;
    imageSize = image;
    Changed(WindowChange::State);
}

unsigned ToolBar::GetItemID(int index) const
{
    return index >= 0 && index < GetCount() ? buttons[static_cast<size_t>(index)].id : 0;
}

// Id 0 is refused because every separator carries it; with duplicate ids the first button wins.
int ToolBar::CommandToIndex(unsigned id) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (buttons[static_cast<size_t>(i)].id == id && id != 0)
            return i;
    }
    return -1;
}

void ToolBar::SetWrapped(int index, bool on)
{
    if (index < 0 || index >= GetCount())
        return;
    buttons[static_cast<size_t>(index)].wrapped = on;
    Changed(WindowChange::State);
    Invalidate(false);
}

// Walks the buttons from the start, since each position depends on the widths and wraps before it.
// With the default sizes a button, a separator and a button span x 3 to 26, 26 to 34 and 34 to 57.
// A wrapped button still sits on its own row; the next one starts at the left border one button
// height lower. A bad index gives an empty rectangle.
Rect ToolBar::GetItemRect(int index) const
{
    if (index < 0 || index >= GetCount())
        return Rect();
    int x = kBorder;
    int y = kBorder;
    for (int i = 0; i < GetCount(); ++i) {
        const ToolButton& b = buttons[static_cast<size_t>(i)];
        int w = b.id == 0 ? kSeparatorWidth : buttonSize.cx;
        Rect r(x, y, x + w, y + buttonSize.cy);
        if (i == index)
            return r;
        x += w;
        if (b.wrapped) {
            x = kBorder;
            y += buttonSize.cy;
        }
    }
    return Rect();
}

int ToolBar::RowCount() const
{
    int rows = 1;
    // The last button's wrap flag is ignored because nothing follows it. Five buttons wrapped at
    // indexes 1 and 4 make two rows, hence a default height of 2 * 22 + 6 = 50.
    for (int i = 0; i + 1 < GetCount(); ++i) {
        if (buttons[static_cast<size_t>(i)].wrapped)
            ++rows;
    }
    return rows;
}

int ToolBar::BarHeight() const { return RowCount() * buttonSize.cy + 2 * kBorder; }

String ToolBar::TipText(unsigned id) { return Line(LoadString(id), 1); }

String ToolBar::PromptText(unsigned id) { return Line(LoadString(id), 0); }

// Asks the target about each command and repaints only if some state really changed, which matters
// because this runs at every idle pass.
void ToolBar::UpdateButtons(Window& target)
{
    bool any = false;
    for (ToolButton& b : buttons) {
        if (b.id == 0)
            continue;
        CommandUI ui(b.id);
        bool enabled = b.enabled;
        bool checked = b.checked;
        if (target.UpdateCommandUI(ui)) {
            // A handler that ran without setting the enable state means enabled. The check state
            // is left alone unless the handler set it.
            b.enabled = ui.enableSet ? ui.enabled : true;
            if (ui.checkSet)
                b.checked = ui.check != 0;
        } else {
            b.enabled = target.HasCommandHandler(b.id);
        }
        any = any || enabled != b.enabled || checked != b.checked;
    }
    if (any) {
        Changed(WindowChange::State);
        Invalidate(false);
    }
}

void ToolBar::UserClick(int index)
{
    if (index < 0 || index >= GetCount())
        return;
    const ToolButton& b = buttons[static_cast<size_t>(index)];
    if (b.id == 0 || !b.enabled || GetFrame() == nullptr)
        return;
    // Sent rather than posted, so the command has been handled by the time this returns.
    GetFrame()->SendMessage(WM_COMMAND, MAKEWPARAM(b.id, 0), 0);
}

// ---------------------------------------------------------------- StatusBar

bool StatusBar::CreateBar(FrameWindow* f, std::uint32_t barStyle, unsigned id)
{
    return CreateInFrame(f, barStyle, id, kHeight);
}

void StatusBar::DrawBar(DC& dc)
{
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kButtonText);
    for (int i = 0; i < GetCount(); ++i) {
        const StatusPane& p = panes[static_cast<size_t>(i)];
        Rect r = GetItemRect(i);
        // The border lies 1 pixel in from each side and the text 3 more, together 2 * (1 + 3) = 8.
        // That equals kPaneMargin, so the text area is exactly the pane's own width; change these
        // numbers together.
        r.DeflateRect(1, 2);
        if (!(p.style & SBPS_NOBORDERS))
            Frame3D(dc, r, !(p.style & SBPS_POPOUT));
        Rect t = r;
        t.DeflateRect(3, 0);
        if (!p.text.Empty())
            dc.DrawText(p.text.View(), t, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
}

bool StatusBar::SetIndicators(const unsigned* ids, int count)
{
    panes.clear();
    // The pane whose text the prompt covered is gone, so the prompt is dropped without restoring
    // anything.
    prompting = false;
    for (int i = 0; i < count; ++i) {
        StatusPane p;
        p.id = ids[i];
        if (p.id == 0) {
            p.style = SBPS_STRETCH | SBPS_NOBORDERS;
        } else {
            p.text = LoadString(p.id);
            // Width is estimated at 7 pixels a character, so a text of length 4 gets 28, and
            // GetItemRect adds the margin to make 36.
            p.width = 7 * static_cast<int>(p.text.StringLength());
        }
        panes.push_back(std::move(p));
    }
    Changed(WindowChange::State);
    return true;
}

// Unlike the tool bar's lookup this accepts id 0, which finds the first pane without a command.
int StatusBar::CommandToIndex(unsigned id) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (panes[static_cast<size_t>(i)].id == id)
            return i;
    }
    return -1;
}

bool StatusBar::SetPaneText(int index, const char* text, bool)
{
    // While a prompt covers pane 0 the new text goes only into the saved message, and EndPrompt
    // shows it later.
    if (index == 0 && prompting && GetCount() > 0) {
        message.AssignText(text ? text : "");
        return true;
    }
    return ShowPaneText(index, text);
}

// Writes the pane directly, past the prompt check in SetPaneText, which is how the prompt itself
// gets on screen. Unchanged text causes no repaint; null counts as empty.
bool StatusBar::ShowPaneText(int index, const char* text)
{
    if (index < 0 || index >= GetCount())
        return false;
    StatusPane& p = panes[static_cast<size_t>(index)];
    const char* t = text ? text : "";
    if (!p.text.StringEqualsText(t)) {
        p.text.AssignText(t);
        Changed(WindowChange::State);
        InvalidateRect(GetItemRect(index), false);
    }
    return true;
}

void StatusBar::ShowPrompt(const char* text)
{
    if (GetCount() == 0)
        return;
    // Only the first prompt saves the pane's text. Moving from one prompt to the next must not
    // store the earlier prompt as the program's message.
    if (!prompting) {
        message = panes[0].text;
        prompting = true;
    }
    ShowPaneText(0, text);
}

void StatusBar::EndPrompt()
{
    if (!prompting)
        return;
    prompting = false;
    ShowPaneText(0, message.Text());
}

String StatusBar::GetPaneText(int index) const
{
    return index >= 0 && index < GetCount() ? panes[static_cast<size_t>(index)].text : String();
}

void StatusBar::SetPaneInfo(int index, unsigned id, unsigned style, int width)
{
    if (index < 0 || index >= GetCount())
        return;
    StatusPane& p = panes[static_cast<size_t>(index)];
    p.id = id;
    p.style = style;
    p.width = std::max(0, width);
    Changed(WindowChange::State);
    Invalidate(false);
}

// Fixed panes take their width plus the margin, and stretching panes share the rest equally. In a
// 300 pixel bar with a stretching pane and one of width 28, the spare space is 300 - 36 = 264, so
// the panes span 0 to 264 and 264 to 300. If the fixed panes need more than the bar has,
// stretching panes shrink to zero and later panes run past the right edge.
Rect StatusBar::GetItemRect(int index) const
{
    if (index < 0 || index >= GetCount())
        return Rect();
    int total = GetClientSize().cx;
    int fixed = 0;
    int stretchers = 0;
    for (const StatusPane& p : panes) {
        if (p.style & SBPS_STRETCH)
            ++stretchers;
        else
            fixed += p.width + kPaneMargin;
    }
    int spare = std::max(0, total - fixed);
    int x = 0;
    for (int i = 0; i < GetCount(); ++i) {
        const StatusPane& p = panes[static_cast<size_t>(i)];
        int w = (p.style & SBPS_STRETCH) ? spare / std::max(1, stretchers) : p.width + kPaneMargin;
        if (i == index)
            return Rect(x, 0, x + w, GetClientSize().cy);
        x += w;
    }
    return Rect();
}

void StatusBar::UpdatePanes(Window& target)
{
    for (int i = 0; i < GetCount(); ++i) {
        StatusPane& p = panes[static_cast<size_t>(i)];
        if (p.id == 0)
            continue;
        CommandUI ui(p.id);
        // A pane without an update handler keeps its text and state; buttons, by contrast, fall
        // back to asking for a command handler.
        if (!target.UpdateCommandUI(ui))
            continue;
        bool enabled = ui.enableSet ? ui.enabled : true;
        if (enabled != p.enabled) {
            p.enabled = enabled;
            Changed(WindowChange::State);
        }
        if (!enabled)
            SetPaneText(i, "");
        else if (ui.textSet)
            SetPaneText(i, ui.text.Text());
    }
}

// ---------------------------------------------------------------- FrameWindow

BEGIN_MESSAGE_MAP(FrameWindow, Window)
    ON_WM_SIZE(OnSize)
    ON_MESSAGE(WM_INITMENUPOPUP, OnInitMenuPopup)
END_MESSAGE_MAP()

FrameWindow::~FrameWindow()
{
    // Bars may outlive the frame, and their destructors would otherwise call RemoveControlBar on a
    // dead object.
    for (ControlBar* b : bars)
        b->frame = nullptr;
}

void FrameWindow::PostNcDestroy()
{
    // The object is gone after this, so nothing may touch its members once the call returns.
    if (autoDelete)
        delete this;
}

bool FrameWindow::PreTranslateMessage(const Message& m)
{
    if (accelerators.Empty() || (m.message != WM_KEYDOWN && m.message != WM_SYSKEYDOWN))
        return false;
    unsigned cmd = accelerators.Translate(m, *Application::Get());
    if (cmd == 0)
        return false;
    // A disabled command is swallowed, as a disabled menu item's is.
    if (IsCommandEnabled(*this, cmd))
        SendMessage(WM_COMMAND, MAKEWPARAM(cmd, CMD_ACCELERATOR), 0);
    return true;
}

void FrameWindow::UpdateMenu()
{
    if (Menu* m = GetMenu()) {
        m->UpdateCommands(*this);
        DrawMenuBar();
    }
}

void FrameWindow::UpdateControlBars()
{
    for (ControlBar* b : bars) {
        if (auto* t = dynamic_cast<ToolBar*>(b))
            t->UpdateButtons(*this);
        else if (auto* s = dynamic_cast<StatusBar*>(b))
            s->UpdatePanes(*this);
    }
}

// A bar already in the list is not added twice, but the layout runs either way.
void FrameWindow::AddControlBar(ControlBar* bar)
{
    if (bar != nullptr && std::find(bars.begin(), bars.end(), bar) == bars.end())
        bars.push_back(bar);
    RecalcLayout();
}

void FrameWindow::RemoveControlBar(ControlBar* bar)
{
    bars.erase(std::remove(bars.begin(), bars.end(), bar), bars.end());
    bar->frame = nullptr;
    // A frame without a window has no client area to divide, so only the list changes.
    if (IsCreated())
        RecalcLayout();
}

ToolBar* FrameWindow::GetToolBar() const
{
    for (ControlBar* b : bars) {
        if (auto* t = dynamic_cast<ToolBar*>(b))
            return t;
    }
    return nullptr;
}

StatusBar* FrameWindow::GetStatusBar() const
{
    for (ControlBar* b : bars) {
        if (auto* s = dynamic_cast<StatusBar*>(b))
            return s;
    }
    return nullptr;
}

// Tool bars stack downwards in the order they registered, then status bars upwards from the bottom
// edge. In a client area 400 by 300, a 28 pixel tool bar gets y 0 to 28 and the status bar 280 to
// 300. Hidden bars stay registered but take no room.
void FrameWindow::RecalcLayout()
{
    // Bars whose windows are gone drop out.
    bars.erase(std::remove_if(bars.begin(), bars.end(), [](ControlBar* b) { return !b->IsCreated(); }), bars.end());
    Size c = GetClientSize();
    int top = 0;
    int bottom = c.cy;
    for (ControlBar* b : bars) {
        if (!(b->GetStyle() & WS_VISIBLE))
            continue;
        if (auto* t = dynamic_cast<ToolBar*>(b)) {
            int h = t->BarHeight();
            t->MoveWindow(Rect(0, top, c.cx, top + h), true);
            top += h;
        }
    }
    for (ControlBar* b : bars) {
        if (!(b->GetStyle() & WS_VISIBLE))
            continue;
        if (auto* s = dynamic_cast<StatusBar*>(b)) {
            int h = s->BarHeight();
            s->MoveWindow(Rect(0, bottom - h, c.cx, bottom), true);
            bottom -= h;
        }
    }
}

// Reads where the bars' windows actually are, so the answer is as fresh as the last layout. With
// bars at y 0 to 28 and 280 to 300 it leaves 28 to 280.
Rect FrameWindow::GetInnerRect() const
{
    Rect r = GetClientRect();
    for (ControlBar* b : bars) {
        if (!b->IsCreated() || !(b->GetStyle() & WS_VISIBLE))
            continue;
        Rect br = b->GetWindowRectInParent();
        if (dynamic_cast<ToolBar*>(b))
            r.top = std::max(r.top, br.bottom);
        else if (dynamic_cast<StatusBar*>(b))
            r.bottom = std::min(r.bottom, br.top);
    }
    return r;
}

void FrameWindow::SetMessageText(const char* text)
{
    if (StatusBar* s = GetStatusBar())
        s->SetPaneText(0, text);
}

void FrameWindow::ShowPrompt(unsigned id)
{
    StatusBar* s = GetStatusBar();
    if (s == nullptr)
        return;
    if (id == 0)
        s->EndPrompt();
    else
        s->ShowPrompt(ToolBar::PromptText(id).Text());
}

void FrameWindow::OnSize(unsigned type, int, int)
{
    // A minimized frame has no useful client size, so the bars keep their places until it is
    // restored.
    if (type != SIZE_MINIMIZED)
        RecalcLayout();
}

LRESULT FrameWindow::OnInitMenuPopup(WPARAM, LPARAM)
{
    // Refreshes the whole menu tree, not just the popup that is opening.
    UpdateMenu();
    return 0;
}
