// The wx backend as a person at the desktop meets it: keys and menus typed
// with xdotool on the X display (with or without a window manager), dialogs
// laid out from their templates, message boxes answered by keys.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/control.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/statbmp.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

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

bool HaveXdotool() { return std::system("command -v xdotool > /dev/null") == 0; }

// Giving a window the keyboard: through the window manager when one runs
// (run_wx.sh says so), else straight to the X server.
std::string FocusTo(const std::string& title)
{
    const char* wm = std::getenv("TARVEL_TEST_WM");
    bool managed = wm != nullptr && std::string(wm) == "1";
    return "search --sync --limit 1 --onlyvisible --name '^" + title + "$' " +
           (managed ? "windowactivate windowfocus --sync" : "windowfocus --sync");
}

// Runs xdotool now; the keys reach the program when its loop runs next.
bool Xdo(const std::string& args) { return std::system(("timeout 10 xdotool " + args).c_str()) == 0; }

// Keys for the top-level window of that title, typed from a second process
// once the window shows (the program is inside a native modal by then).
void XdoLater(const std::string& title, const std::string& keys)
{
    // The window needs a moment after it has the focus before GTK hears keys.
    std::string cmd = "(sleep 0.4; timeout 10 xdotool " + FocusTo(title) + "; sleep 0.3; timeout 10 xdotool key --delay 100 " +
                      keys + ") > /dev/null 2>&1 &";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
}

void Settle(Application& app, int rounds = 10)
{
    for (int i = 0; i < rounds; ++i) {
        PlatformBackend().WaitForEvents(0);
        app.PumpUntilIdle();
    }
}

// Runs the loop until the condition holds (at most about two seconds).
bool WaitUntil(Application& app, const std::function<bool()>& done)
{
    for (int i = 0; i < 100; ++i) {
        if (done()) return true;
        wxMilliSleep(20);
        Settle(app, 2);
    }
    return done();
}

bool FocusWindow(const char* title) { return Xdo(FocusTo(title)); }

enum : unsigned { ID_OPEN_DIALOG = 201, ID_UNITS = 301, ID_GRID = 302, ID_HIDDEN = 303 };

class DesktopFrame : public FrameWindow {
public:
    DECLARE_MESSAGE_MAP()
public:
    void OnOpenDialog() { ++dialogs; }
    void OnUnits()
    {
        units = !units;
        GetMenu()->CheckMenuItem(ID_UNITS, units);
        DrawMenuBar();
    }
    void OnUpdateGrid(CommandUI& ui) { ui.SetCheck(1); }
    void OnKeyDown(unsigned vk, unsigned, unsigned) { keys.push_back(vk); }
    int dialogs = 0;
    bool units = false;
    std::vector<unsigned> keys;
};
BEGIN_MESSAGE_MAP(DesktopFrame, FrameWindow)
    ON_COMMAND(ID_OPEN_DIALOG, OnOpenDialog)
    ON_COMMAND(ID_UNITS, OnUnits)
    ON_UPDATE_COMMAND_UI(ID_GRID, OnUpdateGrid)
    ON_WM_KEYDOWN(OnKeyDown)
END_MESSAGE_MAP()

enum : unsigned {
    ID_NAME_LABEL = 100, ID_NAME = 101, ID_UNITLIST = 102, ID_SIDE = 103, ID_FOG = 104,
    ID_SLOW = 105, ID_NORMAL = 106, ID_FAST = 107, ID_DEFAULTS = 108, ID_COMMANDER = 109,
};

const DialogTemplate kSettingsDialog = {
    "DesktopSettings", "Desktop Settings", 0, 0, 220, 150, 0,
    {
        {ControlKind::Static, ID_NAME_LABEL, "&Name:", 7, 9, 40, 8, 0},
        {ControlKind::Edit, ID_NAME, "", 50, 7, 90, 12, WS_TABSTOP | WS_GROUP},
        {ControlKind::ListBox, ID_UNITLIST, "", 7, 26, 80, 50, WS_TABSTOP | LBS_NOTIFY},
        {ControlKind::ComboBox, ID_SIDE, "", 95, 26, 60, 60, WS_TABSTOP | CBS_DROPDOWNLIST},
        {ControlKind::CheckBox, ID_FOG, "Fog-of-War", 95, 44, 70, 10, WS_TABSTOP | BS_AUTO},
        {ControlKind::RadioButton, ID_SLOW, "Slow", 95, 58, 50, 10, WS_TABSTOP | WS_GROUP | BS_AUTO},
        {ControlKind::RadioButton, ID_NORMAL, "Normal", 95, 70, 50, 10, BS_AUTO},
        {ControlKind::RadioButton, ID_FAST, "Fast", 95, 82, 50, 10, BS_AUTO},
        {ControlKind::Static, ID_COMMANDER, "Commander of the Axis side:", 7, 100, 140, 8, WS_GROUP},
        {ControlKind::Button, ID_DEFAULTS, "Defaults", 7, 126, 50, 14, WS_TABSTOP | WS_GROUP},
        {ControlKind::Button, IDOK, "OK", 104, 126, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
        {ControlKind::Button, IDCANCEL, "Cancel", 163, 126, 50, 14, WS_TABSTOP},
    }};

// A modal dialog that runs a script from a timer once it is open; a second
// timer ends it when the script's keys did not.
class ScriptedDialog : public Dialog {
public:
    DECLARE_MESSAGE_MAP()
public:
    ScriptedDialog(Window* owner, std::function<void(ScriptedDialog&)> s)
        : Dialog(&kSettingsDialog, owner), script(std::move(s))
    {
    }
    bool OnInitDialog() override
    {
        auto* side = GetItem<ComboBox>(ID_SIDE);
        side->AddString("Russian");
        side->AddString("Axis");
        side->SetCurSel(0);
        GetItem<ListBox>(ID_UNITLIST)->AddString("1st Tank Corps");
        CheckRadioButton(ID_SLOW, ID_FAST, ID_SLOW);
        SetTimer(1, 300);
        SetTimer(2, 6000);
        return true;
    }
    void OnTimer(unsigned id)
    {
        KillTimer(id);
        if (id == 2) {
            EndDialog(-2);
            return;
        }
        if (script) script(*this);
    }
    void OnOK() override
    {
        name = GetDlgItemText(ID_NAME).Std();
        EndDialog(IDOK);
    }
    unsigned FocusId() const
    {
        auto* c = dynamic_cast<Control*>(::GetFocus());
        return c != nullptr && c->GetParent() == this ? c->GetDlgCtrlID() : 0;
    }
    // Keys typed now, then the loop runs until they have arrived.
    void Type(const std::string& keys, const std::function<bool()>& arrived)
    {
        ASSERT_TRUE(Xdo(FocusTo("Desktop Settings") + " key --delay 60 " + keys));
        ASSERT_TRUE(WaitUntil(*Application::Get(), arrived)) << "after " << keys << ", focus on " << FocusId();
    }
    void OnUnitDoubleClick() { ++unitDoubleClicks; }
    std::function<void(ScriptedDialog&)> script;
    std::string name;
    int unitDoubleClicks = 0;
};
BEGIN_MESSAGE_MAP(ScriptedDialog, Dialog)
    ON_WM_TIMER(OnTimer)
    ON_LBN_DBLCLK(ID_UNITLIST, OnUnitDoubleClick)
END_MESSAGE_MAP()

class WxDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HaveXdotool()) GTEST_SKIP() << "no xdotool";
        ASSERT_TRUE(frame.Create("Desktop Frame", WS_OVERLAPPEDWINDOW, Rect(300, 200, 1100, 800), nullptr));
        menu.LoadTemplate({{"&File", {{"&Open Dialog", ID_OPEN_DIALOG}, {}, {"&Hidden", ID_HIDDEN}}},
                           {"&View", {{"&Units", ID_UNITS}, {"&Grid", ID_GRID}}}});
        frame.SetMenu(&menu);
        frame.Accelerators() = AcceleratorTable({{FVIRTKEY | FALT, 'O', ID_OPEN_DIALOG}});
        app.SetMainWindow(&frame);
        frame.ShowWindow(SW_SHOW);
        Settle(app);
        ASSERT_TRUE(FocusWindow("Desktop Frame"));
        Pause(300);  // GTK hears keys once it has taken the focus in
    }
    void TearDown() override
    {
        app.SetMainWindow(nullptr);
        if (frame.IsCreated()) {
            frame.SetMenu(nullptr);
            frame.DestroyWindow();
        }
        Settle(app);
    }
    wxFrame* Native() { return static_cast<wxFrame*>(MirrorOf(frame)->outer); }
    void Pause(int ms)
    {
        for (int i = 0; i < ms / 20; ++i) {
            wxMilliSleep(20);
            Settle(app, 2);
        }
    }
    bool OpenMenu(const std::string& keys)
    {
        return Xdo("key " + keys) && WaitUntil(app, [&] { return MenuOpen(); });
    }
    bool CloseMenu() { return Xdo("key Escape") && WaitUntil(app, [&] { return !MenuOpen(); }); }
    bool MenuOpen() { return MirrorOf(frame)->menusOpen > 0; }
    Application app{"WxDesktop"};
    DesktopFrame frame;
    Menu menu;
};

TEST_F(WxDesktop, MenusAreRightFromTheFirstOpeningAndKeysFindTheirWay)
{
    wxMenuBar* bar = Native()->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    // The update pass came before the bar: a checked item is a check item, an
    // item without a handler is grey.
    wxMenuItem* grid = bar->FindItem(wxbackend::kMenuIdBase + ID_GRID);
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->IsCheckable() && grid->IsChecked());
    EXPECT_FALSE(bar->FindItem(wxbackend::kMenuIdBase + ID_HIDDEN)->IsEnabled());
    wxCommandEvent hidden(wxEVT_MENU, wxbackend::kMenuIdBase + ID_HIDDEN);
    Native()->GetEventHandler()->ProcessEvent(hidden);

    // Alt+F opens the menu, Esc closes it; Alt+O is an accelerator and opens none.
    ASSERT_TRUE(OpenMenu("alt+f"));
    ASSERT_TRUE(CloseMenu());
    ASSERT_TRUE(Xdo("key alt+o"));
    ASSERT_TRUE(WaitUntil(app, [&] { return frame.dialogs == 1; }));
    EXPECT_FALSE(MenuOpen());
    EXPECT_EQ(std::count(frame.keys.begin(), frame.keys.end(), static_cast<unsigned>('F')), 0);

    // The check mark changes from the menu: the same bar, and the next menu
    // still closes with Esc.
    ASSERT_TRUE(OpenMenu("alt+v"));
    ASSERT_TRUE(Xdo("key u"));
    ASSERT_TRUE(WaitUntil(app, [&] { return frame.units && !MenuOpen(); }));
    EXPECT_EQ(Native()->GetMenuBar(), bar);
    EXPECT_TRUE(bar->FindItem(wxbackend::kMenuIdBase + ID_UNITS)->IsChecked());
    ASSERT_TRUE(OpenMenu("alt+v"));
    ASSERT_TRUE(CloseMenu());

    // A dialog after it takes keys.
    ScriptedDialog dialog(&frame, [](ScriptedDialog& d) {
        d.Type("I v a n o v", [&] { return d.GetDlgItemText(ID_NAME).Std() == "Ivanov"; });
        ASSERT_TRUE(Xdo("key Return"));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.name, "Ivanov");
    EXPECT_EQ(frame.dialogs, 1);  // the grey item did nothing

    // Keys reach the frame after the dialog, though the program never set the focus.
    EXPECT_EQ(::GetFocus(), &frame);
    ASSERT_TRUE(Xdo("key F7"));
    EXPECT_TRUE(WaitUntil(app, [&] { return !frame.keys.empty() && frame.keys.back() == VK_F7; }));

}

TEST_F(WxDesktop, DialogKeyboardFollowsTheTemplate)
{
    // Tab in template order, once in the radio group; a label's mnemonic
    // focuses the control after it; arrows move within the radio group;
    // Return on a focused Cancel cancels.
    std::vector<unsigned> tabbed;
    unsigned radio = 0;
    ScriptedDialog dialog(&frame, [&](ScriptedDialog& d) {
        EXPECT_EQ(d.FocusId(), static_cast<unsigned>(ID_NAME));
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(Xdo(FocusTo("Desktop Settings") + " key Tab"));
            for (int k = 0; k < 15; ++k) {
                wxMilliSleep(20);
                Settle(*Application::Get(), 2);
            }
            tabbed.push_back(d.FocusId());
        }
        d.Type("alt+n", [&] { return d.FocusId() == ID_NAME; });
        d.GetControl(ID_SLOW)->SetFocus();
        Settle(*Application::Get());
        d.Type("Down", [&] { return d.FocusId() == ID_NORMAL; });
        d.Type("Down", [&] { return d.FocusId() == ID_FAST; });
        d.Type("Down", [&] { return d.FocusId() == ID_SLOW; });  // wraps round
        d.Type("Up", [&] { return d.FocusId() == ID_FAST; });
        radio = d.GetCheckedRadioButton(ID_SLOW, ID_FAST);
        // The group is one stop, at its checked button.
        d.Type("Tab", [&] { return d.FocusId() == ID_DEFAULTS; });
        d.Type("shift+Tab", [&] { return d.FocusId() == ID_FAST; });
        d.GetControl(IDCANCEL)->SetFocus();
        Settle(*Application::Get());
        ASSERT_TRUE(Xdo("key Return"));
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(tabbed, (std::vector<unsigned>{ID_UNITLIST, ID_SIDE, ID_FOG, ID_SLOW, ID_DEFAULTS}));
    EXPECT_EQ(radio, static_cast<unsigned>(ID_FAST));
}

TEST_F(WxDesktop, ReturnInAListPressesTheDefaultButton)
{
    ScriptedDialog dialog(&frame, [&](ScriptedDialog& d) {
        d.GetItem<ListBox>(ID_UNITLIST)->SetCurSel(0);
        d.GetControl(ID_UNITLIST)->SetFocus();
        Settle(*Application::Get());
        ASSERT_TRUE(Xdo(FocusTo("Desktop Settings") + " key Return"));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.unitDoubleClicks, 0);

    // A double click with the mouse still opens the line.
    ScriptedDialog clicked(&frame, [&](ScriptedDialog& d) {
        wxWindow* list = MirrorOf(*d.GetControl(ID_UNITLIST))->outer;
        const wxPoint at = list->GetScreenPosition() + wxPoint(20, 8);
        ASSERT_TRUE(Xdo("mousemove --sync " + std::to_string(at.x) + " " + std::to_string(at.y) +
                        " click --repeat 2 --delay 80 1"));
        ASSERT_TRUE(WaitUntil(*Application::Get(), [&] { return d.unitDoubleClicks > 0; }));
        d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(clicked.DoModal(), IDCANCEL);
    EXPECT_EQ(clicked.unitDoubleClicks, 1);
}

// Every label whole, edits and buttons tall enough for their text, the
// drop-down combo closed and covering nothing, the dialog centred on its owner.
TEST_F(WxDesktop, DialogLayoutFitsTheText)
{
    bool checked = false;
    ScriptedDialog dialog(&frame, [&](ScriptedDialog& d) {
        checked = true;
        wxWindow* top = MirrorOf(d)->outer;
        wxRect mine = top->GetScreenRect();
        wxRect owner = Native()->GetScreenRect();
        wxPoint mc(mine.x + mine.width / 2, mine.y + mine.height / 2);
        wxPoint oc(owner.x + owner.width / 2, owner.y + owner.height / 2);
        // A window manager's frames may shift it by the difference of their captions.
        EXPECT_LE(std::abs(mc.x - oc.x), 2);
        EXPECT_LE(std::abs(mc.y - oc.y), 12);

        std::vector<wxRect> rects;
        for (Control* c : d.Controls()) {
            wxWindow* native = MirrorOf(*c)->outer;
            wxRect r = native->GetRect();
            rects.push_back(r);
            wxSize best = native->GetBestSize();
            auto* control = dynamic_cast<wxControl*>(native);
            wxString text = control != nullptr ? control->GetLabelText() : wxString();
            int textH = native->GetCharHeight();
            switch (c->Kind()) {
            case ControlKind::Static:
            case ControlKind::CheckBox:
            case ControlKind::RadioButton:
                EXPECT_GE(r.width, best.x) << text;
                EXPECT_GE(r.height, best.y) << text;
                EXPECT_GE(r.width, native->GetTextExtent(text).x) << text;
                break;
            case ControlKind::Edit:
            case ControlKind::Button:
                EXPECT_GE(r.height, best.y) << c->GetDlgCtrlID();
                EXPECT_GE(r.height, textH + 4) << c->GetDlgCtrlID();
                break;
            case ControlKind::ComboBox:
                EXPECT_LE(r.height, 3 * textH);  // closed, not as tall as its list
                break;
            default:
                break;
            }
        }
        // No two controls overlap (the template's controls do not).
        for (size_t i = 0; i < rects.size(); ++i) {
            for (size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(rects[i].Intersects(rects[j])) << "controls " << i << " and " << j;
        }
        if (std::system("command -v import > /dev/null") == 0) {
            std::string shot = "import -window root -crop " + std::to_string(mine.width) + "x" +
                               std::to_string(mine.height) + "+" + std::to_string(mine.x) + "+" +
                               std::to_string(mine.y) + " wx_dialog_shot.png";
            Settle(*Application::Get());
            wxMilliSleep(200);
            Settle(*Application::Get());
            EXPECT_EQ(std::system(("timeout 20 " + shot).c_str()), 0);
        }
        d.EndDialog(IDOK);
    });
    dialog.DoModal();
    EXPECT_TRUE(checked);
}

TEST_F(WxDesktop, ClosedDialogsLeaveNoNativeWindows)
{
    Settle(app);
    size_t before = wxTopLevelWindows.GetCount();
    for (int i = 0; i < 10; ++i) {
        Dialog d(&kSettingsDialog, &frame);
        ASSERT_TRUE(d.Create(&frame));
        d.ShowWindow(SW_SHOW);
        Settle(app, 2);
        d.DestroyWindow();
    }
    Settle(app);
    EXPECT_EQ(wxTopLevelWindows.GetCount(), before);
}

class Ticker : public Window {
public:
    DECLARE_MESSAGE_MAP()
public:
    void OnTimer(unsigned) { ++ticks; }
    int ticks = 0;
};
BEGIN_MESSAGE_MAP(Ticker, Window)
    ON_WM_TIMER(OnTimer)
END_MESSAGE_MAP()

TEST_F(WxDesktop, MessageBoxesKeepTimersAndAnswerAsCallersExpect)
{
    Ticker ticker;
    ASSERT_TRUE(ticker.Create("", WS_CHILD | WS_VISIBLE, Rect(0, 0, 10, 10), &frame));
    ticker.SetTimer(1, 100);
    XdoLater("Ticking Box", "Return");
    std::uint64_t start = PlatformBackend().NowMs();
    EXPECT_EQ(MessageBox(&frame, "Wait for the ticks.", "Ticking Box", MB_OK), IDOK);
    std::uint64_t open = PlatformBackend().NowMs() - start;
    ticker.KillTimer(1);
    EXPECT_GE(ticker.ticks, static_cast<int>(open / 100) - 3) << "open for " << open << " ms";
    EXPECT_GE(ticker.ticks, 3);

    struct Case {
        unsigned type;
        const char* keys;
        int answer;
    };
    const Case cases[] = {
        {MB_YESNOCANCEL | MB_DEFBUTTON3, "Return", IDCANCEL},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, "Return", IDNO},
        {MB_YESNOCANCEL, "Return", IDYES},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, "Return", IDIGNORE},
        {MB_OKCANCEL | MB_DEFBUTTON2, "Return", IDCANCEL},
        {MB_YESNO, "Escape", IDNO},
        {MB_YESNO | MB_DEFBUTTON2, "Return", IDNO},
    };
    for (const Case& c : cases) {
        XdoLater("Question Box", c.keys);
        EXPECT_EQ(MessageBox(&frame, "Go on?", "Question Box", c.type), c.answer) << std::hex << c.type << " " << c.keys;
        Settle(app);
    }
    ticker.DestroyWindow();
}

// The X windows the window manager stacks, bottom first.
std::vector<std::string> Stacking()
{
    std::vector<std::string> ids;
    FILE* p = popen("timeout 5 xprop -root _NET_CLIENT_LIST_STACKING", "r");
    if (p == nullptr) return ids;
    char line[4096] = {};
    std::string all;
    while (std::fgets(line, sizeof line, p) != nullptr) all += line;
    pclose(p);
    size_t at = all.find('#');
    while (at != std::string::npos && (at = all.find("0x", at)) != std::string::npos) {
        size_t end = all.find_first_of(", \n", at);
        ids.push_back(all.substr(at, end - at));
        at = end;
    }
    return ids;
}

// The X window of the shown top-level window of that title, as xprop writes it.
std::string XId(const std::string& title)
{
    FILE* p = popen(("timeout 5 xdotool search --onlyvisible --name '^" + title + "$'").c_str(), "r");
    if (p == nullptr) return std::string();
    unsigned long id = 0;
    if (std::fscanf(p, "%lu", &id) != 1) id = 0;
    pclose(p);
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%lx", id);
    return hex;
}

// An owned tool window stays above its owner when the owner is clicked, and
// showing it again brings it to the front.
TEST_F(WxDesktop, OwnedToolWindowsStayAboveTheirOwner)
{
    const char* wm = std::getenv("TARVEL_TEST_WM");
    static const DialogTemplate palette{"DesktopPalette", "Desktop Palette", 0, 0, 100, 80, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                                        {{ControlKind::Button, IDHELP, "Help", 25, 60, 50, 14, WS_TABSTOP}}};
    Dialog d(&palette, &frame);
    ASSERT_TRUE(d.Create(&frame));
    d.MoveWindow(Rect(Point(600, 400), d.GetWindowRect().GetSize()));
    Pause(500);
    auto above = [&] {
        std::vector<std::string> s = Stacking();
        auto f = std::find(s.begin(), s.end(), XId("Desktop Frame"));
        auto p = std::find(s.begin(), s.end(), XId("Desktop Palette"));
        return f != s.end() && p != s.end() && p > f;
    };
    bool managed = wm != nullptr && std::string(wm) == "1";
    if (managed) {
        ASSERT_TRUE(WaitUntil(app, above));
    }
    // A click on the owner, as on the editor's map.
    ASSERT_TRUE(Xdo("mousemove --sync 400 500 click 1"));
    Pause(400);
    if (managed) {
        EXPECT_TRUE(WaitUntil(app, above));
    }
    frame.BringWindowToTop();
    Pause(200);
    if (managed) {
        EXPECT_TRUE(WaitUntil(app, above));
    }
    d.ShowWindow(SW_SHOW);
    if (managed) {
        EXPECT_TRUE(WaitUntil(app, above));
    }
    EXPECT_TRUE(d.IsWindowVisible());
    d.DestroyWindow();
}

// The computer's run: a modeless dialog takes the keyboard while the frame is
// disabled, then hides before the frame is enabled again; a modal report
// owned by it comes and goes on the way. The frame's keys work afterwards.
TEST_F(WxDesktop, KeysReachTheFrameAfterARunAndItsReports)
{
    frame.Accelerators() = AcceleratorTable({{FVIRTKEY, 'E', ID_OPEN_DIALOG}});
    Window view;
    ASSERT_TRUE(view.Create("", WS_CHILD | WS_VISIBLE, Rect(0, 0, 600, 400), &frame));
    view.SetFocus();
    Settle(app);
    static const DialogTemplate action{"DesktopAction", "Desktop Action", 0, 0, 120, 60, WS_POPUP | WS_CAPTION,
                                       {{ControlKind::Button, IDCANCEL, "Cancel", 35, 40, 50, 14, WS_TABSTOP}}};
    Dialog run(&action, &frame);
    ASSERT_TRUE(run.Create(&frame));
    frame.EnableWindow(false);
    run.ShowWindow(SW_SHOW);
    run.SetFocus();
    Pause(300);
    ScriptedDialog report(&run, [](ScriptedDialog& d) { d.EndDialog(IDOK); });
    report.DoModal();
    Pause(200);
    run.EndDialog(IDOK);
    frame.EnableWindow(true);
    Pause(300);
    int before = frame.dialogs;
    ASSERT_TRUE(Xdo("key e"));
    EXPECT_TRUE(WaitUntil(app, [&] { return frame.dialogs == before + 1; })) << "focus on " << ::GetFocus();
    EXPECT_EQ(::GetFocus(), &view);
    run.DestroyWindow();
    view.DestroyWindow();
}

// A tool button's prompt shows in pane 0 while the mouse is on it; the click
// ends it and the frame's own message comes back.
TEST_F(WxDesktop, AToolBarClickGivesPaneZeroBackToTheFramesMessage)
{
    RegisterString(ID_OPEN_DIALOG, "Open the settings\nOpen");
    ToolBar tools;
    ASSERT_TRUE(tools.CreateBar(&frame, CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY));
    tools.SetButtons({ID_OPEN_DIALOG});
    StatusBar status;
    ASSERT_TRUE(status.CreateBar(&frame));
    status.SetIndicators({0});
    frame.RecalcLayout();
    frame.SetMessageText("Axis Movement Phase");
    Settle(app);
    Rect button = tools.GetItemRect(0);
    wxPoint at = MirrorOf(tools)->outer->GetScreenPosition() + wxPoint(button.CenterPoint().x, button.CenterPoint().y);
    // Onto the button and a pixel on: GTK reports motion inside it.
    ASSERT_TRUE(Xdo("mousemove --sync " + std::to_string(at.x) + " " + std::to_string(at.y) + " sleep 0.2 mousemove_relative 1 1"));
    EXPECT_TRUE(WaitUntil(app, [&] { return status.GetPaneText(0).Std() == "Open the settings"; }))
        << status.GetPaneText(0).Std();
    int before = frame.dialogs;
    ASSERT_TRUE(Xdo("click 1"));
    EXPECT_TRUE(WaitUntil(app, [&] { return frame.dialogs == before + 1; }));
    EXPECT_EQ(status.GetPaneText(0).Std(), "Axis Movement Phase");
    ASSERT_TRUE(Xdo("mousemove --sync 10 10"));
    Settle(app);
    EXPECT_EQ(status.GetPaneText(0).Std(), "Axis Movement Phase");
    tools.DestroyWindow();
    status.DestroyWindow();
}

// Looks, while a message box is up, for the picture beside its text.
class IconSpy : public Window {
public:
    DECLARE_MESSAGE_MAP()
public:
    void OnTimer(unsigned)
    {
        for (wxWindow* top : wxTopLevelWindows) {
            if (top->GetLabel() != "Icon Box" || !top->IsShown()) continue;
            seen = true;
            for (wxWindow* child : top->GetChildren()) {
                auto* picture = dynamic_cast<wxStaticBitmap*>(child);
                if (picture != nullptr && picture->GetBitmap().IsOk() && picture->GetBitmap().GetWidth() >= 16) icon = true;
            }
        }
    }
    bool seen = false;
    bool icon = false;
};
BEGIN_MESSAGE_MAP(IconSpy, Window)
    ON_WM_TIMER(OnTimer)
END_MESSAGE_MAP()

TEST_F(WxDesktop, MessageBoxesShowTheirIcons)
{
    for (unsigned type : {MB_YESNO | MB_ICONQUESTION, MB_OK | MB_ICONEXCLAMATION, MB_OK | MB_ICONERROR}) {
        IconSpy spy;
        ASSERT_TRUE(spy.Create("", WS_CHILD | WS_VISIBLE, Rect(0, 0, 10, 10), &frame));
        spy.SetTimer(1, 100);
        XdoLater("Icon Box", "Return");
        MessageBox(&frame, "Go on?", "Icon Box", type);
        spy.DestroyWindow();
        EXPECT_TRUE(spy.seen) << std::hex << type;
        EXPECT_TRUE(spy.icon) << std::hex << type;
        Settle(app);
    }
}

TEST(WxAssertions, AFailedToolkitCheckIsLoggedAndTheProgramGoesOn)
{
    Application app("WxTest");
    (void)PlatformBackend();
    ::testing::internal::CaptureStderr();
    wxFAIL_MSG("a check that fails on purpose");
    const std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("wx assertion failed: "), std::string::npos) << logged;
    EXPECT_NE(logged.find("a check that fails on purpose"), std::string::npos) << logged;
}

// A dialog that opens where it was last, as the phase box does.
class RememberedDialog : public Dialog {
public:
    DECLARE_MESSAGE_MAP()
public:
    explicit RememberedDialog(Window* owner) : Dialog(&kSettingsDialog, owner) {}
    bool OnInitDialog() override
    {
        Rect r = GetWindowRect();
        MoveWindow(Rect(remembered, r.GetSize()), false);
        SetTimer(1, 50);
        return true;
    }
    // Ends once the native client area has settled where the platform says.
    void OnTimer(unsigned)
    {
        wxPoint c = MirrorOf(*this)->outer->ClientToScreen(wxPoint(0, 0));
        shown = Point(c.x, c.y);
        if (shown == GetWindowRect().TopLeft() || ++ticks > 60) EndDialog(IDOK);
    }
    void OnDestroyed()
    {
        remembered = GetWindowRect().TopLeft();
        Default();
    }
    Point remembered;
    Point shown;
    int ticks = 0;
};
BEGIN_MESSAGE_MAP(RememberedDialog, Dialog)
    ON_WM_TIMER(OnTimer)
    ON_WM_DESTROY(OnDestroyed)
END_MESSAGE_MAP()

// The rectangle a dialog is moved to is the one it reports and the one its
// client area shows at, so a remembered place does not creep from showing to showing.
TEST_F(WxDesktop, RememberedDialogPlacesHold)
{
    RememberedDialog d(&frame);
    d.remembered = Point(500, 400);
    for (int i = 0; i < 4; ++i) {
        d.ticks = 0;
        EXPECT_EQ(d.DoModal(), IDOK);
        EXPECT_EQ(d.shown, Point(500, 400)) << "showing " << i;
        EXPECT_EQ(d.remembered, Point(500, 400)) << "showing " << i;
    }
}

}  // namespace
