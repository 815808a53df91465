#pragma once
// Dialog controls as objects with state. Program calls change the state
// quietly (as the window system's messages do); the User* operations are what
// a person does (the wx backend calls them from native events, headless
// scripts call them directly): they change the state and notify the parent
// the way the window system would (WM_COMMAND with the control's id and a
// notification code, WM_HSCROLL from trackbars).

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "model/String.h"
#include "platform/core/DialogTemplate.h"
#include "platform/core/Window.h"

class DC;
class Surface;

class Control : public Window {
public:
    explicit Control(ControlKind k) : kind(k) {}
    ControlKind Kind() const { return kind; }
    // The control's own style bits (BS_, ES_, LBS_, ...).
    std::uint32_t ControlStyle() const { return GetStyle() & 0xFFFF; }

    // Creates the control as a child of parent; the rectangle is in pixels.
    bool CreateControl(const char* text, std::uint32_t style, const Rect& rect, Window* parent, unsigned id);
    // Creates it from a template item (its rectangle in dialog units).
    bool CreateFromItem(const DialogItem& item, Window* parent);

    // The user gives the control the focus.
    void UserFocus() { SetFocus(); }

    // Off: changes of the content are not shown one by one; turning it on
    // again shows them all at once (filling a long list or tree).
    void SetRedraw(bool on);

protected:
    // WM_COMMAND(id, code) to the parent, with this control's handle.
    void NotifyParent(unsigned code);
    void StateChanged()
    {
        if (redrawOff) {
            stateChangedMeanwhile = true;
        } else {
            Changed(WindowChange::State);
        }
    }
    // Called once the control exists, before the parent sees it.
    virtual void OnControlCreated() {}
    // A new control window starts empty, like a fresh one of the window system.
    virtual void ResetState() {}

private:
    ControlKind kind;
    bool redrawOff = false;
    bool stateChangedMeanwhile = false;
};

// Push buttons, check boxes, radio buttons and group boxes.
enum : int { BST_UNCHECKED = 0, BST_CHECKED = 1, BST_INDETERMINATE = 2 };

class Button : public Control {
public:
    explicit Button(ControlKind k = ControlKind::Button) : Control(k) {}
    int GetCheck() const { return check; }
    void SetCheck(int state);
    bool IsDefaultButton() const { return (ControlStyle() & BS_DEFPUSHBUTTON) != 0; }
    // The user clicks it: an automatic check box toggles, an automatic radio
    // button checks itself and clears the others of its group; then BN_CLICKED.
    // Nothing happens while it is disabled.
    void UserClick();
    // A radio button's group in window order (itself included); empty for other kinds.
    std::vector<Button*> RadioGroup();
    // A push button's picture in place of its text; the colour of
    // its top-left pixel is see-through. Null: the text.
    void SetImage(const Surface* s) { image = s; StateChanged(); }
    const Surface* GetImage() const { return image; }

protected:
    void ResetState() override { check = BST_UNCHECKED; }

private:
    int check = BST_UNCHECKED;
    const Surface* image = nullptr;
};

// Static text and pictures. A picture names its image in its text (a bitmap
// resource) or is given a surface to show.
class Static : public Control {
public:
    explicit Static(ControlKind k = ControlKind::Static) : Control(k) {}
    void SetImage(const Surface* s) { image = s; StateChanged(); }
    const Surface* GetImage() const { return image; }
    void UserClick();

private:
    const Surface* image = nullptr;
};

// Single- and multi-line edits; the text is the window text.
class Edit : public Control {
public:
    Edit() : Control(ControlKind::Edit) {}
    bool IsMultiLine() const { return (ControlStyle() & ES_MULTILINE) != 0; }
    bool IsReadOnly() const { return (ControlStyle() & ES_READONLY) != 0; }
    void SetReadOnly(bool on = true);
    // Characters the user may type (0: no limit).
    void SetLimitText(int n) { limit = n < 0 ? 0 : n; }
    int GetLimitText() const { return limit; }
    int GetLineCount() const;
    String GetLine(int index) const;
    void SetSel(int start, int end) { selStart = start; selEnd = end; }
    void GetSel(int* start, int* end) const;
    // Scrolls the caret (the selection's end) into view.
    void ScrollCaret();
    // Where the last ScrollCaret put the view, -1 before any.
    int ScrolledTo() const { return scrolledTo; }
    // Replaces the selection (at the end when there is none) by the text.
    void ReplaceSel(const char* text);
    // The user's typing ends with this text (cut at the limit; digits only with
    // ES_NUMBER); EN_CHANGE when it changed. Nothing while read-only or disabled.
    void UserType(const char* text);
    // Tab stops of a multi-line edit in dialog units: none gives a stop every
    // 32 units, one value a stop every that many units, several values those
    // stops and then on at the last one's spacing.
    void SetTabStops(const std::vector<int>& dialogUnits);
    const std::vector<int>& GetTabStops() const { return tabStops; }
    // Where the n-th tab stop (0-based) lies, in dialog units.
    int TabStopPosition(int n) const;

protected:
    void ResetState() override { limit = 0; selStart = selEnd = scrolledTo = -1; tabStops.clear(); }

private:
    std::vector<int> tabStops;
    int limit = 0;
    int scrolledTo = -1;
    int selStart = -1;
    int selEnd = -1;
};

// Owner drawing (list boxes with LBS_OWNERDRAWFIXED / VARIABLE).
enum : unsigned { ODA_DRAWENTIRE = 1, ODA_SELECT = 2, ODA_FOCUS = 4 };
enum : unsigned { ODS_SELECTED = 0x0001, ODS_GRAYED = 0x0002, ODS_DISABLED = 0x0004, ODS_FOCUS = 0x0010 };

struct DrawItemInfo {
    unsigned ctlId = 0;
    int itemId = -1;
    unsigned itemAction = ODA_DRAWENTIRE;
    unsigned itemState = 0;
    Rect rcItem;                 // in the list's client coordinates
    std::uintptr_t itemData = 0;
    DC* dc = nullptr;            // set up by the backend to draw the line
};

struct MeasureItemInfo {
    unsigned ctlId = 0;
    int itemId = -1;
    int itemWidth = 0;
    int itemHeight = 0;
    std::uintptr_t itemData = 0;
};

class ListBox : public Control {
public:
    ListBox() : Control(ControlKind::ListBox) {}

    int AddString(const char* text);
    int InsertString(int index, const char* text);   // -1: at the end
    int DeleteString(int index);                      // the count left, or LB_ERR
    void ResetContent();
    int GetCount() const { return static_cast<int>(items.size()); }
    int GetText(int index, String& out) const;        // its length, or LB_ERR
    String GetText(int index) const;
    int GetTextLen(int index) const;
    int SetItemData(int index, std::uintptr_t data);
    std::uintptr_t GetItemData(int index) const;      // 0 when out of range
    int FindString(int startAfter, const char* prefix) const;
    int FindStringExact(int startAfter, const char* text) const;

    // Single selection: the selected line or LB_ERR; -1 clears it.
    int GetCurSel() const;
    int SetCurSel(int index);
    // Multiple and extended selection; index -1 means every line.
    int SetSel(int index, bool select = true);
    int GetSel(int index) const;                      // > 0 when selected
    int GetSelCount() const;
    int GetSelItems(int maxItems, int* out) const;    // how many were written
    std::vector<int> GetSelItems() const;
    int GetCaretIndex() const { return caret; }
    int SetCaretIndex(int index);
    int GetTopIndex() const { return top; }
    int SetTopIndex(int index);
    int GetItemHeight(int index = 0) const;
    int SetItemHeight(int index, int height);

    bool IsMultiple() const { return (ControlStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
    bool IsExtended() const { return (ControlStyle() & LBS_EXTENDEDSEL) != 0; }
    bool IsOwnerDraw() const { return (ControlStyle() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
    bool Notifies() const { return (ControlStyle() & LBS_NOTIFY) != 0; }
    // With LBS_USETABSTOPS a tab in a line moves on to the next stop: in dialog
    // units, none given a stop every 32; past the last, its spacing goes on.
    bool UsesTabStops() const { return (ControlStyle() & LBS_USETABSTOPS) != 0; }
    void SetTabStops(const std::vector<int>& dialogUnits);
    int TabStopPosition(int n) const;

    // Owner drawing: the backend asks each line to draw itself.
    virtual void DrawItem(DrawItemInfo& info) { (void)info; }
    virtual void MeasureItem(MeasureItemInfo& info) { (void)info; }
    virtual int CompareItem(std::uintptr_t a, std::uintptr_t b) { (void)a; (void)b; return 0; }
    // Builds the drawing record of a line (the backend adds the DC).
    DrawItemInfo ItemInfo(int index) const;

    // What the user does. A click selects the line (single and extended: only
    // it; multiple: toggles it); with extend (Ctrl held) an extended list
    // toggles the line instead. LBN_SELCHANGE with LBS_NOTIFY.
    void UserClick(int index, bool extend = false);
    // Selects lines first..last as a Shift-click would (extended lists).
    void UserSelectRange(int first, int last);
    // A double click: the click, then LBN_DBLCLK with LBS_NOTIFY.
    void UserDoubleClick(int index);

    DECLARE_MESSAGE_MAP()

protected:
    void OnControlCreated() override;
    void ResetState() override;

private:
    struct Item {
        String text;
        std::uintptr_t data = 0;
        bool selected = false;
        int height = 0;
    };
    bool Valid(int index) const { return index >= 0 && index < GetCount(); }
    int SortedPosition(const char* text) const;
    LRESULT OnListMessage(unsigned message, WPARAM wParam, LPARAM lParam);

    LRESULT OnAddString(WPARAM, LPARAM lParam);
    LRESULT OnInsertString(WPARAM wParam, LPARAM lParam);
    LRESULT OnDeleteString(WPARAM wParam, LPARAM);
    LRESULT OnResetContent(WPARAM, LPARAM);
    LRESULT OnSetSel(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetCurSel(WPARAM wParam, LPARAM);
    LRESULT OnGetSel(WPARAM wParam, LPARAM);
    LRESULT OnGetCurSel(WPARAM, LPARAM);
    LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetTextLen(WPARAM wParam, LPARAM);
    LRESULT OnGetCount(WPARAM, LPARAM);
    LRESULT OnGetSelCount(WPARAM, LPARAM);
    LRESULT OnGetSelItems(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetItemData(WPARAM wParam, LPARAM);
    LRESULT OnSetItemData(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetTopIndex(WPARAM, LPARAM);
    LRESULT OnSetTopIndex(WPARAM wParam, LPARAM);

    std::vector<Item> items;
    int cur = -1;      // single selection
    int caret = -1;
    int anchor = -1;
    int top = 0;
    int itemHeight = 14;
    std::vector<int> tabStops;
};

class ComboBox : public Control {
public:
    ComboBox() : Control(ControlKind::ComboBox) {}
    int AddString(const char* text);
    int InsertString(int index, const char* text);
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const { return static_cast<int>(items.size()); }
    String GetLBText(int index) const;
    int SetItemData(int index, std::uintptr_t data);
    std::uintptr_t GetItemData(int index) const;
    int GetCurSel() const { return cur; }
    // Selects the line (its text becomes the window text); -1 clears.
    int SetCurSel(int index);
    int FindStringExact(int startAfter, const char* text) const;
    int SelectString(int startAfter, const char* prefix);
    bool IsDropDownList() const { return (ControlStyle() & CBS_TYPEMASK) == CBS_DROPDOWNLIST; }
    // The user picks a line: CBN_SELCHANGE.
    void UserSelect(int index);
    // The user types into the edit part (not for drop-down lists): CBN_EDITCHANGE.
    void UserType(const char* text);

protected:
    void ResetState() override { items.clear(); cur = -1; }

private:
    struct Item {
        String text;
        std::uintptr_t data = 0;
    };
    std::vector<Item> items;
    int cur = -1;
};

// Image lists: cells of one size cut from pictures, with an optional mask colour.
enum : unsigned { ILC_MASK = 0x0001, ILC_COLOR24 = 0x0018, ILC_COLOR32 = 0x0020 };

class ImageList {
public:
    struct Image {
        const Surface* surface = nullptr;   // not owned
        Point origin;                       // the cell's top-left in the surface
        Colour mask = 0;
        bool masked = false;
    };
    bool Create(int cx, int cy, unsigned flags, int initial, int grow);
    void DeleteImageList() { images.clear(); cell = Size(); }
    // Adds every cell of the picture (left to right); answers the first new index or -1.
    int Add(const Surface* picture, Size pictureSize, Colour mask, bool masked = true);
    int AddCell(const Surface* picture, Point origin, Colour mask, bool masked);
    int GetImageCount() const { return static_cast<int>(images.size()); }
    Size CellSize() const { return cell; }
    const Image* GetImage(int index) const;

private:
    Size cell;
    unsigned flags = 0;
    std::vector<Image> images;
};

struct TreeNode;
using TreeItem = TreeNode*;
// Insert-after places (TVI_ROOT is the null item).
extern TreeNode* const TVI_FIRST;
extern TreeNode* const TVI_LAST;
extern TreeNode* const TVI_SORT;
constexpr TreeItem TVI_ROOT = nullptr;
enum : unsigned { TVE_COLLAPSE = 1, TVE_EXPAND = 2, TVE_TOGGLE = 3 };
enum : int { TVSIL_NORMAL = 0, TVSIL_STATE = 2 };

struct TreeNode {
    String text;
    int image = 0;
    int selectedImage = 0;
    std::uintptr_t data = 0;
    bool expanded = false;
    TreeNode* parent = nullptr;
    std::vector<std::unique_ptr<TreeNode>> children;
};

class TreeView : public Control {
public:
    TreeView() : Control(ControlKind::TreeView) {}
    TreeItem InsertItem(const char* text, int image, int selectedImage, TreeItem parent = TVI_ROOT,
                        TreeItem after = TVI_LAST);
    TreeItem InsertItem(const char* text, TreeItem parent = TVI_ROOT, TreeItem after = TVI_LAST)
    {
        return InsertItem(text, 0, 0, parent, after);
    }
    bool DeleteItem(TreeItem item);
    bool DeleteAllItems();
    TreeItem GetRootItem() const;
    TreeItem GetChildItem(TreeItem item) const;
    TreeItem GetNextSiblingItem(TreeItem item) const;
    TreeItem GetPrevSiblingItem(TreeItem item) const;
    TreeItem GetParentItem(TreeItem item) const { return item ? item->parent : nullptr; }
    bool ItemHasChildren(TreeItem item) const;
    TreeItem GetSelectedItem() const { return selected; }
    // Selecting another item sends TVN_SELCHANGED, as the window system does.
    bool SelectItem(TreeItem item);
    String GetItemText(TreeItem item) const;
    bool SetItemText(TreeItem item, const char* text);
    bool SetItemData(TreeItem item, std::uintptr_t data);
    std::uintptr_t GetItemData(TreeItem item) const;
    bool SetItemImage(TreeItem item, int image, int selectedImage);
    bool GetItemImage(TreeItem item, int& image, int& selectedImage) const;
    bool Expand(TreeItem item, unsigned code);
    bool IsExpanded(TreeItem item) const { return item && item->expanded; }
    bool EnsureVisible(TreeItem item);
    ImageList* SetImageList(ImageList* list, int which = TVSIL_NORMAL);
    ImageList* GetImageList(int which = TVSIL_NORMAL) const { return which == TVSIL_STATE ? stateImages : images; }
    unsigned GetCount() const { return count; }
    // Every item, depth first in display order.
    std::vector<TreeItem> AllItems() const;
    // The first item with this text, depth first.
    TreeItem FindItem(const char* text) const;

    void UserSelect(TreeItem item) { SelectItem(item); }
    void UserDoubleClick(TreeItem item);
    void UserExpand(TreeItem item, unsigned code);

protected:
    void ResetState() override { roots.clear(); nodes.clear(); selected = nullptr; count = 0; }

private:
    bool Contains(TreeItem item) const { return item != nullptr && nodes.count(item) != 0; }
    std::vector<std::unique_ptr<TreeNode>> roots;
    std::unordered_set<TreeItem> nodes;   // every item, for checking handles
    TreeItem selected = nullptr;
    unsigned count = 0;
    ImageList* images = nullptr;
    ImageList* stateImages = nullptr;
};

class Trackbar : public Control {
public:
    Trackbar() : Control(ControlKind::Trackbar) {}
    void SetRange(int min, int max, bool redraw = false);
    int GetRangeMin() const { return rangeMin; }
    int GetRangeMax() const { return rangeMax; }
    void SetPos(int pos);
    int GetPos() const { return pos; }
    void SetTicFreq(int f) { ticFreq = f; StateChanged(); }
    int GetTicFreq() const { return ticFreq; }
    void SetPageSize(int n) { pageSize = n; }
    int GetPageSize() const { return pageSize; }
    void SetLineSize(int n) { lineSize = n; }
    int GetLineSize() const { return lineSize; }
    bool IsVertical() const { return (ControlStyle() & TBS_VERT) != 0; }
    // The user drags the thumb there: WM_HSCROLL (WM_VSCROLL when vertical) to
    // the parent with TB_THUMBPOSITION and the position, then TB_ENDTRACK.
    void UserSetPos(int newPos);

protected:
    void ResetState() override { rangeMin = 0; rangeMax = 100; pos = 0; ticFreq = 1; pageSize = 20; lineSize = 1; }

private:
    int rangeMin = 0;
    int rangeMax = 100;
    int pos = 0;
    int ticFreq = 1;
    int pageSize = 20;
    int lineSize = 1;
};

// A new control object of the kind (what a dialog makes for a template item).
std::unique_ptr<Control> MakeControl(ControlKind kind);
