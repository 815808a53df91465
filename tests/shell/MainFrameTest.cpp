/*
 * Checks the program's start, its main menu and its keyboard table. MenuIds() holds the command
 * ids the menu must have; the menu test compares the real menu with it and the keyboard test looks
 * up each key's command in it, so a menu command added or removed has to be changed there too. The
 * start test builds its own GameApp and runs it from command line to exit, while the others take
 * the frame from MakeFrame(). Answers to dialogs and boxes are queued before the call that raises
 * them.
 */
#include <set>
#include <utility>
#include <vector>

#include "model/HexMap.h"
#include "model/Sides.h"
#include "platform/core/Profile.h"
#include "platform/core/Resources.h"
#include "shell/GameApp.h"
#include "mapview/HexInfoWnd.h"
#include "shell/MainFrame.h"
#include "shell/PresentationDialogs.h"
#include "shell/MainMenuData.h"
#include "FrameFixture.h"

namespace {

// Both ends are included and skip punches holes: Range(301, 317, {316}) gives 16 ids, 301 to 315
// and 317.
std::vector<unsigned> Range(unsigned first, unsigned last, std::set<unsigned> skip = {})
{
    std::vector<unsigned> ids;
    for (unsigned id = first; id <= last; ++id) {
        if (!skip.count(id)) ids.push_back(id);
    }
    return ids;
}

// Every command id of the game's menus once the frame has made them (without
// Use Alternate Fire and SAM Coverage).
std::set<unsigned> MenuIds()
{
    std::set<unsigned> ids;
    for (auto r : {Range(101, 108), Range(202, 202), Range(301, 317, {316}), Range(401, 404), Range(501, 505),
                   Range(601, 608), Range(701, 707), Range(801, 820), Range(901, 908, {906}), Range(1001, 1017, {1013}), Range(1100, 1110),
                   Range(1201, 1212), Range(1301, 1322, {1310}), Range(1401, 1405), Range(1501, 1504),
                   Range(1601, 1604)}) {
        ids.insert(r.begin(), r.end());
    }
    return ids;
}

using GameAppTest = FrameTest;

TEST_F(GameAppTest, StartsTheMaximisedFrameWithTheStartValues)
{
    GameApp game;
    // The name holds a blank: all that follows the switch must arrive as one file name, and the
    // start must end up with play mode 3.
    game.SetCommandLine("-eo my battle.bte");
    // The introduction plays before the window shows: the clip, then the cover
    // picture (silent, so it stays its display time).
    Profile("Tessaly Softlab", "Tarvel51").WriteInt("Options", "sound", 0);
    hb().ExpectDialog("VideoDialog", [](Dialog&) {});
    hb().ExpectDialog("BlankDialog", [](Dialog&) {});
    // The first paint opens the battle file named, which is not there.
    hb().ExpectMessageBox("File Open Error", IDOK);
    // Both introduction dialogs run inside this call; the error box comes only with
    // PumpUntilIdle(), when the window first paints.
    ASSERT_TRUE(game.InitInstance());
    EXPECT_EQ(hb().modalDialogs.size(), 2u);
    ASSERT_NE(game.Frame()->Backdrop, nullptr);
    game.PumpUntilIdle();
    EXPECT_FALSE(game.Frame()->Backdrop->IsWindowVisible());
    MainFrame* frame = game.Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(game.GetMainWindow(), frame);
    EXPECT_STREQ(frame->GetWindowText().Text(), "Tarvel '51");
    EXPECT_TRUE(frame->IsZoomed());
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_EQ(frame->GetWindowRect(), Rect(0, 0, 1024, 768));
    EXPECT_STREQ(frame->StartFileName.Text(), "my battle.bte");
    EXPECT_EQ(frame->StartPlayMode, 3);
    EXPECT_TRUE(frame->StartWithBattleFile);
    EXPECT_STREQ(AppTitleText.Text(), "Tarvel '51");
    EXPECT_STREQ(SideName(0), "Russian");
    EXPECT_STREQ(SideName(1), "Axis");
    EXPECT_STREQ(game.GetHelpFilePath().Text(), "vbt.hlp");
    EXPECT_EQ(frame->GetMenu(), &frame->MainMenu());
    EXPECT_FALSE(frame->Accelerators().Empty());
    EXPECT_TRUE(frame->HexInfo->EmblemSideFlag());

    // Closing destroys the window, not the MainFrame object, which is why IsCreated() can still be
    // asked before ExitInstance().
    frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(frame->IsCreated());
    EXPECT_TRUE(game.QuitPosted());
    game.ExitInstance();
}

TEST_F(GameAppTest, MainMenuHoldsEveryMenuAndOnlyLiveLayersAreEnabled)
{
    MainFrame& frame = MakeFrame();
    Menu& menu = frame.MainMenu();
    std::vector<std::string> titles;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) titles.push_back(menu.GetMenuString(i).Std());
    EXPECT_EQ(titles, (std::vector<std::string>{"File", "Turn", "Command", "Engineer", "Assault", "Units", "Info", "View",
                                                "A/I", "Mode", "Settings", "Help"}));
    std::vector<unsigned> inMenu = menu.CommandIds();
    EXPECT_EQ(std::set<unsigned>(inMenu.begin(), inMenu.end()), MenuIds());
    // Comparing sets hides repeats, so the plain count is compared as well.
    EXPECT_EQ(inMenu.size(), MenuIds().size()) << "an id appears twice";

    // Submenus by their texts, and a few of the items' texts.
    ASSERT_NE(menu.FindItemByText("Shade"), nullptr);
    ASSERT_NE(menu.FindItemByText("Highlight"), nullptr);
    ASSERT_NE(menu.FindItemByText("Initial View"), nullptr);
    ASSERT_NE(menu.FindItemByText("Hex Info Area"), nullptr);
    EXPECT_STREQ(menu.FindItem(1604)->text.Text(), "Campaign Notes (F3)");
    EXPECT_STREQ(menu.FindItem(1110)->text.Text(), "View/Delete A/I Orders");
    EXPECT_STREQ(menu.FindItem(1017)->text.Text(), "Indirect Fire Spotters");
    EXPECT_STREQ(menu.FindItem(202)->text.Text(), "Next");

    EXPECT_STREQ(menu.FindItem(1100)->text.Text(), "Russian (Manual)");
    EXPECT_STREQ(menu.FindItem(1105)->text.Text(), "Axis (Automatic with Fog-of-War)");
    // Brings the enabled states up to date, so it must come before the loop that reads them.
    frame.UpdateMenu();
    // Ids that the menu lacks, such as 201 here and 1310 in a range below, do no harm, because the
    // final loop asks only about MenuIds(). Together the entries cover each id of MenuIds(), so a
    // command that is to be greyed has to be taken out of them.
    std::set<unsigned> live = {101, 102, 103, 104, 105, 106, 107, 108, 201, 202, 701, 702, 703, 704, 705, 706, 707,
                               1601, 1602, 1603, 1604};
    for (unsigned id = 601; id <= 608; ++id) live.insert(id);  // the Units menu
    for (unsigned id = 1100; id <= 1110; ++id) live.insert(id);
    for (unsigned id = 1301; id <= 1322; ++id) live.insert(id);
    for (unsigned id = 1401; id <= 1405; ++id) live.insert(id);
    for (unsigned id = 1501; id <= 1504; ++id) live.insert(id);
    for (unsigned id = 1201; id <= 1212; ++id) live.insert(id);  // the Mode menu
    // The View menu and its Shade and Highlight submenus.
    for (unsigned id : MenuIds())
        if ((id >= 801 && id <= 820) || (id >= 901 && id <= 908) || (id >= 1001 && id <= 1017)) live.insert(id);
    // The Command, Engineer and Assault menus.
    for (unsigned id : MenuIds())
        if ((id >= 301 && id <= 317) || (id >= 401 && id <= 404) || (id >= 501 && id <= 505)) live.insert(id);
    for (unsigned id : MenuIds()) {
        EXPECT_EQ(menu.IsEnabled(id), live.count(id) == 1) << id;
    }
}

TEST_F(GameAppTest, AcceleratorsAreCompleteAndReachTheHelpMenu)
{
    RegisterGameMenuResources();
    const std::vector<Accelerator>* table = FindAcceleratorResource("ProgramAccel");
    ASSERT_NE(table, nullptr);
    // A key may appear again with other modifiers, so key and flags together must be unique.
    std::set<std::pair<unsigned, unsigned>> keys;
    std::set<unsigned> commands;
    for (const Accelerator& a : *table) {
        EXPECT_TRUE(keys.insert({a.key, a.flags}).second) << "key " << a.key << " twice";
        commands.insert(a.command);
        // A key without a menu item must have its command from 1700 to 1899.
        EXPECT_TRUE(MenuIds().count(a.command) || (a.command >= 1700 && a.command < 1900)) << a.command;
    }
    // 57 keys for 46 commands: some commands are reached by more than one key.
    EXPECT_EQ(table->size(), 57u);
    EXPECT_EQ(commands.size(), 46u);
    auto has = [&](unsigned flags, unsigned key, unsigned command) {
        for (const Accelerator& a : *table) {
            // The first entry with this key and these flags decides, so a key bound to another
            // command gives false just as a missing one does.
            if (a.flags == flags && a.key == key) return a.command == command;
        }
        return false;
    };
    // Virtual key codes of letters and digits equal their ASCII codes, so 'T' and '3' can be
    // written as characters; letters must be capitals.
    EXPECT_TRUE(has(FVIRTKEY | FCONTROL | FALT, 'T', 1815));
    EXPECT_TRUE(has(FVIRTKEY | FCONTROL | FALT, 'N', 1703));
    EXPECT_TRUE(has(FVIRTKEY, VK_NEXT, 303));
    EXPECT_TRUE(has(FVIRTKEY, '3', 820));
    EXPECT_TRUE(has(FVIRTKEY, VK_F3, 1604));
    EXPECT_TRUE(has(FVIRTKEY, VK_F8, 1809));
    EXPECT_TRUE(has(FVIRTKEY, VK_NUMPAD7, 1804));

    MakeFrame();
    // F1 opens the book set here, while F3 opens notes.hlp although this path names another.
    app->SetHelpFilePath("vbt.hlp");
    hb().PressKey(VK_F1);
    hb().PressKey(VK_F3);
    app->PumpUntilIdle();
    ASSERT_EQ(hb().helpCalls.size(), 2u);
    EXPECT_EQ(hb().helpCalls[0].book, "vbt.hlp");
    EXPECT_EQ(hb().helpCalls[0].command, unsigned(HELP_FINDER));
    EXPECT_EQ(hb().helpCalls[1].book, "notes.hlp");
    EXPECT_EQ(hb().helpCalls[1].command, unsigned(HELP_CONTENTS));
}

}  // namespace
