/*
 * Drives the platform's windows, menus, dialogs, bars, timers and help, then checks what the wx
 * side shows for them. MirrorOf leads from a platform window to its native widgets, and the tests
 * follow both directions: a platform call is checked on the wx object, and a wx event is checked
 * by its effect on the platform object. Settle lets both queues drain wherever an effect may
 * arrive later; checks made without it require the effect at once. An Application has to exist
 * before the first window and outlive the last one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>
#include <string>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/rawbmp.h>
#include <wx/textctrl.h>

#include "platform/core/Application.h"
#include "platform/core/Controls.h"
#include "platform/core/Dialog.h"
#include "platform/core/Frame.h"
#include "platform/core/Menu.h"
#include "platform/core/Resources.h"
#include "platform/gfx/Surface.h"
#include "platform/wx/WxBackend.h"

using wxbackend::MirrorOf;

namespace {

// Lets the native side and the platform queue settle.
void Settle(Application& app)
{
    // Work on one side can queue work for the other, so a single pass may not be enough. The fixed
    // count keeps a window that never goes idle natively from holding up the test.
    for (int i = 0; i < 20; ++i) {
        PlatformBackend().WaitForEvents(0);
        app.PumpUntilIdle();
    }
}

// Reads the mirror's own pixel store, not the screen, so it needs no exposed window. Points
// outside the store give CLR_INVALID, and the mask drops bits beyond the colour so that results
// compare equal to RGB values.
Colour BackingPixel(const Window& w, int x, int y)
{
    wxbackend::Backing& b = MirrorOf(w)->backing;
    if (!b.IsOk() || x < 0 || y < 0 || x >= b.Width() || y >= b.Height()) return CLR_INVALID;
    return b.Row(y)[x] & kColourMask;
}

class Canvas : public Window {
public:
    DECLARE_MESSAGE_MAP()
public:
    // The low word of the WPARAM is the command id; the high word carries the notification code
    // and is dropped.
    LRESULT OnCommand(WPARAM wp, LPARAM) { commands.push_back(LOWORD(wp)); return 0; }
    std::vector<unsigned> commands;
};
BEGIN_MESSAGE_MAP(Canvas, Window)
    ON_MESSAGE(WM_COMMAND, OnCommand)
END_MESSAGE_MAP()

class WxBackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT here makes gtest skip the test body, so the tests can rely on a created
        // and shown frame.
        ASSERT_TRUE(frame.Create("Backend Test", WS_OVERLAPPEDWINDOW, Rect(50, 50, 650, 450), nullptr));
        frame.ShowWindow(SW_SHOW);
        Settle(app);
    }
    void TearDown() override
    {
        // The window goes while the application still exists, and settling runs whatever its
        // destruction has queued before the fixture's members are destroyed.
        frame.DestroyWindow();
        Settle(app);
    }
    // Declared before the frame on purpose: members are built in this order and destroyed in
    // reverse, so the application outlives the window.
    Application app{"WxTest"};
    Canvas frame;
};

TEST_F(WxBackendTest, FramesAndChildrenHaveNativeMirrors)
{
    auto* native = dynamic_cast<wxFrame*>(MirrorOf(frame)->outer);
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->GetTitle(), "Backend Test");
    EXPECT_TRUE(native->IsShown());
    // No Settle follows, so the new title has to reach the native frame within the call itself.
    frame.SetWindowText("Renamed");
    EXPECT_EQ(native->GetTitle(), "Renamed");
    wxSize client = native->GetClientSize();
    EXPECT_EQ(frame.GetClientSize(), Size(client.x, client.y));

    Window child;
    // Rect takes left, top, right and bottom, so the child is 200 by 100 at (10, 20). The outer
    // widget keeps that whole size, while the client widget loses 16 pixels of width to the bar:
    // 200 - 16 = 184.
    ASSERT_TRUE(child.Create("", WS_CHILD | WS_VISIBLE | WS_VSCROLL, Rect(10, 20, 210, 120), &frame));
    wxWindow* outer = MirrorOf(child)->outer;
    EXPECT_EQ(outer->GetParent(), native);
    EXPECT_EQ(outer->GetPosition(), wxPoint(10, 20));
    EXPECT_EQ(child.GetClientSize(), Size(184, 100));  // less the vertical bar
    EXPECT_EQ(MirrorOf(child)->client->GetSize(), wxSize(184, 100));
    child.MoveWindow(Rect(0, 0, 100, 50));
    EXPECT_EQ(outer->GetSize(), wxSize(100, 50));
    child.ShowWindow(SW_HIDE);
    EXPECT_FALSE(outer->IsShown());
    child.DestroyWindow();
}

TEST_F(WxBackendTest, PresentsAndScrollsLandInTheShownPixels)
{
    Window child;
    // Away from the frame's corner: the pixels go to the child's own place.
    ASSERT_TRUE(child.Create("", WS_CHILD | WS_VISIBLE, Rect(30, 20, 130, 100), &frame));
    Settle(app);
    Surface s(40, 30);
    s.Fill(RGB(0, 0, 255));
    // A red corner on blue shows where the surface landed. Presented at (5, 5), child pixel (20,
    // 20) is surface pixel (15, 15), which is blue; (50, 50) lies beyond the surface's end at (45,
    // 35) and stays black.
    s.FillRect(Rect(0, 0, 10, 10), RGB(255, 0, 0));
    child.Present(s, Rect(0, 0, 40, 30), Point(5, 5));
    EXPECT_EQ(BackingPixel(child, 5, 5), RGB(255, 0, 0));
    EXPECT_EQ(BackingPixel(child, 20, 20), RGB(0, 0, 255));
    EXPECT_EQ(BackingPixel(child, 50, 50), RGB(0, 0, 0));
    // Outside any paint event the pixels are on the screen at once (X11).
    if (std::system("command -v import > /dev/null") == 0) {
        // The screenshots cover the whole root window, so the child's coordinates need its screen
        // origin added.
        wxPoint o = MirrorOf(child)->client->ClientToScreen(wxPoint(0, 0));
        // Takes a fresh screenshot per call. A failed, timed-out or unreadable shot gives
        // CLR_INVALID, which matches no colour tested here, so it counts as a mismatch.
        auto screenAt = [&](int x, int y) {
            if (std::system("timeout 20 import -window root present_shot.png") != 0) return CLR_INVALID;
            wxImage shot("present_shot.png");
            if (!shot.IsOk()) return CLR_INVALID;
            return RGB(shot.GetRed(o.x + x, o.y + y), shot.GetGreen(o.x + x, o.y + y), shot.GetBlue(o.x + x, o.y + y));
        };
        // First the window system maps the window and exposes it (painted from the presents so far).
        bool shown = false;
        // Mapping is up to the window system and has no fixed moment, so this polls, sleeping two
        // seconds in total at most besides the time for the shots.
        for (int i = 0; i < 40 && !shown; ++i) {
            wxMilliSleep(50);
            Settle(app);
            shown = screenAt(20, 20) == RGB(0, 0, 255);
        }
        ASSERT_TRUE(shown);
        Surface green(8, 8);
        green.Fill(RGB(0, 255, 0));
        // Nothing runs the loop between this call and the shot, so Present itself must push the
        // pixels out. The green square covers 60 to 67 across and 40 to 47 down, with (63, 43)
        // inside it.
        child.Present(green, green.Bounds(), Point(60, 40));
        EXPECT_EQ(screenAt(63, 43), RGB(0, 255, 0));
    }
    // Partly outside the window: only the visible part is taken.
    child.Present(s, Rect(0, 0, 40, 30), Point(90, 70));
    // The child is 100 by 80, so only a 10 by 10 piece fits at (90, 70). Its last pixel, (99, 79),
    // is surface pixel (9, 9), the last red one.
    EXPECT_EQ(BackingPixel(child, 99, 79), RGB(255, 0, 0));
    // The shown pixels move with the scroll.
    child.ScrollWindow(10, 0);
    // What was at x is now at x + 10: the red from (5, 5) is at (15, 5), and (45, 20) holds the
    // blue that was at (35, 20).
    EXPECT_EQ(BackingPixel(child, 15, 5), RGB(255, 0, 0));
    EXPECT_EQ(BackingPixel(child, 45, 20), RGB(0, 0, 255));
    child.DestroyWindow();
}

// Counts the commands it handles. Ids 102 and 802 have no entry in its map, which is what the test
// uses for disabled items and commands without effect.
class MenuFrame : public FrameWindow {
public:
    DECLARE_MESSAGE_MAP()
public:
    void OnExit() { ++exits; }
    void OnUnits() { ++units; }
    int exits = 0;
    int units = 0;
};
BEGIN_MESSAGE_MAP(MenuFrame, FrameWindow)
    ON_COMMAND(108, OnExit)
    ON_COMMAND(801, OnUnits)
END_MESSAGE_MAP()

TEST(WxMenus, MenuDataBuildsOneMenuBarKeptUpToDateInPlace)
{
    Application app("WxTest");
    MenuFrame frame;
    ASSERT_TRUE(frame.Create("Menu Frame", WS_OVERLAPPEDWINDOW, Rect(50, 50, 650, 450), nullptr));
    frame.ShowWindow(SW_SHOW);
    Menu menu;
    // The empty entry is a separator and counts as a native item, so File has three: Open, the
    // separator and Exit.
    menu.LoadTemplate({{"File", {{"Open...", 102}, {}, {"Exit", 108}}}, {"View", {{"Units Off", 801}}}});
    frame.SetMenu(&menu);
    auto* native = static_cast<wxFrame*>(MirrorOf(frame)->outer);
    // This pointer is kept for the whole test; comparing it after each update proves that the bar
    // was changed in place and not rebuilt.
    wxMenuBar* bar = native->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetMenuCount(), 2u);
    EXPECT_EQ(bar->GetMenuLabelText(1), "View");
    EXPECT_EQ(bar->GetMenu(0)->GetMenuItemCount(), 3u);
    // The update pass ran before the bar was built: Open has no handler.
    wxMenuItem* open = bar->FindItem(wxbackend::kMenuIdBase + 102);
    ASSERT_NE(open, nullptr);
    EXPECT_FALSE(open->IsEnabled());
    EXPECT_TRUE(bar->FindItem(wxbackend::kMenuIdBase + 108)->IsEnabled());

    // A check mark turns the item into a check item in the same bar.
    menu.CheckMenuItem(801, true);
    menu.SetItemText(108, "Quit");
    // The native bar is read only after this call, which must have brought over both the check
    // mark and the new text.
    frame.DrawMenuBar();
    EXPECT_EQ(native->GetMenuBar(), bar);
    // Native ids are the platform's ids plus kMenuIdBase. Items are looked up again after an
    // update, since changing an item's kind may replace the item even though the bar stays.
    wxMenuItem* units = bar->FindItem(wxbackend::kMenuIdBase + 801);
    ASSERT_NE(units, nullptr);
    EXPECT_TRUE(units->IsCheckable());
    EXPECT_TRUE(units->IsChecked());
    EXPECT_EQ(bar->FindItem(wxbackend::kMenuIdBase + 108)->GetItemLabelText(), "Quit");
    // Items added and removed by the program follow, still in the same bar.
    menu.GetSubMenu(1)->AppendItem(802, "Grid");
    menu.RemoveMenu(102);
    frame.DrawMenuBar();
    EXPECT_EQ(native->GetMenuBar(), bar);
    // File is left with the separator and Quit, View has Units and the new Grid.
    EXPECT_EQ(bar->GetMenu(0)->GetMenuItemCount(), 2u);
    EXPECT_EQ(bar->GetMenu(1)->GetMenuItemCount(), 2u);
    EXPECT_NE(bar->FindItem(wxbackend::kMenuIdBase + 802), nullptr);

    // A chosen item reaches the frame as a command; a disabled one does nothing.
    for (unsigned id : {108u, 802u, 801u}) {
        // The event is built by hand and given to the frame's handler, as wx does for a chosen
        // item, so no menu has to be opened on screen.
        wxCommandEvent chosen(wxEVT_MENU, wxbackend::kMenuIdBase + static_cast<int>(id));
        native->GetEventHandler()->ProcessEvent(chosen);
    }
    Settle(app);
    EXPECT_EQ(frame.exits, 1);
    EXPECT_EQ(frame.units, 1);
    // The menu is declared after the frame and so is destroyed first; it is detached here while
    // both still exist.
    frame.SetMenu(nullptr);
    EXPECT_EQ(native->GetMenuBar(), nullptr);
    frame.DestroyWindow();
    Settle(app);
}

// Positions and sizes are in dialog units and become pixels through DialogRectToPixels. WS_GROUP
// on 105 starts the radio group, and 106 without it belongs to the same group.
const DialogTemplate kTestDialog = {
    "TestDialog", "Test Dialog", 0, 0, 200, 120, 0,
    {
        {ControlKind::CheckBox, 101, "Fog-of-War", 10, 10, 80, 10, WS_VISIBLE | WS_TABSTOP | BS_AUTO},
        {ControlKind::Edit, 102, "", 10, 30, 80, 12, WS_VISIBLE | WS_TABSTOP},
        {ControlKind::ListBox, 103, "", 100, 10, 80, 60, WS_VISIBLE | LBS_NOTIFY},
        {ControlKind::Button, IDOK, "OK", 10, 90, 50, 14, WS_VISIBLE | BS_DEFPUSHBUTTON},
        {ControlKind::ComboBox, 104, "", 10, 50, 80, 40, WS_VISIBLE | CBS_DROPDOWN},
        {ControlKind::RadioButton, 105, "Russian", 100, 80, 60, 10, WS_VISIBLE | WS_GROUP | BS_AUTO},
        {ControlKind::RadioButton, 106, "Axis", 100, 92, 60, 10, WS_VISIBLE | BS_AUTO},
    }};

// OnOK only counts and does not end the dialog, so the window is still there when the press has
// been checked.
class TestDialog : public Dialog {
public:
    explicit TestDialog(Window* parent) : Dialog(&kTestDialog, parent) {}
    void OnOK() override { ++oks; }
    int oks = 0;
};

TEST_F(WxBackendTest, DialogControlsFollowBothWays)
{
    TestDialog dialog(&frame);
    ASSERT_TRUE(dialog.Create(&frame));
    dialog.ShowWindow(SW_SHOW);
    Settle(app);
    auto* check = dynamic_cast<wxCheckBox*>(MirrorOf(*dialog.GetControl(101))->outer);
    auto* edit = dynamic_cast<wxTextCtrl*>(MirrorOf(*dialog.GetControl(102))->outer);
    auto* list = dynamic_cast<wxListBox*>(MirrorOf(*dialog.GetControl(103))->outer);
    ASSERT_TRUE(check && edit && list);
    // The template's size describes the client area; the title bar and borders come on top of it,
    // so the outer size would not match.
    wxSize client = MirrorOf(dialog)->outer->GetClientSize();
    Size want = DialogRectToPixels(0, 0, 200, 120).GetSize();
    EXPECT_EQ(client, wxSize(want.cx, want.cy));
    // Without a window manager the window stands where the platform put it
    // (a manager may place a modeless window by its own rules).
    Rect where = dialog.GetWindowRect();
    if (std::getenv("TARVEL_TEST_WM") == nullptr) {
        EXPECT_EQ(MirrorOf(dialog)->outer->GetScreenPosition(), wxPoint(where.left, where.top));
    }

    // The program's changes show.
    dialog.CheckDlgButton(101, BST_CHECKED);
    EXPECT_TRUE(check->GetValue());
    dialog.SetDlgItemText(102, "Ivanov");
    EXPECT_EQ(edit->GetValue(), "Ivanov");
    auto* lb = dialog.GetItem<ListBox>(103);
    lb->AddString("First line");
    lb->AddString("Second line");
    lb->SetCurSel(1);
    EXPECT_EQ(list->GetCount(), 2u);
    EXPECT_EQ(list->GetSelection(), 1);
    // An editable combo shows the text the program gives it.
    dialog.SetDlgItemText(104, "Kharkov");
    auto* combo = dynamic_cast<wxComboBox*>(MirrorOf(*dialog.GetControl(104))->outer);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetValue(), "Kharkov");
    // A radio button the program unchecks shows unchecked (GTK keeps a lone one checked).
    auto* russian = dynamic_cast<wxRadioButton*>(MirrorOf(*dialog.GetControl(105))->outer);
    auto* axis = dynamic_cast<wxRadioButton*>(MirrorOf(*dialog.GetControl(106))->outer);
    ASSERT_TRUE(russian && axis);
    // The choice goes to 105 and then to 106, so both buttons are seen checked and unchecked.
    dialog.CheckRadioButton(105, 106, 105);
    EXPECT_TRUE(russian->GetValue());
    EXPECT_FALSE(axis->GetValue());
    dialog.CheckRadioButton(105, 106, 106);
    EXPECT_FALSE(russian->GetValue());
    EXPECT_TRUE(axis->GetValue());

    // The user's changes reach the controls.
    check->SetValue(false);
    // SetValue on a wx check box sends no event, so the one a real click would cause is made here.
    wxCommandEvent clicked(wxEVT_CHECKBOX, check->GetId());
    clicked.SetEventObject(check);
    check->GetEventHandler()->ProcessEvent(clicked);
    EXPECT_EQ(dialog.IsDlgButtonChecked(101), BST_UNCHECKED);
    // SetValue on a wxTextCtrl does send a text event, so the edit needs no event made by hand.
    edit->SetValue("Petrov");
    EXPECT_STREQ(dialog.GetDlgItemText(102).Text(), "Petrov");
    // Like the check box, the list sends nothing for a selection set in code; the event below
    // carries the row in its int.
    list->SetSelection(0);
    wxCommandEvent picked(wxEVT_LISTBOX, list->GetId());
    picked.SetInt(0);
    picked.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(picked);
    EXPECT_EQ(lb->GetCurSel(), 0);

    auto* ok = MirrorOf(*dialog.GetControl(IDOK))->outer;
    wxCommandEvent pressed(wxEVT_BUTTON, ok->GetId());
    pressed.SetEventObject(ok);
    ok->GetEventHandler()->ProcessEvent(pressed);
    Settle(app);
    EXPECT_EQ(dialog.oks, 1);
    dialog.DestroyWindow();
}

// A modal run of the dialog: its nested loop runs on the native loop, its owner
// is disabled meanwhile, and a timer of the dialog ends it.
class TimedDialog : public TestDialog {
public:
    DECLARE_MESSAGE_MAP()
public:
    explicit TimedDialog(Window* parent) : TestDialog(parent) {}
    bool OnInitDialog() override
    {
        // The timer can fire only once the modal loop runs. The test gives no input, so this is
        // what lets DoModal return.
        SetTimer(3, 60);
        return true;
    }
    void OnTimer(unsigned)
    {
        ownerWasEnabled = MirrorOf(*Owner())->outer->IsEnabled();
        // Stopped before the dialog ends, so no second tick comes while it is closing.
        KillTimer(3);
        EndDialog(IDOK);
    }
    // Starts as true so that the test fails if the timer never ran and nothing was looked at.
    bool ownerWasEnabled = true;
};
BEGIN_MESSAGE_MAP(TimedDialog, TestDialog)
    ON_WM_TIMER(OnTimer)
END_MESSAGE_MAP()

TEST_F(WxBackendTest, ModalDialogRunsOnTheNativeLoop)
{
    TimedDialog dialog(&frame);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(dialog.ownerWasEnabled);
    // The owner has to be usable again once DoModal returns. The dialog's window is gone by then,
    // but the object still holds what the timer recorded.
    EXPECT_TRUE(MirrorOf(frame)->outer->IsEnabled());
    EXPECT_FALSE(dialog.IsCreated());
}

TEST_F(WxBackendTest, TimersFireThroughTheNativeLoop)
{
    Window w;
    ASSERT_TRUE(w.Create("", WS_CHILD | WS_VISIBLE, Rect(0, 0, 10, 10), &frame));
    w.SetTimer(7, 30);
    std::uint64_t start = PlatformBackend().NowMs();
    int seen = 0;
    // Counts every message pumped, not just timer ones. A 30 ms timer gives about 13 ticks in 400
    // ms, so asking for five leaves room for a slow machine.
    while (PlatformBackend().NowMs() - start < 400) {
        if (app.PumpMessage(true)) ++seen;
    }
    // WM_TIMER goes to the window's default processing; the loop woke for it.
    EXPECT_GE(seen, 5);
    w.KillTimer(7);
    w.DestroyWindow();
}

class BarFrame : public FrameWindow {
public:
    DECLARE_MESSAGE_MAP()
public:
    void OnOpen() { ++opens; }
    int opens = 0;
};
BEGIN_MESSAGE_MAP(BarFrame, FrameWindow)
    ON_COMMAND(102, OnOpen)
END_MESSAGE_MAP()

TEST(WxBars, ToolBarClicksAndStatusPanes)
{
    Application app("WxTest");
    BarFrame frame;
    ASSERT_TRUE(frame.Create("Bars", WS_OVERLAPPEDWINDOW, Rect(50, 50, 650, 450), nullptr));
    ToolBar tools;
    ASSERT_TRUE(tools.CreateBar(&frame));
    // The 0 takes up an index too, so 101 is item 0 and 102 is item 2.
    tools.SetButtons({101, 0, 102});
    StatusBar status;
    ASSERT_TRUE(status.CreateBar(&frame));
    status.SetIndicators({0u});
    frame.ShowWindow(SW_SHOW);
    frame.RecalcLayout();
    // Runs the update pass over the bars, which disables 101 because the frame has no handler for
    // it.
    frame.UpdateControlBars();
    Settle(app);
    status.SetPaneText(0, "Movement Phase");

    wxWindow* native = MirrorOf(tools)->outer;
    EXPECT_EQ(MirrorOf(tools)->kind, wxbackend::Mirror::Kind::Bar);
    EXPECT_EQ(MirrorOf(status)->kind, wxbackend::Mirror::Kind::Bar);
    Rect r = tools.GetItemRect(2);
    // With equal heights, a rectangle from GetItemRect can serve directly as a mouse position in
    // the native widget.
    EXPECT_EQ(native->GetSize().y, tools.GetWindowRectInParent().Height());
    // A click needs both the press and the release on the same button; three pixels in from the
    // corner is inside it. The count is checked without settling, so the command must arrive
    // during the release.
    for (wxEventType t : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent e(t);
        e.SetPosition(wxPoint(r.left + 3, r.top + 3));
        native->GetEventHandler()->ProcessEvent(e);
    }
    EXPECT_EQ(frame.opens, 1);
    // A button without a handler is disabled and does nothing.
    Rect first = tools.GetItemRect(0);
    EXPECT_FALSE(tools.GetButton(0).enabled);
    for (wxEventType t : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent e(t);
        e.SetPosition(wxPoint(first.left + 3, first.top + 3));
        native->GetEventHandler()->ProcessEvent(e);
    }
    // Settled before counting, so that even a command still in the queue would show up as a second
    // open.
    Settle(app);
    EXPECT_EQ(frame.opens, 1);
    frame.DestroyWindow();
    Settle(app);
}

// Keys typed on the X display reach the frame's accelerators.
TEST(WxKeys, TypedKeysBecomeAcceleratorCommands)
{
    // Skips before the application exists, so there is nothing to take down.
    if (std::system("command -v xdotool > /dev/null") != 0) GTEST_SKIP() << "no xdotool";
    Application app("WxTest");
    BarFrame frame;
    ASSERT_TRUE(frame.Create("Typed Keys Frame", WS_OVERLAPPEDWINDOW, Rect(50, 50, 650, 450), nullptr));
    // Both keys lead to the same command, so a count of two means that each arrived once. With
    // FVIRTKEY the 'O' is a key code, not a typed character.
    frame.Accelerators() = AcceleratorTable({{FVIRTKEY, VK_F5, 102}, {FVIRTKEY | FCONTROL, 'O', 102}});
    frame.ShowWindow(SW_SHOW);
    Settle(app);
    // The program's loop stands still while this command runs, so the focus change is taken in by
    // the Settle after it. The anchored title keeps other windows from matching, and the timeout
    // ends a search that finds nothing.
    ASSERT_EQ(std::system("timeout 10 sh -c 'xdotool windowfocus --sync "
                          "$(xdotool search --onlyvisible --name \"^Typed Keys Frame$\" | head -n 1)'"),
              0);
    Settle(app);
    ASSERT_EQ(std::system("timeout 10 xdotool key F5 ctrl+o"), 0);
    // The keys come from another process and may arrive late; this waits for about a second and
    // stops as soon as both have counted.
    for (int i = 0; i < 50 && frame.opens < 2; ++i) {
        wxMilliSleep(20);
        Settle(app);
    }
    EXPECT_EQ(frame.opens, 2);
    frame.DestroyWindow();
    Settle(app);
}

// A help key opens the page whose index keyword is exactly the key, even when
// other keywords contain it ("Selection Dialog" in "File Selection Dialog").
TEST(WxHelp, KeyOpensThePageOfThatKeyword)
{
    Application app("WxTest");
    // The help files are named without a path, so the directory is set first. The change holds for
    // the whole process, not just for this test.
    ASSERT_EQ(chdir(TARVEL_BUILD_DATA), 0);
    // OpenedHelpPage is called on the concrete type; the cast relies on the running backend being
    // the wx one.
    auto& backend = static_cast<wxbackend::WxBackend&>(PlatformBackend());
    backend.ShowHelp(nullptr, String("vbt.hlp"), HELP_KEY, String("Selection Dialog"));
    Settle(app);
    // Only the end is compared, since the path before it depends on where the data lies.
    EXPECT_TRUE(backend.OpenedHelpPage("vbt.hlp").EndsWith("vbt_dialogs.html#selection_dialog"))
        << backend.OpenedHelpPage("vbt.hlp");
    backend.ShowHelp(nullptr, String("vbt.hlp"), HELP_KEY, String("File Selection Dialog"));
    Settle(app);
    EXPECT_TRUE(backend.OpenedHelpPage("vbt.hlp").EndsWith("#file_selection_dialog"));
    // HELP_FINDER asks for the file's index page instead of a keyword. The other help file has not
    // been quit yet, so opened pages are asked for by file name.
    backend.ShowHelp(nullptr, String("user.hlp"), HELP_FINDER, String());
    Settle(app);
    EXPECT_TRUE(backend.OpenedHelpPage("user.hlp").EndsWith("user_index.html"));
    // Both files were opened, so both are quit and settled before the application goes out of
    // scope.
    backend.ShowHelp(nullptr, String("vbt.hlp"), HELP_QUIT, String());
    backend.ShowHelp(nullptr, String("user.hlp"), HELP_QUIT, String());
    Settle(app);
}

}  // namespace
