/*
 * Holds the state and behaviour of the controls, without drawing them: buttons, statics, edits,
 * list and combo boxes, image lists, trees and trackbars. MakeControl builds an object, and
 * CreateControl or CreateFromItem then clears its state and gives it a window. Program calls edit
 * the fields and report a visible change through StateChanged. The User methods stand for mouse
 * and keyboard input: they update the state first and tell the parent afterwards, so that its
 * handler reads the new values. List box and combo box share the item templates at the top, and
 * the list box also answers LB_ messages by forwarding them to its methods.
 */
#include "platform/core/Controls.h"

#include "platform/core/Application.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <strings.h>

namespace {
// Only the addresses of these nodes matter. They become TVI_FIRST, TVI_LAST and TVI_SORT, which
// TreeView::InsertItem compares by pointer, so they can never be mistaken for a real item.
TreeNode firstMark, lastMark, sortMark;

bool StartsWithNoCase(const char* text, const char* prefix)
{
    // An empty prefix compares zero characters and therefore matches every text.
    return strncasecmp(text, prefix, std::strlen(prefix)) == 0;
}

// Where a sorted list box or combo box puts a new text: after every item
// that does not sort above it, ignoring case.
template <class Items>
int SortedPosition(const Items& items, const char* text)
{
    const int n = static_cast<int>(items.size());
    int i = 0;
    // With the items "A", "B", "c" the new text "b" passes "A" and its equal "B" and stops at "c",
    // giving 2. The scan ends at the first larger item, so it relies on the items being in order
    // already.
    while (i < n && strcasecmp(items[static_cast<size_t>(i)].text.Text(), text) <= 0)
        ++i;
    return i;
}

// The first item after startAfter whose text matches, wrapping round the
// end; notFound when none does.
template <class Items, class Match>
int FindItemAfter(const Items& items, int startAfter, Match match, int notFound)
{
    const int n = static_cast<int>(items.size());
    // Counting k from 1 to n tries the item at startAfter last, and -1 starts at item 0. With n =
    // 3 and startAfter = 1 the order is 2, 0, 1. An empty list skips the loop, so the remainder
    // never divides by zero.
    for (int k = 1; k <= n; ++k) {
        int i = (startAfter + k) % n;
        // A remainder keeps the sign of its dividend: startAfter = -3 with n = 5 gives -2 for k =
        // 1, which is moved to 3.
        if (i < 0)
            i += n;
        if (match(items[static_cast<size_t>(i)].text.Text()))
            return i;
    }
    return notFound;
}

// The item code the list box and the combo box share: their items are
// texts with a data word (the list box's carry more).
template <class Items>
bool ValidItem(const Items& items, int index)
{
    return index >= 0 && index < static_cast<int>(items.size());
}

template <class Items>
int AddPosition(const Items& items, bool sorted, const char* text)
{
    return sorted ? SortedPosition(items, text) : static_cast<int>(items.size());
}

// A bad index appends; the item's place is the answer.
template <class Items>
int InsertItem(Items& items, int index, const char* text)
{
    if (index < 0 || index > static_cast<int>(items.size()))
        index = static_cast<int>(items.size());
    // value_type lets one template build the items of either box; the fields other than the text
    // keep their defaults.
    typename Items::value_type item;
    item.text.AssignText(text ? text : "");
    items.insert(items.begin() + index, std::move(item));
    return index;
}

template <class Items>
int SetItemDataAt(Items& items, int index, std::uintptr_t data, int error)
{
    if (!ValidItem(items, index))
        return error;
    items[static_cast<size_t>(index)].data = data;
    return 0;
}

template <class Items>
std::uintptr_t ItemDataAt(const Items& items, int index)
{
    return ValidItem(items, index) ? items[static_cast<size_t>(index)].data : 0;
}

template <class Items>
String ItemTextAt(const Items& items, int index)
{
    return ValidItem(items, index) ? items[static_cast<size_t>(index)].text : String();
}

template <class Items>
int FindPrefixAfter(const Items& items, int startAfter, const char* prefix, int notFound)
{
    // A null prefix counts as an empty one, so the first item tried is the answer.
    const char* p = prefix ? prefix : "";
    return FindItemAfter(
        items, startAfter, [p](const char* t) { return StartsWithNoCase(t, p); }, notFound);
}

template <class Items>
int FindExactAfter(const Items& items, int startAfter, const char* text, int notFound)
{
    const char* w = text ? text : "";
    return FindItemAfter(
        items, startAfter, [w](const char* t) { return strcasecmp(t, w) == 0; }, notFound);
}
}  // namespace

TreeNode* const TVI_FIRST = &firstMark;
TreeNode* const TVI_LAST = &lastMark;
TreeNode* const TVI_SORT = &sortMark;

// ---------------------------------------------------------------- Control

bool Control::CreateControl(const char* text, std::uint32_t style, const Rect& rect, Window* parent, unsigned id)
{
    // Refused before ResetState runs, so a second call cannot wipe the content of a living
    // control. The state is cleared before the window exists, and OnControlCreated runs only once
    // it does, because the list box needs its control id there.
    if (IsCreated())
        return false;
    ResetState();
    if (!Create(text, style | WS_CHILD, rect, parent, id))
        return false;
    OnControlCreated();
    return true;
}

void Control::SetRedraw(bool on)
{
    // redrawOff is the inverse of on, so this comparison is true when nothing would change.
    if (on == !redrawOff) return;
    redrawOff = !on;
    // Changes noted while redrawing was off are reported by one StateChanged, however many there
    // were. Both flags are settled before the call, so it finds redrawing on and nothing pending.
    if (on && stateChangedMeanwhile) {
        stateChangedMeanwhile = false;
        StateChanged();
    }
}

bool Control::CreateFromItem(const DialogItem& item, Window* parent)
{
    // DI_HIDDEN belongs to the dialog template only, so it is stripped from the window style
    // together with WS_VISIBLE. An item without it is made visible whether or not its style says
    // so.
    std::uint32_t style = (item.style & DI_HIDDEN) ? (item.style & ~(DI_HIDDEN | WS_VISIBLE)) : (item.style | WS_VISIBLE);
    return CreateControl(item.text, style, DialogRectToPixels(item.x, item.y, item.cx, item.cy), parent, item.id);
}

void Control::NotifyParent(unsigned code)
{
    Window* p = GetParent();
    // The id goes into the low word and the notification code into the high word of wParam, with
    // the control's handle in lParam. The parent's handler runs inside this call, which is why
    // callers finish their own state changes first.
    if (p != nullptr && p->IsCreated())
        p->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), code), static_cast<LPARAM>(GetHandle()));
}

std::unique_ptr<Control> MakeControl(ControlKind kind)
{
    // The object returned has no window yet; CreateFromItem or CreateControl must follow. A value
    // outside the listed kinds falls through to null.
    switch (kind) {
    case ControlKind::Button:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::GroupBox:
        return std::make_unique<Button>(kind);
    case ControlKind::Static:
    case ControlKind::Picture:
        return std::make_unique<Static>(kind);
    case ControlKind::Edit:
        return std::make_unique<Edit>();
    case ControlKind::ListBox:
        return std::make_unique<ListBox>();
    case ControlKind::ComboBox:
        return std::make_unique<ComboBox>();
    case ControlKind::TreeView:
        return std::make_unique<TreeView>();
    case ControlKind::Trackbar:
        return std::make_unique<Trackbar>();
    }
    return nullptr;
}

// ---------------------------------------------------------------- Button

void Button::SetCheck(int state)
{
    // Setting the state already held reports nothing. The parent is not told from here; only
    // UserClick sends BN_CLICKED.
    if (state == check)
        return;
    check = state;
    StateChanged();
}

void Button::UserClick()
{
    if (!IsWindowEnabled() || !IsCreated())
        return;
    // Without BS_AUTO the click leaves the check alone, and the parent decides what to do when
    // BN_CLICKED arrives.
    bool automatic = (ControlStyle() & BS_AUTO) != 0;
    if (Kind() == ControlKind::CheckBox && automatic) {
        bool three = (ControlStyle() & BS_3STATE) != 0;
        // Three states run 0, 1, 2 and back to 0, since (2 + 1) % 3 is 0. With two states anything
        // other than BST_CHECKED becomes checked.
        SetCheck(three ? (check + 1) % 3 : (check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED));
    } else if (Kind() == ControlKind::RadioButton && automatic) {
        // The others are cleared before this button is set, so the click does not leave two
        // checked in between. Without a parent the group is empty and only this button changes.
        for (Button* b : RadioGroup()) {
            if (b != this)
                b->SetCheck(BST_UNCHECKED);
        }
        SetCheck(BST_CHECKED);
    }
    NotifyParent(BN_CLICKED);
}

std::vector<Button*> Button::RadioGroup()
{
    std::vector<Button*> group;
    Window* p = GetParent();
    if (Kind() != ControlKind::RadioButton || p == nullptr)
        return group;
    // The group runs from the nearest WS_GROUP control at or before this one
    // to the next WS_GROUP control.
    const auto& sib = p->GetChildren();
    auto first = std::find(sib.begin(), sib.end(), this);
    if (first == sib.end())
        return group;
    // The first child counts as the start of a group even without WS_GROUP, so the walk cannot run
    // off the front.
    while (first != sib.begin() && ((*first)->GetStyle() & WS_GROUP) == 0)
        --first;
    for (auto it = first; it != sib.end(); ++it) {
        // The starting control normally carries WS_GROUP itself and must not end the group at
        // once. Controls of other kinds inside the group are passed over: for radio A (WS_GROUP),
        // a static, radio B and a group box with WS_GROUP, the result is A and B.
        if (it != first && ((*it)->GetStyle() & WS_GROUP) != 0)
            break;
        auto* b = dynamic_cast<Button*>(*it);
        if (b != nullptr && b->Kind() == ControlKind::RadioButton)
            group.push_back(b);
    }
    return group;
}

// ---------------------------------------------------------------- Static

void Static::UserClick()
{
    if ((ControlStyle() & SS_NOTIFY) != 0)
        NotifyParent(STN_CLICKED);
}

// ---------------------------------------------------------------- Edit

void Edit::SetReadOnly(bool on) { ModifyStyle(on ? 0u : std::uint32_t{ES_READONLY}, on ? std::uint32_t{ES_READONLY} : 0u); }

int Edit::GetLineCount() const
{
    const char* t = GetWindowText().Text();
    // Counting starts at 1, so an empty text has one line, and a final newline adds an empty last
    // line: "a\n" gives 2.
    int n = 1;
    for (; *t; ++t) {
        if (*t == '\n')
            ++n;
    }
    return n;
}

String Edit::GetLine(int index) const
{
    std::string_view t = GetWindowText().View();
    int line = 0;
    size_t start = 0;
    for (size_t i = 0; i <= t.size(); ++i) {
        if (i == t.size() || t[i] == '\n') {
            if (line == index) {
                std::string_view l = t.substr(start, i - start);
                if (!l.empty() && l.back() == '\r')
                    l.remove_suffix(1);
                return String(l);
            }
            ++line;
            start = i + 1;
        }
    }
    // An index out of range gives the same empty string as an empty line, so callers that must
    // tell them apart need GetLineCount.
    return String();
}

void Edit::ScrollCaret()
{
    // A negative selEnd stands for the end of the text, as it does in ReplaceSel.
    scrolledTo = selEnd >= 0 ? selEnd : static_cast<int>(GetWindowText().Std().size());
    StateChanged();
}

void Edit::GetSel(int* start, int* end) const
{
    // The stored values are given out as they are, so a caller may see negative ends. Either
    // pointer may be null.
    if (start)
        *start = selStart;
    if (end)
        *end = selEnd;
}

void Edit::ReplaceSel(const char* text)
{
    std::string t = GetWindowText().Std();
    int len = static_cast<int>(t.size());
    // A negative end means the end of the text. The rest is clamped because the text may have
    // become shorter since the selection was set, and e is held at or above s so that the length e
    // - s cannot turn negative.
    int s = selStart < 0 ? len : std::clamp(selStart, 0, len);
    int e = selEnd < 0 ? len : std::clamp(selEnd, s, len);
    t.replace(static_cast<size_t>(s), static_cast<size_t>(e - s), text ? text : "");
    SetWindowText(t.c_str());
    // Leaves an empty selection behind the inserted text: replacing 1 to 3 of "hello" with "XY"
    // gives "hXYlo" and both ends at 3. Unlike UserType, this applies neither the style filters
    // nor the limit and sends no EN_ codes itself.
    selStart = selEnd = s + static_cast<int>(std::strlen(text ? text : ""));
}

namespace {

// Stops given in dialog units, kept while they rise.
std::vector<int> RisingStops(const std::vector<int>& dialogUnits)
{
    // A stop that is not above the one kept before it, or not above 0, is dropped: {20, 10, 40}
    // becomes {20, 40}. TabStopAt relies on this for a positive spacing.
    std::vector<int> stops;
    for (int stop : dialogUnits)
        if (stop > (stops.empty() ? 0 : stops.back())) stops.push_back(stop);
    return stops;
}

// None: a stop every 32 dialog units; past the last, its spacing goes on.
int TabStopAt(const std::vector<int>& stops, int n)
{
    if (n < 0) return 0;
    // n counts from 0, so without stops the first tab goes to 32 and the second to 64.
    if (stops.empty()) return 32 * (n + 1);
    const int count = static_cast<int>(stops.size());
    if (n < count) return stops[static_cast<size_t>(n)];
    const int last = stops.back();
    // A single stop is its own spacing, measured from 0: {40} continues with 80. For {20, 50} the
    // spacing is 30, so n = 2 gives 50 + 30 * 1 = 80 and n = 3 gives 110.
    const int spacing = count == 1 ? last : last - stops[static_cast<size_t>(count - 2)];
    return last + spacing * (n - count + 1);
}

}  // namespace

void Edit::SetTabStops(const std::vector<int>& dialogUnits)
{
    // Replaces the earlier stops; an empty list brings back the default spacing.
    tabStops = RisingStops(dialogUnits);
    StateChanged();
}

int Edit::TabStopPosition(int n) const { return TabStopAt(tabStops, n); }

void ListBox::SetTabStops(const std::vector<int>& dialogUnits)
{
    tabStops = RisingStops(dialogUnits);
    StateChanged();
}

int ListBox::TabStopPosition(int n) const { return TabStopAt(tabStops, n); }

void Edit::UserType(const char* text)
{
    if (IsReadOnly() || !IsWindowEnabled())
        return;
    // text is the whole new content, not an addition to the old. The filters run before the limit,
    // so dropped characters do not use it up: with ES_NUMBER and a limit of 3, "1a2b34" becomes
    // "1234" and then "123".
    std::string t(text ? text : "");
    if (ControlStyle() & ES_NUMBER)
        t.erase(std::remove_if(t.begin(), t.end(), [](unsigned char c) { return !std::isdigit(c); }), t.end());
    if (!IsMultiLine())
        t.erase(std::remove_if(t.begin(), t.end(), [](char c) { return c == '\n' || c == '\r'; }), t.end());
    // A limit of 0 or less means none; the length is counted in bytes.
    if (limit > 0 && static_cast<int>(t.size()) > limit)
        t.resize(static_cast<size_t>(limit));
    // Compared after filtering, so input that comes down to the present text sends no
    // notification.
    if (GetWindowText().StringEqualsText(t.c_str()))
        return;
    SetWindowText(t.c_str());
    NotifyParent(EN_UPDATE);
    NotifyParent(EN_CHANGE);
}

// ---------------------------------------------------------------- ListBox

BEGIN_MESSAGE_MAP(ListBox, Control)
    ON_MESSAGE(LB_ADDSTRING, OnAddString)
    ON_MESSAGE(LB_INSERTSTRING, OnInsertString)
    ON_MESSAGE(LB_DELETESTRING, OnDeleteString)
    ON_MESSAGE(LB_RESETCONTENT, OnResetContent)
    ON_MESSAGE(LB_SETSEL, OnSetSel)
    ON_MESSAGE(LB_SETCURSEL, OnSetCurSel)
    ON_MESSAGE(LB_GETSEL, OnGetSel)
    ON_MESSAGE(LB_GETCURSEL, OnGetCurSel)
    ON_MESSAGE(LB_GETTEXT, OnGetText)
    ON_MESSAGE(LB_GETTEXTLEN, OnGetTextLen)
    ON_MESSAGE(LB_GETCOUNT, OnGetCount)
    ON_MESSAGE(LB_GETSELCOUNT, OnGetSelCount)
    ON_MESSAGE(LB_GETSELITEMS, OnGetSelItems)
    ON_MESSAGE(LB_GETITEMDATA, OnGetItemData)
    ON_MESSAGE(LB_SETITEMDATA, OnSetItemData)
    ON_MESSAGE(LB_GETTOPINDEX, OnGetTopIndex)
    ON_MESSAGE(LB_SETTOPINDEX, OnSetTopIndex)
END_MESSAGE_MAP()

void ListBox::ResetState()
{
    // Runs before the window is made, so unlike ResetContent it reports no change. It also
    // restores the item height and the tab stops, which ResetContent leaves alone.
    items.clear();
    cur = caret = anchor = -1;
    top = 0;
    itemHeight = 14;
    tabStops.clear();
}

void ListBox::OnControlCreated()
{
    if (IsOwnerDraw()) {
        // Asked once, for item 0, while the list is still empty; the answer becomes the common
        // height. An answer of 0 or less keeps the height set by ResetState.
        MeasureItemInfo m;
        m.ctlId = GetDlgCtrlID();
        m.itemId = 0;
        m.itemHeight = itemHeight;
        MeasureItem(m);
        if (m.itemHeight > 0)
            itemHeight = m.itemHeight;
    }
}

int ListBox::SortedPosition(const char* text) const
{
    return ::SortedPosition(items, text);
}

int ListBox::AddString(const char* text)
{
    const char* t = text ? text : "";
    // The answer is the item's final place, which in a sorted box need not be the last. Sorting
    // happens only here: InsertString puts the text where it is told, even with LBS_SORT.
    return InsertString(AddPosition(items, (ControlStyle() & LBS_SORT) != 0, t), t);
}

int ListBox::InsertString(int index, const char* text)
{
    index = InsertItem(items, index, text);
    // Uses the index corrected by InsertItem, which is never negative, so a cur or caret of -1
    // stays -1. Otherwise both keep naming the same item: with cur = 2, inserting at 1 makes it 3.
    if (cur >= index)
        ++cur;
    if (caret >= index)
        ++caret;
    StateChanged();
    return index;
}

int ListBox::DeleteString(int index)
{
    if (!Valid(index))
        return LB_ERR;
    items.erase(items.begin() + index);
    // Deleting the selected item leaves no selection, while a later one moves down with its item:
    // cur = 3 becomes 2 when item 1 goes.
    if (cur == index)
        cur = -1;
    else if (cur > index)
        --cur;
    if (caret > index)
        --caret;
    // Deleting the caret's own item leaves the caret on the one that took its place. Past the end
    // it falls back to the last item, or to -1 when the list is now empty; top stops at 0 instead.
    if (caret >= GetCount())
        caret = GetCount() - 1;
    if (anchor > index)
        --anchor;
    if (anchor >= GetCount())
        anchor = GetCount() - 1;
    if (top >= GetCount())
        top = std::max(0, GetCount() - 1);
    StateChanged();
    return GetCount();
}

void ListBox::ResetContent()
{
    items.clear();
    cur = caret = anchor = -1;
    top = 0;
    StateChanged();
}

int ListBox::GetText(int index, String& out) const
{
    if (!Valid(index))
        return LB_ERR;
    out = items[static_cast<size_t>(index)].text;
    return static_cast<int>(out.StringLength());
}

String ListBox::GetText(int index) const { return ItemTextAt(items, index); }

int ListBox::GetTextLen(int index) const
{
    return Valid(index) ? static_cast<int>(items[static_cast<size_t>(index)].text.StringLength()) : LB_ERR;
}

int ListBox::SetItemData(int index, std::uintptr_t data) { return SetItemDataAt(items, index, data, LB_ERR); }

std::uintptr_t ListBox::GetItemData(int index) const { return ItemDataAt(items, index); }

int ListBox::FindString(int startAfter, const char* prefix) const { return FindPrefixAfter(items, startAfter, prefix, LB_ERR); }

int ListBox::FindStringExact(int startAfter, const char* text) const
{
    return FindExactAfter(items, startAfter, text, LB_ERR);
}

int ListBox::GetCurSel() const
{
    // A multiple-selection box has no single choice, so the caret's item is the answer, and only
    // while it is selected.
    if (IsMultiple())
        return caret >= 0 && GetSel(caret) > 0 ? caret : LB_ERR;
    return cur;
}

int ListBox::SetCurSel(int index)
{
    if (IsMultiple())
        return LB_ERR;
    // -1 is accepted and clears both the selection and the caret. The parent is not notified; that
    // is left to UserClick.
    if (index != -1 && !Valid(index))
        return LB_ERR;
    cur = index;
    caret = index;
    // An item above the first shown line becomes the top line; in other cases the scroll position
    // stays.
    if (index >= 0 && index < top)
        top = index;
    StateChanged();
    return index;
}

int ListBox::SetSel(int index, bool select)
{
    if (!IsMultiple())
        return LB_ERR;
    // -1 sets or clears every item and leaves the caret where it was; a single index moves the
    // caret too.
    if (index == -1) {
        for (Item& i : items)
            i.selected = select;
    } else {
        if (!Valid(index))
            return LB_ERR;
        items[static_cast<size_t>(index)].selected = select;
        caret = index;
    }
    StateChanged();
    return 0;
}

int ListBox::GetSel(int index) const
{
    if (!Valid(index))
        return LB_ERR;
    // The choice of a single-selection box lives in cur, that of a multiple one in the items'
    // selected flags. Code that reads the selection must ask IsMultiple first, as the two are not
    // kept in step.
    if (!IsMultiple())
        return index == cur ? 1 : 0;
    return items[static_cast<size_t>(index)].selected ? 1 : 0;
}

int ListBox::GetSelCount() const
{
    if (!IsMultiple())
        return LB_ERR;
    return static_cast<int>(std::count_if(items.begin(), items.end(), [](const Item& i) { return i.selected; }));
}

int ListBox::GetSelItems(int maxItems, int* out) const
{
    if (!IsMultiple())
        return LB_ERR;
    int n = 0;
    // Stops when the buffer is full, so the answer may be less than GetSelCount. With maxItems at
    // 0 or below, out is not touched.
    for (int i = 0; i < GetCount() && n < maxItems; ++i) {
        if (items[static_cast<size_t>(i)].selected)
            out[n++] = i;
    }
    return n;
}

std::vector<int> ListBox::GetSelItems() const
{
    std::vector<int> out;
    // Unlike the buffer form, this one also serves single-selection boxes, with one entry or none.
    if (!IsMultiple()) {
        if (cur >= 0)
            out.push_back(cur);
        return out;
    }
    for (int i = 0; i < GetCount(); ++i) {
        if (items[static_cast<size_t>(i)].selected)
            out.push_back(i);
    }
    return out;
}

int ListBox::SetCaretIndex(int index)
{
    if (!Valid(index))
        return LB_ERR;
    caret = index;
    return 0;
}

int ListBox::SetTopIndex(int index)
{
    // An empty list accepts 0, the value top has after ResetContent.
    if (!Valid(index) && !(index == 0 && GetCount() == 0))
        return LB_ERR;
    top = index;
    StateChanged();
    return 0;
}

int ListBox::GetItemHeight(int index) const
{
    // An item's own height counts only with LBS_OWNERDRAWVARIABLE and once it has been set above
    // 0; otherwise the common height applies.
    if ((ControlStyle() & LBS_OWNERDRAWVARIABLE) && Valid(index) && items[static_cast<size_t>(index)].height > 0)
        return items[static_cast<size_t>(index)].height;
    return itemHeight;
}

int ListBox::SetItemHeight(int index, int height)
{
    if (height <= 0 || height > 255)
        return LB_ERR;
    // Without the variable style the index is ignored and the height applies to all items. With
    // it, an invalid index changes the common height, which items without their own still use.
    if ((ControlStyle() & LBS_OWNERDRAWVARIABLE) && Valid(index))
        items[static_cast<size_t>(index)].height = height;
    else
        itemHeight = height;
    StateChanged();
    return 0;
}

DrawItemInfo ListBox::ItemInfo(int index) const
{
    DrawItemInfo info;
    info.ctlId = GetDlgCtrlID();
    info.itemId = index;
    info.itemData = GetItemData(index);
    // GetSel gives LB_ERR for a bad index, so the test is for a positive answer, not merely a
    // nonzero one.
    if (GetSel(index) > 0)
        info.itemState |= ODS_SELECTED;
    if (index == caret && GetFocus() == this)
        info.itemState |= ODS_FOCUS;
    if (!IsWindowEnabled())
        info.itemState |= ODS_DISABLED;
    // The rectangle is relative to the client area, with the top item at 0. With top = 2 and
    // heights of 14, item 4 lies below two items and covers 28 to 42.
    int y = 0;
    for (int i = top; i < index; ++i)
        y += GetItemHeight(i);
    info.rcItem = Rect(0, y, GetClientSize().cx, y + GetItemHeight(index));
    return info;
}

void ListBox::UserClick(int index, bool extend)
{
    if (!Valid(index) || !IsWindowEnabled())
        return;
    // Three cases: a single-selection box moves cur; a box with LBS_MULTIPLESEL, or an extended
    // one with extend set, toggles just this item; a plain click in an extended box selects this
    // item and clears the rest.
    if (!IsMultiple()) {
        cur = index;
    } else if ((ControlStyle() & LBS_MULTIPLESEL) || (IsExtended() && extend)) {
        items[static_cast<size_t>(index)].selected = !items[static_cast<size_t>(index)].selected;
    } else {
        for (Item& i : items)
            i.selected = false;
        items[static_cast<size_t>(index)].selected = true;
    }
    caret = index;
    anchor = index;
    StateChanged();
    if (Notifies())
        NotifyParent(LBN_SELCHANGE);
}

void ListBox::UserSelectRange(int first, int last)
{
    if (!IsExtended() || !Valid(first) || !Valid(last) || !IsWindowEnabled())
        return;
    // The ends may come in either order: 5 and 2 select 2 to 5. The range replaces the former
    // selection, as items outside it are cleared in the same pass.
    if (first > last)
        std::swap(first, last);
    for (int i = 0; i < GetCount(); ++i)
        items[static_cast<size_t>(i)].selected = i >= first && i <= last;
    caret = last;
    StateChanged();
    if (Notifies())
        NotifyParent(LBN_SELCHANGE);
}

void ListBox::UserDoubleClick(int index)
{
    if (!Valid(index) || !IsWindowEnabled())
        return;
    // The double click counts as a click first, so the parent gets LBN_SELCHANGE before
    // LBN_DBLCLK, and a box with LBS_MULTIPLESEL toggles the item.
    UserClick(index);
    if (Notifies())
        NotifyParent(LBN_DBLCLK);
}

// The handlers from here on unpack the message parameters and mostly forward to the method of the
// same purpose, so a message and a direct call have the same effect.
LRESULT ListBox::OnAddString(WPARAM, LPARAM lParam) { return AddString(reinterpret_cast<const char*>(lParam)); }
LRESULT ListBox::OnInsertString(WPARAM wParam, LPARAM lParam)
{
    return InsertString(static_cast<int>(wParam), reinterpret_cast<const char*>(lParam));
}
LRESULT ListBox::OnDeleteString(WPARAM wParam, LPARAM) { return DeleteString(static_cast<int>(wParam)); }
LRESULT ListBox::OnResetContent(WPARAM, LPARAM)
{
    ResetContent();
    return 0;
}
// LB_SETSEL: wParam the new state, lParam the line (-1 all).
LRESULT ListBox::OnSetSel(WPARAM wParam, LPARAM lParam) { return SetSel(static_cast<int>(lParam), wParam != 0); }
LRESULT ListBox::OnSetCurSel(WPARAM wParam, LPARAM) { return SetCurSel(static_cast<int>(wParam)); }
LRESULT ListBox::OnGetSel(WPARAM wParam, LPARAM) { return GetSel(static_cast<int>(wParam)); }
LRESULT ListBox::OnGetCurSel(WPARAM, LPARAM) { return GetCurSel(); }
// LB_GETTEXT: lParam a buffer the caller sized with LB_GETTEXTLEN + 1.
LRESULT ListBox::OnGetText(WPARAM wParam, LPARAM lParam)
{
    int i = static_cast<int>(wParam);
    if (!Valid(i) || lParam == 0)
        return LB_ERR;
    const String& t = items[static_cast<size_t>(i)].text;
    // The + 1 copies the terminating zero, which the returned length leaves out: "abc" writes 4
    // bytes and answers 3.
    std::memcpy(reinterpret_cast<char*>(lParam), t.Text(), t.StringLength() + 1);
    return static_cast<LRESULT>(t.StringLength());
}
LRESULT ListBox::OnGetTextLen(WPARAM wParam, LPARAM) { return GetTextLen(static_cast<int>(wParam)); }
LRESULT ListBox::OnGetCount(WPARAM, LPARAM) { return GetCount(); }
LRESULT ListBox::OnGetSelCount(WPARAM, LPARAM) { return GetSelCount(); }
// LB_GETSELITEMS: wParam the room in the int buffer at lParam.
LRESULT ListBox::OnGetSelItems(WPARAM wParam, LPARAM lParam)
{
    if (lParam == 0)
        return LB_ERR;
    return GetSelItems(static_cast<int>(wParam), reinterpret_cast<int*>(lParam));
}
LRESULT ListBox::OnGetItemData(WPARAM wParam, LPARAM)
{
    int i = static_cast<int>(wParam);
    // GetItemData answers 0 for a bad index, which could also be stored data, so the index is
    // checked here to answer LB_ERR.
    return Valid(i) ? static_cast<LRESULT>(GetItemData(i)) : static_cast<LRESULT>(LB_ERR);
}
LRESULT ListBox::OnSetItemData(WPARAM wParam, LPARAM lParam)
{
    return SetItemData(static_cast<int>(wParam), static_cast<std::uintptr_t>(lParam));
}
LRESULT ListBox::OnGetTopIndex(WPARAM, LPARAM) { return top; }
LRESULT ListBox::OnSetTopIndex(WPARAM wParam, LPARAM) { return SetTopIndex(static_cast<int>(wParam)); }

// ---------------------------------------------------------------- ComboBox

int ComboBox::AddString(const char* text)
{
    const char* t = text ? text : "";
    return InsertString(AddPosition(items, (ControlStyle() & CBS_SORT) != 0, t), t);
}

int ComboBox::InsertString(int index, const char* text)
{
    index = InsertItem(items, index, text);
    if (cur >= index)
        ++cur;
    StateChanged();
    return index;
}

int ComboBox::DeleteString(int index)
{
    if (!ValidItem(items, index))
        return CB_ERR;
    items.erase(items.begin() + index);
    // The shown text goes with the chosen item. Text typed by the user has cur = -1, matches
    // neither branch and stays.
    if (cur == index) {
        cur = -1;
        SetWindowText("");
    } else if (cur > index) {
        --cur;
    }
    StateChanged();
    return GetCount();
}

void ComboBox::ResetContent()
{
    items.clear();
    cur = -1;
    SetWindowText("");
    StateChanged();
}

String ComboBox::GetLBText(int index) const { return ItemTextAt(items, index); }

int ComboBox::SetItemData(int index, std::uintptr_t data) { return SetItemDataAt(items, index, data, CB_ERR); }

std::uintptr_t ComboBox::GetItemData(int index) const { return ItemDataAt(items, index); }

int ComboBox::SetCurSel(int index)
{
    if (index < -1 || index >= GetCount())
        return CB_ERR;
    cur = index;
    // The window text follows the choice, and -1 empties it. No notification is sent here;
    // UserSelect adds CBN_SELCHANGE once the text is in place.
    SetWindowText(index >= 0 ? items[static_cast<size_t>(index)].text.Text() : "");
    StateChanged();
    return index;
}

int ComboBox::FindStringExact(int startAfter, const char* text) const
{
    return FindExactAfter(items, startAfter, text, CB_ERR);
}

int ComboBox::SelectString(int startAfter, const char* prefix)
{
    const int i = FindPrefixAfter(items, startAfter, prefix, CB_ERR);
    // When nothing matches, the earlier choice and its text stay.
    return i == CB_ERR ? CB_ERR : SetCurSel(i);
}

void ComboBox::UserSelect(int index)
{
    if (!ValidItem(items, index) || !IsWindowEnabled())
        return;
    SetCurSel(index);
    NotifyParent(CBN_SELCHANGE);
}

void ComboBox::UserType(const char* text)
{
    if (IsDropDownList() || !IsWindowEnabled())
        return;
    // Typed text belongs to no item, even when it equals one, so the choice is dropped before the
    // parent hears of the edit.
    cur = -1;
    SetWindowText(text);
    NotifyParent(CBN_EDITCHANGE);
}

// ---------------------------------------------------------------- ImageList

bool ImageList::Create(int cx, int cy, unsigned f, int initial, int)
{
    if (cx <= 0 || cy <= 0)
        return false;
    cell = Size(cx, cy);
    flags = f;
    // Calling Create again starts an empty list with the new cell size. initial only reserves
    // room; the clamp keeps a negative value from turning into a huge size and caps large ones.
    images.clear();
    images.reserve(static_cast<size_t>(std::clamp(initial, 0, 4096)));
    return true;
}

int ImageList::Add(const Surface* picture, Size pictureSize, Colour mask, bool masked)
{
    if (cell.cx <= 0 || cell.cy <= 0 || pictureSize.cx < cell.cx || pictureSize.cy < cell.cy)
        return -1;
    int first = GetImageCount();
    // Cuts one row of cells from the top of the picture and ignores a remainder narrower than a
    // cell: width 50 with cells of 16 gives cells at 0, 16 and 32. The mask is used only if the
    // list was created with ILC_MASK.
    for (int x = 0; x + cell.cx <= pictureSize.cx; x += cell.cx)
        AddCell(picture, Point(x, 0), mask, masked && (flags & ILC_MASK));
    return first;
}

int ImageList::AddCell(const Surface* picture, Point origin, Colour mask, bool masked)
{
    images.push_back(Image{picture, origin, mask, masked});
    return GetImageCount() - 1;
}

const ImageList::Image* ImageList::GetImage(int index) const
{
    // The pointer leads into the vector, so it holds only until images are added or the list is
    // created anew.
    return index >= 0 && index < GetImageCount() ? &images[static_cast<size_t>(index)] : nullptr;
}

// ---------------------------------------------------------------- TreeView

TreeItem TreeView::InsertItem(const char* text, int image, int selectedImage, TreeItem parent, TreeItem after)
{
    // Checked before parent is followed, so an item no longer in the tree is refused. A null
    // parent means the top level.
    if (parent != nullptr && !Contains(parent))
        return nullptr;
    auto& list = parent ? parent->children : roots;
    auto node = std::make_unique<TreeNode>();
    node->text.AssignText(text ? text : "");
    node->image = image;
    node->selectedImage = selectedImage;
    node->parent = parent;
    // Taken before the node is moved into its list. The lists own the nodes; nodes holds plain
    // pointers for membership tests and must change together with them and with count.
    TreeNode* raw = node.get();
    // The end is the default, which also serves TVI_LAST, a null after and an item that is not
    // among these siblings.
    size_t at = list.size();
    if (after == TVI_FIRST) {
        at = 0;
    } else if (after == TVI_SORT) {
        at = 0;
        // Equal texts keep their order of insertion, ignoring case. The siblings must already be
        // sorted for the place to be right.
        while (at < list.size() && strcasecmp(list[at]->text.Text(), raw->text.Text()) <= 0)
            ++at;
    } else if (after != TVI_LAST && after != nullptr) {
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].get() == after) {
                at = i + 1;
                break;
            }
        }
    }
    list.insert(list.begin() + static_cast<long>(at), std::move(node));
    nodes.insert(raw);
    ++count;
    StateChanged();
    return raw;
}

bool TreeView::DeleteItem(TreeItem item)
{
    if (item == TVI_ROOT)
        return DeleteAllItems();
    if (!Contains(item))
        return false;
    // Forget the selection when it lies in the removed branch.
    for (TreeItem s = selected; s != nullptr; s = s->parent) {
        if (s == item) {
            selected = nullptr;
            break;
        }
    }
    // Walks the branch with its own stack instead of recursion. Each node must leave nodes while
    // it still exists, since the erase below destroys the item and, through its children, the
    // whole branch. An item with two leaf children counts as 3 removed.
    std::vector<TreeItem> stack{item};
    unsigned removed = 0;
    while (!stack.empty()) {
        TreeItem t = stack.back();
        stack.pop_back();
        ++removed;
        nodes.erase(t);
        for (auto& c : t->children)
            stack.push_back(c.get());
    }
    auto& list = item->parent ? item->parent->children : roots;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const std::unique_ptr<TreeNode>& n) { return n.get() == item; }),
               list.end());
    count -= removed;
    StateChanged();
    return true;
}

bool TreeView::DeleteAllItems()
{
    roots.clear();
    nodes.clear();
    selected = nullptr;
    count = 0;
    StateChanged();
    return true;
}

TreeItem TreeView::GetRootItem() const { return roots.empty() ? nullptr : roots.front().get(); }

TreeItem TreeView::GetChildItem(TreeItem item) const
{
    // A null item stands for the top level, so the answer is then the first root.
    const auto& list = item ? item->children : roots;
    return list.empty() ? nullptr : list.front().get();
}

TreeItem TreeView::GetNextSiblingItem(TreeItem item) const
{
    if (item == nullptr)
        return nullptr;
    const auto& list = item->parent ? item->parent->children : roots;
    // i + 1 < size() also copes with an empty list, where size() - 1 would wrap round. The last
    // sibling has no successor and gives null. Each call searches from the front, so stepping
    // through a long level this way costs more with every step.
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        if (list[i].get() == item)
            return list[i + 1].get();
    }
    return nullptr;
}

TreeItem TreeView::GetPrevSiblingItem(TreeItem item) const
{
    if (item == nullptr)
        return nullptr;
    const auto& list = item->parent ? item->parent->children : roots;
    for (size_t i = 1; i < list.size(); ++i) {
        if (list[i].get() == item)
            return list[i - 1].get();
    }
    return nullptr;
}

bool TreeView::ItemHasChildren(TreeItem item) const { return item && !item->children.empty(); }

bool TreeView::SelectItem(TreeItem item)
{
    if (item != nullptr && !Contains(item))
        return false;
    // Selecting the present item again succeeds without a notification.
    if (item == selected)
        return true;
    selected = item;
    // Opens the ancestors so that the item can be seen; the item itself keeps its state. A null
    // item clears the selection and has no ancestors to open.
    for (TreeItem p = item ? item->parent : nullptr; p != nullptr; p = p->parent)
        p->expanded = true;
    StateChanged();
    // Sent for program calls as well as for user input, unlike the list box's SetCurSel. The new
    // selection is already stored when the handler runs.
    NotifyParent(TVN_SELCHANGED);
    return true;
}

// This and the text, data, image and expand calls below test only for null, so the item must still
// belong to the tree.
String TreeView::GetItemText(TreeItem item) const { return item ? item->text : String(); }

bool TreeView::SetItemText(TreeItem item, const char* text)
{
    if (item == nullptr)
        return false;
    item->text.AssignText(text ? text : "");
    StateChanged();
    return true;
}

bool TreeView::SetItemData(TreeItem item, std::uintptr_t data)
{
    if (item == nullptr)
        return false;
    item->data = data;
    return true;
}

std::uintptr_t TreeView::GetItemData(TreeItem item) const { return item ? item->data : 0; }

bool TreeView::SetItemImage(TreeItem item, int image, int selectedImage)
{
    if (item == nullptr)
        return false;
    item->image = image;
    item->selectedImage = selectedImage;
    StateChanged();
    return true;
}

bool TreeView::GetItemImage(TreeItem item, int& image, int& selectedImage) const
{
    if (item == nullptr)
        return false;
    image = item->image;
    selectedImage = item->selectedImage;
    return true;
}

bool TreeView::Expand(TreeItem item, unsigned code)
{
    if (item == nullptr)
        return false;
    // An unknown code changes nothing but still answers true; only a real change is reported.
    bool before = item->expanded;
    if (code == TVE_EXPAND)
        item->expanded = true;
    else if (code == TVE_COLLAPSE)
        item->expanded = false;
    else if (code == TVE_TOGGLE)
        item->expanded = !item->expanded;
    if (before != item->expanded)
        StateChanged();
    return true;
}

bool TreeView::EnsureVisible(TreeItem item)
{
    if (item == nullptr)
        return false;
    for (TreeItem p = item->parent; p != nullptr; p = p->parent)
        p->expanded = true;
    StateChanged();
    return true;
}

ImageList* TreeView::SetImageList(ImageList* list, int which)
{
    // A reference to the chosen member lets one path swap either list. Any value other than
    // TVSIL_STATE means the normal images. The former list is handed back and neither is deleted
    // here.
    ImageList*& slot = which == TVSIL_STATE ? stateImages : images;
    ImageList* old = slot;
    slot = list;
    StateChanged();
    return old;
}

std::vector<TreeItem> TreeView::AllItems() const
{
    std::vector<TreeItem> out;
    std::vector<TreeItem> stack;
    // Children go onto the stack in reverse so that the first is popped first, giving
    // top-to-bottom order with parents before children. For root A with children A1 and A2 and
    // root B, the result is A, A1, A2, B. Collapsed branches are included.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        TreeItem t = stack.back();
        stack.pop_back();
        out.push_back(t);
        for (auto it = t->children.rbegin(); it != t->children.rend(); ++it)
            stack.push_back(it->get());
    }
    return out;
}

TreeItem TreeView::FindItem(const char* text) const
{
    // Searches at every depth and answers the first match in top-to-bottom order when texts
    // repeat.
    for (TreeItem t : AllItems()) {
        if (t->text.StringEqualsText(text ? text : ""))
            return t;
    }
    return nullptr;
}

void TreeView::UserDoubleClick(TreeItem item)
{
    if (item == nullptr || !IsWindowEnabled())
        return;
    // If this changes the selection, the parent gets TVN_SELCHANGED before NM_DBLCLK.
    SelectItem(item);
    NotifyParent(NM_DBLCLK);
}

void TreeView::UserExpand(TreeItem item, unsigned code)
{
    // Expand answers true for any item that is not null, so the notification goes out even when
    // the item already had the wanted state.
    if (Expand(item, code))
        NotifyParent(TVN_ITEMEXPANDED);
}

// ---------------------------------------------------------------- Trackbar

void Trackbar::SetRange(int min, int max, bool)
{
    rangeMin = min;
    // A maximum below the minimum is raised to it, because std::clamp needs its bounds in order:
    // SetRange(5, 2) gives 5 to 5 and moves the position to 5.
    rangeMax = std::max(min, max);
    pos = std::clamp(pos, rangeMin, rangeMax);
    StateChanged();
}

void Trackbar::SetPos(int p)
{
    pos = std::clamp(p, rangeMin, rangeMax);
    StateChanged();
}

void Trackbar::UserSetPos(int newPos)
{
    if (!IsWindowEnabled())
        return;
    // Stored first, so that a handler asking the control gets the new position, and the message
    // carries the clamped pos rather than newPos.
    SetPos(newPos);
    Window* p = GetParent();
    if (p == nullptr)
        return;
    unsigned msg = IsVertical() ? WM_VSCROLL : WM_HSCROLL;
    // Plays the move as a finished drag: the thumb position in the high word, then TB_ENDTRACK.
    // The second message carries 0 instead of the position, so its handler has to ask the control.
    p->SendMessage(msg, MAKEWPARAM(TB_THUMBPOSITION, static_cast<unsigned>(pos)), static_cast<LPARAM>(GetHandle()));
    p->SendMessage(msg, MAKEWPARAM(TB_ENDTRACK, 0), static_cast<LPARAM>(GetHandle()));
}
