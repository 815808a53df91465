#pragma once
// Finds an order-of-battle entry by a part of its name: Search lists every
// entry whose name holds the text; the text in the edit when the dialog
// closes names the entry found. The game and the editor share it.

#include "platform/core/Controls.h"
#include "platform/core/Dialog.h"

class OobNode;
class OrderOfBattle;

class FindDialog : public Dialog {
public:
    static constexpr unsigned kResultList = 1201;
    static constexpr unsigned kSearchEdit = 1202;
    static constexpr unsigned kSearchButton = 1203;
    static constexpr int kMaxText = 80;

    FindDialog(const char* templateName, Window* parent, const OrderOfBattle& oob);

    bool OnInitDialog() override;
    // After the window is gone: the first entry holding the edit's text; none
    // for an empty text or no match.
    const OobNode* FoundEntry() const { return found; }

    void OnSearch();

protected:
    void OnResultSelected();
    void OnResultDoubleClick();
    LRESULT OnFindDestroy();

    DECLARE_MESSAGE_MAP()

private:
    // The edit's first line, at most 80 characters.
    String SearchText() const;
    const OobNode* FirstMatch(const char* text) const;

    const OrderOfBattle& oob;
    const OobNode* found = nullptr;
    ListBox results;
    Edit search;
};
