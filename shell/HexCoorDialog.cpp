/*
 * Shows a column and a row in two edits and reads them back as the window is destroyed, using a
 * parser that stops at the first character that is no digit.
 */
#include "shell/HexCoorDialog.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <string>

BEGIN_MESSAGE_MAP(HexCoorDialog, Dialog)
    ON_WM_DESTROY(OnHexCoorDestroy)
END_MESSAGE_MAP()

int ReadHexCoordinateText(const char* text)
{
    const std::string s = std::string(text ? text : "").substr(0, HexCoorDialog::kMaxText);
    std::size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    long long value = 0;
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
        value = value * 10 + (s[i] - '0');
        // Stops long before the 64-bit value could overflow. One more than INT_MAX is let through
        // for the sign: -2147483648 is valid, while 2147483648 fails the range test below and
        // gives -1.
        if (value > static_cast<long long>(INT_MAX) + 1) return -1;
    }
    if (negative) value = -value;
    if (value > INT_MAX || value < INT_MIN) return -1;
    return static_cast<int>(value);
}

HexCoorDialog::HexCoorDialog(const char* templateName, Window* parent, int column, int row, unsigned columnEdit,
                             unsigned rowEdit)
    : Dialog(templateName, parent), column(column), row(row), columnEdit(columnEdit), rowEdit(rowEdit)
{
}

bool HexCoorDialog::OnInitDialog()
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", column);
    SetDlgItemText(columnEdit, text);
    std::snprintf(text, sizeof text, "%d", row);
    SetDlgItemText(rowEdit, text);
    return true;
}

LRESULT HexCoorDialog::OnHexCoorDestroy()
{
    // A template without this edit keeps the starting value, whereas an edit left empty gives 0.
    if (GetControl(columnEdit) != nullptr) column = ReadHexCoordinateText(GetDlgItemText(columnEdit).Text());
    if (GetControl(rowEdit) != nullptr) row = ReadHexCoordinateText(GetDlgItemText(rowEdit).Text());
    return Default();
}
