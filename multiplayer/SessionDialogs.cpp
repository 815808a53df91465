/*
 * Provides the dialogs in which a player enters a name, picks a connection and a session, or types
 * the host's address. Their layouts are built in code and registered through a static object, and
 * a dialog is constructed with the name of its template. The list dialogs must be given their
 * entries before they open, since OnInitDialog copies them into the control. OnOK moves the input
 * into members and only then ends the dialog, so the result no longer depends on the controls.
 * ParseHostAddress does the splitting and checking for the address dialog.
 */
#include "multiplayer/SessionDialogs.h"

#include <charconv>

#include "platform/core/Resources.h"

namespace {

constexpr std::uint32_t kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// Control rectangles are left, top, width and height. In a dialog 186 wide, a control at 7 with
// width 172 leaves 7 on the right, and the buttons at 32 and 104, each 50 wide, leave 32 on both
// sides.
const DialogTemplate kPlayerDialog{
    "PlayerDialog",
    "Player Dialog",
    0,
    0,
    186,
    94,
    kDialogStyle,
    {
        {ControlKind::Static, 0xFFFF, "Player name", 7, 7, 172, 8, SS_LEFT},
        {ControlKind::Edit, PlayerDialog::kNameEdit, "", 7, 18, 172, 12, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {ControlKind::CheckBox, PlayerDialog::kSameSide, "Play same side as Host player", 7, 38, 172, 10,
         WS_TABSTOP | BS_AUTO},
        {ControlKind::Button, IDOK, "OK", 32, 70, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
        {ControlKind::Button, IDCANCEL, "Cancel", 104, 70, 50, 14, WS_TABSTOP},
    },
};

// The list uses the id from ChoiceListDialog, so the shared base class can fill and read it.
// LBS_NOTIFY is needed for the double-click to be reported at all.
const DialogTemplate kConnectionDialog{
    "ConnectionDialog",
    "Connection Dialog",
    0,
    0,
    186,
    89,
    kDialogStyle,
    {
        {ControlKind::Static, 0xFFFF, "Select connection type", 7, 7, 172, 8, SS_LEFT},
        {ControlKind::ListBox, ChoiceListDialog::kList, "", 7, 18, 172, 44,
         WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_NOTIFY},
        {ControlKind::Button, IDOK, "OK", 32, 68, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
        {ControlKind::Button, IDCANCEL, "Cancel", 104, 68, 50, 14, WS_TABSTOP},
    },
};

const DialogTemplate kSessionDialog{
    "SessionDialog",
    "Session Dialog",
    0,
    0,
    186,
    95,
    kDialogStyle,
    {
        {ControlKind::Static, 0xFFFF, "Select session:", 7, 7, 172, 8, SS_LEFT},
        {ControlKind::ListBox, ChoiceListDialog::kList, "", 7, 18, 172, 50,
         WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_NOTIFY},
        {ControlKind::Button, IDOK, "OK", 32, 74, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
        {ControlKind::Button, IDCANCEL, "Cancel", 104, 74, 50, 14, WS_TABSTOP},
    },
};

const DialogTemplate kAddressDialog{
    "AddressDialog",
    "Address Dialog",
    0,
    0,
    186,
    62,
    kDialogStyle,
    {
        {ControlKind::Static, 0xFFFF, "Host name or address, optional :port", 7, 7, 172, 8, SS_LEFT},
        {ControlKind::Edit, AddressDialog::kAddressEdit, "", 7, 18, 172, 12,
         WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {ControlKind::Button, IDOK, "OK", 32, 40, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
        {ControlKind::Button, IDCANCEL, "Cancel", 104, 40, 50, 14, WS_TABSTOP},
    },
};

// Registration hands over addresses, so the templates need static storage. They stand above this
// object because objects in one source file are initialised in order.
const ResourceRegistration kSessionResources([] {
    RegisterDialogTemplate(&kPlayerDialog);
    RegisterDialogTemplate(&kConnectionDialog);
    RegisterDialogTemplate(&kSessionDialog);
    RegisterDialogTemplate(&kAddressDialog);
});

// At most `limit` bytes, not ending inside a UTF-8 character.
std::string CutText(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit) return std::string(text);
    // text[end] is the first byte to be dropped. While it is a continuation byte (10xxxxxx) the
    // cut would split a character, so it moves back to the lead byte. With "abc" followed by a
    // two-byte character and a limit of 4, the end moves from 4 to 3 and "abc" remains.
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end));
}

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool ParsePort(std::string_view text, std::uint16_t& port)
{
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be digits: "80x" stops early, an empty text gives an error, and 0 and
    // 65536 are out of range. `port` is left alone on failure.
    if (error != std::errc() || end != text.data() + text.size() || value == 0 || value > 65535) return false;
    port = static_cast<std::uint16_t>(value);
    return true;
}

}  // namespace

// ---- PlayerDialog ----

PlayerDialog::PlayerDialog(const char* templateName, Window* parent, const char* initial, bool forceSameSide)
    : Dialog(templateName, parent), sameSide(forceSameSide), initialName(initial ? initial : "")
{
}

bool PlayerDialog::OnInitDialog()
{
    if (Edit* edit = GetItem<Edit>(kNameEdit)) edit->SetLimitText(kMaxNameLength);
    SetDlgItemText(kNameEdit, initialName.Text());
    if (sameSide) {
        CheckDlgButton(kSameSide, BST_CHECKED);
        // Disabled as well as checked, so a forced choice cannot be cleared and OnOK reads it back
        // as true.
        if (Control* box = GetControl(kSameSide)) box->EnableWindow(false);
    }
    CentreOverOwner();
    return true;
}

void PlayerDialog::OnOK()
{
    sameSide = IsDlgButtonChecked(kSameSide) == BST_CHECKED;
    // Cut again by bytes, so the stored name keeps to the limit and ends on a whole character
    // whatever the edit control let through.
    playerName.AssignText(CutText(GetDlgItemText(kNameEdit).View(), kMaxNameLength).c_str());
    EndDialog(IDOK);
}

// ---- The list dialogs ----

BEGIN_MESSAGE_MAP(ChoiceListDialog, Dialog)
    ON_LBN_DBLCLK(ChoiceListDialog::kList, OnListDoubleClick)
END_MESSAGE_MAP()

ChoiceListDialog::ChoiceListDialog(const char* templateName, Window* parent) : Dialog(templateName, parent) {}

bool ChoiceListDialog::OnInitDialog()
{
    // Cleared on each opening, so a dialog shown again and cancelled does not keep the earlier
    // choice.
    selected = -1;
    if (ListBox* list = GetItem<ListBox>(kList)) {
        // The line number later serves as the index into `names`, so the list must keep this
        // order; a sorting style in the template would break that.
        for (const std::string& name : names) list->AddString(name.c_str());
        if (!names.empty()) list->SetCurSel(0);
    }
    CentreOverOwner();
    return true;
}

void ChoiceListDialog::OnOK()
{
    const ListBox* list = GetItem<ListBox>(kList);
    const int line = list ? list->GetCurSel() : -1;
    // With no line selected, as in an empty list, OK ends the dialog as a cancel and `selected`
    // stays -1.
    if (line < 0 || line >= static_cast<int>(names.size())) {
        EndDialog(IDCANCEL);
        return;
    }
    selected = line;
    EndDialog(IDOK);
}

void ChoiceListDialog::OnListDoubleClick() { OnOK(); }

void ConnectionDialog::SetConnections(const std::vector<DPConnection>& list)
{
    connections = list;
    // Rebuilt in the order of `connections`, so one index fits both lists.
    names.clear();
    for (const DPConnection& c : connections) names.emplace_back(c.name.View());
}

void SessionDialog::SetSessions(const std::vector<SessionEntry>& list)
{
    sessions = list;
    // As with the connections, the names follow the order of `sessions`, and old names must go
    // first or the indexes would shift.
    names.clear();
    for (const SessionEntry& s : sessions) names.emplace_back(s.name.View());
}

// ---- The host's address ----

bool ParseHostAddress(std::string_view text, std::string& host, std::uint16_t& port)
{
    text = Trimmed(text);
    // Port 0 means that none was given; it cannot be confused with a typed one, because ParsePort
    // refuses 0.
    port = 0;
    std::string_view name = text;
    if (!text.empty() && text.front() == '[') {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos) return false;
        // For "[::1]:2300" the bracket closes at index 4, so three characters from index 1 give
        // "::1" and the rest is ":2300". Without brackets, "::1" has more than one colon and is
        // taken whole, with port 0.
        name = text.substr(1, close - 1);
        const std::string_view rest = text.substr(close + 1);
        // After the bracket only nothing or a colon with a valid port may follow; "[::1]x" and
        // "[::1]:" are refused.
        if (!rest.empty() && (rest.front() != ':' || !ParsePort(rest.substr(1), port))) return false;
    } else if (const std::size_t colon = text.rfind(':');
               colon != std::string_view::npos && text.find(':') == colon) {
        // One colon: a port follows; more than one: an IPv6 address alone.
        name = text.substr(0, colon);
        if (!ParsePort(text.substr(colon + 1), port)) return false;
    }
    // Catches what the branches let through, such as ":80" with its empty name, or a space inside
    // the name. `host` is written only after this, so a refused text leaves it unchanged.
    if (name.empty() || name.find_first_of(" \t[]") != std::string_view::npos) return false;
    host.assign(name);
    return true;
}

AddressDialog::AddressDialog(const char* templateName, Window* parent, const char* initial)
    : Dialog(templateName, parent), initialAddress(initial ? initial : "")
{
}

bool AddressDialog::OnInitDialog()
{
    if (Edit* edit = GetItem<Edit>(kAddressEdit)) edit->SetLimitText(kMaxAddressLength);
    SetDlgItemText(kAddressEdit, initialAddress.Text());
    CentreOverOwner();
    return true;
}

void AddressDialog::OnOK()
{
    const String typed = GetDlgItemText(kAddressEdit);
    // Bad input returns without ending the dialog, so the text stays in place to be corrected.
    if (!ParseHostAddress(typed.View(), host, port)) {
        MessageBox("Enter the host's name or address, optionally followed by :port", "Address Dialog");
        return;
    }
    // Keeps the text as typed, port and brackets included, apart from the outer blanks; `host` and
    // `port` hold the separated parts.
    address.AssignText(std::string(Trimmed(typed.View())).c_str());
    EndDialog(IDOK);
}
