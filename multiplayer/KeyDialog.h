#pragma once
// The key of a side (a play-by-e-mail password) or of a network session,
// typed into a masked edit. What was typed lives only in this object, at most
// kMaxKeyLength characters, and is overwritten when it is taken or dropped.

#include "model/String.h"
#include "platform/core/Dialog.h"

class KeyDialog : public Dialog {
public:
    static constexpr unsigned kKeyEdit = 101;
    static constexpr unsigned kKeyLabel = 102;
    static constexpr int kMaxKeyLength = 29;

    // side -1: no side ("Encryption key:").
    KeyDialog(const char* templateName, Window* parent, int side);
    ~KeyDialog() override;

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // After OK: the typed key; it leaves the dialog empty.
    String TakeKey();

private:
    void ClearKeyEdit();

    int side;
    String key;
};

// Runs the dialog for the side; false on Cancel. The answer for KeyPrompt.
bool AskKeyWithDialog(Window* parent, int side, String& typed);
