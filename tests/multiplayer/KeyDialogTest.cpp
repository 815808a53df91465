// The key dialog: its label, the masked edit, the length limit and Cancel.

#include <string>

#include "model/Sides.h"
#include "multiplayer/KeyDialog.h"
#include "platform/headless/HeadlessTest.h"

namespace {

// The label contains the name of the side, so the names are set here for the tests to compare
// against; side 1 is the Axis.
class KeyDialogTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        SetSideNames("Russian", "Axis");
    }
};

}  // namespace

TEST_F(KeyDialogTest, SideKeyIsTypedMaskedAndCutTo29Characters)
{
    std::string label;
    bool masked = false;
    Edit* editSeen = nullptr;
    // The script is registered before the call that opens the dialog, because that call does not
    // return until the dialog has been closed.
    hb().ExpectDialog("Key Dialog", [&](Dialog& d) {
        label = d.GetDlgItemText(KeyDialog::kKeyLabel).Std();
        auto* edit = d.GetItem<Edit>(KeyDialog::kKeyEdit);
        ASSERT_NE(edit, nullptr);
        editSeen = edit;
        masked = (edit->ControlStyle() & ES_PASSWORD) != 0;
        // Of the 36 characters typed, the 26 letters and the digits 0, 1 and 2 fit into the limit
        // of 29; the rest are dropped.
        edit->UserType("abcdefghijklmnopqrstuvwxyz0123456789");
        d.UserPress(IDOK);
    });
    String typed;
    ASSERT_TRUE(AskKeyWithDialog(nullptr, 1, typed));
    EXPECT_EQ(label, "Axis encryption key:");
    EXPECT_TRUE(masked);
    EXPECT_STREQ(typed.Text(), "abcdefghijklmnopqrstuvwxyz012");
}

TEST_F(KeyDialogTest, CancelGivesNoKeyAndNoSideAsksForTheSessionKey)
{
    std::string label;
    hb().ExpectDialog("Key Dialog", [&](Dialog& d) {
        label = d.GetDlgItemText(KeyDialog::kKeyLabel).Std();
        d.GetItem<Edit>(KeyDialog::kKeyEdit)->UserType("secret");
        d.UserPress(IDCANCEL);
    });
    String typed;
    // Side -1 stands for no side and gives the label without a name. Text was typed before Cancel,
    // yet the caller's string must stay empty.
    EXPECT_FALSE(AskKeyWithDialog(nullptr, -1, typed));
    EXPECT_EQ(label, "Encryption key:");
    EXPECT_TRUE(typed.Empty());
}

TEST_F(KeyDialogTest, TypedTextLeavesTheDialogWhenTaken)
{
    KeyDialog dialog("KeyDialog", nullptr, 0);
    hb().ExpectDialog("Key Dialog", [](Dialog& d) {
        d.GetItem<Edit>(KeyDialog::kKeyEdit)->UserType("secret");
        d.UserPress(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(dialog.GetDlgItemText(KeyDialog::kKeyEdit).Empty()) << "the edit keeps no copy";
    EXPECT_STREQ(dialog.TakeKey().Text(), "secret");
    // Taking the key hands it over once; a second call finds nothing left in the dialog.
    EXPECT_TRUE(dialog.TakeKey().Empty());
}
