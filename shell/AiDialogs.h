#pragma once
// The dialogs of the A/I menu: the A/I Action window that shows each action of
// the computer opponent and paces its steps, the list of A/I orders and the
// side advantage. They hold no game state and call the frame back.

#include <memory>

#include "mapview/Callback.h"
#include "model/String.h"
#include "platform/core/Dialog.h"

class GameState;
class OobNode;

class AIDialog : public Dialog {
public:
    AIDialog(const char* templateName, Window* parent);
    ~AIDialog() override;

    static constexpr unsigned kTextId = 1401;
    static constexpr unsigned kRunId = 1402;
    static constexpr unsigned kStepTimer = 1;
    static constexpr int kTextLimit = 10240;
    static constexpr const char* kUnknownMove = "Moving units at unknown location\nto hex at unknown location";

    void SetStepCallback(std::unique_ptr<Callback> callback) { onStep = std::move(callback); }
    void SetCancelCallback(std::unique_ptr<Callback> callback) { onCancel = std::move(callback); }

    // Shows an action or a result and waits for the next step.
    void ShowAiMessage(const char* text, bool cancelEnabled);
    // The edit text of a message: "\r\n" line ends, no '!', and while running
    // no line that holds one.
    static String AiMessageText(const String& message, bool running);

    void ToggleRun();
    void AiSpeedFastest();
    void AiSpeedFaster();
    void AiSpeedNormal();
    void AiSpeedSlower();

    bool IsRunning() const { return running; }
    unsigned StepDelay() const { return stepDelay; }
    bool IsUsed() const { return used; }
    const String& MessageText() const { return message; }

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnHelp() override;
    bool PreTranslateMessage(const Message& m) override;

    DECLARE_MESSAGE_MAP()

protected:
    void OnAiTimer(unsigned id);
    void OnRunPressed() { ToggleRun(); }

private:
    void PlaceAtScreenCorner();
    void EndWait(int result);
    // Speed keys go on with a step (or start running) once a message was shown.
    void StepOrRun(bool stepWhenRunning);

    String message;
    Edit textEdit;
    Button runButton;
    Button cancelButton;
    std::unique_ptr<Callback> onStep;
    std::unique_ptr<Callback> onCancel;
    bool used = false;
    bool running = false;
    unsigned stepDelay = 1000;
};

class OrderDialog : public Dialog {
public:
    OrderDialog(const char* templateName, Window* parent, GameState* battle);
    ~OrderDialog() override;

    static constexpr unsigned kListId = 102;
    static constexpr unsigned kDeleteId = 1005;

    void SetSelectCallback(std::unique_ptr<Callback> callback) { onSelect = std::move(callback); }
    void SetDeleteCallback(std::unique_ptr<Callback> callback) { onDelete = std::move(callback); }
    // The formation of the selected line; none without a selection.
    const OobNode* SelectedFormation() const;
    ListBox& OrderList() { return list; }

    // One line of the list: "name, parent => (x, y)".
    static String OrderLine(const OobNode& formation, int x, int y);

    bool OnInitDialog() override;

    DECLARE_MESSAGE_MAP()

protected:
    void OnSelChange();
    void OnDoubleClick() { OnOK(); }
    void OnDelete();

private:
    GameState* battle;
    ListBox list;
    std::unique_ptr<Callback> onSelect;
    std::unique_ptr<Callback> onDelete;
};

class AdvantageDialog : public Dialog {
public:
    AdvantageDialog(const char* templateName, Window* parent);
    ~AdvantageDialog() override;

    static constexpr unsigned kSliderId = 101;

    int Advantage = 0;
    Trackbar& Slider() { return slider; }

    bool OnInitDialog() override;

    DECLARE_MESSAGE_MAP()

protected:
    LRESULT OnDestroy();

private:
    Trackbar slider;
};
