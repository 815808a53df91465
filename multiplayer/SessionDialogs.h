#pragma once
// The modal dialogs that start a network game: the player's name and side,
// the connection, the host's address and the session to join.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/String.h"
#include "multiplayer/DPlaySession.h"
#include "platform/core/Dialog.h"

class PlayerDialog : public Dialog {
public:
    static constexpr unsigned kNameEdit = 101;
    static constexpr unsigned kSameSide = 102;
    static constexpr int kMaxNameLength = 79;

    // forceSameSide: the box is checked and cannot be changed (the host).
    PlayerDialog(const char* templateName, Window* parent, const char* initialName, bool forceSameSide);

    bool OnInitDialog() override;
    void OnOK() override;

    bool sameSide = false;
    String playerName;

private:
    String initialName;
};

// A list of names to choose one from; an empty list or no line chosen is Cancel.
class ChoiceListDialog : public Dialog {
public:
    static constexpr unsigned kList = 101;

    ChoiceListDialog(const char* templateName, Window* parent);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnListDoubleClick();

    int selected = -1;

    DECLARE_MESSAGE_MAP()

protected:
    std::vector<std::string> names;
};

class ConnectionDialog : public ChoiceListDialog {
public:
    ConnectionDialog(const char* templateName, Window* parent) : ChoiceListDialog(templateName, parent) {}
    void SetConnections(const std::vector<DPConnection>& list);
    // After OK: the chosen connection.
    const DPConnection& Selected() const { return connections.at(static_cast<std::size_t>(selected)); }

private:
    std::vector<DPConnection> connections;
};

class SessionDialog : public ChoiceListDialog {
public:
    SessionDialog(const char* templateName, Window* parent) : ChoiceListDialog(templateName, parent) {}
    void SetSessions(const std::vector<SessionEntry>& list);
    const SessionEntry& Selected() const { return sessions.at(static_cast<std::size_t>(selected)); }

private:
    std::vector<SessionEntry> sessions;
};

// Where the host is: a name or address with an optional ":port" (IPv6
// addresses with a port in brackets). Port 0 stands for the default. False
// for an empty host or a port that is not a number from 1 to 65535.
bool ParseHostAddress(std::string_view text, std::string& host, std::uint16_t& port);

class AddressDialog : public Dialog {
public:
    static constexpr unsigned kAddressEdit = 101;
    static constexpr int kMaxAddressLength = 255;

    AddressDialog(const char* templateName, Window* parent, const char* initialAddress);

    bool OnInitDialog() override;
    // An address that does not parse keeps the dialog open.
    void OnOK() override;

    String address;
    std::string host;
    std::uint16_t port = 0;

private:
    String initialAddress;
};
