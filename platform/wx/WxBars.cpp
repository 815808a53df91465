// The frame's tool bar and status bar: the platform keeps buttons and panes as
// data; these native windows draw them and turn clicks into the bar's User*
// operations.

#include <string>

#include <wx/dcbuffer.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/tooltip.h>

#include "platform/core/BitmapResources.h"
#include "platform/core/Frame.h"
#include "platform/gfx/Surface.h"
#include "platform/wx/WxBackend.h"

namespace wxbackend {

namespace {

// CreateBarMirror chooses a native widget for a platform bar, and the widget keeps just the bar's
// handle. Painting, hit testing and clicks look the bar up again through WindowOf, so a bar that
// is gone gives a blank widget or an ignored event. In the tool bar, mouse handlers set the
// pressed and hovered indexes and ask for a repaint, which draws edges from them and cuts each
// button's picture out of a shared strip with CellBitmap. The status bar draws its panes, or shows
// the pixels kept in its mirror when the bar paints itself.
wxBitmap CellBitmap(const Surface& s, const Rect& cell)
{
    Rect r;
    // A cell partly outside the picture yields a smaller bitmap; one wholly outside yields an
    // invalid bitmap, which the caller skips through IsOk.
    if (!r.IntersectRect(cell, s.Bounds())) return wxBitmap();
    // The buffer starts uninitialised (false), so the loops must write every pixel, in wxImage's
    // order of unpadded R, G, B rows: 0x00C08040 becomes C0, 80, 40.
    wxImage image(r.Width(), r.Height(), false);
    unsigned char* out = image.GetData();
    for (int y = r.top; y < r.bottom; ++y) {
        const std::uint32_t* row = s.Row(y);
        for (int x = r.left; x < r.right; ++x) {
            *out++ = static_cast<unsigned char>((row[x] >> 16) & 255);
            *out++ = static_cast<unsigned char>((row[x] >> 8) & 255);
            *out++ = static_cast<unsigned char>(row[x] & 255);
        }
    }
    // White shows as the bar's face colour, as tool-bar pictures expect.
    wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    // Only exact white is replaced; a near white such as 254,254,254 stays as it is.
    image.Replace(255, 255, 255, face.Red(), face.Green(), face.Blue());
    return wxBitmap(image, 24);
}

// Tool-bar pictures named by the program are its bitmap resources.
const Surface* NamedPicture(const String& name) { return LoadBitmapResource(name.Text()); }

}  // namespace

// Pictures named by the program are BMP files of the data folder ("name" or "name.bmp").
const Surface* NamedPictureOf(const String& name) { return NamedPicture(name); }

namespace {

// Null when there is no bar or its parent is not a FrameWindow, so callers test the result before
// showing a prompt.
FrameWindow* FrameOf(Window* bar)
{
    return bar ? dynamic_cast<FrameWindow*>(bar->GetParent()) : nullptr;
}

// A click counts on release, and only over the button where the press began.
class ToolBarWindow : public wxWindow {
public:
    ToolBarWindow(wxWindow* parent, const wxPoint& pos, const wxSize& size, WindowHandle h)
        : wxWindow(parent, wxID_ANY, pos, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE), handle(h)
    {
        // wxAutoBufferedPaintDC needs this style. The background is not erased beforehand, so
        // OnPaint has to fill the whole client area itself.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &ToolBarWindow::OnPaint, this);
        Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
            pressed = HitTest(e.GetPosition());
            // With the mouse captured, a release outside the bar still arrives here and ends the
            // press.
            if (pressed >= 0) CaptureMouse();
            Refresh();
        });
        Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
            // The index is copied and the press cleared before anything else runs. Pressing button
            // 2 and releasing over button 3 ends the press without a click.
            int index = pressed;
            pressed = -1;
            if (HasCapture()) ReleaseMouse();
            Refresh();
            auto* bar = dynamic_cast<ToolBar*>(WindowOf(handle));
            if (bar == nullptr || index < 0 || HitTest(e.GetPosition()) != index) return;
            // The prompt ends with the click: the command's own message shows
            // while it runs, and moving over the button again brings it back.
            hovered = -1;
            if (FrameWindow* f = FrameOf(bar)) f->ShowPrompt(0);
            // The bar is looked up again because ShowPrompt runs between the first lookup and the
            // click. UserClick comes last, so no member is touched after the command has run.
            if (WindowOf(handle) == bar) bar->UserClick(index);
        });
        // wxWidgets expects a window that captures the mouse to handle its loss. Clearing the
        // press keeps a later release from counting as a click.
        Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { pressed = -1; Refresh(); });
        Bind(wxEVT_MOTION, [this](wxMouseEvent& e) { Hover(HitTest(e.GetPosition())); });
        Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent&) { Hover(-1); });
    }

private:
    // Separators (id 0) never match. Disabled buttons do, so they still get their tip and prompt.
    int HitTest(const wxPoint& p) const
    {
        auto* bar = dynamic_cast<ToolBar*>(WindowOf(handle));
        if (bar == nullptr) return -1;
        for (int i = 0; i < bar->GetCount(); ++i) {
            const ToolButton& b = bar->GetButton(i);
            if (b.id != 0 && bar->GetItemRect(i).PtInRect(Point(p.x, p.y))) return i;
        }
        return -1;
    }

    // Tool tip and fly-by prompt of the button under the mouse.
    void Hover(int index)
    {
        // Motion events come in streams; without this test each would reset the tip and repaint
        // the bar.
        if (index == hovered) return;
        hovered = index;
        auto* bar = dynamic_cast<ToolBar*>(WindowOf(handle));
        if (bar == nullptr) return;
        // Id 0 stands for no button: it removes the tip and is passed on to ShowPrompt.
        unsigned id = index >= 0 ? bar->GetButton(index).id : 0;
        if (id != 0) SetToolTip(ToWx(ToolBar::TipText(id)));
        else UnsetToolTip();
        if (FrameWindow* f = FrameOf(bar)) f->ShowPrompt(id);
        Refresh();
    }

    void OnPaint(wxPaintEvent&)
    {
        wxAutoBufferedPaintDC dc(this);
        wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
        dc.SetBackground(wxBrush(face));
        dc.Clear();
        auto* bar = dynamic_cast<ToolBar*>(WindowOf(handle));
        if (bar == nullptr) return;
        // The bar's own bitmap takes precedence over the named one. With neither, the buttons
        // still get their edges.
        const Surface* picture = bar->Bitmap() ? bar->Bitmap() : NamedPicture(bar->BitmapName());
        Size image = bar->ImageSize();
        wxPen light(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT));
        wxPen dark(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
        for (int i = 0; i < bar->GetCount(); ++i) {
            const ToolButton& b = bar->GetButton(i);
            Rect r = bar->GetItemRect(i);
            if (b.id == 0) {
                int x = (r.left + r.right) / 2;
                dc.SetPen(dark);
                dc.DrawLine(x, r.top + 2, x, r.bottom - 2);
                continue;
            }
            // Sunk wins over hovered and swaps the two pens. Hovering alone raises only enabled
            // buttons.
            bool sunk = b.checked || i == pressed;
            if (sunk || (i == hovered && b.enabled)) {
                dc.SetPen(sunk ? dark : light);
                // wxDC leaves out a line's end point, so the four lines run round the button, each
                // starting at the corner the previous one left out.
                dc.DrawLine(r.left, r.bottom - 1, r.left, r.top);
                dc.DrawLine(r.left, r.top, r.right - 1, r.top);
                dc.SetPen(sunk ? light : dark);
                dc.DrawLine(r.right - 1, r.top, r.right - 1, r.bottom - 1);
                dc.DrawLine(r.right - 1, r.bottom - 1, r.left, r.bottom - 1);
            }
            if (picture == nullptr || b.image < 0) continue;
            int columns = image.cx > 0 ? picture->Width() / image.cx : 0;
            if (columns <= 0) continue;
            // The strip is read row by row: with a picture 160 wide and 16x15 images there are 10
            // columns, so image 12 is column 2, row 1, at (32, 15).
            Rect cell(Point((b.image % columns) * image.cx, (b.image / columns) * image.cy), image);
            wxBitmap bmp = CellBitmap(*picture, cell);
            if (!bmp.IsOk()) continue;
            if (!b.enabled) bmp = wxBitmap(bmp.ConvertToImage().ConvertToDisabled());
            // Centres the image, one pixel right and down when sunk: a 24-wide button at 10 with a
            // 16-wide image draws at 14, or 15 when sunk.
            int x = r.left + (r.Width() - image.cx) / 2 + (sunk ? 1 : 0);
            int y = r.top + (r.Height() - image.cy) / 2 + (sunk ? 1 : 0);
            dc.DrawBitmap(bmp, x, y);
        }
    }

    WindowHandle handle;
    // -1 between presses, and also after a press that hit no button.
    int pressed = -1;
    int hovered = -1;
};

class StatusBarWindow : public wxWindow {
public:
    StatusBarWindow(wxWindow* parent, const wxPoint& pos, const wxSize& size, WindowHandle h)
        : wxWindow(parent, wxID_ANY, pos, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE), handle(h)
    {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &StatusBarWindow::OnPaint, this);
    }

private:
    void OnPaint(wxPaintEvent&)
    {
        // Decided before the buffered DC exists, because PaintPresented creates its own paint DC
        // for the same event.
        auto* bar = dynamic_cast<StatusBar*>(WindowOf(handle));
        if (bar != nullptr && bar->ShowsPresentedPicture()) {
            PaintPresented(*bar);
            return;
        }
        wxAutoBufferedPaintDC dc(this);
        dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
        dc.Clear();
        if (bar == nullptr) return;
        dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
        dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
        wxPen light(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT));
        wxPen dark(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
        for (int i = 0; i < bar->GetCount(); ++i) {
            const StatusPane& pane = bar->GetPane(i);
            Rect r = bar->GetItemRect(i);
            if (!(pane.style & SBPS_NOBORDERS)) {
                bool out = (pane.style & SBPS_POPOUT) != 0;
                dc.SetPen(out ? light : dark);
                dc.DrawLine(r.left, r.bottom - 1, r.left, r.top);
                dc.DrawLine(r.left, r.top, r.right - 1, r.top);
                dc.SetPen(out ? dark : light);
                dc.DrawLine(r.right - 1, r.top, r.right - 1, r.bottom - 1);
                dc.DrawLine(r.right - 1, r.bottom - 1, r.left, r.bottom - 1);
            }
            // A disabled pane keeps its border but shows no text.
            if (!pane.enabled || (pane.style & SBPS_DISABLED)) continue;
            // Three pixels are left free on each side; a pane narrower than 6 gets width 0 instead
            // of a negative one.
            wxRect text(r.left + 3, r.top, std::max(0, r.Width() - 6), r.Height());
            // Long text is cut at its pane. The region must be destroyed each time, since clipping
            // regions set in a row intersect.
            dc.SetClippingRegion(text);
            dc.DrawLabel(ToWx(pane.text), text, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
            dc.DestroyClippingRegion();
        }
    }

    // The bar paints itself (its presents land in the mirror's backing); the
    // native paint shows that picture.
    void PaintPresented(StatusBar& bar)
    {
        Mirror* m = MirrorOf(bar);
        wxSize size = GetClientSize();
        if (m != nullptr && m->backing.IsOk() && wxSize(m->backing.Width(), m->backing.Height()) != size)
            m->backing.Resize(0, 0);  // the bar paints itself anew at its size
        // The bar is made to paint first, so that its new pixels are in the backing before it is
        // shown. IsOk is tested again below because the backing may just have been dropped.
        bar.Invalidate(false);
        bar.UpdateWindow();
        wxPaintDC dc(this);
        if (m != nullptr && m->backing.IsOk()) ShowBacking(*m, dc, Rect(0, 0, size.x, size.y));
    }

    WindowHandle handle;
};

}  // namespace

// Returns false for windows that are neither bar, leaving the mirror untouched. The parent widget
// owns the new one, as wxWidgets does with child windows.
bool CreateBarMirror(Window& w, Mirror& m, wxWindow* parent)
{
    Rect r = w.GetWindowRectInParent();
    wxPoint pos(r.left, r.top);
    // An empty rectangle still gives a 1x1 widget.
    wxSize size(std::max(1, r.Width()), std::max(1, r.Height()));
    if (dynamic_cast<ToolBar*>(&w) != nullptr) {
        m.outer = m.client = new ToolBarWindow(parent, pos, size, w.GetHandle());
    } else if (dynamic_cast<StatusBar*>(&w) != nullptr) {
        m.outer = m.client = new StatusBarWindow(parent, pos, size, w.GetHandle());
    } else {
        return false;
    }
    m.kind = Mirror::Kind::Bar;
    // A new wxWindow child starts out shown, so a bar without WS_VISIBLE has to be hidden
    // explicitly.
    m.outer->Show((w.GetStyle() & WS_VISIBLE) != 0);
    return true;
}

}  // namespace wxbackend
