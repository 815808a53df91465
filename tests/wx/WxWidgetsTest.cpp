// The shell's shared widgets on real windows: the parameter report with its
// tab stops, the organisation tree with its pictures, a unit list, the
// jump dialog, the key dialog's masked edit and the fire-type dialog's picture buttons. Each keeps a screenshot in the build folder for a person to
// look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <wx/button.h>
#include <wx/image.h>
#include <wx/textctrl.h>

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
#include "platform/wx/WxBackend.h"
#include "multiplayer/KeyDialog.h"
#include "shell/FireDialogs.h"
#include "shell/JumpDialog.h"
#include "shell/OrgTree.h"
#include "shell/ParameterDataDialog.h"
#include "shell/UnitListBox.h"

using wxbackend::MirrorOf;

namespace {

void Settle(Application& app)
{
    for (int i = 0; i < 30; ++i) {
        PlatformBackend().WaitForEvents(10);
        app.PumpUntilIdle();
    }
}

// The window's place on the virtual screen, as a picture in the build folder.
void Screenshot(const Window& w, const char* name)
{
    const Rect r = w.GetWindowRect();
    const std::string path = std::string(TARVEL_SHOT_DIR) + "/" + name;
    const std::string command = "import -window root -crop " + std::to_string(r.Width() + 16) + "x" +
                                std::to_string(r.Height() + 40) + "+" + std::to_string(std::max(0, r.left - 8)) +
                                "+" + std::to_string(std::max(0, r.top - 32)) + " " + path;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

const DialogTemplate kTreeDialog{"WidgetTreeDialog", "Organization Dialog", 0, 0, 193, 109,
                                 WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                 {{ControlKind::TreeView, 101, "", 7, 7, 179, 95,
                                   WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT}}};
const DialogTemplate kListDialog{"WidgetListDialog", "Selection Dialog", 0, 0, 200, 79,
                                 WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                 {{ControlKind::ListBox, 101, "", 7, 7, 186, 65,
                                   WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_EXTENDEDSEL}}};
const ResourceRegistration kWidgetTemplates([] {
    RegisterDialogTemplate(&kTreeDialog);
    RegisterDialogTemplate(&kListDialog);
});

class WxWidgetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = std::filesystem::current_path();
        std::filesystem::current_path(TARVEL_BUILD_DATA);
        SetSideNames("Russian", "Axis");
        ASSERT_TRUE(frame.Create("Widgets", WS_OVERLAPPEDWINDOW, Rect(20, 20, 1000, 760), nullptr));
        frame.ShowWindow(SW_SHOW);
        Settle(app);
    }
    void TearDown() override
    {
        frame.DestroyWindow();
        Settle(app);
        SetSideNames("Allied", "Axis");
        std::filesystem::current_path(saved);
    }
    std::filesystem::path saved;
    Application app{"WxTest"};
    Window frame;
};

TEST_F(WxWidgetsTest, ParameterReportGetsItsTabStops)
{
    ParameterData data;
    std::ifstream in("demo.pdt");
    ASSERT_TRUE(data.ReadParameterData(in));
    ParameterDataDialog dialog("ParameterDataDialog", &frame, data);
    ASSERT_TRUE(dialog.Create(&frame));
    dialog.ShowWindow(SW_SHOW);
    Settle(app);
    auto* edit = dynamic_cast<wxTextCtrl*>(MirrorOf(*dialog.GetControl(ParameterDataDialog::kReportEdit))->outer);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->GetValue().StartsWith("Time Parameters:\n    Dawn: 5:00\t    Dusk: 20:00\n"));
    Screenshot(dialog, "parameter_data_dialog.png");
    dialog.DestroyWindow();
}

class TreeDialog : public Dialog {
public:
    TreeDialog(Window* parent, OrgTree* tree) : Dialog("WidgetTreeDialog", parent), tree(tree)
    {
        SubclassDlgItem(101, tree);
    }
    bool OnInitDialog() override
    {
        tree->CreateOrgImageList(18, 12, "Star", "Orgs", RGB(255, 255, 255));
        tree->GroupByNation = true;
        tree->RebuildOrgTree();
        return true;
    }
    OrgTree* tree;
};

TEST_F(WxWidgetsTest, OrganisationTreeShowsItsPictures)
{
    OrderOfBattle oob;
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
        list->AddString("[120 Men] 1st Rifle Company");
        list->AddString("[100 Men] 2nd Rifle Company, broken");
        list->AddString("[12 Vehicles] Tank Company, disrupted");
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
    dialog.DestroyWindow();
}

TEST_F(WxWidgetsTest, JumpDialogShowsTheWholeMap)
{
    GameState battle;
    HexMap& map = battle.map;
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
    dialog.DestroyWindow();
    view.DestroyWindow();
}

TEST_F(WxWidgetsTest, KeyDialogMasksWhatIsTyped)
{
    KeyDialog dialog("KeyDialog", &frame, 1);
    ASSERT_TRUE(dialog.Create(&frame));
    dialog.ShowWindow(SW_SHOW);
    dialog.GetItem<Edit>(KeyDialog::kKeyEdit)->UserType("tiger");
    Settle(app);
    auto* edit = dynamic_cast<wxTextCtrl*>(MirrorOf(*dialog.GetControl(KeyDialog::kKeyEdit))->outer);
    ASSERT_NE(edit, nullptr);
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
    for (unsigned id : {unsigned{AltFireDialog::kNormalButton}, unsigned{AltFireDialog::kChemicalButton},
                        unsigned{AltFireDialog::kMinesButton}, unsigned{IDCANCEL}}) {
        auto* button = dynamic_cast<wxButton*>(MirrorOf(*dialog.GetControl(id))->outer);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->GetBitmap().IsOk()) << id;
        EXPECT_EQ(button->GetBitmap().GetWidth(), 16);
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
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    wxImage shot(path);
    ASSERT_TRUE(shot.IsOk());
    int red = 0, magenta = 0;
    for (int y = 0; y < shot.GetHeight(); ++y)
        for (int x = 0; x < shot.GetWidth(); ++x) {
            const int r = shot.GetRed(x, y), g = shot.GetGreen(x, y), b = shot.GetBlue(x, y);
            if (r == 255 && g == 0 && b == 255) ++magenta;
            if (r > 180 && g < 60 && b < 60) ++red;
        }
    EXPECT_EQ(magenta, 0);
    EXPECT_GT(red, 10);
    dialog.DestroyWindow();
}

}  // namespace
