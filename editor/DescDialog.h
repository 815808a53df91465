#pragma once
// The scenario's author line and description, edited as one running text and
// cut back into lines of about 60 characters when the dialog closes.

#include <vector>

#include "model/String.h"
#include "platform/core/Dialog.h"

class DescDialog : public Dialog {
public:
    static constexpr unsigned kDescriptionEdit = 101;
    static constexpr unsigned kAuthorEdit = 102;

    explicit DescDialog(Window* parent);
    void LoadDescDialog(const String& author, const std::vector<String>& lines);
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    String AuthorLine;
    std::vector<String> DescriptionLines;

private:
    void ReadBack();
};

// Cuts the text at the first blank met once a line holds 60 characters or
// more; that blank is dropped.
std::vector<String> WrapDescriptionText(const std::string& text);
