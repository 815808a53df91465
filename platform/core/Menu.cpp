/*
 * Keeps a menu as a tree of items, and looks up, edits and refreshes them by command id, position
 * or text. Each popup item owns its submenu, and most work on ids recurses through these. The
 * update pass asks a target window about each command and stores the answer in the item, while
 * IsCommandEnabled applies the same rule without touching a menu. Accelerator tables turn a key
 * message into a command id, leaving it to the caller to send.
 */
#include "platform/core/Menu.h"

#include <cstring>

#include "platform/core/Application.h"
#include "platform/core/Resources.h"
#include "platform/core/Window.h"

namespace {
// Menu texts compare without their '&' mnemonic marks and the tab-separated key hint.
std::string Plain(const char* t)
{
    std::string out;
    for (const char* p = t; *p && *p != '\t'; ++p) {
        if (*p != '&')
            out += *p;
    }
    return out;
}
}  // namespace

// An unknown name answers false and leaves the present items as they were.
bool Menu::LoadMenu(const char* name)
{
    const std::vector<MenuTemplateItem>* t = FindMenuResource(name);
    if (t == nullptr)
        return false;
    LoadTemplate(*t);
    return true;
}

void Menu::LoadTemplate(const std::vector<MenuTemplateItem>& tmpl)
{
    items.clear();
    for (const MenuTemplateItem& t : tmpl) {
        // The popup test comes first, because a null text means a separator only for items that
        // are not popups. Each submenu fills itself by the same method.
        if (t.isPopup) {
            AppendPopup(t.text)->LoadTemplate(t.popup);
        } else if (t.text == nullptr) {
            AppendSeparator();
        } else {
            AppendItem(t.id, t.text);
        }
    }
}

void Menu::AppendItem(unsigned id, const char* text)
{
    MenuItem item;
    item.id = id;
    item.text.AssignText(text ? text : "");
    items.push_back(std::move(item));
}

void Menu::AppendSeparator()
{
    MenuItem item;
    item.separator = true;
    items.push_back(std::move(item));
}

// The returned submenu stays owned by its item. It is allocated on its own, so the pointer
// survives growth of the item list, but not removal of the item or a reload.
Menu* Menu::AppendPopup(const char* text)
{
    MenuItem item;
    item.text.AssignText(text ? text : "");
    item.popup = std::make_unique<Menu>();
    items.push_back(std::move(item));
    return items.back().popup.get();
}

void Menu::InsertItem(int pos, unsigned id, const char* text)
{
    MenuItem item;
    item.id = id;
    item.text.AssignText(text ? text : "");
    // A position outside the list, such as -1 or the current count, appends.
    if (pos < 0 || pos >= GetMenuItemCount())
        items.push_back(std::move(item));
    else
        items.insert(items.begin() + pos, std::move(item));
}

// The pointer refers into the item vector, so adding or removing items can invalidate it.
MenuItem* Menu::ItemAt(int pos)
{
    return pos >= 0 && pos < GetMenuItemCount() ? &items[static_cast<size_t>(pos)] : nullptr;
}

const MenuItem* Menu::ItemAt(int pos) const
{
    return pos >= 0 && pos < GetMenuItemCount() ? &items[static_cast<size_t>(pos)] : nullptr;
}

Menu* Menu::GetSubMenu(int pos) const
{
    const MenuItem* item = ItemAt(pos);
    return item ? item->popup.get() : nullptr;
}

// Searches depth first and returns the first match. Popup headings and separators are never
// matched by id, so looking for 0 does not stop at them.
MenuItem* Menu::FindItem(unsigned id)
{
    for (MenuItem& item : items) {
        if (item.popup) {
            if (MenuItem* found = item.popup->FindItem(id))
                return found;
        } else if (!item.separator && item.id == id) {
            return &item;
        }
    }
    return nullptr;
}

const MenuItem* Menu::FindItem(unsigned id) const { return const_cast<Menu*>(this)->FindItem(id); }

MenuItem* Menu::FindItemByText(const char* text)
{
    std::string want = Plain(text);
    for (MenuItem& item : items) {
        // Unlike the search by id, a popup's own heading can match, and it is tested before the
        // items below it.
        if (!item.separator && Plain(item.text.Text()) == want)
            return &item;
        if (item.popup) {
            if (MenuItem* found = item.popup->FindItemByText(text))
                return found;
        }
    }
    return nullptr;
}

bool Menu::CheckMenuItem(unsigned id, bool checked)
{
    MenuItem* item = FindItem(id);
    if (!item)
        return false;
    item->checked = checked;
    // Once checked, an item stays checkable after the mark is removed.
    item->checkable = item->checkable || checked;
    return true;
}

bool Menu::SetItemText(unsigned id, const char* text)
{
    MenuItem* item = FindItem(id);
    if (!item)
        return false;
    item->text.AssignText(text ? text : "");
    return true;
}

// A null text keeps the old one here, whereas SetItemText would empty it.
bool Menu::ModifyMenu(unsigned id, unsigned newId, const char* text)
{
    MenuItem* item = FindItem(id);
    if (!item)
        return false;
    item->id = newId;
    if (text)
        item->text.AssignText(text);
    return true;
}

// A position counts within this menu alone, while a command id is searched for in submenus too. A
// popup itself can be removed only by position, which destroys everything below it.
bool Menu::RemoveMenu(unsigned id, unsigned flags)
{
    if (flags & MF_BYPOSITION) {
        if (static_cast<int>(id) >= GetMenuItemCount())
            return false;
        items.erase(items.begin() + static_cast<long>(id));
        return true;
    }
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].popup) {
            if (items[i].popup->RemoveMenu(id, flags))
                return true;
        } else if (!items[i].separator && items[i].id == id) {
            items.erase(items.begin() + static_cast<long>(i));
            return true;
        }
    }
    return false;
}

bool Menu::IsChecked(unsigned id) const
{
    const MenuItem* item = FindItem(id);
    return item && item->checked;
}

bool Menu::IsEnabled(unsigned id) const
{
    const MenuItem* item = FindItem(id);
    return item && item->enabled;
}

String Menu::GetMenuString(int pos) const
{
    const MenuItem* item = ItemAt(pos);
    return item ? item->text : String();
}

bool Menu::SetMenuString(int pos, const char* text)
{
    MenuItem* item = ItemAt(pos);
    if (!item)
        return false;
    item->text.AssignText(text ? text : "");
    return true;
}

// Popup headings get no state of their own; only the commands under them are asked about. Where no
// update handler answers, having a command handler decides whether the item is enabled, and its
// check and text stay as they were.
void Menu::UpdateCommands(Window& target)
{
    for (MenuItem& item : items) {
        if (item.popup) {
            item.popup->UpdateCommands(target);
            continue;
        }
        if (item.separator)
            continue;
        CommandUI ui(item.id);
        if (target.UpdateCommandUI(ui)) {
            item.enabled = ui.enableSet ? ui.enabled : true;
            if (ui.checkSet) {
                item.checked = ui.check != 0;
                item.checkable = true;
            }
            if (ui.textSet)
                item.text = ui.text;
        } else {
            item.enabled = target.HasCommandHandler(item.id);
        }
    }
}

bool IsCommandEnabled(Window& target, unsigned id)
{
    CommandUI ui(id);
    // A handler that ran but left the enable state unset counts as enabled, matching what
    // UpdateCommands stores.
    return target.UpdateCommandUI(ui) ? (!ui.enableSet || ui.enabled) : target.HasCommandHandler(id);
}

bool PostMenuCommand(Window& target, unsigned id)
{
    if (!IsCommandEnabled(target, id))
        return false;
    // Posted, not sent, so the command runs later from the message queue, and true does not mean
    // it has been handled.
    return target.PostMessage(WM_COMMAND, MAKEWPARAM(id, CMD_MENU), 0);
}

// Ids come in menu order with each submenu's in its heading's place; duplicates are kept.
std::vector<unsigned> Menu::CommandIds() const
{
    std::vector<unsigned> ids;
    for (const MenuItem& item : items) {
        if (item.popup) {
            auto sub = item.popup->CommandIds();
            ids.insert(ids.end(), sub.begin(), sub.end());
        } else if (!item.separator) {
            ids.push_back(item.id);
        }
    }
    return ids;
}

bool AcceleratorTable::Load(const char* name)
{
    const std::vector<Accelerator>* e = FindAcceleratorResource(name);
    if (e == nullptr)
        return false;
    // The table takes its own copy, replacing the former entries; an unknown name leaves those in
    // place.
    entries = *e;
    return true;
}

unsigned AcceleratorTable::Translate(const Message& m, const Application& app) const
{
    if (m.message != WM_KEYDOWN && m.message != WM_SYSKEYDOWN)
        return 0;
    // GetKeyState sets the high bit while a key is down, which makes the value negative.
    bool shift = app.GetKeyState(VK_SHIFT) < 0;
    bool ctrl = app.GetKeyState(VK_CONTROL) < 0;
    bool alt = app.GetKeyState(VK_MENU) < 0;
    for (const Accelerator& a : entries) {
        if (a.key != m.wParam)
            continue;
        // All three modifiers must match exactly, so Ctrl+Shift+S does not trigger an entry that
        // asks for Ctrl+S alone. The first matching entry wins, and 0 is returned when there is
        // none.
        if (((a.flags & FSHIFT) != 0) != shift || ((a.flags & FCONTROL) != 0) != ctrl ||
            ((a.flags & FALT) != 0) != alt)
            continue;
        return a.command;
    }
    return 0;
}
