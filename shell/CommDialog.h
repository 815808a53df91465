#pragma once
// The chat of network play: a line typed here goes to every player, or with
// "Send to my side only" to the own side; lines from others are added to the
// history, which keeps its last kMaxHistory characters, and the window
// flashes to say that one came. The window shows the history once per turn
// of the message loop, however many lines came meanwhile, so that adding a
// line costs the same whatever came before it.

#include <memory>
#include <string>
#include <string_view>

#include "mapview/Callback.h"
#include "model/String.h"
#include "platform/core/Dialog.h"

class CommDialog : public Dialog {
public:
    static constexpr unsigned kInput = 101;
    static constexpr unsigned kHistory = 102;
    static constexpr unsigned kSideOnly = 103;
    static constexpr unsigned kFlashTimer = 7;
    static constexpr int kMaxHistory = 1023;
    static constexpr int kMaxLine = 1023;
    // Posted to itself: the history edit shows the lines added since.
    static constexpr unsigned kShowHistoryMessage = WM_USER + 1;

    explicit CommDialog(std::unique_ptr<Callback> send);

    // Shows the window, creating it first when needed.
    void ShowCommDialog(Window* parent);
    void SetLocalPlayerName(const String& name) { localName = name; }
    void AddChatMessage(const char* text);
    const std::string& History() const { return history; }
    // How often the history edit was given the history (for the tests).
    int HistoryShown() const { return historyShown; }
    // Reads the input line into the outgoing line and empties the input.
    void BuildChatLine();
    const String& OutgoingLine() const { return outgoing; }
    bool SideOnly() const { return sideOnly; }

    bool OnInitDialog() override;
    // Send (OK, Enter in the input line).
    void OnOK() override;
    void OnCancel() override;

protected:
    void OnFlashTimer(unsigned id);
    void OnShowHistory();

    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<Callback> send;
    String localName;
    String outgoing;
    bool sideOnly = false;
    std::string history;
    bool showPending = false;
    int historyShown = 0;
};

// The history with the line added: "\r\n" between lines, then only the last
// CommDialog::kMaxHistory characters.
std::string AppendChatHistory(std::string history, std::string_view line);
