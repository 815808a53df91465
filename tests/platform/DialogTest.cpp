// Dialog templates, controls with state, modal scripting (and its failures),
// modeless dialogs, message boxes and file dialogs.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "platform/core/Dialog.h"
#include "platform/core/FileDialog.h"
#include "platform/core/Resources.h"
#include "platform/gfx/Surface.h"

namespace {

// Positions and sizes are in dialog units, converted to pixels when the window is made. The
// template has both a name, used for finding it, and a title; scripts may match either.
const DialogTemplate kTargetTemplate{
    "TargetDialog",
    "Target Dialog",
    0, 0, 241, 127,
    DS_MODALFRAME,
    {
        {ControlKind::ListBox, 901, "", 7, 7, 170, 113, WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS},
        {ControlKind::Button, IDOK, "OK", 184, 7, 50, 14, BS_DEFPUSHBUTTON},
        {ControlKind::Button, IDCANCEL, "Cancel", 184, 24, 50, 14, 0},
        {ControlKind::Button, IDHELP, "Help", 184, 41, 50, 14, 0},
    },
};

// WS_GROUP on 201 and 204 makes 201 to 203 one radio group and starts another at 204. The other
// controls cover one kind each, with the styles that the tests depend on, such as ES_NUMBER and
// CBS_SORT.
const DialogTemplate kOptionsTemplate{
    "OptionsDialog",
    "Options Dialog",
    0, 0, 200, 120,
    DS_CENTER,
    {
        {ControlKind::RadioButton, 201, "One", 7, 7, 50, 10, WS_GROUP | BS_AUTO},
        {ControlKind::RadioButton, 202, "Two", 7, 20, 50, 10, BS_AUTO},
        {ControlKind::RadioButton, 203, "Three", 7, 33, 50, 10, BS_AUTO},
        {ControlKind::RadioButton, 204, "Other group", 7, 46, 50, 10, WS_GROUP | BS_AUTO},
        {ControlKind::CheckBox, 205, "Check", 7, 59, 50, 10, BS_AUTO},
        {ControlKind::Edit, 206, "", 70, 7, 50, 12, ES_NUMBER},
        {ControlKind::Trackbar, 207, "", 70, 30, 100, 15, TBS_AUTOTICKS},
        {ControlKind::TreeView, 208, "", 70, 50, 100, 50, TVS_HASBUTTONS | TVS_HASLINES},
        {ControlKind::ComboBox, 209, "", 130, 7, 60, 50, CBS_DROPDOWNLIST | CBS_SORT},
        {ControlKind::ListBox, 210, "", 130, 30, 60, 50, LBS_EXTENDEDSEL | LBS_NOTIFY},
        {ControlKind::Button, IDOK, "OK", 7, 100, 50, 14, BS_DEFPUSHBUTTON},
    },
};

// Lets a Dialog find these templates by name. They are registered by pointer, so they have to stay
// alive at file scope. Templates inside tests are handed to Dialog directly and need no
// registration.
ResourceRegistration registerTemplates([] {
    RegisterDialogTemplate(&kTargetTemplate);
    RegisterDialogTemplate(&kOptionsTemplate);
});

// An owner-drawn list that remembers what it was asked to draw.
class TargetListBox : public ListBox {
public:
    void MeasureItem(MeasureItemInfo& info) override { info.itemHeight = 16; }
    void DrawItem(DrawItemInfo& info) override { drawn.push_back(info.itemId); }
    std::vector<int> drawn;
};

// Picks one of three lines. It counts its set-ups and selection changes, so that tests can tell a
// second run from the first and a user's click from a change made by the program.
class TargetDialog : public Dialog {
public:
    explicit TargetDialog(Window* parent) : Dialog("TargetDialog", parent) {}
    bool OnInitDialog() override
    {
        // Ties the member list to the control made from the template, so that the overrides of
        // TargetListBox are used. This has to come before the list is filled through the member.
        SubclassDlgItem(901, &list);
        for (const char* t : {"Tank", "Gun", "HQ"})
            list.AddString(t);
        list.SetCurSel(0);
        ++inits;
        return true;
    }
    void OnOK() override
    {
        chosen = list.GetCurSel() + 1;
        Dialog::OnOK();
    }
    void OnSelChange() { ++selChanges; }
    // Goes through the virtual OnOK, so a double click records the choice just as the button does.
    void OnDoubleClick() { OnOK(); }
    TargetListBox list;
    int chosen = 0;
    int inits = 0;
    int selChanges = 0;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TargetDialog, Dialog)
    ON_LBN_SELCHANGE(901, OnSelChange)
    ON_LBN_DBLCLK(901, OnDoubleClick)
END_MESSAGE_MAP()

class OptionsDialog : public Dialog {
public:
    OptionsDialog() : Dialog("OptionsDialog") {}
    void OnClicked(unsigned id) { clicks.push_back(id); }
    void OnEdit() { ++edits; }
    void OnTree() { ++treeChanges; }
    void OnHScroll(unsigned code, int pos, WindowHandle from)
    {
        // Takes only the code for a finished move, and only from the trackbar, since WM_HSCROLL
        // can come from any scrolling control in the dialog.
        if (code == TB_THUMBPOSITION && from == GetControl(207)->GetHandle())
            positions.push_back(pos);
    }
    std::vector<unsigned> clicks;
    std::vector<int> positions;
    int edits = 0;
    int treeChanges = 0;
    DECLARE_MESSAGE_MAP()
};
// The range 201 to 205 sends the clicks of all radio buttons and the check box to one handler,
// which gets the control's number. IDOK lies outside it and keeps the base class's handling.
BEGIN_MESSAGE_MAP(OptionsDialog, Dialog)
    ON_CONTROL_RANGE(BN_CLICKED, 201, 205, OnClicked)
    ON_EN_CHANGE(206, OnEdit)
    ON_TVN_SELCHANGED(208, OnTree)
    ON_WM_HSCROLL(OnHScroll)
END_MESSAGE_MAP()

class DialogTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        ASSERT_TRUE(frame.Create("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Rect(0, 0, 800, 600), nullptr));
        app->SetMainWindow(&frame);
    }
    void TearDown() override
    {
        // The application lets go of the frame before the frame's window ends, and the base
        // fixture is taken down last, the reverse of SetUp.
        app->SetMainWindow(nullptr);
        // Some tests have destroyed the frame already, so this call must also work on a window
        // that no longer exists.
        frame.DestroyWindow();
        PlatformTest::TearDown();
    }
    Window frame;
};

}  // namespace

TEST_F(DialogTest, ScriptSelectsLineTwoAndPressesOK)
{
    TargetDialog dlg(&frame);
    bool ownerDisabled = false;
    // The script has to be queued before DoModal, which runs it while the dialog is open and does
    // not return until the dialog has ended.
    hb().ExpectDialog("Target Dialog", [&](Dialog& d) {
        ownerDisabled = !frame.IsWindowEnabled();
        EXPECT_EQ(d.GetControl(901), GetFocus());  // the first control takes the keyboard
        EXPECT_TRUE(d.GetControl(901)->IsWindowVisible());
        auto* list = d.GetItem<ListBox>(901);
        // Inside a lambda this leaves just the lambda. The dialog would then stay open, and
        // DoModal would return -1 as in the test for scripts that do so.
        ASSERT_NE(nullptr, list);
        EXPECT_EQ(3, list->GetCount());
        // A user's click selects the line and notifies, which makes selChanges 1. The SetCurSel in
        // OnInitDialog does not notify, or the count would be 2.
        list->UserClick(1);
        d.UserPress(IDOK);
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(2, dlg.chosen);
    EXPECT_EQ(1, dlg.selChanges);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(frame.IsWindowEnabled());
    // The window is gone after DoModal, but the object lives on with what it recorded.
    EXPECT_FALSE(dlg.IsCreated());
    EXPECT_EQ(&frame, GetFocus());  // nothing had the keyboard before: the owner takes it
    EXPECT_EQ(16, dlg.list.GetItemHeight());
    // Running a dialog does not draw its lines; that takes RenderListBox, as the next test shows.
    EXPECT_EQ(std::vector<int>{}, dlg.list.drawn);
    EXPECT_EQ((std::vector<std::string>{"Target Dialog"}), hb().modalDialogs);
    EXPECT_TRUE(failures.empty());

    // The same object runs again with fresh controls; a double click acts as OK.
    hb().ExpectDialog("TargetDialog", [](Dialog& d) { d.GetItem<ListBox>(901)->UserDoubleClick(2); });
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(3, dlg.chosen);
    EXPECT_EQ(2, dlg.inits);
    // Still three and not six: the lines of the first run went away with the old control.
    EXPECT_EQ(3, dlg.list.GetCount());
}

TEST_F(DialogTest, OwnerDrawnLinesAreAskedToDrawThemselves)
{
    TargetDialog dlg(&frame);
    hb().ExpectDialog("Target Dialog", [&](Dialog& d) {
        auto* list = d.GetItem<TargetListBox>(901);
        // GetItem must give back the attached member itself and not a second object for the same
        // control, or the drawing would be recorded elsewhere.
        ASSERT_EQ(&dlg.list, list);
        list->SetCurSel(1);
        DrawItemInfo info = list->ItemInfo(1);
        EXPECT_EQ(Rect(0, 16, list->GetClientSize().cx, 32), info.rcItem);
        EXPECT_TRUE(info.itemState & ODS_SELECTED);
        Surface s;
        // Rendering calls DrawItem once for each line from the top down and returns how many it
        // drew.
        EXPECT_EQ(3, hb().RenderListBox(*list, s));
        d.UserPress(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ((std::vector<int>{0, 1, 2}), dlg.list.drawn);
}

TEST_F(DialogTest, UnscriptedModalDialogFailsAndEnds)
{
    TargetDialog dlg(&frame);
    // With no script the backend ends the dialog as cancelled and notes a failure naming its
    // title, so a forgotten script cannot block the run.
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    ASSERT_EQ(1u, failures.size());
    EXPECT_NE(std::string::npos, failures[0].find("unscripted modal dialog 'Target Dialog'"));
    EXPECT_FALSE(dlg.IsCreated());
    EXPECT_TRUE(frame.IsWindowEnabled());
    failures.clear();  // the expected ones
}

TEST_F(DialogTest, ScriptThatLeavesTheDialogOpenFailsInsteadOfHanging)
{
    TargetDialog dlg(&frame);
    hb().ExpectDialog("Target Dialog", [](Dialog& d) { d.GetItem<ListBox>(901)->UserClick(2); });
    // The click leaves nothing more to happen and the dialog is still open, so DoModal gives up
    // with -1, which no button returns.
    EXPECT_EQ(-1, dlg.DoModal());
    ASSERT_EQ(1u, failures.size());
    EXPECT_NE(std::string::npos, failures[0].find("'Target Dialog'"));

    // With a timer running, the budget of virtual time ends it.
    failures.clear();
    // A timer always has a next tick, so the loop does not run out of work as it did above. The
    // limit on virtual time is what ends it.
    frame.SetTimer(1, 50);
    hb().SetModalTimeBudget(10000);
    hb().ExpectDialog("Target Dialog", [](Dialog&) {});
    EXPECT_EQ(-1, dlg.DoModal());
    ASSERT_EQ(1u, failures.size());
    EXPECT_NE(std::string::npos, failures[0].find("still open"));
    failures.clear();  // the expected ones
}

TEST_F(DialogTest, MissingTemplateFailsToOpen)
{
    Dialog dlg("NoSuchDialog", &frame);
    EXPECT_EQ(-1, dlg.DoModal());
    EXPECT_FALSE(dlg.Create(&frame));
}

TEST_F(DialogTest, CancelCloseAndHelpButtons)
{
    app->SetHelpFilePath("vbt.hlp");
    TargetDialog dlg(&frame);
    hb().ExpectDialog("Target Dialog", [](Dialog& d) {
        // Help does not end the dialog, so the script can go on and close it. WM_CLOSE then counts
        // as Cancel.
        d.UserPress(IDHELP);
        d.SendMessage(WM_CLOSE);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    ASSERT_EQ(1u, hb().helpCalls.size());
    EXPECT_EQ("vbt.hlp", hb().helpCalls[0].book);
    EXPECT_EQ(unsigned{HELP_KEY}, hb().helpCalls[0].command);
    // The dialog's title serves as the keyword looked up in the help book.
    EXPECT_EQ("Target Dialog", hb().helpCalls[0].key);
}

TEST_F(DialogTest, ControlsBehaveAsTheirKinds)
{
    OptionsDialog dlg;
    ASSERT_TRUE(dlg.Create(&frame));
    EXPECT_FALSE(dlg.IsWindowVisible());  // the template has no WS_VISIBLE

    // Radio buttons clear only their own group; check boxes toggle.
    dlg.CheckDlgButton(204, BST_CHECKED);
    // Pressing 203 clears 202, which is in the same group, while 204 was checked before and must
    // stay so because it starts a group of its own.
    dlg.UserPress(202);
    dlg.UserPress(203);
    EXPECT_EQ(203u, dlg.GetCheckedRadioButton(201, 203));
    EXPECT_EQ(BST_UNCHECKED, dlg.IsDlgButtonChecked(202));
    EXPECT_EQ(BST_CHECKED, dlg.IsDlgButtonChecked(204));
    dlg.UserPress(205);
    dlg.UserPress(205);
    EXPECT_EQ(BST_UNCHECKED, dlg.IsDlgButtonChecked(205));
    // The third press falls on a disabled check box and must do nothing, so 205 appears just twice
    // in the clicks.
    dlg.GetControl(205)->EnableWindow(false);
    dlg.UserPress(205);
    EXPECT_EQ((std::vector<unsigned>{202, 203, 205, 205}), dlg.clicks);

    // A number edit keeps digits; program changes do not notify, typing does.
    dlg.SetDlgItemInt(206, 42);
    EXPECT_EQ(0, dlg.edits);
    // Typing replaces the 42, drops the letter and notifies once for the whole text, not once for
    // each character.
    dlg.GetItem<Edit>(206)->UserType("1a2");
    EXPECT_EQ("12", dlg.GetDlgItemText(206).Std());
    bool ok = false;
    EXPECT_EQ(12, dlg.GetDlgItemInt(206, &ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ(1, dlg.edits);

    // Trackbar: range, clamped position, WM_HSCROLL from the control.
    auto* track = dlg.GetItem<Trackbar>(207);
    track->SetRange(0, 200);
    // A position past the range is cut to its end, 250 to 200. Setting it from the program sends
    // no message, so positions later holds nothing but the user's 120.
    track->SetPos(250);
    EXPECT_EQ(200, track->GetPos());
    track->UserSetPos(120);
    EXPECT_EQ((std::vector<int>{120}), dlg.positions);

    // Tree: insert, order, selection notifies, deleting the selected branch clears it.
    auto* tree = dlg.GetItem<TreeView>(208);
    TreeItem root = tree->InsertItem("Army", 1, 1);
    TreeItem b = tree->InsertItem("Beta", root);
    // TVI_SORT puts Alpha in its alphabetical place among the children of root, ahead of Beta,
    // which was there first.
    TreeItem a = tree->InsertItem("Alpha", root, TVI_SORT);
    tree->InsertItem("Gamma", b);
    EXPECT_EQ(a, tree->GetChildItem(root));
    EXPECT_EQ(b, tree->GetNextSiblingItem(a));
    EXPECT_EQ(4u, tree->GetCount());
    tree->SelectItem(tree->FindItem("Gamma"));
    // Selecting the item that is already selected must not notify again, hence one change for two
    // calls.
    tree->SelectItem(tree->FindItem("Gamma"));
    EXPECT_EQ(1, dlg.treeChanges);
    // Selecting Gamma opens its parent so that the selection can be seen.
    EXPECT_TRUE(tree->IsExpanded(b));
    // Takes Beta and its child Gamma away together, which leaves two of the four items and no
    // selection.
    tree->DeleteItem(b);
    EXPECT_EQ(nullptr, tree->GetSelectedItem());
    EXPECT_EQ(2u, tree->GetCount());

    // Sorted drop-down list: the selection's text is the window text.
    auto* combo = dlg.GetItem<ComboBox>(209);
    combo->AddString("Mar");
    combo->AddString("Jan");
    // AddString returns the place after sorting, here 0, and the data goes with that item. Such an
    // index holds good only until the next insertion.
    combo->SetItemData(combo->AddString("Feb"), 2);
    EXPECT_EQ("Jan", combo->GetLBText(1).Std());
    // The search starts at the top, matches the beginning of the text and ignores case, so "fe"
    // finds "Feb".
    EXPECT_EQ(0, combo->SelectString(-1, "fe"));
    EXPECT_EQ("Feb", combo->GetWindowText().Std());
    EXPECT_EQ(2u, combo->GetItemData(combo->GetCurSel()));

    dlg.DestroyWindow();
    EXPECT_FALSE(dlg.IsCreated());
}

TEST_F(DialogTest, ListBoxSelectionModes)
{
    OptionsDialog dlg;
    ASSERT_TRUE(dlg.Create(&frame));
    auto* ext = dlg.GetItem<ListBox>(210);
    for (const char* t : {"a", "b", "c", "d"})
        ext->AddString(t);
    // Extended: a click selects only that line, Ctrl toggles, Shift takes a range.
    ext->UserClick(1);
    ext->UserClick(3, true);
    EXPECT_EQ((std::vector<int>{1, 3}), ext->GetSelItems());
    ext->UserClick(0);
    EXPECT_EQ((std::vector<int>{0}), ext->GetSelItems());
    ext->UserSelectRange(1, 2);
    EXPECT_EQ((std::vector<int>{1, 2}), ext->GetSelItems());
    EXPECT_EQ(LB_ERR, ext->SetCurSel(0));  // single-selection call on a multiple list

    // The window system's list messages, as the hex information area uses them.
    ext->SendMessage(LB_SETSEL, 1, -1);
    // The index -1 in LB_SETSEL addresses all lines at once, so all four are selected.
    EXPECT_EQ(4, ext->SendMessage(LB_GETSELCOUNT));
    int sel[2] = {-1, -1};
    // The count given limits what is written: four lines are selected, but the array takes two and
    // gets the first two.
    EXPECT_EQ(2, ext->SendMessage(LB_GETSELITEMS, 2, reinterpret_cast<LPARAM>(sel)));
    EXPECT_EQ(0, sel[0]);
    EXPECT_EQ(1, sel[1]);
    ext->SendMessage(LB_RESETCONTENT);
    EXPECT_EQ(0, ext->SendMessage(LB_GETCOUNT));
    EXPECT_EQ(0, ext->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Rifle")));
    char buf[16] = {};
    // Returns the length without the closing zero, which is written as well, so the buffer needs
    // one more byte than the result says.
    EXPECT_EQ(5, ext->SendMessage(LB_GETTEXT, 0, reinterpret_cast<LPARAM>(buf)));
    EXPECT_STREQ("Rifle", buf);
    EXPECT_EQ(LB_ERR, ext->SendMessage(LB_GETTEXT, 3, reinterpret_cast<LPARAM>(buf)));

    // A single list: the selection follows deletions before it.
    ListBox single;
    ASSERT_TRUE(single.CreateControl("", LBS_SORT, Rect(0, 0, 50, 50), &dlg, 300));
    for (const char* t : {"delta", "Alpha", "charlie", "bravo"})
        single.AddString(t);
    EXPECT_EQ("Alpha", single.GetText(0).Std());
    EXPECT_EQ("delta", single.GetText(3).Std());
    single.SetCurSel(2);
    // Removing a line above the selection moves it up with its text: charlie goes from 2 to 1.
    single.DeleteString(0);
    EXPECT_EQ(1, single.GetCurSel());
    // This removes the selected line itself, and the selection ends instead of passing to a
    // neighbour.
    single.DeleteString(1);
    EXPECT_EQ(LB_ERR, single.GetCurSel());
    EXPECT_EQ(LB_ERR, single.DeleteString(7));
}

TEST_F(DialogTest, MessageBoxesAnswerFromTheScript)
{
    hb().ExpectMessageBox("File Has Changed", IDNO);
    EXPECT_EQ(IDNO, frame.MessageBox("Do you want to save the current file?", "File Has Changed",
                                     MB_YESNOCANCEL | MB_ICONQUESTION));
    EXPECT_TRUE(failures.empty());
    // No caption: the application's name.
    hb().ExpectMessageBox("", IDOK);
    AfxMessageBox("Done");
    ASSERT_EQ(2u, hb().messageBoxes.size());
    EXPECT_EQ("TestProgram", hb().messageBoxes[1].caption);
    // AfxMessageBox names no owner and gets the application's main window, which SetUp made the
    // frame.
    EXPECT_EQ(frame.GetHandle(), hb().messageBoxes[1].owner);

    // An answer the box has no button for, and an unscripted box, fail the test.
    hb().ExpectMessageBox("Remove Dialog", IDOK);
    // A box with Yes and No cannot answer OK, so the scripted answer is refused, a failure is
    // noted and IDYES comes back.
    EXPECT_EQ(IDYES, MessageBox(nullptr, "OK to remove selected units from map?", "Remove Dialog", MB_YESNO));
    // Nothing is scripted here: the box answers IDCANCEL and notes the second failure.
    EXPECT_EQ(IDCANCEL, MessageBox(nullptr, "Single Use units will be removed", "Single Use Unit Warning", MB_OKCANCEL));
    ASSERT_EQ(2u, failures.size());
    EXPECT_NE(std::string::npos, failures[1].find("Single Use Unit Warning"));
    hb().AcceptUnscriptedMessageBoxes(true);
    EXPECT_EQ(IDOK, MessageBox(nullptr, "x", "y", MB_OK));
    // The count stays at 2, which shows that the accepted box was answered without a further
    // failure.
    EXPECT_EQ(2u, failures.size());
    failures.clear();  // the expected ones
}

TEST_F(DialogTest, FileDialogsAddTheDefaultExtensionAndGiveFullPaths)
{
    namespace fs = std::filesystem;
    fs::path dir = fs::path(::testing::TempDir()) / "filedialog";
    fs::create_directories(dir);
    // The stream is a temporary and closes at the end of the statement, so the file is on disk
    // before any dialog looks for it.
    std::ofstream(dir / "battle.btl") << "x";

    // A name without an extension gets the default one, a name with its own keeps it, and with no
    // default nothing is added.
    struct Case {
        const char* typed;
        const char* ext;
        const char* expectName;
    } cases[] = {{"battle", "btl", "battle.btl"}, {"save.bte", "btl", "save.bte"}, {"plain", "", "plain"}};
    for (const Case& c : cases) {
        FileDialog dlg(false, c.ext, "", OFN_OVERWRITEPROMPT, "Battle Files (*.btl)|*.btl|All Files (*.*)|*.*||",
                       &frame);
        // Typed names are taken relative to this folder, which is how a bare name becomes a full
        // path.
        dlg.SetInitialFolder(dir.c_str());
        hb().ExpectFileDialog(c.typed);
        ASSERT_EQ(IDOK, dlg.DoModal()) << c.typed;
        EXPECT_EQ((dir / c.expectName).string(), dlg.GetPathName().Std());
        EXPECT_EQ(c.expectName, dlg.GetFileName().Std());
    }
    FileDialog probe(true, "btl", "start.btl", OFN_FILEMUSTEXIST, "Battle Files (*.btl)|*.btl;*.bte|", &frame);
    // The filter string alternates descriptions and pattern lists between bars. One such pair
    // makes one filter, and a semicolon splits its list into two patterns.
    ASSERT_EQ(1u, probe.Filters().size());
    EXPECT_EQ("Battle Files (*.btl)", probe.Filters()[0].description.Std());
    ASSERT_EQ(2u, probe.Filters()[0].patterns.size());
    EXPECT_EQ("*.bte", probe.Filters()[0].patterns[1].Std());

    probe.SetInitialFolder(dir.c_str());
    hb().ExpectFileDialog("battle.btl");
    EXPECT_EQ(IDOK, probe.DoModal());
    EXPECT_EQ("btl", probe.GetFileExt().Std());
    EXPECT_EQ("battle", probe.GetFileTitle().Std());
    EXPECT_EQ("start.btl", hb().fileDialogs.back().initialName);

    // An empty answer stands for cancelling and is no failure, in contrast to the missing file
    // below, which also gives IDCANCEL but is noted as a failure.
    hb().ExpectFileDialog("");  // the user cancels
    EXPECT_EQ(IDCANCEL, probe.DoModal());
    EXPECT_TRUE(failures.empty());
    hb().ExpectFileDialog("missing.btl");  // an open dialog cannot choose a missing file
    EXPECT_EQ(IDCANCEL, probe.DoModal());
    EXPECT_EQ(1u, failures.size());
    fs::remove_all(dir);
    failures.clear();  // the expected ones
}

TEST_F(DialogTest, EnterAndEscapeKeysEndTheDialog)
{
    TargetDialog dlg(&frame);
    hb().ExpectDialog("Target Dialog", [&](Dialog& d) {
        d.GetItem<ListBox>(901)->SetFocus();
        hb().PressKey(VK_DOWN);
        // The keys are queued and handled after the script returns, so it needs no UserPress:
        // Return then presses the default button, and in the second run Escape cancels.
        hb().PressKey(VK_RETURN);
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(1, dlg.chosen);
    hb().ExpectDialog("Target Dialog", [&](Dialog& d) {
        d.GetItem<ListBox>(901)->SetFocus();
        hb().PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_TRUE(failures.empty());
}

// Return presses the focused push button; arrows move focus and check
// round their own radio group only.
TEST_F(DialogTest, KeysOnFocusedButtonsAndInRadioGroups)
{
    TargetDialog dlg(&frame);
    hb().ExpectDialog("Target Dialog", [&](Dialog& d) {
        // With the focus on Cancel, Return must press that button and not the default one, so the
        // result is IDCANCEL.
        d.GetControl(IDCANCEL)->SetFocus();
        hb().PressKey(VK_RETURN);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());

    Dialog options(&kOptionsTemplate, &frame);
    std::vector<unsigned> focused;
    hb().ExpectDialog("Options Dialog", [&](Dialog& d) {
        d.CheckRadioButton(201, 203, 201);
        d.CheckDlgButton(204, BST_CHECKED);
        d.GetControl(201)->SetFocus();
        // Starting at 201 the keys lead to 202, 203, round to 201 and back round to 203. Right
        // moves just as Down does.
        for (unsigned key : {VK_DOWN, VK_RIGHT, VK_DOWN, VK_UP}) {
            hb().PressKey(key);
            // A pressed key waits in the queue, so it has to be handled before the focus is read.
            app->PumpUntilIdle();
            // The focus may be on no window or on one that is not a control. The cast gives null
            // for both, and 0 is recorded.
            auto* c = dynamic_cast<Control*>(GetFocus());
            focused.push_back(c ? c->GetDlgCtrlID() : 0);
        }
        EXPECT_EQ(203u, d.GetCheckedRadioButton(201, 203));
        EXPECT_EQ(BST_CHECKED, d.IsDlgButtonChecked(204));
        d.UserPress(IDOK);
    });
    EXPECT_EQ(IDOK, options.DoModal());
    EXPECT_EQ((std::vector<unsigned>{202, 203, 201, 203}), focused);
    EXPECT_TRUE(failures.empty());
}

// Tab walks the tab stops in template order and round again, Shift+Tab back;
// a radio group is one stop, at its checked button.
TEST_F(DialogTest, TabStopsOnceInEachRadioGroup)
{
    // WS_GROUP divides the controls: 301 to 303, the label 304, 305 with 306, then single
    // controls. Cancel has no WS_GROUP and so shares OK's group, yet it is a stop of its own,
    // since the one-stop rule is for radio buttons.
    static const DialogTemplate sides{"SidesDialog", "Sides Dialog", 0, 0, 200, 120, 0,
        {{ControlKind::RadioButton, 301, "Manual", 7, 7, 80, 10, WS_TABSTOP | WS_GROUP | BS_AUTO},
         {ControlKind::RadioButton, 302, "Automatic", 7, 20, 80, 10, BS_AUTO},
         {ControlKind::RadioButton, 303, "Automatic with FOW", 7, 33, 80, 10, BS_AUTO},
         {ControlKind::Static, 304, "Axis:", 7, 46, 80, 10, WS_GROUP},
         {ControlKind::RadioButton, 305, "Manual", 7, 59, 80, 10, WS_TABSTOP | WS_GROUP | BS_AUTO},
         {ControlKind::RadioButton, 306, "Automatic", 7, 72, 80, 10, BS_AUTO},
         {ControlKind::CheckBox, 307, "Hidden", 100, 7, 80, 10, WS_TABSTOP | WS_GROUP | BS_AUTO},
         {ControlKind::Button, IDOK, "OK", 100, 90, 40, 14, WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON},
         {ControlKind::Button, IDCANCEL, "Cancel", 150, 90, 40, 14, WS_TABSTOP}}};
    Dialog dlg(&sides, &frame);
    std::vector<unsigned> forward;
    std::vector<unsigned> backward;
    auto focusId = [] {
        auto* c = dynamic_cast<Control*>(GetFocus());
        return c ? c->GetDlgCtrlID() : 0u;
    };
    hb().ExpectDialog("Sides Dialog", [&](Dialog& d) {
        // Checks a button without WS_TABSTOP, to show that the checked button is the group's stop
        // and not the one with the style.
        d.CheckRadioButton(301, 303, 302);
        // A hidden control is passed over even though it has WS_TABSTOP.
        d.GetControl(307)->ShowWindow(SW_HIDE);
        d.GetControl(302)->SetFocus();
        // Five presses pass the four stops and go one further, so the step from the last stop back
        // to the first is covered.
        for (int i = 0; i < 5; ++i) {
            hb().PressKey(VK_TAB);
            app->PumpUntilIdle();
            forward.push_back(focusId());
        }
        hb().KeyDown(VK_SHIFT);
        for (int i = 0; i < 3; ++i) {
            hb().PressKey(VK_TAB);
            app->PumpUntilIdle();
            backward.push_back(focusId());
        }
        // Shift is released again, so that it does not stay down for what follows.
        hb().KeyUp(VK_SHIFT);
        d.UserPress(IDCANCEL);
    });
    dlg.DoModal();
    // No button of the second group is checked: its first one is the stop.
    EXPECT_EQ((std::vector<unsigned>{305, IDOK, IDCANCEL, 302, 305}), forward);
    // The way back starts at 305, where the forward walk ended, so 302 comes first and then the
    // step round to Cancel.
    EXPECT_EQ((std::vector<unsigned>{302, IDCANCEL, IDOK}), backward);
    EXPECT_TRUE(failures.empty());
}

// Wherever a dialog is placed, it and its frame stay on the screen.
TEST_F(DialogTest, PlacedDialogsStayOnTheScreen)
{
    class FramedBackend : public HeadlessBackend {
    public:
        // The margins by which a frame sticks out of its window: 20 pixels at the top and one on
        // each other side.
        Rect FrameMargins(const Window&) override { return Rect(1, 20, 1, 1); }
    };
    // Kept so that the fixture's backend can be put back at the end.
    HeadlessBackend& original = hb();
    FramedBackend framed;
    InstallBackend(&framed);
    class Placed : public Dialog {
    public:
        Placed(Window* owner, Point p) : Dialog(&kOptionsTemplate, owner), at(p) {}
        bool OnInitDialog() override
        {
            Rect r = GetWindowRect();
            // The dialog moves itself during set-up and keeps its size, so the correction has to
            // act on this move as well as on the first placing.
            MoveWindow(Rect(at, r.GetSize()), false);
            return true;
        }
        Point at;
    };
    Size screen = framed.ScreenSize();
    struct Case {
        Point at;
        Point want;  // -1: the place asked for
    };
    // Made once just to learn the size in pixels, from which the expected places are worked out.
    Placed probe(&frame, Point(0, 0));
    ASSERT_TRUE(probe.Create(&frame));
    Size size = probe.GetWindowRect().GetSize();
    probe.DestroyWindow();
    // A place that fits is kept. Too far right and down, the window moves back until its frame
    // ends at the screen's edge, one pixel beyond the window. Negative places become (1, 20),
    // which leaves room for the frame.
    const Case cases[] = {
        {Point(300, 200), Point(300, 200)},
        {Point(screen.cx - size.cx / 2, screen.cy - 10), Point(screen.cx - 1 - size.cx, screen.cy - 1 - size.cy)},
        {Point(-50, -5), Point(1, 20)},
    };
    for (const Case& c : cases) {
        Placed d(&frame, c.at);
        ASSERT_TRUE(d.Create(&frame));
        EXPECT_EQ(c.want, d.GetWindowRect().TopLeft()) << c.at.x << "," << c.at.y;
        d.DestroyWindow();
    }
    // The frame ends while framed is still installed. The original must be back before the test
    // returns, because framed is a local object and TearDown still uses the backend.
    frame.DestroyWindow();
    InstallBackend(&original);
}

// A modal dialog its template does not place opens centred on its owner.
TEST_F(DialogTest, ModalDialogsOpenCentredOnTheirOwner)
{
    // Puts the frame's centre at (500, 350), so a dialog left at the screen's origin would not
    // pass.
    frame.MoveWindow(Rect(100, 50, 900, 650));
    TargetDialog dlg(&frame);
    Point centre;
    hb().ExpectDialog("Target Dialog", [&](Dialog& d) {
        // Read inside the script, since the window no longer exists once DoModal has returned.
        centre = d.GetWindowRect().CenterPoint();
        d.UserPress(IDCANCEL);
    });
    dlg.DoModal();
    Point want = frame.GetWindowRect().CenterPoint();
    // Halving odd sizes can shift either centre by a pixel.
    EXPECT_LE(std::abs(centre.x - want.x), 1);
    EXPECT_LE(std::abs(centre.y - want.y), 1);
    EXPECT_TRUE(failures.empty());
}

// A run's dialog takes the keyboard and hides: it goes back to the window of
// the frame that had it, also when the frame itself is given it.
TEST_F(DialogTest, TheKeyboardComesBackToTheFramesWindowWhenADialogHides)
{
    static const DialogTemplate run{"RunDialog", "Run Dialog", 0, 0, 120, 60, 0,
                                    {{ControlKind::Button, IDCANCEL, "Cancel", 35, 40, 50, 14, WS_TABSTOP}}};
    Window view;
    ASSERT_TRUE(view.Create("", WS_CHILD | WS_VISIBLE, Rect(0, 0, 300, 200), &frame));
    // Makes view the window of the frame that had the keyboard last, which is what has to be
    // remembered.
    view.SetFocus();
    Dialog dlg(&run, &frame);
    ASSERT_TRUE(dlg.Create(&frame));
    dlg.ShowWindow(SW_SHOW);
    dlg.GetControl(IDCANCEL)->SetFocus();
    // On a modeless dialog this hides the window without destroying it, and the focused button
    // with it, so the keyboard has to go elsewhere.
    dlg.EndDialog(IDCANCEL);  // hides it
    EXPECT_EQ(&view, GetFocus());
    dlg.ShowWindow(SW_SHOW);
    dlg.SetFocus();
    // The frame was given the keyboard by name, but passes it on to the child that had it.
    frame.SetFocus();
    EXPECT_EQ(&view, GetFocus());
    dlg.DestroyWindow();
    view.DestroyWindow();
}

TEST_F(DialogTest, ModelessDialogsLiveBesideTheFrame)
{
    static const DialogTemplate art{"ArtDialog", "Artillery Dialog", 0, 0, 220, 116, WS_VISIBLE,
                                    {{ControlKind::ListBox, 101, "", 7, 7, 150, 100, LBS_NOTIFY},
                                     {ControlKind::Button, IDOK, "Close", 160, 7, 50, 14, BS_DEFPUSHBUTTON}}};
    Dialog dlg(&art, &frame);
    ASSERT_TRUE(dlg.Create(&frame));
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_FALSE(dlg.IsModal());
    EXPECT_TRUE(frame.IsWindowEnabled());
    // The window can be found by its title while open, yet it does not count as a modal dialog, so
    // the frame keeps its input.
    EXPECT_EQ(&dlg, hb().FindWindowByText("Artillery Dialog"));
    EXPECT_EQ(nullptr, hb().ActiveModalDialog());
    dlg.UserPress(IDOK);  // ends by hiding; the window stays for the next show
    EXPECT_TRUE(dlg.IsCreated());
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_EQ(IDOK, dlg.GetResult());
    // The owner's end takes its owned dialogs with it.
    frame.DestroyWindow();
    EXPECT_FALSE(dlg.IsCreated());
}

namespace {
// A window system with a 20-pixel caption on top-level windows.
class CaptionBackend : public HeadlessBackend {
public:
    // Children have no caption, so their client area is the whole rectangle. A top-level window of
    // 100 by 120 has a client area of 100 by 100.
    Size ClientSizeFor(const Window& w, const Rect& r) override
    {
        return w.IsChild() ? r.GetSize() : Size(r.Width(), r.Height() - 20);
    }
};
}  // namespace

TEST_F(DialogTest, TemplateSizeIsTheClientArea)
{
    HeadlessBackend& original = hb();
    CaptionBackend caption;
    InstallBackend(&caption);
    {
        // The inner block ends the dialog object before its owner is destroyed and the backend is
        // changed.
        TargetDialog dlg(&frame);
        // The script goes to the backend that is installed now; one queued in the original would
        // not be looked at.
        caption.ExpectDialog("Target Dialog", [](Dialog& d) {
            EXPECT_EQ(Size(DialogUnitsToPixelsX(241), DialogUnitsToPixelsY(127)), d.GetClientSize());
            // The window is made 20 pixels taller than the template asks, so that the caption
            // takes nothing from the controls' space.
            EXPECT_EQ(DialogUnitsToPixelsY(127) + 20, d.GetWindowRect().Height());
            d.UserPress(IDOK);
        });
        EXPECT_EQ(IDOK, dlg.DoModal());
    }
    frame.DestroyWindow();
    InstallBackend(&original);
}

namespace {
// Records the keys that reach it, so a test can tell input that was dropped from input that
// arrived.
class KeyWnd : public Window {
public:
    void OnKey(unsigned key, unsigned, unsigned) { keys.push_back(key); }
    std::vector<unsigned> keys;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(KeyWnd, Window)
    ON_WM_KEYDOWN(OnKey)
END_MESSAGE_MAP()
}  // namespace

TEST_F(DialogTest, InputToTheDisabledOwnerIsDroppedWhileModal)
{
    KeyWnd child;
    ASSERT_TRUE(child.Create("map", WS_CHILD | WS_VISIBLE, Rect(0, 0, 100, 100), &frame));
    child.SetFocus();
    TargetDialog dlg(&frame);
    hb().ExpectDialog("Target Dialog", [&](Dialog& d) {
        // Input aimed at the owner's child does not reach it; keys go to the dialog.
        child.PostMessage(WM_KEYDOWN, 'N', 0);
        // The message is taken from the queue here, while the frame is disabled, and is dropped
        // rather than kept for later.
        app->PumpUntilIdle();
        EXPECT_TRUE(child.keys.empty());
        EXPECT_EQ(d.GetControl(901), GetFocus());
        d.UserPress(IDOK);
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(&child, GetFocus());  // the keyboard comes back to where it was
    // The same key now arrives, which shows that the disabled owner was what stopped it. The list
    // holds one 'N', so the earlier one was not delivered late either.
    hb().PressKey('N');
    app->PumpUntilIdle();
    EXPECT_EQ((std::vector<unsigned>{'N'}), child.keys);
    EXPECT_TRUE(child.AcceptsInput());
    frame.EnableWindow(false);
    // The child itself is still enabled; it refuses input because the window above it is disabled.
    EXPECT_FALSE(child.AcceptsInput());
    frame.EnableWindow(true);
}

TEST_F(DialogTest, NumbersInControlTexts)
{
    OptionsDialog dlg;
    ASSERT_TRUE(dlg.Create(&frame));
    // Blanks around a number are accepted, but letters after it, an empty text, a value too large
    // for an int and a minus sign in an unsigned read are not. A refused text gives 0 with ok
    // false.
    struct Case {
        const char* text;
        bool isSigned;
        bool ok;
        int value;
    } cases[] = {{"12", true, true, 12},    {" 7 ", true, true, 7},      {"-3", true, true, -3},
                 {"-3", false, false, 0},   {"", true, false, 0},        {"abc", true, false, 0},
                 {"12abc", true, false, 0}, {"99999999999", true, false, 0}};
    for (const Case& c : cases) {
        // Text set by the program is not filtered, so letters get into this number field although
        // typing would drop them.
        dlg.SetDlgItemText(206, c.text);
        // Starts as the opposite of what is expected, so the check passes only if the call really
        // writes the flag.
        bool ok = !c.ok;
        EXPECT_EQ(c.value, dlg.GetDlgItemInt(206, &ok, c.isSigned)) << c.text;
        EXPECT_EQ(c.ok, ok) << c.text;
    }
    // Written as unsigned, -1 becomes 4294967295, the largest 32-bit value.
    dlg.SetDlgItemInt(206, -1, false);
    EXPECT_EQ("4294967295", dlg.GetDlgItemText(206).Std());
    EXPECT_EQ("", dlg.GetDlgItemText(999).Std());  // no such control
}
