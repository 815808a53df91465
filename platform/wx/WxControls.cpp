// Dialog controls mirrored by native wxWidgets controls. The platform control
// holds the state; native events become the User* operations, and every state
// change is copied back to the native control.

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/utils.h>
#include <wx/vlbox.h>

#include "platform/core/Application.h"
#include "platform/core/Controls.h"
#include "platform/gfx/DC.h"
#include "platform/gfx/Surface.h"
#include "platform/wx/WxBackend.h"

namespace wxbackend {

namespace {

// Copies the part of a surface that lies inside its bounds into a 24-bit bitmap, so the result can
// be smaller than the part asked for. A part wholly outside gives an invalid bitmap, which
// NativeImages tests with IsOk.
wxBitmap BitmapFromSurface(const Surface& s, const Rect& part)
{
    Rect r;
    if (!r.IntersectRect(part, s.Bounds())) return wxBitmap();
    // The pixel memory is left uncleared because the loops below fill it completely, three bytes a
    // pixel.
    wxImage image(r.Width(), r.Height(), false);
    unsigned char* out = image.GetData();
    for (int y = r.top; y < r.bottom; ++y) {
        // A pixel holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0x00FF8000 is
        // written as 255, 128, 0. The top eight bits are dropped.
        const std::uint32_t* row = s.Row(y);
        for (int x = r.left; x < r.right; ++x) {
            *out++ = static_cast<unsigned char>((row[x] >> 16) & 255);
            *out++ = static_cast<unsigned char>((row[x] >> 8) & 255);
            *out++ = static_cast<unsigned char>(row[x] & 255);
        }
    }
    return wxBitmap(image, 24);
}

// Multi-line edits keep the window system's line ends.
wxString EditToWx(const String& text)
{
    wxString s = ToWx(text);
    s.Replace("\r\n", "\n");
    return s;
}
// The way back from EditToWx: a multi-line edit's "\n" becomes "\r\n" again, while one-line text
// passes unchanged. The two must stay a pair, since the edit's text handler compares the native
// value with EditToWx of the platform text and rewrites it when they differ.
String EditFromWx(const wxString& text, bool multiLine)
{
    wxString s = text;
    if (multiLine) s.Replace("\n", "\r\n");
    return FromWx(s);
}

// GTK takes tab stops in tenths of a millimetre, which it turns back into
// pixels by the screen's size; the stops are given as far as a line can reach.
void ApplyTabStops(wxTextCtrl& t, const Edit& e)
{
    if (!e.IsMultiLine() || e.GetTabStops().empty()) return;
    const wxSize pixels = wxGetDisplaySize();
    const wxSize mm = wxGetDisplaySizeMM();
    // The width in pixels is divided by below, and a display that reports no size in millimetres
    // gives nothing to convert with.
    if (pixels.x <= 0 || mm.x <= 0) return;
    wxArrayInt tabs;
    for (int n = 0; n < 32; ++n) {
        const int px = DialogUnitsToPixelsX(e.TabStopPosition(n));
        // On a screen 1920 pixels and 508 mm wide, a stop at pixel 96 becomes 96 * 508 * 10 / 1920
        // = 254 tenths of a millimetre. The product is taken in long long so that a far stop can't
        // overflow an int.
        tabs.Add(static_cast<int>(static_cast<long long>(px) * mm.x * 10 / pixels.x));
    }
    wxTextAttr attr;
    attr.SetTabs(tabs);
    // The default style covers text added later, and SetStyle the text already there. That is why
    // SyncEdit calls this after it has put the text in.
    t.SetDefaultStyle(attr);
    t.SetStyle(0, t.GetLastPosition(), attr);
}

// Finds the platform control behind a handle, or null when the handle leads to no window or to one
// of another type. Event handlers and paint code keep the handle rather than a pointer and come
// through here each time, so they must test the result.
template <class T>
T* ControlOf(WindowHandle h)
{
    return dynamic_cast<T*>(WindowOf(h));
}

// Owner-drawn list: each line draws itself through the list's DrawItem on a
// surface, which is then shown.
class OwnerDrawList : public wxVListBox {
public:
    OwnerDrawList(wxWindow* parent, const wxPoint& pos, const wxSize& size, long style, WindowHandle h)
        : wxVListBox(parent, wxID_ANY, pos, size, style), handle(h)
    {
    }

protected:
    // Fills in the same record a platform owner-draw call gets and lets the list paint into a
    // surface of the line's size. Lists that merely use tab stops share this class and go to
    // DrawTabbedLine instead.
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override
    {
        auto* list = ControlOf<ListBox>(handle);
        if (list == nullptr || rect.width <= 0 || rect.height <= 0) return;
        if (!list->IsOwnerDraw()) {
            DrawTabbedLine(dc, rect, *list, n);
            return;
        }
        Surface surface(rect.width, rect.height);
        if (!surface.IsValid()) return;
        // The list's window colour under the line, as the headless backend has it.
        surface.Fill(RGB(255, 255, 255));
        DC draw(&surface);
        DrawItemInfo info = list->ItemInfo(static_cast<int>(n));
        // The item's rectangle starts at 0, 0 because it is relative to the surface, not to the
        // window; the line's real place comes in when the bitmap is drawn at rect.x, rect.y.
        info.rcItem = Rect(0, 0, rect.width, rect.height);
        info.itemState = IsSelected(n) ? static_cast<unsigned>(ODS_SELECTED) : 0u;
        if (IsCurrent(n) && HasFocus()) info.itemState |= ODS_FOCUS;
        info.dc = &draw;
        list->DrawItem(info);
        dc.DrawBitmap(BitmapFromSurface(surface, surface.Bounds()), rect.x, rect.y);
    }
    // Starts from the list's stored item height, and a list with LBS_OWNERDRAWVARIABLE may then
    // change it in MeasureItem. The result is at least 1, so a height of zero or less can't give a
    // line without extent. The 14 serves when the platform list can't be found.
    wxCoord OnMeasureItem(size_t n) const override
    {
        auto* list = ControlOf<ListBox>(handle);
        if (list == nullptr) return 14;
        MeasureItemInfo info;
        info.ctlId = list->GetDlgCtrlID();
        info.itemId = static_cast<int>(n);
        info.itemHeight = list->GetItemHeight(static_cast<int>(n));
        info.itemData = list->GetItemData(static_cast<int>(n));
        if (list->ControlStyle() & LBS_OWNERDRAWVARIABLE) list->MeasureItem(info);
        return std::max(1, info.itemHeight);
    }

private:
    // A plain line whose tabs go to the list's stops.
    void DrawTabbedLine(wxDC& dc, const wxRect& rect, const ListBox& list, size_t n) const
    {
        const bool selected = IsSelected(n);
        dc.SetFont(GetFont());
        dc.SetTextForeground(wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_LISTBOXTEXT));
        const std::string text = list.GetText(static_cast<int>(n)).Std();
        const int baseX = DialogBaseUnits().cx;
        const int y = rect.y + (rect.height - dc.GetCharHeight()) / 2;
        int x = rect.x + 2;
        int stop = 0;
        size_t start = 0;
        for (;;) {
            const size_t tab = text.find('\t', start);
            const std::string part = text.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
            dc.DrawText(wxString::FromUTF8(part.c_str()), x, y);
            if (tab == std::string::npos) break;
            const int end = x + dc.GetTextExtent(wxString::FromUTF8(part.c_str())).x;
            // The first stop past the text.
            int at = rect.x + 2 + list.TabStopPosition(stop) * baseX / 4;
            while (at <= end && stop < 1000) at = rect.x + 2 + list.TabStopPosition(++stop) * baseX / 4;
            x = at;
            // The stop just used is spent, so two tabs in a row advance two stops and leave an
            // empty column.
            ++stop;
            start = tab + 1;
        }
    }
    // Paints the highlight under a selected plain line, matching the highlight text colour
    // DrawTabbedLine picks. Owner-drawn lines keep the base class's background, over which
    // OnDrawItem puts its bitmap.
    void OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const override
    {
        auto* list = ControlOf<ListBox>(handle);
        if (list != nullptr && !list->IsOwnerDraw() && IsSelected(n)) {
            dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.DrawRectangle(rect);
            return;
        }
        wxVListBox::OnDrawBackground(dc, rect, n);
    }

    // Looked up again at each paint or measure through ControlOf, so this window holds no pointer
    // to the platform list.
    WindowHandle handle;
};

// A picture control shows its surface.
class PictureWindow : public wxWindow {
public:
    PictureWindow(wxWindow* parent, const wxPoint& pos, const wxSize& size, WindowHandle h)
        : wxWindow(parent, wxID_ANY, pos, size, wxBORDER_NONE), handle(h)
    {
        // This style leaves the background to the paint handler, which therefore has to clear the
        // whole window itself before it draws. The picture goes on at its own size from the top
        // left corner, and the parent's colour shows wherever it doesn't reach.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(this);
            dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
            dc.Clear();
            auto* s = ControlOf<Static>(handle);
            if (s != nullptr && s->GetImage() != nullptr && s->GetImage()->IsValid()) {
                dc.DrawBitmap(BitmapFromSurface(*s->GetImage(), s->GetImage()->Bounds()), 0, 0);
            }
        });
    }

private:
    WindowHandle handle;
};

// Appends the nodes below parent, depth first, and records the native id of each one in ids. A
// parent is appended before the recursion because its children need its id.
void FillTree(wxTreeCtrl* tree, const wxTreeItemId& parent, const std::vector<std::unique_ptr<TreeNode>>& nodes,
              std::map<const TreeNode*, wxTreeItemId>& ids)
{
    for (const auto& node : nodes) {
        wxTreeItemId id = tree->AppendItem(parent, ToWx(node->text), node->image, node->selectedImage);
        tree->SetItemData(id, nullptr);
        ids[node.get()] = id;
        FillTree(tree, id, node->children, ids);
    }
}

// What a mirrored tree needs beyond its widget. The keys of ids are borrowed pointers to platform
// nodes, so the map holds good just until the tree changes and SyncTreeView refills it. The image
// list is owned here, since SetImageList leaves ownership with the caller. imagesFrom remembers
// which platform list it was made from, compared by address.
struct TreeState {
    std::map<const TreeNode*, wxTreeItemId> ids;
    std::unique_ptr<wxImageList> images;
    const ImageList* imagesFrom = nullptr;
};

// Shared by the tree's event handlers and SyncTreeView. An entry appears at a tree's first sync
// and stays until ForgetControl erases it.
std::map<WindowHandle, TreeState>& TreeStates()
{
    static std::map<WindowHandle, TreeState> states;
    return states;
}

// Turns a native item from an event into its platform node by searching the map backwards, value
// to key. Null comes back for a tree not yet synced, an invalid id or an item with no node, such
// as the hidden root, so callers test it.
TreeItem NodeOf(WindowHandle h, const wxTreeItemId& id)
{
    auto it = TreeStates().find(h);
    if (it == TreeStates().end() || !id.IsOk()) return nullptr;
    for (auto& [node, nid] : it->second.ids) {
        // The map keeps its keys const, while the User* operations take a node they may change.
        if (nid == id) return const_cast<TreeItem>(node);
    }
    return nullptr;
}

// Builds a native image list by cutting one cell out of each image's surface at its origin, so
// several images can share a surface. The caller owns the result. A list with an empty cell size
// gives null, which leaves the tree without pictures.
wxImageList* NativeImages(const ImageList& list)
{
    Size cell = list.CellSize();
    if (cell.cx <= 0 || cell.cy <= 0) return nullptr;
    auto* images = new wxImageList(cell.cx, cell.cy, true);
    for (int i = 0; i < list.GetImageCount(); ++i) {
        const ImageList::Image* img = list.GetImage(i);
        if (img == nullptr || img->surface == nullptr) continue;
        wxBitmap bmp = BitmapFromSurface(*img->surface, Rect(img->origin, cell));
        if (!bmp.IsOk()) continue;
        if (img->masked) {
            // The mask colour is unpacked with the GetRValue family because it is a COLORREF, with
            // red in the low byte, unlike the surface pixels, which have blue there.
            images->Add(bmp, wxColour(GetRValue(img->mask), GetGValue(img->mask), GetBValue(img->mask)));
        } else {
            images->Add(bmp);
        }
    }
    return images;
}

// GTK's theme pads buttons, entries and check boxes to heights meant for
// touch screens, taller than the lines of a dialog template; their own style
// takes the padding down to what the text needs.
struct CssAccess : wxWindow {
    static void Apply(wxWindow* w, const char* css)
    {
        void (wxWindow::*apply)(const char*) = &CssAccess::GTKApplyCssStyle;
        (w->*apply)(css);
    }
};

// The button's picture, its top-left colour see-through; shown once per picture.
void ShowButtonImage(wxButton* b, const Surface* image)
{
    // The button's client data serves as a mark of the picture on show. It starts out null, so a
    // button without a picture returns here at once, and repeated syncs with the same surface do
    // no work. Nothing else may use this button's client data.
    const void* shown = b->GetClientData();
    if (shown == image) return;
    b->SetClientData(const_cast<Surface*>(image));
    if (image == nullptr || !image->IsValid()) {
        b->SetBitmap(wxBitmap());
        return;
    }
    wxBitmap picture = BitmapFromSurface(*image, image->Bounds());
    // The pixel at the top left gives the see-through colour: 0x00C0C0C0 makes every pixel of 192,
    // 192, 192 transparent. The bitmap takes over the new mask and deletes it.
    const std::uint32_t key = image->Row(0)[0];
    picture.SetMask(new wxMask(picture, wxColour((key >> 16) & 255, (key >> 8) & 255, key & 255)));
    // A small button keeps room for its picture, not for a theme's padding.
    CssAccess::Apply(b, "* { min-height: 0; min-width: 0; padding: 1px; }");
    b->SetBitmap(picture);
}

// Applies the tighter style by kind. Multi-line edits keep the theme's padding, as their height
// isn't set by a single line, and kinds not listed are left alone.
void FitToTemplate(wxWindow* native, ControlKind kind, bool multiLine)
{
    switch (kind) {
    case ControlKind::Button:
        CssAccess::Apply(native, "* { min-height: 0; padding-top: 1px; padding-bottom: 1px; }");
        break;
    case ControlKind::Edit:
        if (!multiLine) CssAccess::Apply(native, "* { min-height: 0; padding-top: 0; padding-bottom: 0; }");
        break;
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
        CssAccess::Apply(native, "* { min-height: 0; padding-top: 0; padding-bottom: 0; }");
        break;
    default:
        break;
    }
}

// The size the widget's text asks for: its best size is never below the
// size it was made at, which counts as its minimum.
wxSize NaturalSize(wxWindow* w)
{
    wxSize min = w->GetMinSize();
    w->SetMinSize(wxDefaultSize);
    w->InvalidateBestSize();
    wxSize best = w->GetBestSize();
    w->SetMinSize(min);
    w->InvalidateBestSize();
    return best;
}

// The template's rectangles were measured with another font: a one-line
// label or box whose text is wider than its rectangle grows to
// its text, on the side its alignment leaves open and inside its parent.
Rect WidenedToText(const Control& c, const Mirror& m, const Rect& r)
{
    ControlKind kind = c.Kind();
    if (m.outer == nullptr || (kind != ControlKind::Static && kind != ControlKind::CheckBox && kind != ControlKind::RadioButton))
        return r;
    std::uint32_t cs = c.ControlStyle();
    // A sunken label has a visible frame, so its rectangle is kept as the template gives it.
    if (kind == ControlKind::Static && (cs & SS_SUNKEN)) return r;
    wxString text = m.outer->GetLabel();
    if (text.empty() || text.Find('\n') != wxNOT_FOUND) return r;
    wxSize best = NaturalSize(m.outer);
    // A text that wraps over the lines of a taller rectangle stays as it is.
    if (best.x <= r.Width() || r.Height() >= 2 * best.y) return r;
    // The platform parent's width: the native one may not be laid out yet.
    int room = c.GetParent() ? c.GetParent()->GetClientSize().cx : r.right;
    // Take a rectangle from 100 to 150 and a text 70 wide, so extra is 20. Right-aligned it
    // becomes 80 to 150, centred 90 to 160, and otherwise 100 to 170. If the parent is 165 wide,
    // the last one stops at 165 and the text is still cut.
    int extra = best.x - r.Width();
    Rect out = r;
    if (kind == ControlKind::Static && (cs & 3) == SS_RIGHT) {
        out.left = std::max(0, r.left - extra);
    } else if (kind == ControlKind::Static && (cs & 3) == SS_CENTER) {
        out.left = std::max(0, r.left - extra / 2);
        // Taking the larger of room and r.right means a control that already reaches past its
        // parent isn't pulled in by this limit.
        out.right = std::min(std::max(room, r.right), out.left + best.x);
    } else {
        out.right = std::min(std::max(room, r.right), r.left + best.x);
    }
    return out;
}

}  // namespace

// The rectangle the native widget should really have for a platform rectangle r. A combo whose
// closedHeight is set keeps its top and width but just that height: 100 high with a closed height
// of 30 gives 30. Other kinds go through WidenedToText, which reads the native label, so the label
// must be up to date first.
Rect NativeControlRect(const Control& c, const Mirror& m, const Rect& r)
{
    if (c.Kind() == ControlKind::ComboBox && m.closedHeight > 0)
        return Rect(r.left, r.top, r.right, r.top + m.closedHeight);
    return WidenedToText(c, m, r);
}

namespace {

// What a control kind's native widget is made from; one maker per kind
// below, each binding the widget's events to the platform control.
struct NativeSpec {
    Control& c;
    wxWindow* parent;
    WindowHandle h;
    Rect r;
    wxPoint pos;
    wxSize size;
    std::uint32_t cs;
    wxString text;
};

wxWindow* NewButton(const NativeSpec& n)
{
    wxWindow* parent = n.parent;
    WindowHandle h = n.h;
    wxPoint pos = n.pos;
    wxSize size = n.size;
    std::uint32_t cs = n.cs;
    wxString text = n.text;
    auto* b = new wxButton(parent, wxID_ANY, text, pos, size);
    // Makes it the native default button, the one the dialog presses for Return.
    if (cs & BS_DEFPUSHBUTTON) b->SetDefault();
    b->Bind(wxEVT_BUTTON, [h](wxCommandEvent&) {
        if (auto* cb = ControlOf<Button>(h)) cb->UserClick();
    });
    return b;
}

wxWindow* NewCheckBox(const NativeSpec& n)
{
    wxWindow* parent = n.parent;
    WindowHandle h = n.h;
    wxPoint pos = n.pos;
    wxSize size = n.size;
    std::uint32_t cs = n.cs;
    wxString text = n.text;
    auto* b = new wxCheckBox(parent, wxID_ANY, text, pos, size, (cs & BS_3STATE) ? wxCHK_3STATE : wxCHK_2STATE);
    // The casts between the platform's check value and wxCheckBoxState work because both count
    // unchecked, checked and indeterminate as 0, 1 and 2.
    b->Bind(wxEVT_CHECKBOX, [h, b](wxCommandEvent&) {
        auto* cb = ControlOf<Button>(h);
        if (cb == nullptr) return;
        // GTK has already flipped the box; a plain one shows its own state
        // again before the click's handler runs (it may open a box).
        if ((cb->ControlStyle() & BS_AUTO) == 0) b->Set3StateValue(static_cast<wxCheckBoxState>(cb->GetCheck()));
        cb->UserClick();
        // The click may have closed the dialog and destroyed the control. The lookup is repeated,
        // and b is touched just when the same control is still there.
        if (ControlOf<Button>(h) == cb) b->Set3StateValue(static_cast<wxCheckBoxState>(cb->GetCheck()));
    });
    return b;
}

wxWindow* NewRadioButton(const NativeSpec& n)
{
    wxWindow* parent = n.parent;
    WindowHandle h = n.h;
    wxPoint pos = n.pos;
    wxSize size = n.size;
    wxString text = n.text;
    // The platform control keeps the group. GTK never unchecks a radio
    // button alone in its group, so each native button is paired with a
    // hidden one that takes the check when the platform clears it.
    auto* off = new wxRadioButton(parent, wxID_ANY, wxString(), pos, wxSize(1, 1), wxRB_GROUP);
    off->Hide();
    auto* b = new wxRadioButton(parent, wxID_ANY, text, pos, size, 0);
    // SyncRadioButton finds the hidden partner through this pointer when it has to clear the
    // visible button.
    b->SetClientData(off);
    b->Bind(wxEVT_RADIOBUTTON, [h, b](wxCommandEvent&) {
        auto* cb = ControlOf<Button>(h);
        if (cb == nullptr) return;
        cb->UserClick();
        if (ControlOf<Button>(h) == cb) b->SetValue(cb->GetCheck() == BST_CHECKED);
    });
    return b;
}

wxWindow* NewGroupBox(const NativeSpec& n)
{
    wxWindow* parent = n.parent;
    wxPoint pos = n.pos;
    wxSize size = n.size;
    wxString text = n.text;
    return new wxStaticBox(parent, wxID_ANY, text, pos, size);
}

wxWindow* NewStatic(const NativeSpec& n)
{
    wxWindow* parent = n.parent;
    WindowHandle h = n.h;
    wxPoint pos = n.pos;
    wxSize size = n.size;
    std::uint32_t cs = n.cs;
    wxString text = n.text;
    // Without this style a new label would resize the widget to its text; here the size is left to
    // SyncControl, which applies the limits of WidenedToText.
    long style = wxST_NO_AUTORESIZE;
    if ((cs & 3) == SS_CENTER) style |= wxALIGN_CENTRE_HORIZONTAL;
    else if ((cs & 3) == SS_RIGHT) style |= wxALIGN_RIGHT;
    if (cs & SS_SUNKEN) style |= wxBORDER_SUNKEN;
    auto* s = new wxStaticText(parent, wxID_ANY, text, pos, size, style);
    s->Bind(wxEVT_LEFT_DOWN, [h](wxMouseEvent& e) {
        auto* cs2 = ControlOf<Static>(h);
        // SS_NOTIFY is read at the click rather than at creation, so a style changed later takes
        // effect. The event is skipped in either case so that the native handling still runs.
        if (cs2 != nullptr && (cs2->ControlStyle() & SS_NOTIFY)) cs2->UserClick();
        e.Skip();
    });
    return s;
}

wxWindow* NewPicture(const NativeSpec& n)
{
    wxWindow* parent = n.parent;
    WindowHandle h = n.h;
    wxPoint pos = n.pos;
    wxSize size = n.size;
    return new PictureWindow(parent, pos, size, h);
}

wxWindow* NewEdit(const NativeSpec& n)
{
    Control& c = n.c;
    wxWindow* parent = n.parent;
    WindowHandle h = n.h;
    wxPoint pos = n.pos;
    wxSize size = n.size;
    std::uint32_t cs = n.cs;
    long style = 0;
    if (cs & ES_MULTILINE) style |= wxTE_MULTILINE;
    if (cs & ES_READONLY) style |= wxTE_READONLY;
    if (cs & ES_PASSWORD) style |= wxTE_PASSWORD;
    if (cs & ES_CENTER) style |= wxTE_CENTRE;
    else if (cs & ES_RIGHT) style |= wxTE_RIGHT;
    if ((cs & ES_MULTILINE) && (cs & ES_WANTRETURN)) style |= wxTE_PROCESS_ENTER;
    // The text is taken from the control again instead of from n.text, because it must go through
    // EditToWx for its line ends.
    auto* t = new wxTextCtrl(parent, wxID_ANY, EditToWx(c.GetWindowText()), pos, size, style);
    t->Bind(wxEVT_TEXT, [h, t](wxCommandEvent&) {
        auto* e = ControlOf<Edit>(h);
        Mirror* mm = e ? MirrorOf(*e) : nullptr;
        // While the flag is set, changes to the native text come from a sync and not from the
        // user, and must not be reported as typing.
        if (e == nullptr || mm == nullptr || mm->syncing) return;
        // Setting the flag makes SyncControl return at once if UserType asks for a sync, so the
        // native text and caret aren't rewritten in the middle of the user's input.
        mm->syncing = true;
        e->UserType(EditFromWx(t->GetValue(), e->IsMultiLine()).Text());
        mm->syncing = false;
        // The platform may refuse characters (limit, digits only).
        if (ControlOf<Edit>(h) == e) {
            wxString shown = EditToWx(e->GetWindowText());
            if (t->GetValue() != shown) {
                long at = t->GetInsertionPoint();
                // ChangeValue sends no text event, so this handler isn't entered again. With a
                // limit of 5, typing a sixth letter at the end leaves the caret at 6; the text
                // goes back to five letters and the caret is set to min(6, 5) = 5.
                t->ChangeValue(shown);
                t->SetInsertionPoint(std::min<long>(at, static_cast<long>(shown.length())));
            }
        }
    });
    return t;
}

wxWindow* NewListBox(const NativeSpec& n)
{
    Control& c = n.c;
    wxWindow* parent = n.parent;
    WindowHandle h = n.h;
    wxPoint pos = n.pos;
    wxSize size = n.size;
    std::uint32_t cs = n.cs;
    auto& list = static_cast<ListBox&>(c);
    long style = list.IsExtended() ? wxLB_EXTENDED : list.IsMultiple() ? wxLB_MULTIPLE : wxLB_SINGLE;
    if (cs & LBS_DISABLENOSCROLL) style |= wxLB_ALWAYS_SB;
    // Tab stops need the lines drawn here.
    if (list.IsOwnerDraw() || list.UsesTabStops()) {
        long vstyle = (list.IsMultiple() ? wxLB_MULTIPLE : 0) | wxBORDER_SUNKEN;
        auto* v = new OwnerDrawList(parent, pos, size, vstyle, h);
        v->Bind(wxEVT_LISTBOX, [h, v](wxCommandEvent& e) {
            auto* l = ControlOf<ListBox>(h);
            if (l == nullptr) return;
            int index = e.GetSelection();
            if (index < 0) return;
            if (l->IsMultiple()) {
                // The native list already changed the line: bring the platform list to it.
                if ((l->GetSel(index) > 0) != v->IsSelected(static_cast<size_t>(index))) l->UserClick(index, true);
            } else {
                l->UserClick(index);
            }
        });
        v->Bind(wxEVT_LISTBOX_DCLICK, [h](wxCommandEvent& e) {
            if (auto* l = ControlOf<ListBox>(h)) l->UserDoubleClick(e.GetSelection());
        });
        return v;
    } else {
        auto* l = new wxListBox(parent, wxID_ANY, pos, size, 0, nullptr, style);
        l->Bind(wxEVT_LISTBOX, [h, l](wxCommandEvent& e) {
            auto* cl = ControlOf<ListBox>(h);
            if (cl == nullptr) return;
            int index = e.GetSelection();
            if (index < 0) return;
            // Shift extends the selection from the caret to the clicked line. The ends are sorted
            // because the click may lie on either side: a caret at 7 and a click on 3 select 3 to
            // 7.
            if (cl->IsExtended() && wxGetKeyState(WXK_SHIFT) && cl->GetCaretIndex() >= 0) {
                cl->UserSelectRange(std::min(cl->GetCaretIndex(), index), std::max(cl->GetCaretIndex(), index));
            } else if (cl->IsMultiple()) {
                // The native list has changed its line before this event arrives, so the platform
                // list is clicked just when the two disagree. A click without this test could
                // toggle a line that already matches.
                if ((cl->GetSel(index) > 0) != l->IsSelected(index)) cl->UserClick(index, true);
            } else {
                cl->UserClick(index);
            }
        });
        l->Bind(wxEVT_LISTBOX_DCLICK, [h](wxCommandEvent& e) {
            if (auto* cl = ControlOf<ListBox>(h)) cl->UserDoubleClick(e.GetSelection());
        });
        LetDialogHearReturn(*l);
        return l;
    }
}

wxWindow* NewComboBox(const NativeSpec& n)
{
    Control& c = n.c;
    wxWindow* parent = n.parent;
    WindowHandle h = n.h;
    wxPoint pos = n.pos;
    wxSize size = n.size;
    std::uint32_t cs = n.cs;
    wxString text = n.text;
    auto& combo = static_cast<ComboBox&>(c);
    // A list without an edit field becomes a wxChoice, and the other types a wxComboBox.
    // SyncComboBox depends on this choice when it casts the widget back.
    if (combo.IsDropDownList()) {
        // Made at its natural height: a size request would become its best size.
        auto* ch = new wxChoice(parent, wxID_ANY, pos, wxSize(size.x, wxDefaultCoord));
        ch->Bind(wxEVT_CHOICE, [h](wxCommandEvent& e) {
            if (auto* cc = ControlOf<ComboBox>(h)) cc->UserSelect(e.GetSelection());
        });
        return ch;
    } else {
        bool dropDown = (cs & CBS_TYPEMASK) != CBS_SIMPLE;
        // A drop-down keeps its natural height, which CreateControlMirror then reads as the closed
        // height. A simple combo shows its list permanently and so takes the full template size.
        auto* cb = new wxComboBox(parent, wxID_ANY, text, pos, dropDown ? wxSize(size.x, wxDefaultCoord) : size);
        cb->Bind(wxEVT_COMBOBOX, [h](wxCommandEvent& e) {
            if (auto* cc = ControlOf<ComboBox>(h)) cc->UserSelect(e.GetSelection());
        });
        cb->Bind(wxEVT_TEXT, [h, cb](wxCommandEvent&) {
            auto* cc = ControlOf<ComboBox>(h);
            Mirror* mm = cc ? MirrorOf(*cc) : nullptr;
            // Filling the lines or choosing one during a sync can change the edit field too, and
            // the flag keeps that from being taken for typing.
            if (cc == nullptr || mm == nullptr || mm->syncing) return;
            mm->syncing = true;
            cc->UserType(FromWx(cb->GetValue()).Text());
            mm->syncing = false;
        });
        return cb;
    }
}

wxWindow* NewTreeView(const NativeSpec& n)
{
    wxWindow* parent = n.parent;
    WindowHandle h = n.h;
    wxPoint pos = n.pos;
    wxSize size = n.size;
    std::uint32_t cs = n.cs;
    long style = wxTR_HIDE_ROOT | wxTR_SINGLE;
    style |= (cs & TVS_HASBUTTONS) ? wxTR_HAS_BUTTONS : wxTR_NO_BUTTONS;
    if (!(cs & TVS_HASLINES)) style |= wxTR_NO_LINES;
    if (cs & TVS_LINESATROOT) style |= wxTR_LINES_AT_ROOT;
    auto* t = new wxTreeCtrl(parent, wxID_ANY, pos, size, style | wxBORDER_SUNKEN);
    // wxTreeCtrl allows a single root, while the platform tree may have several top items. They
    // all hang below this hidden one, which has no platform node.
    t->AddRoot("");
    t->Bind(wxEVT_TREE_SEL_CHANGED, [h](wxTreeEvent& e) {
        auto* tv = ControlOf<TreeView>(h);
        Mirror* mm = tv ? MirrorOf(*tv) : nullptr;
        // SyncTreeView deletes and selects items, which raises this same event. The flag tells
        // those apart from a choice by the user.
        if (tv == nullptr || mm == nullptr || mm->syncing) return;
        TreeItem node = NodeOf(h, e.GetItem());
        if (node != nullptr && node != tv->GetSelectedItem()) tv->UserSelect(node);
    });
    t->Bind(wxEVT_TREE_ITEM_ACTIVATED, [h](wxTreeEvent& e) {
        auto* tv = ControlOf<TreeView>(h);
        TreeItem node = tv ? NodeOf(h, e.GetItem()) : nullptr;
        if (node != nullptr) tv->UserDoubleClick(node);
    });
    // One handler for both directions: the events differ in the state they report, and UserExpand
    // is called just when the platform node isn't in that state yet.
    auto expanded = [h](wxTreeEvent& e, bool open) {
        auto* tv = ControlOf<TreeView>(h);
        Mirror* mm = tv ? MirrorOf(*tv) : nullptr;
        if (tv == nullptr || mm == nullptr || mm->syncing) return;
        TreeItem node = NodeOf(h, e.GetItem());
        if (node != nullptr && tv->IsExpanded(node) != open) tv->UserExpand(node, open ? TVE_EXPAND : TVE_COLLAPSE);
    };
    t->Bind(wxEVT_TREE_ITEM_EXPANDED, [expanded](wxTreeEvent& e) { expanded(e, true); });
    t->Bind(wxEVT_TREE_ITEM_COLLAPSED, [expanded](wxTreeEvent& e) { expanded(e, false); });
    return t;
}

wxWindow* NewTrackbar(const NativeSpec& n)
{
    Control& c = n.c;
    wxWindow* parent = n.parent;
    WindowHandle h = n.h;
    wxPoint pos = n.pos;
    wxSize size = n.size;
    std::uint32_t cs = n.cs;
    auto& tb = static_cast<Trackbar&>(c);
    long style = tb.IsVertical() ? wxSL_VERTICAL : wxSL_HORIZONTAL;
    if (cs & TBS_AUTOTICKS) style |= wxSL_AUTOTICKS;
    // A slider needs a maximum above its minimum, so an empty range such as 0 to 0 is shown as 0
    // to 1. SyncTrackbar widens it in the same way.
    auto* s = new wxSlider(parent, wxID_ANY, tb.GetPos(), tb.GetRangeMin(), std::max(tb.GetRangeMin() + 1, tb.GetRangeMax()),
                           pos, size, style);
    s->Bind(wxEVT_SLIDER, [h, s](wxCommandEvent&) {
        auto* ct = ControlOf<Trackbar>(h);
        if (ct != nullptr && ct->GetPos() != s->GetValue()) ct->UserSetPos(s->GetValue());
    });
    return s;
}

}  // namespace

// Makes the native widget for a control and fills in its mirror. Order matters: outer must be set
// before SyncControl uses it, the style is applied before sizes are read, and closedHeight is
// known before a rectangle is worked out. The closing sync brings over what the makers don't set,
// such as list lines, check states and tree items.
void CreateControlMirror(Control& c, Mirror& m, wxWindow* parent)
{
    m.kind = Mirror::Kind::Control;
    WindowHandle h = c.GetHandle();
    Rect r = c.GetWindowRectInParent();
    wxPoint pos(r.left, r.top);
    wxSize size(std::max(1, r.Width()), std::max(1, r.Height()));
    std::uint32_t cs = c.ControlStyle();
    wxString text = ToWx(c.GetWindowText());
    wxWindow* native = nullptr;
    NativeSpec spec{c, parent, h, r, pos, size, cs, text};
    switch (c.Kind()) {
    case ControlKind::Button: native = NewButton(spec); break;
    case ControlKind::CheckBox: native = NewCheckBox(spec); break;
    case ControlKind::RadioButton: native = NewRadioButton(spec); break;
    case ControlKind::GroupBox: native = NewGroupBox(spec); break;
    case ControlKind::Static: native = NewStatic(spec); break;
    case ControlKind::Picture: native = NewPicture(spec); break;
    case ControlKind::Edit: native = NewEdit(spec); break;
    case ControlKind::ListBox: native = NewListBox(spec); break;
    case ControlKind::ComboBox: native = NewComboBox(spec); break;
    case ControlKind::TreeView: native = NewTreeView(spec); break;
    case ControlKind::Trackbar: native = NewTrackbar(spec); break;
    }
    m.outer = native;
    m.client = native;
    FitToTemplate(native, c.Kind(), (cs & ES_MULTILINE) != 0);
    if (c.Kind() == ControlKind::ComboBox && (cs & CBS_TYPEMASK) != CBS_SIMPLE) {
        // A drop-down combo's template height counts its list.
        m.closedHeight = native->GetSize().y;
        native->SetSize(r.left, r.top, r.Width(), m.closedHeight);
    }
    native->Bind(wxEVT_SET_FOCUS, [h](wxFocusEvent& e) {
        Window* w = WindowOf(h);
        // Passes a native focus change on to the platform, but not when the platform already has
        // its focus there, as after a change that began on its side. Without the test the two
        // could keep calling each other. Skipping the event lets wxWidgets do its own focus work.
        if (w != nullptr && ::GetFocus() != w) w->SetFocus();
        e.Skip();
    });
    native->Show((c.GetStyle() & WS_VISIBLE) != 0);
    native->Enable(c.IsWindowEnabled());
    SyncControl(c, m);
}

// One pass per control kind: the native widget shows the platform control's state.
namespace {

// The label is set just when it differs, which spares the widget a new layout and repaint at each
// sync.
void SyncButton(Control& c, wxWindow* native)
{
    ShowButtonImage(static_cast<wxButton*>(native), static_cast<Button&>(c).GetImage());
    if (native->GetLabel() != ToWx(c.GetWindowText())) native->SetLabel(ToWx(c.GetWindowText()));
}

// Uses nothing beyond the label that wxWindow offers, so it serves group boxes as well as static
// texts.
void SyncStatic(Control& c, wxWindow* native)
{
    if (native->GetLabel() != ToWx(c.GetWindowText())) native->SetLabel(ToWx(c.GetWindowText()));
}

void SyncCheckBox(Control& c, wxWindow* native)
{
    auto* b = static_cast<wxCheckBox*>(native);
    b->SetLabel(ToWx(c.GetWindowText()));
    int check = static_cast<Button&>(c).GetCheck();
    // A box made with two states can't show the indeterminate one, so it appears as checked; the
    // platform value isn't changed.
    if (check == BST_INDETERMINATE && !b->Is3State()) check = BST_CHECKED;
    b->Set3StateValue(static_cast<wxCheckBoxState>(check));
}

void SyncRadioButton(Control& c, wxWindow* native)
{
    auto* b = static_cast<wxRadioButton*>(native);
    b->SetLabel(ToWx(c.GetWindowText()));
    const bool checked = static_cast<Button&>(c).GetCheck() == BST_CHECKED;
    if (checked) b->SetValue(true);
    else if (b->GetValue() && b->GetClientData()) static_cast<wxRadioButton*>(b->GetClientData())->SetValue(true);
}

// PictureWindow reads the image anew at each paint, so asking for a repaint is enough.
void SyncPicture(Control&, wxWindow* native)
{
    native->Refresh();
}

// The steps build on one another: text first, then tab stops over that text, then the selection
// within it. Scrolling comes last because setting text or selection may move the view.
void SyncEdit(Control& c, wxWindow* native)
{
    auto& e = static_cast<Edit&>(c);
    auto* t = static_cast<wxTextCtrl*>(native);
    wxString shown = EditToWx(e.GetWindowText());
    // Equal text is left alone, as replacing it would lose the caret and scroll position.
    // ChangeValue also keeps the text event from being sent.
    if (t->GetValue() != shown) t->ChangeValue(shown);
    ApplyTabStops(*t, e);
    t->SetEditable(!e.IsReadOnly());
    // A native length limit works on one-line fields. For multi-line edits the limit is kept by
    // the text handler, which puts back what the platform accepted.
    if (e.GetLimitText() > 0 && !e.IsMultiLine()) t->SetMaxLength(static_cast<unsigned long>(e.GetLimitText()));
    int start = 0;
    int end = 0;
    e.GetSel(&start, &end);
    if (start >= 0 && end >= 0) t->SetSelection(start, end);
    if (e.ScrolledTo() >= 0) t->ShowPosition(std::min<long>(e.ScrolledTo(), t->GetLastPosition()));
}

void SyncListBox(Control& c, wxWindow* native)
{
    auto& list = static_cast<ListBox&>(c);
    if (auto* v = dynamic_cast<OwnerDrawList*>(native)) {
        // The widget is told just the number of lines. Their texts and data are fetched from the
        // platform list while painting, which is why the Refresh below is needed even when the
        // count is the same.
        v->SetItemCount(static_cast<size_t>(list.GetCount()));
        if (list.IsMultiple()) {
            for (int i = 0; i < list.GetCount(); ++i) v->Select(static_cast<size_t>(i), list.GetSel(i) > 0);
        } else {
            v->SetSelection(list.GetCurSel());
        }
        if (list.GetTopIndex() >= 0 && list.GetTopIndex() < list.GetCount()) v->ScrollToRow(static_cast<size_t>(list.GetTopIndex()));
        v->Refresh();
        return;
    }
    auto* l = static_cast<wxListBox*>(native);
    bool same = static_cast<int>(l->GetCount()) == list.GetCount();
    // Stops at the first difference, and doesn't start at all when the counts differ, so GetString
    // isn't asked for a line that isn't there.
    for (int i = 0; same && i < list.GetCount(); ++i) same = l->GetString(static_cast<unsigned>(i)) == ToWx(list.GetText(i));
    if (!same) {
        wxArrayString lines;
        for (int i = 0; i < list.GetCount(); ++i) lines.Add(ToWx(list.GetText(i)));
        // Set replaces all lines and drops the selection, so it runs just after a real change and
        // before the selection is brought over.
        l->Set(lines);
    }
    if (list.IsMultiple()) {
        // Lines are switched one at a time where they differ, so a sync with an unchanged
        // selection leaves the native list untouched.
        for (int i = 0; i < list.GetCount(); ++i) {
            bool on = list.GetSel(i) > 0;
            if (l->IsSelected(i) != on) {
                if (on) l->SetSelection(i);
                else l->Deselect(i);
            }
        }
    } else if (l->GetSelection() != list.GetCurSel()) {
        l->SetSelection(list.GetCurSel());
    }
    if (list.GetTopIndex() > 0 && list.GetTopIndex() < list.GetCount()) l->SetFirstItem(list.GetTopIndex());
}

void SyncComboBox(Control& c, wxWindow* native)
{
    auto& combo = static_cast<ComboBox&>(c);
    wxArrayString lines;
    for (int i = 0; i < combo.GetCount(); ++i) lines.Add(ToWx(combo.GetLBText(i)));
    // An editable combo first: on GTK a wxComboBox is a wxChoice as well.
    if (auto* cb = dynamic_cast<wxComboBox*>(native)) {
        if (cb->GetStrings() != lines) cb->Set(lines);
        if (combo.GetCurSel() >= 0) cb->SetSelection(combo.GetCurSel());
        // The text comes last because choosing a line above also fills the edit field, while the
        // platform's text may be something typed that matches no line.
        if (cb->GetValue() != ToWx(c.GetWindowText())) cb->ChangeValue(ToWx(c.GetWindowText()));
    } else if (auto* ch = dynamic_cast<wxChoice*>(native)) {
        if (ch->GetStrings() != lines) ch->Set(lines);
        ch->SetSelection(combo.GetCurSel());
    }
}

void SyncTreeView(Control& c, wxWindow* native)
{
    auto& tv = static_cast<TreeView&>(c);
    auto* t = static_cast<wxTreeCtrl*>(native);
    TreeState& state = TreeStates()[c.GetHandle()];
    const ImageList* images = tv.GetImageList(TVSIL_NORMAL);
    // The native images are made again just when the tree has been given another list, not at each
    // rebuild of the items.
    if (images != state.imagesFrom) {
        state.imagesFrom = images;
        state.images.reset(images ? NativeImages(*images) : nullptr);
        t->SetImageList(state.images.get());
    }
    // Rebuilt from the platform tree each time: trees here are small.
    t->DeleteChildren(t->GetRootItem());
    // The old ids went with the deleted items, so the map is emptied before new ones are entered;
    // NodeOf must not match an id of a former item.
    state.ids.clear();
    std::vector<std::unique_ptr<TreeNode>> none;
    std::vector<TreeItem> all = tv.AllItems();
    // Walk the roots through their first item's siblings.
    for (TreeItem root = tv.GetRootItem(); root != nullptr; root = tv.GetNextSiblingItem(root)) {
        wxTreeItemId id = t->AppendItem(t->GetRootItem(), ToWx(root->text), root->image, root->selectedImage);
        state.ids[root] = id;
        FillTree(t, id, root->children, state.ids);
    }
    // Expanding waits for a second pass, because a native item can be opened just once it has
    // children. The events this raises find the syncing flag set and aren't reported as the
    // user's.
    for (TreeItem node : all) {
        auto it = state.ids.find(node);
        if (it != state.ids.end() && node->expanded && !node->children.empty()) t->Expand(it->second);
    }
    if (tv.GetSelectedItem() != nullptr) {
        // Looked up rather than assumed: a selected node that wasn't appended above is passed
        // over.
        auto it = state.ids.find(tv.GetSelectedItem());
        if (it != state.ids.end()) {
            t->SelectItem(it->second);
            t->EnsureVisible(it->second);
        }
    }
}

void SyncTrackbar(Control& c, wxWindow* native)
{
    auto& tb = static_cast<Trackbar&>(c);
    auto* s = static_cast<wxSlider*>(native);
    // The range goes first because the slider holds its value within it; a new position outside
    // the old range would otherwise be cut to that range.
    s->SetRange(tb.GetRangeMin(), std::max(tb.GetRangeMin() + 1, tb.GetRangeMax()));
    s->SetValue(tb.GetPos());
    s->SetPageSize(tb.GetPageSize());
    s->SetLineSize(tb.GetLineSize());
    if (tb.GetTicFreq() > 0) s->SetTickFreq(tb.GetTicFreq());
}

}  // namespace

// Brings the native widget in line with the platform control. The syncing flag works both ways:
// native events raised by these changes are ignored by the handlers that test it, and a sync
// requested while such a handler passes on the user's input returns at once. The widget must
// already be in m.outer.
void SyncControl(Control& c, Mirror& m)
{
    if (m.syncing) return;
    m.syncing = true;
    wxWindow* native = m.outer;
    switch (c.Kind()) {
    case ControlKind::Button: SyncButton(c, native); break;
    case ControlKind::GroupBox: SyncStatic(c, native); break;
    case ControlKind::Static: SyncStatic(c, native); break;
    case ControlKind::CheckBox: SyncCheckBox(c, native); break;
    case ControlKind::RadioButton: SyncRadioButton(c, native); break;
    case ControlKind::Picture: SyncPicture(c, native); break;
    case ControlKind::Edit: SyncEdit(c, native); break;
    case ControlKind::ListBox: SyncListBox(c, native); break;
    case ControlKind::ComboBox: SyncComboBox(c, native); break;
    case ControlKind::TreeView: SyncTreeView(c, native); break;
    case ControlKind::Trackbar: SyncTrackbar(c, native); break;
    }
    if (c.Kind() == ControlKind::Static || c.Kind() == ControlKind::CheckBox || c.Kind() == ControlKind::RadioButton) {
        // A new text may need the room its rectangle lacks.
        Rect r = NativeControlRect(c, m, c.GetWindowRectInParent());
        wxRect want(r.left, r.top, r.Width(), r.Height());
        if (native->GetRect() != want) native->SetSize(want);
    }
    m.syncing = false;
}

// Frees the tree's native image list and its node map. The widget just borrows that list, so this
// belongs to the end of the control's life. For a handle without an entry, such as that of a
// button, it does nothing.
void ForgetControl(WindowHandle h) { TreeStates().erase(h); }

}  // namespace wxbackend
