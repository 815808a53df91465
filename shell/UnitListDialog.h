#pragma once
// A list of order-of-battle unit entries, each with the names of the
// organisations above it.

#include "model/Lists.h"
#include "model/String.h"
#include "platform/core/Dialog.h"

class OobUnit;

// "<name>, <parent>, <its parent>, ..." up to the top of the tree.
String UnitEntryLine(const OobUnit& unit);

class UnitListDialog : public Dialog {
public:
    static constexpr unsigned kListId = 101;

    // `units` holds OobUnit pointers (not owned); the dialog keeps a copy of the list.
    UnitListDialog(Window* parent, const IntList& units);

    ListBox& UnitList() { return list; }
    bool OnInitDialog() override;

private:
    IntList units;
    ListBox list;
};
