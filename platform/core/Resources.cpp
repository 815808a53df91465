/*
 * Holds four process-wide tables, for menus, accelerators, strings and dialog templates, behind
 * free functions. Registering under a key already present replaces the entry; a lookup that finds
 * nothing gives null or an empty string. Nothing here locks the tables or removes an entry.
 */
#include "platform/core/Resources.h"

#include <map>
#include <string>

#include "platform/core/DialogTemplate.h"
#include "platform/core/DialogTemplateList.h"

namespace {
struct Store {
    std::map<std::string, std::vector<MenuTemplateItem>> menus;
    std::map<std::string, std::vector<Accelerator>> accelerators;
    std::map<unsigned, std::string> strings;
    std::map<std::string, const DialogTemplate*> dialogs;
};
// Built on the first call, so static registrations in other source files may run before this
// file's own statics.
Store& TheStore()
{
    static Store store;
    return store;
}
std::string Key(const char* name) { return name ? name : ""; }
}  // namespace

void RegisterMenu(const char* name, std::vector<MenuTemplateItem> items)
{
    TheStore().menus[Key(name)] = std::move(items);
}

// The pointer survives later registrations of other names, because map nodes do not move;
// registering the same name again changes the vector behind it.
const std::vector<MenuTemplateItem>* FindMenuResource(const char* name)
{
    auto& m = TheStore().menus;
    auto it = m.find(Key(name));
    return it == m.end() ? nullptr : &it->second;
}

void RegisterAccelerators(const char* name, std::vector<Accelerator> entries)
{
    TheStore().accelerators[Key(name)] = std::move(entries);
}

const std::vector<Accelerator>* FindAcceleratorResource(const char* name)
{
    auto& m = TheStore().accelerators;
    auto it = m.find(Key(name));
    return it == m.end() ? nullptr : &it->second;
}

void RegisterString(unsigned id, const char* text) { TheStore().strings[id] = text ? text : ""; }

String LoadString(unsigned id)
{
    auto& m = TheStore().strings;
    auto it = m.find(id);
    return it == m.end() ? String() : String(it->second.c_str());
}

// Tells a registered empty text from a missing id, which LoadString answers alike.
bool HasString(unsigned id) { return TheStore().strings.count(id) != 0; }

void RegisterDialogTemplate(const DialogTemplate* t)
{
    if (t != nullptr && t->name != nullptr)
        TheStore().dialogs[t->name] = t;
}

std::vector<const DialogTemplate*> RegisteredDialogTemplates()
{
    std::vector<const DialogTemplate*> out;
    for (const auto& entry : TheStore().dialogs)
        out.push_back(entry.second);
    return out;
}

const DialogTemplate* FindDialogTemplate(const char* name)
{
    auto& m = TheStore().dialogs;
    auto it = m.find(Key(name));
    return it == m.end() ? nullptr : it->second;
}
