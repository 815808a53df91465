#pragma once
// The phase box: the command report of a new phase as a list of lines beside a
// picture of the side to move and the phase with the turn numbers. Selecting a
// line that names a hex (" at (x, y)") calls the frame back to go there.

#include <memory>

#include "mapview/Callback.h"
#include "mapview/DrawingHelpers.h"
#include "mapview/HexLayout.h"
#include "model/String.h"
#include "platform/core/Controls.h"
#include "platform/core/Dialog.h"
#include "platform/gfx/DrawObjects.h"

class GameState;

inline constexpr int kPhaseCellWidth = 93;
inline constexpr int kPhaseCellHeight = 133;
inline constexpr int kReportLineLimit = 1024;

// The cell of the strip for picture p (the phase, plus 1 when phases are
// played one by one) and the side to move, with the turn and the last turn
// written over it.
bool ComposePhasePicture(const Surface& strip, int p, int side, int turn, int lastTurn, Surface& out);
// The report's lines as the list shows them.
std::vector<String> SplitReportLines(const char* text);
// The hex of a line that holds " at (x, y"; false for a line without one.
bool ParseReportHex(const char* line, HexCoord& hex);

class PhaseDialog : public Dialog {
public:
    static constexpr unsigned kPictureId = 101;
    static constexpr unsigned kListId = 102;

    PhaseDialog(const char* templateName, Window* parent, GameState& game);
    ~PhaseDialog() override;

    void SetLineChosenCallback(std::unique_ptr<Callback> c) { callback = std::move(c); }
    void SetReport(const char* text, const char* caption);
    const String& Caption() const { return caption; }
    const String& Text() const { return text; }
    HexCoord ChosenReportHex{-1, -1};
    ListBox& Lines() { return list; }
    const Surface& Picture() const { return picture; }

    bool OnInitDialog() override;
    void OnLineSelected();
    void OnPhaseDestroy();

    DECLARE_MESSAGE_MAP()

private:
    void ComposePicture();

    GameState& game;
    BitmapImage strip;
    Surface picture;
    String caption;
    String text;
    Point position{-1, -1};
    std::unique_ptr<Callback> callback;
    Static pictureControl{ControlKind::Picture};
    ListBox list;
};
