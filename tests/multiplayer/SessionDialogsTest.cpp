// The dialogs of the network starts: the player's name and side, the lists
// of connections and sessions, and the host's address.

#include <string>

#include "multiplayer/SessionDialogs.h"
#include "platform/headless/HeadlessTest.h"

namespace {

// Runs the real dialog classes without a display and plays the user through handlers. A test first
// queues a handler with ExpectDialog, then calls DoModal, which runs the handler against the open
// dialog. The handler reads controls, types and presses buttons, and passes what it saw out
// through captured locals. Afterwards the test checks DoModal's result and the dialog's public
// fields. The address parser is also tested directly, without a dialog.
class SessionDialogsTest : public HeadlessTest {};

}  // namespace

TEST_F(SessionDialogsTest, TheHostsPlayerDialogForcesTheSameSideAndNamesAreCut)
{
    // Both start opposite to the expected values, so the checks below fail if the handler never
    // runs.
    bool checked = false, enabled = true;
    std::string shown;
    hb().ExpectDialog("Player Dialog", [&](Dialog& d) {
        shown = d.GetDlgItemText(PlayerDialog::kNameEdit).Std();
        checked = d.IsDlgButtonChecked(PlayerDialog::kSameSide) == BST_CHECKED;
        enabled = d.GetControl(PlayerDialog::kSameSide)->IsWindowEnabled();
        // 78 ASCII bytes, then a two-byte character that would end past 79.
        d.SetDlgItemText(PlayerDialog::kNameEdit, (std::string(78, 'n') + "\xC3\xA9" + "tail").c_str());
        d.UserPress(IDOK);
    });
    PlayerDialog host("PlayerDialog", nullptr, "Host", true);
    ASSERT_EQ(IDOK, host.DoModal());
    EXPECT_EQ("Host", shown);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(host.sameSide);
    // The two-byte character would fill bytes 79 and 80, so it is dropped whole and 78 bytes
    // remain, not 79.
    EXPECT_EQ(std::string(78, 'n'), host.playerName.Std()) << "no half character is kept";

    hb().ExpectDialog("Player Dialog", [&](Dialog& d) {
        enabled = d.GetControl(PlayerDialog::kSameSide)->IsWindowEnabled();
        d.UserPress(IDOK);
    });
    PlayerDialog caller("PlayerDialog", nullptr, "Caller", false);
    ASSERT_EQ(IDOK, caller.DoModal());
    // The flag was left false by the host's dialog, so true can only come from the second handler.
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(caller.sameSide);
    EXPECT_EQ("Caller", caller.playerName.Std());
}

TEST_F(SessionDialogsTest, AListDialogGivesItsChosenLineAndAnEmptyListOrNoChoiceIsCancel)
{
    SessionEntry a, b;
    a.name.AssignText("First");
    b.name.AssignText("Second");
    SessionDialog two("SessionDialog", nullptr);
    two.SetSessions({a, b});
    int shownLines = 0;
    hb().ExpectDialog("Session Dialog", [&](Dialog& d) {
        auto* list = d.GetItem<ListBox>(ChoiceListDialog::kList);
        shownLines = list->GetCount();
        EXPECT_EQ(0, list->GetCurSel()) << "the first line is chosen at first";
        // Lines count from 0, so this picks "Second". The double click alone ends the dialog with
        // IDOK; no button is pressed.
        list->UserDoubleClick(1);
    });
    ASSERT_EQ(IDOK, two.DoModal());
    EXPECT_EQ(2, shownLines);
    EXPECT_EQ("Second", two.Selected().name.Std());

    hb().ExpectDialog("Session Dialog", [](Dialog& d) {
        // An index of -1 clears the choice, so pressing OK has no line to return and DoModal gives
        // IDCANCEL. The same dialog object is being run a second time here.
        d.GetItem<ListBox>(ChoiceListDialog::kList)->SetCurSel(-1);
        d.UserPress(IDOK);
    });
    EXPECT_EQ(IDCANCEL, two.DoModal());

    // No entries are set, so OK has nothing to choose even though the user pressed it.
    ConnectionDialog none("ConnectionDialog", nullptr);
    hb().ExpectDialog("Connection Dialog", [](Dialog& d) { d.UserPress(IDOK); });
    EXPECT_EQ(IDCANCEL, none.DoModal());
}

TEST_F(SessionDialogsTest, HostAddressesTakeAnOptionalPort)
{
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        int port;
    };
    // A port of 0 in the result means that none was given. Text with several colons and no
    // brackets, such as "fe80::1", is all host, so an IPv6 address needs brackets to carry a port.
    // 65536 is one past the largest 16-bit port.
    for (const Case& c : {Case{"127.0.0.1", true, "127.0.0.1", 0},
                          Case{" game.example:5000 ", true, "game.example", 5000},
                          Case{"[::1]:45152", true, "::1", 45152},
                          Case{"fe80::1", true, "fe80::1", 0},
                          Case{"[::1]", true, "::1", 0},
                          Case{"", false, "", 0},
                          Case{":5000", false, "", 0},
                          Case{"host:", false, "", 0},
                          Case{"host:0", false, "", 0},
                          Case{"host:65536", false, "", 0},
                          Case{"host:12ab", false, "", 0},
                          Case{"[::1", false, "", 0},
                          Case{"two words", false, "", 0}}) {
        std::string host;
        // Starts at 1 so that an expected 0 must have been written by the parser.
        std::uint16_t port = 1;
        EXPECT_EQ(c.ok, ParseHostAddress(c.text, host, port)) << c.text;
        // For refused text only the return value is checked, not what is left in host and port.
        if (!c.ok) continue;
        EXPECT_EQ(c.host, host) << c.text;
        EXPECT_EQ(c.port, port) << c.text;
    }
}

TEST_F(SessionDialogsTest, AnAddressThatDoesNotParseKeepsTheAddressDialogOpen)
{
    std::string shown;
    // Queued before the dialog because the box appears inside the first press of OK, while the
    // handler is still running.
    hb().ExpectMessageBox("Address Dialog", IDOK);
    hb().ExpectDialog("Address Dialog", [&](Dialog& d) {
        shown = d.GetDlgItemText(AddressDialog::kAddressEdit).Std();
        d.SetDlgItemText(AddressDialog::kAddressEdit, "host:99999");
        d.UserPress(IDOK);
        // 99999 does not fit a port, so the first OK shows the box and leaves the dialog open for
        // another try.
        EXPECT_FALSE(static_cast<Dialog&>(d).IsEnded());
        d.SetDlgItemText(AddressDialog::kAddressEdit, "host:4000");
        d.UserPress(IDOK);
    });
    AddressDialog dialog("AddressDialog", nullptr, "last.example");
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ("last.example", shown);
    EXPECT_EQ("host:4000", dialog.address.Std());
    EXPECT_EQ("host", dialog.host);
    EXPECT_EQ(4000, dialog.port);
    // Two presses of OK but one box: the second address was accepted without a message.
    EXPECT_EQ(1u, hb().messageBoxes.size());
}
