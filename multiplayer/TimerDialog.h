#pragma once
// The host's multi-player timer: the minutes the side to move may take, 0
// for none, at most kMaxTimerMinutes.

#include "platform/core/Dialog.h"

class TimerDialog : public Dialog {
public:
    static constexpr unsigned kMinutesEdit = 101;

    TimerDialog(const char* templateName, Window* parent, int minutes);

    bool OnInitDialog() override;
    void OnOK() override;
    int Minutes() const { return minutes; }

private:
    int minutes;
};

// The edit's text as minutes: its leading decimal number (none gives 0),
// clamped to 0..kMaxTimerMinutes.
int TimerMinutesFromText(const char* text);
