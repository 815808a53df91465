#pragma once
// Every dialog template the program registered, for checks that walk them all.

#include <vector>

struct DialogTemplate;

std::vector<const DialogTemplate*> RegisteredDialogTemplates();
