#pragma once
// Menus, accelerator tables and the command update pass, as plain data with
// ids, texts, check and enable states. Named menus and accelerator tables are
// the program's resources (Resources.h).

#include <cstdint>
#include <memory>
#include <vector>

#include "model/String.h"
#include "platform/core/Messages.h"

class Application;
class Window;

// What an update handler (ON_UPDATE_COMMAND_UI) may say about one command; the
// caller applies it to the menu item, tool-bar button or status-bar pane.
class CommandUI {
public:
    explicit CommandUI(unsigned commandId) : id(commandId) {}
    void Enable(bool on = true) { enabled = on; enableSet = true; }
    // 0 clear, 1 checked, 2 indeterminate.
    void SetCheck(int state = 1) { check = state; checkSet = true; }
    void SetText(const char* t) { text.AssignText(t ? t : ""); textSet = true; }

    unsigned id;
    bool enabled = true;
    bool enableSet = false;
    int check = 0;
    bool checkSet = false;
    String text;
    bool textSet = false;
};

class Menu;

struct MenuItem {
    unsigned id = 0;   // 0 for separators and popups
    String text;
    bool separator = false;
    bool checked = false;
    bool enabled = true;
    // Has been checked, or its update handler sets its check: a native menu
    // shows it as a check item from the start.
    bool checkable = false;
    std::unique_ptr<Menu> popup;
};

// Menu template data: {text, id} items, {text, {children}} popups, {} separators.
struct MenuTemplateItem {
    const char* text = nullptr;   // null: separator
    unsigned id = 0;
    std::vector<MenuTemplateItem> popup;
    bool isPopup = false;

    MenuTemplateItem() = default;
    MenuTemplateItem(const char* t, unsigned i) : text(t), id(i) {}
    MenuTemplateItem(const char* t, std::vector<MenuTemplateItem> children)
        : text(t), popup(std::move(children)), isPopup(true)
    {
    }
};

enum : unsigned { MF_BYCOMMAND = 0x0000, MF_BYPOSITION = 0x0400 };

class Menu {
public:
    Menu() = default;
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    // Replaces the content by the named menu resource; false when there is none.
    bool LoadMenu(const char* name);
    void LoadTemplate(const std::vector<MenuTemplateItem>& items);
    void DestroyMenu() { items.clear(); }

    void AppendItem(unsigned id, const char* text);
    void AppendSeparator();
    Menu* AppendPopup(const char* text);
    // Inserts before position pos (at the end when pos is out of range).
    void InsertItem(int pos, unsigned id, const char* text);

    int GetMenuItemCount() const { return static_cast<int>(items.size()); }
    MenuItem* ItemAt(int pos);
    const MenuItem* ItemAt(int pos) const;
    Menu* GetSubMenu(int pos) const;
    // The item with the command id, searched through every popup.
    MenuItem* FindItem(unsigned id);
    const MenuItem* FindItem(unsigned id) const;
    // The item whose text is the given one (separators and ampersands ignored), recursively.
    MenuItem* FindItemByText(const char* text);

    // By command id through every popup; false when no item has the id.
    bool CheckMenuItem(unsigned id, bool checked);
    bool SetItemText(unsigned id, const char* text);
    // Gives the item a new id and text.
    bool ModifyMenu(unsigned id, unsigned newId, const char* text);
    bool RemoveMenu(unsigned id, unsigned flags = MF_BYCOMMAND);
    bool IsChecked(unsigned id) const;
    bool IsEnabled(unsigned id) const;
    // Text of the item (or popup) at a position; empty when out of range.
    String GetMenuString(int pos) const;
    bool SetMenuString(int pos, const char* text);

    // The update pass: for every command item, the target's update handler
    // decides; without one, the item is enabled exactly when the target maps a
    // command handler for its id.
    void UpdateCommands(Window& target);

    // Every command id, in menu order.
    std::vector<unsigned> CommandIds() const;

private:
    std::vector<MenuItem> items;
};

// The update pass for one command: its update handler decides; without one it
// is enabled exactly when the target maps a command handler for it.
bool IsCommandEnabled(Window& target, unsigned id);
// The user chose a menu item: WM_COMMAND (id, CMD_MENU) is posted to the
// target unless the command is disabled (false then).
bool PostMenuCommand(Window& target, unsigned id);

// One accelerator: virtual key with modifiers to a command id.
enum : unsigned { FVIRTKEY = 0x01, FSHIFT = 0x04, FCONTROL = 0x08, FALT = 0x10 };
struct Accelerator {
    unsigned flags = FVIRTKEY;
    unsigned key = 0;
    unsigned command = 0;
};

class AcceleratorTable {
public:
    AcceleratorTable() = default;
    explicit AcceleratorTable(std::vector<Accelerator> e) : entries(std::move(e)) {}
    // Loads the named resource; false when there is none.
    bool Load(const char* name);
    // The command for a WM_KEYDOWN / WM_SYSKEYDOWN with the modifier keys now
    // down (Shift, Ctrl and Alt must match exactly); 0 when none.
    unsigned Translate(const Message& m, const Application& app) const;
    const std::vector<Accelerator>& Entries() const { return entries; }
    bool Empty() const { return entries.empty(); }

private:
    std::vector<Accelerator> entries;
};
