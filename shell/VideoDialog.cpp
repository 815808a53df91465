/*
 * Opens a clip, sizes and centres the window, and starts a timer that drives the player. Each tick
 * asks the player for its state and either shows the new picture or reports an end or failure to
 * OnNotifyMode, which stops the timer and posts the close. `playing` guards the paint and timer
 * handlers before the start and after the end.
 */
#include "shell/VideoDialog.h"

#include <algorithm>

#include "platform/core/Application.h"
#include "platform/core/DialogTemplate.h"
#include "platform/core/Files.h"
#include "platform/core/Resources.h"

namespace {

const DialogTemplate kVideoDialog{"VideoDialog", "", 0, 0, 63, 54, 0, {}};

const ResourceRegistration registration([] { RegisterDialogTemplate(&kVideoDialog); });

}  // namespace

BEGIN_MESSAGE_MAP(VideoDialog, PresentationDialog)
    ON_WM_PAINT(OnVideoPaint)
    ON_WM_TIMER(OnVideoTimer)
    ON_WM_DESTROY(OnVideoDestroy)
END_MESSAGE_MAP()

VideoDialog::VideoDialog(const char* templateName, Window* parent, const char* file)
    : PresentationDialog(templateName, parent), fileName(file ? file : "")
{
}

VideoDialog::~VideoDialog()
{
    // The window goes while this object is still whole, so OnVideoDestroy can still reach the
    // player.
    if (IsCreated())
        DestroyWindow();
}

bool VideoDialog::OnInitDialog()
{
    if (!player.Open(ResolveFileName(fileName.Text()).Text())) {
        // Closing is posted, not done at once, so that the dialog finishes its initialisation
        // first.
        PostMessage(WM_CLOSE);
        return true;
    }
    int w = player.Width();
    int h = player.Height();
    if (w == 0 || h == 0) {
        PostMessage(WM_CLOSE);
        return true;
    }
    Size screen(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    // A 640 by 480 clip on a 1920 by 1080 screen goes to (640, 300).
    MoveWindow(Rect(Point(screen.cx / 2 - w / 2, screen.cy / 2 - h / 2), Size(w, h)));
    if (!player.Play(GetTickCount(), true)) {
        PostMessage(WM_CLOSE);
        return true;
    }
    playing = true;
    // A few looks per picture, so each shows close to its time stamp.
    unsigned period = static_cast<unsigned>(std::clamp(1000.0 / player.FrameRate() / 4, 5.0, 40.0));
    SetTimer(kFrameTimer, period);
    return true;
}

void VideoDialog::ShowFrame()
{
    const Surface& f = player.Frame();
    if (f.IsValid())
        Present(f, f.Bounds(), Point(0, 0));
}

void VideoDialog::OnVideoPaint()
{
    // BeginPaint and EndPaint run even without a picture, or the window would keep asking to be
    // painted.
    PaintInfo info = BeginPaint();
    if (playing && player.FramesShown() > 0)
        ShowFrame();
    EndPaint(info);
}

void VideoDialog::OnVideoTimer(unsigned id)
{
    // A timer message already queued can still arrive after KillTimer.
    if (id != kFrameTimer || !playing)
        return;
    switch (player.Update(GetTickCount())) {
    case VideoPlayer::Event::NewFrame: ShowFrame(); break;
    case VideoPlayer::Event::Ended: OnNotifyMode(MCI_MODE_STOP); break;
    case VideoPlayer::Event::Failed: OnNotifyMode(MCI_MODE_NOT_READY); break;
    case VideoPlayer::Event::None: break;
    }
}

void VideoDialog::OnNotifyMode(unsigned mode)
{
    if (mode != MCI_MODE_STOP && mode != MCI_MODE_NOT_READY)
        return;
    playing = false;
    KillTimer(kFrameTimer);
    PostMessage(WM_CLOSE);
}

void VideoDialog::OnVideoDestroy()
{
    // Also reached when the window is closed in mid-clip, with the timer still running.
    KillTimer(kFrameTimer);
    playing = false;
    player.Close();
}
