#pragma once
// The program's resources, registered as C++ data by name or number: menus,
// accelerator tables, strings (tool-bar prompts "Prompt\nTip") and dialog
// templates. Register them where the code that uses them lives, through a
// static ResourceRegistration in the same source file, so that the linker keeps
// them with that code.

#include <functional>
#include <vector>

#include "model/String.h"
#include "platform/core/Menu.h"

struct DialogTemplate;

void RegisterMenu(const char* name, std::vector<MenuTemplateItem> items);
const std::vector<MenuTemplateItem>* FindMenuResource(const char* name);

void RegisterAccelerators(const char* name, std::vector<Accelerator> entries);
const std::vector<Accelerator>* FindAcceleratorResource(const char* name);

void RegisterString(unsigned id, const char* text);
// The string resource, empty when there is none.
String LoadString(unsigned id);
bool HasString(unsigned id);

// The template must live as long as the process (static data).
void RegisterDialogTemplate(const DialogTemplate* t);
const DialogTemplate* FindDialogTemplate(const char* name);

struct ResourceRegistration {
    explicit ResourceRegistration(const std::function<void()>& registerThem) { registerThem(); }
};
