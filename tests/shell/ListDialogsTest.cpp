// The unit and counter lists other dialogs open on a double click.

#include <memory>

#include "ShellFixture.h"
#include "model/Oob.h"
#include "model/ScheduledEvents.h"
#include "shell/CounterListDialog.h"
#include "shell/UnitListDialog.h"

namespace {

// "6th Army" > "12th Division" > "3rd Battalion" (a unit type).
struct SmallOob {
    // Only army is owned here; the other three point into its tree, so they are good only as long
    // as it lives. top hangs straight from the army, without a division, and gives the shorter
    // chain of names.
    SmallOob()
    {
        army = std::make_unique<OobOrganization>(0, LevelA, nullptr);
        army->name.AssignText("6th Army");
        division = static_cast<OobOrganization*>(army->AppendChild(new OobOrganization(0, LevelD, army.get())));
        division->name.AssignText("12th Division");
        battalion = static_cast<OobUnit*>(division->AppendChild(new OobUnit(0, LevelB, division)));
        battalion->name.AssignText("3rd Battalion");
        top = static_cast<OobUnit*>(army->AppendChild(new OobUnit(0, LevelB, army.get())));
        top->name.AssignText("Army Guard");
    }
    std::unique_ptr<OobOrganization> army;
    OobOrganization* division;
    OobUnit* battalion;
    OobUnit* top;
};

}  // namespace

TEST(ListDialogTexts, CounterLines)
{
    SmallOob oob;
    OobUnit orphan(0, LevelB, nullptr);
    orphan.name.AssignText("Lone Company");
    // Travel mode wins when both flags are set, so the fourth row ends in (T), not (R). A type
    // without a parent gives its own name with no comma, and a counter without a type gives an
    // empty line.
    struct Case {
        OobUnit* type;
        std::uint32_t status;
        const char* line;
    } cases[] = {
        {oob.battalion, 0, "3rd Battalion, 12th Division"},
        {oob.battalion, StatusTravelMode, "3rd Battalion, 12th Division (T)"},
        {oob.battalion, StatusRailMode, "3rd Battalion, 12th Division (R)"},
        {oob.battalion, StatusTravelMode | StatusRailMode, "3rd Battalion, 12th Division (T)"},
        {&orphan, StatusRailMode, "Lone Company (R)"},
        {nullptr, 0, ""},
    };
    for (const Case& c : cases) {
        Unit unit;
        unit.type = c.type;
        unit.status = c.status;
        EXPECT_EQ(CounterLine(unit).Std(), c.line);
    }
    // A counter line stops at the direct parent; a unit entry line climbs to the root.
    EXPECT_EQ(UnitEntryLine(*oob.battalion).Std(), "3rd Battalion, 12th Division, 6th Army");
    EXPECT_EQ(UnitEntryLine(orphan).Std(), "Lone Company");
}

class ListDialogsTest : public ShellTest {};

TEST_F(ListDialogsTest, CounterListShowsACopyOfTheGroup)
{
    SmallOob oob;
    UnitList group;
    Unit a = Unit::UnitFromType(oob.battalion);
    a.AttachUnit(oob.top);
    group.Append(a);
    group.Append(Unit::UnitFromType(oob.top));
    // The 1 is the list box style, read back from the open dialog below.
    CounterListDialog dialog(nullptr, group, 1);
    // The copy is the list's own: emptying the group changes nothing shown.
    FreeUnitList(group);
    // Index -1 asks for the last unit, while 2, one past the end, gives null. Both work before the
    // dialog is run.
    const Unit* last = dialog.Counters().UnitOfItem(-1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->type, oob.top);
    ASSERT_NE(dialog.Counters().UnitOfItem(0), nullptr);
    // The copy goes down to attached units: the first counter keeps the one it was given although
    // the group is gone.
    EXPECT_EQ(dialog.Counters().UnitOfItem(0)->attached.Count(), 1u);
    EXPECT_EQ(dialog.Counters().UnitOfItem(2), nullptr);
    hb().ExpectDialog("CounterListDialog", [&](Dialog& d) {
        // The attached unit gets no row of its own. A failed ASSERT leaves only the lambda, before
        // the button is pressed.
        ASSERT_EQ(dialog.Counters().GetCount(), 2);
        EXPECT_EQ(dialog.Counters().GetText(0).Std(), "3rd Battalion, 12th Division");
        EXPECT_EQ(dialog.Counters().GetText(1).Std(), "Army Guard, 6th Army");
        EXPECT_EQ(dialog.Counters().GetUnitListBoxStyle(), 1);
        EXPECT_TRUE(dialog.Counters().IsOwnerDraw());
        d.UserPress(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(hb().PendingScripts(), 0u);
}

TEST_F(ListDialogsTest, UnitListNamesEveryAncestor)
{
    SmallOob oob;
    IntList units;
    // The list stores the units' addresses as integers. Clearing it afterwards shows that the
    // dialog keeps its own entries; the units themselves stay in oob, which has to outlive the
    // dialog.
    units.ListAppend(reinterpret_cast<std::intptr_t>(oob.battalion));
    units.ListAppend(reinterpret_cast<std::intptr_t>(oob.top));
    UnitListDialog dialog(nullptr, units);
    units.Clear();
    hb().ExpectDialog("Unit List Dialog", [&](Dialog& d) {
        ASSERT_EQ(dialog.UnitList().GetCount(), 2);
        EXPECT_EQ(dialog.UnitList().GetText(0).Std(), "3rd Battalion, 12th Division, 6th Army");
        EXPECT_EQ(dialog.UnitList().GetText(1).Std(), "Army Guard, 6th Army");
        d.UserPress(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(hb().PendingScripts(), 0u);
}
