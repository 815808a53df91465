#pragma once
// Help/Parameter Data: every rule constant of the scenario's parameter data as
// one text of tab-separated columns in a multi-line edit. The game and the
// editor show the same report.

#include <string>

#include "platform/core/Dialog.h"

struct ParameterData;

// The report: lines end in CR LF, columns are separated by tabs.
// The editor's form adds the air drop loss and a second range effect line.
std::string ParameterReportText(const ParameterData& data, bool editorLines = false);

class ParameterDataDialog : public Dialog {
public:
    static constexpr unsigned kReportEdit = 101;
    // The report's one tab stop, in dialog units.
    static constexpr int kReportTabStop = 96;

    ParameterDataDialog(const char* templateName, Window* parent, const ParameterData& data,
                        bool editorLines = false);

    bool OnInitDialog() override;
    void BuildParameterReport();

private:
    const ParameterData& data;
    bool editorLines;
};
