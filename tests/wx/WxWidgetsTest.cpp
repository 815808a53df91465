// The shell's shared widgets on real windows: the parameter report with its
// tab stops, the organisation tree with its pictures, a unit list, the
// jump dialog, the key dialog's masked edit and the fire-type dialog's picture
// buttons. Each keeps a screenshot in the build folder for a person to look
// at; the unit list and the jump dialog are read back from the screen and
// compared with what the program composes for them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <wx/button.h>
#include <wx/image.h>
#include <wx/textctrl.h>
#include <wx/vlbox.h>

#include "ai/GameState.h"
#include "mapview/DrawingHelpers.h"
#include "mapview/MapTerrain.h"
#include "mapview/MapView.h"
#include "model/GameBase.h"
#include "model/HexMap.h"
#include "model/Oob.h"
#include "model/ParameterData.h"
#include "model/Sides.h"
#include "model/Unit.h"
#include "platform/core/Application.h"
#include "platform/core/Resources.h"
#include "platform/gfx/DC.h"
#include "platform/gfx/Surface.h"
#include "platform/wx/WxBackend.h"
#include "multiplayer/KeyDialog.h"
#include "shell/FireDialogs.h"
#include "shell/JumpDialog.h"
#include "shell/OrgTree.h"
#include "shell/ParameterDataDialog.h"
#include "shell/UnitListBox.h"

using wxbackend::MirrorOf;

namespace {

// Opens the program's own dialogs and a map view as real windows, then checks the native widgets
// that MirrorOf finds behind them. The fixture gives each test an Application and a visible parent
// frame; a test creates its dialog on that frame, runs Settle so that pending events are handled,
// inspects the result and destroys the dialog. Two tests also compose a Surface with the program's
// drawing code and compare it pixel by pixel with a capture of the root window, so nothing may
// cover the widget at that moment. The captures come from the external import command and need an
// X display.
void Settle(Application& app)
{
    // A fixed number of rounds, because no condition is checked that would tell when the windows
    // have finished drawing.
    for (int i = 0; i < 30; ++i) {
        PlatformBackend().WaitForEvents(10);
        app.PumpUntilIdle();
    }
}

// The window's place on the virtual screen, as a picture in the build folder.
void Screenshot(const Window& w, const char* name)
{
    // The crop adds a margin of 8 pixels left, right and below and 32 above, room for the title
    // bar and borders. A window 266 by 200 at (100, 100) is cropped as 282x240+92+68. Near the
    // screen's edge the offsets stop at 0, since a negative number after the plus sign would spoil
    // the geometry.
    const Rect r = w.GetWindowRect();
    const std::string path = std::string(TARVEL_SHOT_DIR) + "/" + name;
    const std::string command = "import -window root -crop " + std::to_string(r.Width() + 16) + "x" +
                                std::to_string(r.Height() + 40) + "+" + std::to_string(std::max(0, r.left - 8)) +
                                "+" + std::to_string(std::max(0, r.top - 32)) + " " + path;
    // A failed capture marks the test as failed but does not end it, so the callers still reach
    // their DestroyWindow.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

// The pixels of the screen that differ from the picture's part, read where the
// widget's client area shows that part; -1 when the screen cannot be read.
int DifferingPixels(const wxWindow& shown, const Surface& expected, const Rect& part, const char* name)
{
    // The same part serves as a place in the client area and in the expected picture, so the
    // expected picture must have its origin at the client area's top left corner. The crop needs
    // root window coordinates, hence the conversion.
    const wxPoint at = shown.ClientToScreen(wxPoint(part.left, part.top));
    const std::string path = std::string(TARVEL_SHOT_DIR) + "/" + name;
    const std::string command = "import -window root -crop " + std::to_string(part.Width()) + "x" +
                                std::to_string(part.Height()) + "+" + std::to_string(at.x) + "+" + std::to_string(at.y) +
                                " " + path;
    if (std::system(command.c_str()) != 0) return -1;
    // Loading needs a wxWidgets image handler for PNG registered by now; without one the picture
    // is not OK and the result is -1.
    wxImage shot(path);
    // A widget partly off the screen gives a smaller capture. The size check turns that into -1
    // instead of reading pixels outside the shot.
    if (!shot.IsOk() || shot.GetWidth() != part.Width() || shot.GetHeight() != part.Height()) return -1;
    int differ = 0;
    for (int y = 0; y < part.Height(); ++y)
        for (int x = 0; x < part.Width(); ++x) {
            // The comparison has no tolerance: one step in one channel counts the pixel as
            // different.
            const Colour c = expected.GetPixel(part.left + x, part.top + y);
            if (shot.GetRed(x, y) != GetRValue(c) || shot.GetGreen(x, y) != GetGValue(c) ||
                shot.GetBlue(x, y) != GetBValue(c))
                ++differ;
        }
    return differ;
}

// Control 101 is the one TreeDialog subclasses, so the two numbers must stay equal.
const DialogTemplate kTreeDialog{"WidgetTreeDialog", "Organization Dialog", 0, 0, 193, 109,
                                 WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                 {{ControlKind::TreeView, 101, "", 7, 7, 179, 95,
                                   WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT}}};
// Control 101 is taken over by ListDialog. The extended selection style makes this a
// multiple-selection list, which is what SetSel works on.
const DialogTemplate kListDialog{"WidgetListDialog", "Selection Dialog", 0, 0, 200, 79,
                                 WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                 {{ControlKind::ListBox, 101, "", 7, 7, 186, 65,
                                   WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_EXTENDEDSEL}}};
// The registry receives pointers, so the templates must live as long as the program. They are
// defined above this object because objects of one file are initialised in the order they are
// written.
const ResourceRegistration kWidgetTemplates([] {
    RegisterDialogTemplate(&kTreeDialog);
    RegisterDialogTemplate(&kListDialog);
});

class WxWidgetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The working folder belongs to the whole process. It is moved to the data folder because
        // tests open files by bare name, such as demo.pdt, and TearDown puts it back for the tests
        // that follow.
        saved = std::filesystem::current_path();
        std::filesystem::current_path(TARVEL_BUILD_DATA);
        // The key dialog test relies on the second name: side 1 must read Axis in its label.
        SetSideNames("Russian", "Axis");
        // A fatal failure here skips the test body, but GoogleTest still runs TearDown, so the
        // folder and side names are restored either way.
        ASSERT_TRUE(frame.Create("Widgets", WS_OVERLAPPEDWINDOW, Rect(20, 20, 1000, 760), nullptr));
        frame.ShowWindow(SW_SHOW);
        Settle(app);
    }
    void TearDown() override
    {
        frame.DestroyWindow();
        // Lets the destruction be processed while the application and the frame object still
        // exist.
        Settle(app);
        SetSideNames("Allied", "Axis");
        std::filesystem::current_path(saved);
    }
    std::filesystem::path saved;
    // Declared before the frame, so it is constructed first and destroyed after it.
    Application app{"WxTest"};
    Window frame;
};

// The assertion covers the text that reaches the native control, tab character included. Where the
// tab stops fall can only be judged from the screenshot.
TEST_F(WxWidgetsTest, ParameterReportGetsItsTabStops)
{
    ParameterData data;
    std::ifstream in("demo.pdt");
    ASSERT_TRUE(data.ReadParameterData(in));
    ParameterDataDialog dialog("ParameterDataDialog", &frame, data);
    ASSERT_TRUE(dialog.Create(&frame));
    dialog.ShowWindow(SW_SHOW);
    Settle(app);
    // The cast gives null for any other widget class, so the check below also proves that the
    // report is a native text control.
    auto* edit = dynamic_cast<wxTextCtrl*>(MirrorOf(*dialog.GetControl(ParameterDataDialog::kReportEdit))->outer);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->GetValue().StartsWith("Time Parameters:\n    Dawn: 5:00\t    Dusk: 20:00\n"));
    Screenshot(dialog, "parameter_data_dialog.png");
    dialog.DestroyWindow();
}

class TreeDialog : public Dialog {
public:
    // The tree belongs to the caller and must outlive the dialog; the test declares it first for
    // that reason.
    TreeDialog(Window* parent, OrgTree* tree) : Dialog("WidgetTreeDialog", parent), tree(tree)
    {
        SubclassDlgItem(101, tree);
    }
    bool OnInitDialog() override
    {
        tree->CreateOrgImageList(18, 12, "Star", "Orgs", RGB(255, 255, 255));
        // Set before the rebuild, so that the entries are grouped when they are made.
        tree->GroupByNation = true;
        tree->RebuildOrgTree();
        return true;
    }
    OrgTree* tree;
};

TEST_F(WxWidgetsTest, OrganisationTreeShowsItsPictures)
{
    OrderOfBattle oob;
    // Each organisation is named, then handed to its parent or, at the top level, to the order of
    // battle. The parent is given twice, in the constructor and through AppendChild, so both
    // directions of the link are set. The test itself deletes none of them.
    auto* army = new OobOrganization(0, LevelA, nullptr);
    army->name.AssignText("4th Army");
    oob.AppendEntry(army);
    auto* corps = new OobOrganization(0, LevelK, army);
    corps->name.AssignText("XXIV Corps");
    army->AppendChild(corps);
    auto* italian = new OobOrganization(1, LevelD, army);
    italian->name.AssignText("Pasubio Division");
    army->AppendChild(italian);
    auto* front = new OobOrganization(5, LevelAG, nullptr);
    front->name.AssignText("Southwest Front");
    oob.AppendEntry(front);
    OrgTree tree("Organizations", &oob.entries);
    TreeDialog dialog(&frame, &tree);
    ASSERT_TRUE(dialog.Create(&frame));
    dialog.ShowWindow(SW_SHOW);
    Settle(app);
    // No organisation here is called German, so finding that entry shows that grouping by nation
    // added its own heading.
    EXPECT_NE(tree.FindItem("German"), nullptr);
    Screenshot(dialog, "org_tree.png");
    dialog.DestroyWindow();
}

class ListDialog : public Dialog {
public:
    ListDialog(Window* parent, HexUnitListBox* list) : Dialog("WidgetListDialog", parent), list(list)
    {
        SubclassDlgItem(101, list);
    }
    bool OnInitDialog() override
    {
        // The strings only supply the text. Their order must follow the units of the hex, because
        // line n is drawn for unit n.
        list->AddString("[120 Men] 1st Rifle Company");
        list->AddString("[100 Men] 2nd Rifle Company, broken");
        list->AddString("[12 Vehicles] Tank Company, disrupted");
        // One selected line makes the comparison cover the selected state as well as the plain
        // one.
        list->SetSel(0);
        return true;
    }
    HexUnitListBox* list;
};

TEST_F(WxWidgetsTest, UnitListDrawsSymbolsAndIcons)
{
    GameState viewed;
    MapView view(&viewed);  // loads the symbol sheet the lists draw from
    ASSERT_NE(MapSymbolPicture, nullptr);
    GameBase battle;
    // The map gets its size first, then the grids that go with it; only after that is a stack cell
    // used.
    battle.map.ResizeMap(3, 3);
    battle.ResizeGrids();
    OobUnit rifles(5, LevelC, nullptr), tanks(5, LevelC, nullptr);
    rifles.unitClass = ClassINF;
    rifles.mobility = MobilityFT;
    tanks.unitClass = ClassARM;
    tanks.mobility = MobilityTRK;
    Unit a, b, c;
    a.type = b.type = &rifles;
    c.type = &tanks;
    b.status = StatusBroken | StatusDisrupted;
    c.status = StatusDisrupted;
    for (const Unit* u : {&a, &b, &c}) AppendUnitCopy(battle.HexStackCell(1, 1), *u);
    HexUnitListBox list(&battle);
    list.SetHex(1, 1);
    ListDialog dialog(&frame, &list);
    ASSERT_TRUE(dialog.Create(&frame));
    dialog.ShowWindow(SW_SHOW);
    Settle(app);
    Screenshot(dialog, "unit_list.png");
    // Each line on the screen is the line the list draws for its unit, in
    // the state the native list gives it.
    auto* shown = dynamic_cast<wxVListBox*>(MirrorOf(list)->outer);
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->GetItemCount(), 3u);
    // Taken from the native control, so that the composed lines are exactly as wide as the area on
    // the screen.
    const int width = shown->GetClientSize().x;
    Surface lines(width, 3 * UnitListBox::kLineHeight);
    lines.Fill(RGB(255, 255, 255));
    for (int n = 0; n < 3; ++n) {
        Surface line(width, UnitListBox::kLineHeight);
        line.Fill(RGB(255, 255, 255));
        DC draw(&line);
        DrawItemInfo info = list.ItemInfo(n);
        info.rcItem = Rect(0, 0, width, UnitListBox::kLineHeight);
        // Selection and focus are read from the native list rather than assumed, since the window
        // system decides whether the list has the focus. A fixed state could make the pictures
        // differ for no fault of the drawing.
        info.itemState = shown->IsSelected(n) ? static_cast<unsigned>(ODS_SELECTED) : 0u;
        if (shown->IsCurrent(n) && shown->HasFocus()) info.itemState |= ODS_FOCUS;
        info.dc = &draw;
        list.DrawItem(info);
        // Line n fills the rows from n times the line height up to the next multiple, as the
        // native list stacks them without scrolling.
        lines.Blit(Rect(0, n * UnitListBox::kLineHeight, width, (n + 1) * UnitListBox::kLineHeight), line, Point(0, 0));
    }
    // The left ends, where the symbol and the status icon go, of a rifle
    // company, a broken one and a tank company: drawn, and all different.
    const auto leftEndsDiffer = [&lines](int a, int b) {
        const auto at = [&lines](int x, int n, int y) {
            // The mask keeps the three colour bytes, so a set top byte in a pixel cannot count as
            // a difference from RGB.
            return n < 0 ? RGB(255, 255, 255) : lines.GetPixel(x, n * UnitListBox::kLineHeight + y) & 0xFFFFFF;
        };
        int differ = 0;
        for (int y = 0; y < UnitListBox::kLineHeight; ++y)
            for (int x = 0; x < 40; ++x) differ += at(x, a, y) != at(x, b, y);
        return differ;
    };
    for (int n = 0; n < 3; ++n) EXPECT_GT(leftEndsDiffer(n, -1), 40) << "line " << n;
    EXPECT_GT(leftEndsDiffer(0, 1), 10);
    EXPECT_GT(leftEndsDiffer(0, 2), 10);
    // An unreadable screen gives -1 and fails here too.
    EXPECT_EQ(DifferingPixels(*shown, lines, lines.Bounds(), "unit_list_lines.png"), 0);
    dialog.DestroyWindow();
}

TEST_F(WxWidgetsTest, JumpDialogShowsTheWholeMap)
{
    GameState battle;
    HexMap& map = battle.map;
    // Assigns into the battle's own map, so the reference stays valid. The grids are resized
    // afterwards to match the 40 by 30 hexes.
    map = HexMap(40, 30);
    battle.ResizeGrids();
    for (int x = 0; x < map.columns; ++x)
        for (int y = 0; y < map.rows; ++y) map.RecordOf(x, y).terrain = (x + y) % 7 == 0 ? TerrainForest : TerrainClear;
    MapView view(&battle);
    ASSERT_TRUE(view.Create("", WS_CHILD | WS_VISIBLE, Rect(0, 0, 600, 400), &frame, 10));
    JumpDialog dialog("JumpDialog", &frame, &view);
    ASSERT_TRUE(dialog.Create(&frame));
    Settle(app);
    EXPECT_EQ(dialog.GetWindowRect().Width(), 266);
    Screenshot(dialog, "jump_dialog.png");
    // The screen shows the map's overview as the view draws it for the
    // dialog's client area: forest and clear hexes and the view's frame.
    const Size client = dialog.GetClientSize();
    Surface overview(client.cx, client.cy);
    {
        // The bitmap is taken out of the memory DC before the DC goes away and before the pixels
        // are read.
        MemDC dc;
        dc.SelectBitmap(&overview);
        view.DrawOverviewWithFrame(*dc, client.cx, client.cy);
        dc.RestoreMemDCBitmap();
    }
    // The centre pixel is the reference, and more than a twentieth of the pixels must differ from
    // it: over 1000 in a client area of 200 by 100. Without this, a blank overview would match a
    // blank screen and pass.
    const Colour first = overview.GetPixel(client.cx / 2, client.cy / 2) & 0xFFFFFF;
    int others = 0;
    for (int y = 0; y < client.cy; ++y)
        for (int x = 0; x < client.cx; ++x) others += (overview.GetPixel(x, y) & 0xFFFFFF) != first;
    EXPECT_GT(others, client.cx * client.cy / 20);
    EXPECT_EQ(DifferingPixels(*MirrorOf(dialog)->client, overview, overview.Bounds(), "jump_dialog_map.png"), 0);
    dialog.DestroyWindow();
    // The dialog was given a pointer to the view, so the view goes last.
    view.DestroyWindow();
}

TEST_F(WxWidgetsTest, KeyDialogMasksWhatIsTyped)
{
    KeyDialog dialog("KeyDialog", &frame, 1);
    ASSERT_TRUE(dialog.Create(&frame));
    dialog.ShowWindow(SW_SHOW);
    // Sends the text through the toolkit's typing path, as a user would enter it.
    dialog.GetItem<Edit>(KeyDialog::kKeyEdit)->UserType("tiger");
    Settle(app);
    auto* edit = dynamic_cast<wxTextCtrl*>(MirrorOf(*dialog.GetControl(KeyDialog::kKeyEdit))->outer);
    ASSERT_NE(edit, nullptr);
    // This wxWidgets style is what hides the characters, so the test checks the flag and leaves
    // the look to the screenshot.
    EXPECT_TRUE(edit->HasFlag(wxTE_PASSWORD));
    EXPECT_EQ(dialog.GetDlgItemText(KeyDialog::kKeyLabel), "Axis encryption key:");
    Screenshot(dialog, "key_dialog.png");
    dialog.DestroyWindow();
}

TEST_F(WxWidgetsTest, FireTypeButtonsShowTheirPicturesWithoutTheKeyColour)
{
    GameState battle;
    AltFireDialog dialog("AltFireDialog", &frame, &battle, 0, 0, nullptr, 0);
    ASSERT_TRUE(dialog.Create(&frame));
    dialog.ShowWindow(SW_SHOW);
    Settle(app);
    // The identifiers are converted to unsigned one by one because a braced list in a range loop
    // needs a single type.
    for (unsigned id : {unsigned{AltFireDialog::kNormalButton}, unsigned{AltFireDialog::kChemicalButton},
                        unsigned{AltFireDialog::kMinesButton}, unsigned{IDCANCEL}}) {
        auto* button = dynamic_cast<wxButton*>(MirrorOf(*dialog.GetControl(id))->outer);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->GetBitmap().IsOk()) << id;
        EXPECT_EQ(button->GetBitmap().GetWidth(), 16);
        // An empty label means the picture stands alone on the button.
        EXPECT_TRUE(button->GetLabel().empty());
    }
    Screenshot(dialog, "fire_type_dialog.png");
    // The Cancel button's red cross shows on the screen where the window
    // system put the button; the magenta key nowhere on it.
    auto* cancel = MirrorOf(*dialog.GetControl(IDCANCEL))->outer;
    const wxRect at = cancel->GetScreenRect();
    const std::string path = std::string(TARVEL_SHOT_DIR) + "/fire_type_cancel.png";
    const std::string command = "import -window root -crop " + std::to_string(at.width) + "x" + std::to_string(at.height) +
                                "+" + std::to_string(at.x) + "+" + std::to_string(at.y) + " " + path;
    // Fatal, unlike in Screenshot, because the counts below need the picture.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    wxImage shot(path);
    ASSERT_TRUE(shot.IsOk());
    int red = 0, magenta = 0;
    for (int y = 0; y < shot.GetHeight(); ++y)
        for (int x = 0; x < shot.GetWidth(); ++x) {
            const int r = shot.GetRed(x, y), g = shot.GetGreen(x, y), b = shot.GetBlue(x, y);
            // Magenta must match exactly, while red is a range that allows for shading: (200, 30,
            // 30) counts as red, and magenta never does because of its blue.
            if (r == 255 && g == 0 && b == 255) ++magenta;
            if (r > 180 && g < 60 && b < 60) ++red;
        }
    EXPECT_EQ(magenta, 0);
    EXPECT_GT(red, 10);
    dialog.DestroyWindow();
}

}  // namespace
