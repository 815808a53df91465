/*
 * Drives the hex dialogs as a user would and checks the record each leaves behind. A handler is
 * registered with ExpectDialog before DoModal; it runs while the dialog is up, fills in controls
 * and presses OK, after which the test reads the result from the dialog object.
 */
#include <gtest/gtest.h>

#include "editor/EditorMenuData.h"
#include "editor/HexDialogs.h"
#include "EditorFixture.h"
#include "platform/core/Files.h"

namespace {

// The first nation whose picture folder exists: line 1 of the combo.
int NationIndexOfFirstFolder()
{
    // Must agree with how the combo is filled, and looks in the current folder, so the fixture has
    // to switch to the build's data first.
    for (int n = 0; n < NationCount; ++n) {
        if (FolderExists(NationName(n))) return n;
    }
    return -1;
}

}  // namespace

namespace {

class HexDialogsTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // The nation folders of the build's data.
        std::filesystem::current_path(TARVEL_BUILD_DATA);
    }
};

TEST_F(HexDialogsTest, ObjectiveOfValueZeroHasNoNation)
{
    struct Case {
        int pick;  // combo line, 0 "-- None --"
        const char* value;
        ObjectiveCell expected;
    };
    // Value and nation stand or fall together: a zero value drops the picked nation, and no nation
    // drops the value 25. Negative values are kept.
    const Case cases[] = {
        {1, "0", {0, -1}},
        {0, "25", {0, -1}},
        {1, "-301", {-301, 0}},
        {1, "1234567890123", {123456789, 0}},  // nine characters are read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Starts from a cell unlike the expected results, so a record left unchanged would fail.
        SetObjDialog dialog(nullptr, ObjectiveCell{10, 3});
        hb().ExpectDialog("Set Objective Dialog", [&c](Dialog& d) {
            ComboBox* nations = d.GetItem<ComboBox>(101);
            ASSERT_NE(nations, nullptr);
            EXPECT_EQ(nations->GetLBText(0).Std(), "-- None --");
            nations->SetCurSel(c.pick);
            d.SetDlgItemText(102, c.value);
            d.UserPress(IDOK);
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.Record().value, c.expected.value);
        const int nation = c.expected.nation == 0 ? static_cast<int>(NationIndexOfFirstFolder()) : -1;
        EXPECT_EQ(dialog.Record().nation, nation);
    }
}

// Side 1 opens on button 103, and button 101 means no side, stored as -1. The 25 typed beside it
// is discarded.
TEST_F(HexDialogsTest, SupplySourceNoneStoresZero)
{
    SetSourceDialog dialog(nullptr, SideValueCell{1, 40});
    hb().ExpectDialog("Set Supply Source Dialog", [](Dialog& d) {
        EXPECT_EQ(d.GetDlgItemText(103).Std(), "Axis");
        EXPECT_EQ(d.GetCheckedRadioButton(101, 103), 103u);
        d.CheckRadioButton(101, 103, 101);
        d.SetDlgItemText(104, "25");
        d.UserPress(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.Record(), (SideValueCell{-1, 0}));
}

// Button 101 + n is bit n: mask 0x2 opens with 102 checked, and checking 101 and 106 instead gives
// 0x1 | 0x20 = 0x21.
TEST_F(HexDialogsTest, HexsideBoxesAreDirectionBits)
{
    HexsideDialog dialog(nullptr, "TankDitchDialog", DirectionSet(0x2));
    hb().ExpectDialog("Anti-Tank Ditch Dialog", [](Dialog& d) {
        EXPECT_EQ(d.IsDlgButtonChecked(102), 1);
        d.CheckDlgButton(102, 0);
        d.CheckDlgButton(101, 1);
        d.CheckDlgButton(106, 1);
        d.UserPress(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.Directions().Mask(), 0x21u);
}

}  // namespace
