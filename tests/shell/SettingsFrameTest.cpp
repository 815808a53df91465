/*
 * Checks that settings survive storing, follow their menu items and reach the objects that use
 * them. Optional rules are written to and read from the application's profile, and a new frame's
 * game starts with what was stored. The rules dialog is run locked from the frame's menu and then
 * unlocked on its own. The menu test sends WM_COMMAND to the frame, reads the setting back, and
 * calls UpdateMenu before it compares the check marks. Boxes are queued on the harness before the
 * action that opens them.
 */
#include <functional>
#include <string>

#include "FrameFixture.h"
#include "ai/GameState.h"
#include "mapview/HexInfoWnd.h"
#include "mapview/MapView.h"
#include "shell/RuleDialog.h"

namespace {

using SettingsFrameTest = FrameTest;

TEST_F(SettingsFrameTest, TheStoredRulesForNewGames)
{
    struct Row {
        int rules;  // -1: not stored
        int rules32;
        std::uint32_t loaded;
    };
    // The value under "rules32" is moved up 16 bits and joined to "rules": 0x1 with 0x10 gives 0x1
    // | 0x100000 = 0x100001. With no "rules" entry and 0 in the other key, the default set is
    // loaded.
    const Row rows[] = {
        {-1, 0, DefaultOptionalRules},
        {0x183020, 0, 0x183020},
        {0x1, 0x10, 0x100001},
        // Bits 16 to 20 stand in both keys; reading ORs them.
        {0x1F0000, 0x1F, 0x1F0000},
    };
    for (const Row& row : rows) {
        // A null value removes the entry, which is how the "not stored" row is made. The profile
        // is shared by all rows, so both keys are written again for each one.
        app->WriteProfileString("Options", "rules", row.rules < 0 ? nullptr : std::to_string(row.rules).c_str());
        app->WriteProfileInt("Options", "rules32", row.rules32);
        EXPECT_EQ(LoadOptionalRulesSetting(), row.loaded) << row.rules;
    }
    // The mask is 0x80230001. Saving drops bit 21 (0x200000) and keeps the rest, which leaves
    // 0x80030001. The second key holds the upper half of that, 0x8003.
    SaveOptionalRulesSetting(0x80000000u | 0x200000u | 0x30001u);
    // The profile call returns an int, and with bit 31 set the value is negative, so it is
    // compared as unsigned.
    EXPECT_EQ(static_cast<std::uint32_t>(app->GetProfileInt("Options", "rules", 0)), 0x80030001u);
    EXPECT_EQ(app->GetProfileInt("Options", "rules32", 0), 0x8003);
    EXPECT_EQ(LoadOptionalRulesSetting(), 0x80030001u);

    // The frame's battle object starts with them.
    MakeFrame();
    EXPECT_EQ(frame->Game->optionalRules, 0x80030001u);
}

TEST_F(SettingsFrameTest, TheRulesDialogLockedDuringAGameAndFreeBeforeOne)
{
    MakeFrame();
    // Bits 0, 5 and 21. Box 101 stands for bit 0, so it must open checked. Bit 21 has no control
    // in the dialog but must still be in the mask after OK.
    frame->Game->SetOptionalRules(0x200021u);
    hb().ExpectDialog("Optional Rules Dialog", [this](Dialog& d) {
        auto* box = d.GetItem<Button>(101);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetCheck(), BST_CHECKED);
        EXPECT_EQ(d.GetControl(122), nullptr) << "Nuclear Scenario Termination is not offered";
        // The message box comes up during the click itself, so its answer has to be queued first.
        // A locked dialog refuses the change and the check mark stays as it was.
        hb().ExpectMessageBox("Optional Rule Dialog", IDOK);
        box->UserClick();
        EXPECT_EQ(box->GetCheck(), BST_CHECKED);
        hb().ExpectMessageBox("Optional Rule Dialog", IDOK);
        // The Default button is locked too: it brings up the same kind of message and leaves the
        // boxes alone.
        d.UserPress(RuleDialog::kDefault);
        EXPECT_EQ(d.GetItem<Button>(113)->GetCheck(), BST_UNCHECKED);
        d.UserPress(IDOK);
    });
    frame->SendMessage(WM_COMMAND, 1322);
    ASSERT_EQ(hb().messageBoxes.size(), 2u);
    EXPECT_EQ(hb().messageBoxes[0].text, "Optional rules can only be changed at the beginning of a scenario");
    EXPECT_EQ(frame->Game->optionalRules, 0x200021u);

    // The last argument leaves the dialog unlocked. Default replaces the mask it was opened with,
    // and the click on box 101 then adds bit 0, which gives the default set with 0x1.
    RuleDialog free("RuleDialog", frame.get(), 0x200001u, false);
    hb().ExpectDialog("Optional Rules Dialog", [](Dialog& d) {
        d.UserPress(RuleDialog::kDefault);
        d.GetItem<Button>(101)->UserClick();
        d.UserPress(IDOK);
    });
    EXPECT_EQ(free.DoModal(), IDOK);
    EXPECT_EQ(free.RuleMask, DefaultOptionalRules | 0x1u);
    // Still the two messages from the locked run: the free dialog raised none.
    EXPECT_EQ(hb().messageBoxes.size(), 2u);
}

TEST_F(SettingsFrameTest, EachItemFlipsItsSettingAndItsCheckMarkFollows)
{
    MainFrame& f = MakeFrame();
    Menu& menu = f.MainMenu();
    struct Row {
        unsigned id;
        std::function<bool()> value;
    };
    // Each row reads its setting through a function instead of holding a copy, so the loop sees
    // the value as it is before and after the command.
    const Row rows[] = {
        {1301, [&] { return f.Introduction; }},
        {1302, [&] { return f.PromptForScenario; }},
        {1303, [&] { return f.Map->BeepOnError(); }},
        {1304, [&] { return f.Map->BlinkHotSpot(); }},
        {1305, [&] { return f.Map->SmoothScroll(); }},
        {1306, [&] { return f.Map->IsAutoScroll(); }},
        {1307, [&] { return f.SoundEffects; }},
        {1308, [&] { return f.BackgroundSound; }},
        {1309, [&] { return f.Map->GraphicalUnitIcons(); }},
        {1311, [&] { return f.Map->HexOutlinesShown(); }},
        {1312, [&] { return f.AutoSave; }},
        {1313, [&] { return f.CompleteToolbar; }},
        {1314, [&] { return f.Map->AlternativeHighlighting(); }},
        {1315, [&] { return f.PbemEncryption; }},
        {1316, [&] { return f.PbemNoFileSave; }},
        {1317, [&] { return f.AskBeforeAdvancing; }},
        {1318, [&] { return f.ContinuousAction; }},
        {1319, [&] { return f.Map->AltLabelStyle(); }},
        {1320, [&] { return f.Map->Counters3D(); }},
        {1321, [&] { return f.Map->IsAlternativeScrolling(); }},
    };
    for (const Row& row : rows) {
        // Two flips test both directions and leave each setting as it was found, so one row does
        // not disturb the next.
        for (int flip = 0; flip < 2; ++flip) {
            const bool before = row.value();
            f.SendMessage(WM_COMMAND, row.id);
            EXPECT_NE(row.value(), before) << row.id;
            f.UpdateMenu();
            EXPECT_EQ(menu.IsChecked(row.id), row.value()) << row.id;
        }
    }
    // Background Sound turned on starts a sound at once.
    f.BackgroundSound = false;
    f.SendMessage(WM_COMMAND, 1308);
    EXPECT_NE(f.BackgroundSoundId, 0);

    // The initial view: one of the four, or Last View.
    struct View {
        unsigned id;
        int view;
    };
    // The ids do not run in the order of the view numbers: 1402 is view 2, 1403 is 1, 1404 is 0
    // and 1405 is 3.
    for (const View& v : {View{1402, 2}, View{1403, 1}, View{1404, 0}, View{1405, 3}}) {
        // Last View is switched on before each choice, so that the choice has to switch it off
        // again.
        f.SendMessage(WM_COMMAND, 1401);
        f.SendMessage(WM_COMMAND, v.id);
        EXPECT_FALSE(f.LastView);
        EXPECT_EQ(f.InitialView, v.view);
        f.UpdateMenu();
        // The five items act as one group: only the chosen one may be marked.
        for (unsigned id = 1401; id <= 1405; ++id) EXPECT_EQ(menu.IsChecked(id), id == v.id) << id;
    }
    f.SendMessage(WM_COMMAND, 1401);
    f.UpdateMenu();
    EXPECT_TRUE(menu.IsChecked(1401));
    EXPECT_FALSE(menu.IsChecked(1405));
    // Choosing Last View leaves the number from the last round, 3, in place. Only the mark moves,
    // from 1405 to 1401.
    EXPECT_EQ(f.InitialView, 3);

    // The side of the hex information area.
    for (unsigned id = 1501; id <= 1504; ++id) {
        f.SendMessage(WM_COMMAND, id);
        // The sides are numbered from 0 in the order of the ids, so 1503 selects side 2.
        EXPECT_EQ(f.HexInfo->HexInfoSide(), static_cast<int>(id - 1501));
        f.UpdateMenu();
        for (unsigned other = 1501; other <= 1504; ++other) EXPECT_EQ(menu.IsChecked(other), other == id);
    }
}

}  // namespace
