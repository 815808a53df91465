// Menus, accelerators, tool bar and status bar with the update pass.

#include <memory>
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "platform/core/Frame.h"
#include "platform/core/Resources.h"
#include "platform/gfx/Surface.h"

namespace {

// Menus and accelerators are found by the names given here, and their numbers are the command ids
// that TestFrame's message map routes.
ResourceRegistration registerMenus([] {
    RegisterMenu("TestMenu", {
        {"&File", {{"&Open...", 101}, {"&Save", 102}, {}, {"E&xit", 108}}},
        {"&Turn", {{"&Next", 202}}},
        {"&Settings", {{"&Sound Effects", 1301}, {"Initial View", {{"&Last View", 1401}}}}},
    });
    // Two entries share 'N' and differ only in FALT, so a lookup that ignored modifiers would pick
    // the wrong command.
    RegisterAccelerators("TestAccel", {
        {FVIRTKEY, 'N', 1703},
        {FVIRTKEY | FALT, 'N', 1704},
        {FVIRTKEY | FCONTROL | FALT, 'T', 1815},
        {FVIRTKEY, VK_F1, 1601},
        {FVIRTKEY, 'X', 108},
    });
    // The part before the newline is the status bar prompt, the part after it the tool tip.
    RegisterString(202, "Advance to next turn\nNext Turn");
    RegisterString(900, "CAPS");
});

// Command handlers append their id to commands, so a test can check which ran and in what order.
// The public flags and paneText are what the update handlers report, so a test changes them and
// then runs an update pass.
class TestFrame : public FrameWindow {
public:
    void OnOpen() { commands.push_back(101); }
    void OnNext() { commands.push_back(202); }
    // One handler serves the whole range 1703 to 1704, so it needs the id to tell the commands
    // apart.
    void OnNextStack(unsigned id) { commands.push_back(id); }
    void OnHelp() { commands.push_back(1601); }
    void OnSound() { sound = !sound; commands.push_back(1301); }
    void UpdateSound(CommandUI& ui) { ui.SetCheck(sound); }
    void UpdateNext(CommandUI& ui) { ui.Enable(canAdvance); }
    void UpdatePane(CommandUI& ui) { ui.SetText(paneText.c_str()); }
    void OnSize(unsigned type, int cx, int cy)
    {
        FrameWindow::OnSize(type, cx, cy);  // default frame sizing places the bars
        lastSize = Size(cx, cy);
    }
    std::vector<unsigned> commands;
    bool sound = true;
    bool canAdvance = true;
    std::string paneText = "Turn 1";
    Size lastSize;
    DECLARE_MESSAGE_MAP()
};
// Commands 102, 108, 1401 and 1815 have no entry here, and tests rely on that to see unhandled
// commands disabled or ignored. Adding one changes their expected results.
BEGIN_MESSAGE_MAP(TestFrame, FrameWindow)
    ON_WM_SIZE(OnSize)
    ON_COMMAND(101, OnOpen)
    ON_COMMAND(202, OnNext)
    ON_UPDATE_COMMAND_UI(202, UpdateNext)
    ON_COMMAND_RANGE(1703, 1704, OnNextStack)
    ON_COMMAND(1601, OnHelp)
    ON_COMMAND(1301, OnSound)
    ON_UPDATE_COMMAND_UI(1301, UpdateSound)
    ON_UPDATE_COMMAND_UI(900, UpdatePane)
END_MESSAGE_MAP()

class MenuTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        ASSERT_TRUE(frame.Create("Tarvel '51", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Rect(0, 0, 1000, 700), nullptr));
        app->SetMainWindow(&frame);
        ASSERT_TRUE(menu.LoadMenu("TestMenu"));
        frame.SetMenu(&menu);
    }
    void TearDown() override
    {
        // The application lets go of the frame before its window is destroyed.
        app->SetMainWindow(nullptr);
        frame.DestroyWindow();
        PlatformTest::TearDown();
    }
    TestFrame frame;
    Menu menu;
};

}  // namespace

TEST_F(MenuTest, UpdatePassEnablesMappedCommandsAndAsksUpdateHandlers)
{
    frame.canAdvance = false;
    // Opening a popup runs the update pass: 202 has a command handler but is disabled by
    // UpdateNext, and 1301 is checked because sound starts true.
    frame.SendMessage(WM_INITMENUPOPUP);
    struct Case {
        unsigned id;
        bool enabled;
        bool checked;
    } cases[] = {{101, true, false}, {102, false, false}, {108, false, false},  // no handlers yet: disabled
                 {202, false, false}, {1301, true, true}, {1401, false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.enabled, menu.IsEnabled(c.id)) << c.id;
        EXPECT_EQ(c.checked, menu.IsChecked(c.id)) << c.id;
    }
    EXPECT_GE(hb().ChangeCount(frame, WindowChange::Menu), 1);
    // The command flips sound to false, but the menu's check mark follows only at the next update
    // pass, hence UpdateMenu before the checks.
    frame.SendMessage(WM_COMMAND, 1301);
    frame.canAdvance = true;
    frame.UpdateMenu();
    EXPECT_FALSE(menu.IsChecked(1301));
    EXPECT_TRUE(menu.IsEnabled(202));
    // An item its update handler checks stays a check item when cleared.
    EXPECT_TRUE(menu.FindItem(1301)->checkable);
    EXPECT_FALSE(menu.FindItem(101)->checkable);
}

TEST_F(MenuTest, ChosenMenuItemsOfDisabledCommandsDoNothing)
{
    frame.canAdvance = false;
    EXPECT_FALSE(PostMenuCommand(frame, 202));  // its update handler disables it
    EXPECT_FALSE(PostMenuCommand(frame, 102));  // no handler
    EXPECT_TRUE(PostMenuCommand(frame, 101));
    frame.canAdvance = true;
    // No update pass runs after canAdvance changes, so the result must come from asking the update
    // handler at the moment of the choice.
    EXPECT_TRUE(PostMenuCommand(frame, 202));
    // Accepted commands are posted, so the handlers run only once the queue is pumped.
    app->PumpUntilIdle();
    EXPECT_EQ((std::vector<unsigned>{101, 202}), frame.commands);
}

TEST_F(MenuTest, MenuDataCanBeRelabelledAndTrimmed)
{
    EXPECT_EQ(3, menu.GetMenuItemCount());
    EXPECT_EQ("&Turn", menu.GetMenuString(1).Std());
    // The Turn menu becomes the Phase menu: a new title and id for its item.
    ASSERT_TRUE(menu.SetMenuString(1, "Phase"));
    // Items are changed by command id, old id first and then the new one, while SetMenuString
    // above takes a position.
    ASSERT_TRUE(menu.ModifyMenu(202, 201, "&Next"));
    EXPECT_EQ(nullptr, menu.FindItem(202));
    ASSERT_NE(nullptr, menu.FindItem(201));
    // The search text matches "&Next" without its mnemonic mark.
    EXPECT_EQ(menu.FindItem(201), menu.FindItemByText("Next"));
    EXPECT_TRUE(menu.RemoveMenu(1401));
    EXPECT_FALSE(menu.RemoveMenu(1401));
    // Removing the only item leaves its popup in place, empty.
    EXPECT_EQ(0, menu.GetSubMenu(2)->GetSubMenu(1)->GetMenuItemCount());
    EXPECT_EQ((std::vector<unsigned>{101, 102, 108, 201, 1301}), menu.CommandIds());
    Menu none;
    EXPECT_FALSE(none.LoadMenu("NoSuchMenu"));
}

TEST_F(MenuTest, AcceleratorsMatchModifiersExactly)
{
    ASSERT_TRUE(frame.LoadAccelTable("TestAccel"));
    Window child;
    ASSERT_TRUE(child.Create("map", WS_CHILD | WS_VISIBLE, Rect(0, 0, 10, 10), &frame));
    child.SetFocus();  // keys go to the focused child; the frame translates them
    hb().PressKey('N');
    hb().KeyDown(VK_MENU);
    hb().PressKey('N');
    // Alt is still held from the step before, so 'T' arrives with both modifiers.
    hb().KeyDown(VK_CONTROL);
    hb().PressKey('T');  // Ctrl+Alt+T: mapped to 1815, which no handler takes
    hb().KeyUp(VK_CONTROL);
    hb().KeyUp(VK_MENU);
    // Both modifiers are up again by now; with either held, F1 would not match its plain entry.
    hb().PressKey(VK_F1);
    hb().PressKey('X');  // 108 has no handler: the key is swallowed
    app->PumpUntilIdle();
    EXPECT_EQ((std::vector<unsigned>{1703, 1704, 1601}), frame.commands);
}

TEST_F(MenuTest, ToolBarAndStatusBarFollowTheUpdatePassAndTheLayout)
{
    ToolBar tools;
    ASSERT_TRUE(tools.CreateBar(&frame, CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY));
    tools.SetSizes(Size(27, 26), Size(20, 20));
    // Zero stands for a separator, which still takes an index: 101 is button 2 and 1601 is button
    // 6. Images go to real buttons only, so 1601 gets image 4.
    tools.SetButtons({1301, 0, 101, 102, 202, 0, 1601});
    StatusBar status;
    ASSERT_TRUE(status.CreateBar(&frame));
    // Pane 0 shows messages and prompts; pane 1 has id 900, so UpdatePane fills it.
    status.SetIndicators({0, 900});
    frame.MoveWindow(Rect(0, 0, 1000, 700));

    EXPECT_EQ(Rect(0, 0, 1000, tools.BarHeight()), tools.GetWindowRectInParent());
    EXPECT_EQ(Rect(0, 700 - StatusBar::kHeight, 1000, 700), status.GetWindowRectInParent());
    // What the bars leave between them is the frame's inner area.
    EXPECT_EQ(Rect(0, tools.BarHeight(), 1000, 700 - StatusBar::kHeight), frame.GetInnerRect());

    frame.canAdvance = false;
    app->PumpUntilIdle();  // the idle update pass
    EXPECT_TRUE(tools.GetButton(0).checked);
    EXPECT_TRUE(tools.GetButton(2).enabled);
    EXPECT_FALSE(tools.GetButton(3).enabled);
    EXPECT_FALSE(tools.GetButton(4).enabled);
    EXPECT_EQ("Turn 1", status.GetPaneText(1).Std());
    EXPECT_EQ(4, tools.GetButton(6).image);  // images skip separators

    tools.UserClick(4);  // disabled: nothing
    tools.UserClick(2);
    EXPECT_EQ((std::vector<unsigned>{101}), frame.commands);

    // Prompts and tips come from the command's string.
    EXPECT_EQ("Next Turn", ToolBar::TipText(202).Std());
    // A prompt covers the frame's message for as long as it shows; what the
    // program says meanwhile is what comes back.
    frame.SetMessageText("Soviet Movement Phase");
    frame.ShowPrompt(202);
    EXPECT_EQ("Advance to next turn", status.GetPaneText(0).Std());
    // Showing the same prompt twice must not save the prompt as the message to restore, and a
    // single ShowPrompt(0) has to end it.
    frame.ShowPrompt(202);
    frame.ShowPrompt(0);
    EXPECT_EQ("Soviet Movement Phase", status.GetPaneText(0).Std());
    frame.ShowPrompt(0);  // no prompt: the message stays
    EXPECT_EQ("Soviet Movement Phase", status.GetPaneText(0).Std());
    frame.ShowPrompt(202);
    // Text set while a prompt shows is kept back, and it replaces the earlier message as the one
    // restored.
    status.SetPaneText(0, "Axis Combat Phase");
    EXPECT_EQ("Advance to next turn", status.GetPaneText(0).Std());
    frame.ShowPrompt(0);
    EXPECT_EQ("Axis Combat Phase", status.GetPaneText(0).Std());

    // A wrapped separator starts a second row and makes the bar taller.
    int oneRow = tools.BarHeight();
    // Item 1 is the separator after 1301, so item 2 starts the second row at the left border, one
    // button height of 26 lower. The separator itself keeps its place at the end of the first row.
    tools.SetWrapped(1, true);
    EXPECT_EQ(2, tools.RowCount());
    EXPECT_EQ(oneRow + 26, tools.BarHeight());
    EXPECT_EQ(ToolBar::kBorder, tools.GetItemRect(2).left);
    EXPECT_EQ(ToolBar::kBorder + 26, tools.GetItemRect(2).top);
    EXPECT_EQ(ToolBar::kBorder + 27 + ToolBar::kSeparatorWidth, tools.GetItemRect(1).right);
}

TEST_F(MenuTest, BarsPaintThemselvesAndLeaveTheFrameWhenDeleted)
{
    // Two 20 by 20 cells side by side, one for each button, with the coloured square in the middle
    // of its cell.
    Surface images(40, 20);
    images.Fill(RGB(255, 255, 255));
    images.FillRect(Rect(5, 5, 15, 15), RGB(255, 0, 0));   // cell 0: a red square on white
    images.FillRect(Rect(25, 5, 35, 15), RGB(0, 0, 255));  // cell 1: blue
    auto tools = std::make_unique<ToolBar>();
    ASSERT_TRUE(tools->CreateBar(&frame));
    tools->SetSizes(Size(27, 26), Size(20, 20));
    tools->SetBitmap(&images);
    tools->SetButtons({101, 102});  // 102 has no handler: disabled
    StatusBar status;
    ASSERT_TRUE(status.CreateBar(&frame));
    status.SetIndicators({0});
    status.SetPaneText(0, "Movement Phase");
    app->PumpUntilIdle();

    Rect open = tools->GetItemRect(0);
    // The centre of a button falls on the coloured square, clear of the white around it.
    Point centre = open.CenterPoint();
    EXPECT_EQ(RGB(255, 0, 0), hb().ScreenPixel(*tools, centre.x, centre.y));
    EXPECT_EQ(kButtonFace, hb().ScreenPixel(*tools, open.left + 3, open.top + 3));  // white is the face
    Point save = tools->GetItemRect(1).CenterPoint();
    EXPECT_EQ(kButtonShadow, hb().ScreenPixel(*tools, save.x, save.y));  // disabled: grey
    // The pane's text left dark pixels in pane 0.
    const Surface* shown = hb().Screen(status);
    ASSERT_NE(nullptr, shown);
    // Counting text-coloured pixels in the left 120 columns shows that text was drawn without
    // depending on exact glyph shapes.
    int dark = 0;
    for (int y = 0; y < shown->Height(); ++y)
        for (int x = 0; x < 120 && x < shown->Width(); ++x)
            dark += (shown->GetPixel(x, y) & kColourMask) == kButtonText;
    EXPECT_GT(dark, 20);

    // Rebuilding the tool bar: the old one leaves, the layout closes up.
    tools.reset();
    // Deleting the bar must clear the frame's pointer to it and give its space back to the inner
    // area.
    EXPECT_EQ(nullptr, frame.GetToolBar());
    EXPECT_EQ(0, frame.GetInnerRect().top);
    ToolBar again;
    ASSERT_TRUE(again.CreateBar(&frame));
    EXPECT_EQ(&again, frame.GetToolBar());
    EXPECT_EQ(again.BarHeight(), frame.GetInnerRect().top);
    // A last update and paint pass runs with the new bar in the old one's place.
    app->PumpUntilIdle();
}

TEST_F(MenuTest, AnAutoDeletingMainFrameEndsTheProgramWhenClosed)
{
    // The frame deletes itself, so the count lives outside it and can still be read afterwards.
    class Counted : public FrameWindow {
    public:
        explicit Counted(int& d) : deaths(d) {}
        ~Counted() override { ++deaths; }
        int& deaths;
    };
    int deaths = 0;
    // Allocated with new because auto-delete frees it; the test must not delete it or use it after
    // Run.
    auto* main = new Counted(deaths);
    main->SetAutoDelete(true);
    ASSERT_TRUE(main->Create("Tarvel '51", WS_OVERLAPPEDWINDOW, DefaultWindowRect, nullptr));
    app->SetMainWindow(main);
    // Posted rather than sent, so that the close is handled inside Run and has a loop to end.
    main->PostMessage(WM_CLOSE);
    EXPECT_EQ(0, app->Run());
    EXPECT_EQ(1, deaths);
    // The application must not keep a pointer to the deleted frame.
    EXPECT_EQ(nullptr, app->GetMainWindow());
}
