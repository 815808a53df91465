#pragma once
// A unit group shown as counters: each line its unit's picture and
// "<name>[, <parent>][ (T)| (R)]". The list keeps its own copy of the units,
// so viewing never touches the group it was made from.

#include "model/String.h"
#include "model/Unit.h"
#include "platform/core/Dialog.h"
#include "shell/UnitListBox.h"

// "<name>, <parent>" with " (T)" in travel mode, else " (R)" in rail mode.
String CounterLine(const Unit& unit);

class CounterListBox : public UnitListBox {
public:
    // A deep copy: each unit with its attached units.
    explicit CounterListBox(const UnitList& group);

    const UnitList& Units() const { return units; }
    // Line -1 is the last unit.
    const Unit* UnitOfItem(int line) const override;
    void FillCounterList();

private:
    UnitList units;
};

class CounterListDialog : public Dialog {
public:
    static constexpr unsigned kListId = 101;

    // style: 0 unit symbols, 1 counter pictures.
    CounterListDialog(Window* parent, const UnitList& group, int style = 0);

    CounterListBox& Counters() { return list; }
    bool OnInitDialog() override;

private:
    CounterListBox list;
    int style;
};
