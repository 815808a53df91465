#pragma once
// The frame window of a program: a menu, an accelerator table, tool bars and a
// status bar as data with ids, texts, check and enable states, and the update
// pass that asks the frame's message map about each command:
// - menus: when a menu opens (WM_INITMENUPOPUP) or on UpdateMenu();
// - tool bar buttons and status-bar panes: each time the message loop goes
//   idle (Application::OnIdle), or on UpdateControlBars().
// A command without an update handler is enabled exactly when the frame maps a
// handler for it, so items whose handlers do not exist yet show disabled.
//
// Tool and status bars are child windows inside the frame's client area (tool
// bars at the top, the status bar at the bottom); the frame's default WM_SIZE
// handling (FrameWindow::OnSize) places them.

#include <memory>
#include <vector>

#include "model/String.h"
#include "platform/core/Menu.h"
#include "platform/core/Window.h"

class DC;
class FrameWindow;
class Surface;

// What the default painting of bars uses.
constexpr Colour kButtonFace = 0x00C0C0C0;
constexpr Colour kButtonShadow = 0x00808080;
constexpr Colour kButtonHighlight = 0x00FFFFFF;
constexpr Colour kButtonText = 0x00000000;

enum : unsigned { IDW_TOOLBAR = 0xE800, IDW_STATUS_BAR = 0xE801 };

// Control bar styles (low bits of the bar's style).
inline constexpr std::uint32_t CBRS_TOP = 0x0001;
inline constexpr std::uint32_t CBRS_BOTTOM = 0x0002;
inline constexpr std::uint32_t CBRS_BORDER_TOP = 0x0004;
inline constexpr std::uint32_t CBRS_BORDER_BOTTOM = 0x0008;
inline constexpr std::uint32_t CBRS_TOOLTIPS = 0x0010;
inline constexpr std::uint32_t CBRS_FLYBY = 0x0020;
inline constexpr std::uint32_t CBRS_SIZE_FIXED = 0x0040;


enum : unsigned { TBBS_BUTTON = 0, TBBS_SEPARATOR = 1, TBBS_CHECKBOX = 2, TBBS_WRAPPED = 4 };

struct ToolButton {
    unsigned id = 0;        // 0: separator
    int image = -1;         // cell index in the bar's bitmap
    unsigned style = TBBS_BUTTON;
    bool enabled = true;
    bool checked = false;
    bool wrapped = false;   // the bar continues on a new row after this one
};

// A bar inside a frame. Its default painting draws the bar into a picture of
// the bar's client size (the canvas) and presents it; a bar class that paints
// more calls the default first, draws on the canvas and presents it again.
class ControlBar : public Window {
public:
    ~ControlBar() override;
    FrameWindow* GetFrame() const { return frame; }
    Surface& Canvas();
    void PresentCanvas();
    // WM_PAINT: the default painting.
    void OnPaint();
    virtual void DrawBar(DC& dc) = 0;
    // A bar class that paints more than the default shows only what it
    // presents; a window system then draws no bar of its own for it.
    virtual bool ShowsPresentedPicture() const { return false; }

    DECLARE_MESSAGE_MAP()

protected:
    bool CreateInFrame(FrameWindow* f, std::uint32_t barStyle, unsigned id, int height);
    void OnBarDestroy();

private:
    friend class FrameWindow;
    FrameWindow* frame = nullptr;
    std::unique_ptr<Surface> canvas;
};

class ToolBar : public ControlBar {
public:
    static constexpr int kSeparatorWidth = 8;
    static constexpr int kBorder = 3;

    bool CreateBar(FrameWindow* frame, std::uint32_t barStyle = CBRS_TOP, unsigned id = IDW_TOOLBAR);
    // Buttons for the ids (0 a separator); images follow in order of the buttons.
    bool SetButtons(const unsigned* ids, int count);
    bool SetButtons(const std::vector<unsigned>& ids) { return SetButtons(ids.data(), static_cast<int>(ids.size())); }
    void SetSizes(Size button, Size image);
    Size ImageSize() const { return imageSize; }
    // The picture of the buttons: a bitmap resource name, or a surface given by the program.
    void SetBitmapName(const char* name) { bitmapName.AssignText(name ? name : ""); Changed(WindowChange::State); }
    const String& BitmapName() const { return bitmapName; }
    // The picture of the buttons' images, cells of the image size left to
    // right; white may stand for the button face.
    void SetBitmap(const Surface* s, bool whiteIsFace = true)
    {
        bitmap = s;
        whiteFace = whiteIsFace;
        Changed(WindowChange::State);
    }
    const Surface* Bitmap() const { return bitmap; }
    void SetButtonInfo(int index, unsigned id, unsigned style, int image);

    int GetCount() const { return static_cast<int>(buttons.size()); }
    const ToolButton& GetButton(int index) const { return buttons[static_cast<size_t>(index)]; }
    unsigned GetItemID(int index) const;
    int CommandToIndex(unsigned id) const;
    void SetWrapped(int index, bool on);
    // Where the button sits in the bar's client area, rows broken at wrapped buttons.
    Rect GetItemRect(int index) const;
    int RowCount() const;
    // Height of the bar for its rows.
    int BarHeight() const;
    // Tool tip and prompt: the second and first line of the command's string resource.
    static String TipText(unsigned id);
    static String PromptText(unsigned id);

    void UpdateButtons(Window& target);
    // The user presses button index: WM_COMMAND(id) to the frame.
    void UserClick(int index);
    // Buttons raised, checked ones sunk, disabled ones grey.
    void DrawBar(DC& dc) override;

private:
    std::vector<ToolButton> buttons;
    bool whiteFace = true;
    Size buttonSize{23, 22};
    Size imageSize{16, 15};
    String bitmapName;
    const Surface* bitmap = nullptr;
};

enum : unsigned { SBPS_NORMAL = 0, SBPS_NOBORDERS = 0x0100, SBPS_POPOUT = 0x0200, SBPS_DISABLED = 0x0400, SBPS_STRETCH = 0x0800 };

struct StatusPane {
    unsigned id = 0;
    unsigned style = SBPS_NORMAL;
    int width = 0;     // pixels; a stretching pane takes what is left
    String text;
    bool enabled = true;
};

class StatusBar : public ControlBar {
public:
    static constexpr int kHeight = 20;

    bool CreateBar(FrameWindow* frame, std::uint32_t barStyle = CBRS_BOTTOM, unsigned id = IDW_STATUS_BAR);
    // One pane per id; pane 0 with id 0 stretches and carries messages. Ids with
    // a string resource start with its text and width for it.
    bool SetIndicators(const unsigned* ids, int count);
    bool SetIndicators(const std::vector<unsigned>& ids) { return SetIndicators(ids.data(), static_cast<int>(ids.size())); }
    int GetCount() const { return static_cast<int>(panes.size()); }
    int CommandToIndex(unsigned id) const;
    bool SetPaneText(int index, const char* text, bool update = true);
    String GetPaneText(int index) const;
    void SetPaneInfo(int index, unsigned id, unsigned style, int width);
    const StatusPane& GetPane(int index) const { return panes[static_cast<size_t>(index)]; }
    // Pane rectangles in the bar's client area.
    Rect GetItemRect(int index) const;
    int BarHeight() const { return kHeight; }

    // Panes with ids: their update handlers may set the text; a disabled pane shows none.
    void UpdatePanes(Window& target);
    // Panes sunk (raised with SBPS_POPOUT, flat with SBPS_NOBORDERS) with their texts.
    void DrawBar(DC& dc) override;

    // A fly-by prompt shown over pane 0. The program's own message is kept,
    // follows SetPaneText meanwhile, and comes back when the prompt ends.
    void ShowPrompt(const char* text);
    void EndPrompt();
    bool ShowsPrompt() const { return prompting; }

private:
    bool ShowPaneText(int index, const char* text);

    std::vector<StatusPane> panes;
    bool prompting = false;
    String message;
};

class FrameWindow : public Window {
public:
    FrameWindow() = default;
    ~FrameWindow() override;

    // A frame made with new may delete itself once its window is gone (the
    // program's main frame does); off by default.
    void SetAutoDelete(bool on) { autoDelete = on; }
    void PostNcDestroy() override;

    bool LoadAccelTable(const char* name) { return accelerators.Load(name); }
    AcceleratorTable& Accelerators() { return accelerators; }
    // Accelerator keys aimed at the frame or its children become WM_COMMAND
    // (id, 1) sent to the frame; the key message is then dropped.
    bool PreTranslateMessage(const Message& m) override;

    // The update passes (see the top of the file).
    void UpdateMenu();
    void UpdateControlBars();
    void OnIdleUpdate() override { UpdateControlBars(); }

    // Bars register themselves when they are created and leave when they are
    // destroyed; the frame does not own them.
    void AddControlBar(ControlBar* bar);
    void RemoveControlBar(ControlBar* bar);
    ToolBar* GetToolBar() const;
    StatusBar* GetStatusBar() const;
    // Places the bars: tool bars stacked at the top, the status bar at the bottom.
    virtual void RecalcLayout();
    // The client area less the bars.
    Rect GetInnerRect() const;

    // Pane 0 of the status bar.
    void SetMessageText(const char* text);
    // The fly-by prompt of a command (first line of its string resource) in pane 0;
    // id 0 ends it, and pane 0 shows the frame's own message again.
    void ShowPrompt(unsigned id);

    // Default frame handling; layers call these from their own handlers.
    void OnSize(unsigned type, int cx, int cy);
    LRESULT OnInitMenuPopup(WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()

private:
    AcceleratorTable accelerators;
    std::vector<ControlBar*> bars;
    bool autoDelete = false;
};
