#pragma once
// Asks for a hex by its column and row. The game and the editor each have
// their own template of the same name; the editor's edits have other ids.

#include "platform/core/Dialog.h"

// An edit's text read as a decimal int: its first 80 characters, leading
// blanks and a sign allowed, no digits giving 0. A number beyond the int range
// gives -1, off every map.
int ReadHexCoordinateText(const char* text);

class HexCoorDialog : public Dialog {
public:
    static constexpr unsigned kColumnEdit = 101;
    static constexpr unsigned kRowEdit = 102;
    static constexpr int kMaxText = 80;

    HexCoorDialog(const char* templateName, Window* parent, int column, int row, unsigned columnEdit = kColumnEdit,
                  unsigned rowEdit = kRowEdit);

    bool OnInitDialog() override;
    // The edits' values once the window is gone; the starting ones before.
    int Column() const { return column; }
    int Row() const { return row; }

protected:
    LRESULT OnHexCoorDestroy();

    DECLARE_MESSAGE_MAP()

private:
    int column;
    int row;
    unsigned columnEdit;
    unsigned rowEdit;
};
