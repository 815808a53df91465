/*
 * Draws full-screen windows through a surface of their own, and plays a sound while a picture is
 * shown. PresentationDialog supplies the canvas and the black background. PictureWindow runs the
 * course of a picture: the first paint starts the sound or, failing that, the display timer, and a
 * key, a click, the sound's end or the timer closes the window. Its two subclasses differ in who
 * plays the sound, which they settle in StartSound and StopSound.
 */
#include "shell/PresentationDialogs.h"

#include "platform/core/Application.h"
#include "platform/core/DialogTemplate.h"
#include "platform/core/Files.h"
#include "platform/core/Resources.h"
#include "platform/gfx/DC.h"
#include "shell/SoundWnd.h"

namespace {

// The window is sized by its code; the static only names the template and stays hidden.
const DialogTemplate kBlankDialog{
    "BlankDialog", "", 0, 0, 171, 190, WS_VISIBLE,
    {{ControlKind::Static, 0xFFFF, "Blank Dialog", 7, 7, 157, 8, DI_HIDDEN}},
};

const ResourceRegistration registration([] { RegisterDialogTemplate(&kBlankDialog); });

}  // namespace

// --- PresentationDialog ---------------------------------------------------------------

BEGIN_MESSAGE_MAP(PresentationDialog, Dialog)
    ON_WM_ERASEBKGND(OnPresentationEraseBkgnd)
END_MESSAGE_MAP()

bool PresentationDialog::PreCreateWindow(CreateParams& params)
{
    // Cleared before the window is created, so the styles go whatever template was named.
    params.style &= ~(WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
    return Dialog::PreCreateWindow(params);
}

Surface& PresentationDialog::Canvas()
{
    Size s = GetClientSize();
    // Recreated only when the client size has changed, which loses what was drawn. With an empty
    // client area the old surface stays, and before the first real size it may be invalid.
    if (s.cx > 0 && s.cy > 0 && !(canvas.GetSize() == s))
        canvas.Create(s.cx, s.cy);
    return canvas;
}

void PresentationDialog::PresentCanvas(const Rect& area)
{
    Surface& s = Canvas();
    Rect shown;
    // Clips to the canvas, since the area may reach beyond it. Source and target share one point
    // because canvas and client coordinates are the same.
    if (s.IsValid() && shown.IntersectRect(area, s.Bounds()))
        Present(s, shown, shown.TopLeft());
}

LRESULT PresentationDialog::OnPresentationEraseBkgnd()
{
    Surface& s = Canvas();
    // Blackens the canvas as well as the screen, so the picture has to be drawn again by the next
    // paint. The result 1 tells Windows that the background is done.
    s.Fill(RGB(0, 0, 0));
    PresentCanvas(s.Bounds());
    return 1;
}

// --- BackdropDialog ---------------------------------------------------------------------

bool BackdropDialog::OnInitDialog()
{
    ShowWindow(SW_MAXIMIZE);
    return true;
}

// --- PictureWindow ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(PictureWindow, PresentationDialog)
    ON_WM_PAINT(OnPicturePaint)
    ON_WM_LBUTTONDOWN(OnPictureButtonDown)
    ON_WM_TIMER(OnPictureTimer)
    ON_MESSAGE(MM_MCINOTIFY, OnSoundEnded)
    ON_WM_DESTROY(OnPictureDestroy)
END_MESSAGE_MAP()

PictureWindow::PictureWindow(const char* templateName, Window* parent, const char* pictureFile, unsigned displayMs_)
    : PresentationDialog(templateName, parent), displayMs(displayMs_)
{
    if (pictureFile != nullptr && FileExists(pictureFile)) {
        auto dib = std::make_unique<Dib>(ResolveFileName(pictureFile).Text());
        // A damaged picture shows as no picture.
        if (dib->HasBlock() && dib->Width() > 0 && dib->Height() > 0) {
            // Has to come before the move, which leaves dib null.
            palette = CreateDibPalette(*dib, 0);
            picture = std::move(dib);
        }
    }
}

bool PictureWindow::OnInitDialog()
{
    // A missing or damaged file only leaves picture null in the constructor; here it ends the
    // dialog with the same result as a display time that ran out.
    if (!picture) {
        EndDialog(IDCANCEL);
        return true;
    }
    Size screen(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    MoveWindow(Rect(Point(0, 0), screen));
    SetFocus();
    return true;
}

Point PictureWindow::PictureOrigin() const
{
    Size c = GetClientSize();
    if (!picture)
        return Point(0, 0);
    // A 640 x 480 picture in a 1024 x 768 client goes to (512 - 320, 384 - 240) = (192, 144). A
    // picture larger than the client gets a negative origin, so its middle stays in view.
    return Point(c.cx / 2 - picture->Width() / 2, c.cy / 2 - picture->Height() / 2);
}

void PictureWindow::OnPicturePaint()
{
    // Begun and ended even without a picture, because Windows repeats WM_PAINT until the area is
    // validated.
    PaintInfo info = BeginPaint();
    if (picture) {
        Point o = PictureOrigin();
        Rect r(o, Size(picture->Width(), picture->Height()));
        DC dc(&Canvas());
        DrawDibRect(dc, r, Point(0, 0), *picture);
        PresentCanvas(r);
    }
    EndPaint(info);
    // The sound waits until the picture is on the screen, and later repaints must not start it
    // again. A display time of 0 sets no timer, so without sound the picture stays until a key or
    // click.
    if (!firstPaint)
        return;
    firstPaint = false;
    if (!StartSound() && displayMs != 0)
        SetTimer(kDisplayTimer, displayMs);
}

bool PictureWindow::PreTranslateMessage(const Message& m)
{
    // Caught before dispatch, so Escape also ends with IDOK, and WM_SYSKEYDOWN adds the Alt
    // combinations. The IsEnded test keeps a repeated key from ending the dialog twice.
    if ((m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) && IsCreated() && !IsEnded()) {
        EndDialog(IDOK);
        return true;
    }
    return PresentationDialog::PreTranslateMessage(m);
}

void PictureWindow::OnPictureButtonDown(unsigned, Point)
{
    EndDialog(IDOK);
}

void PictureWindow::OnPictureTimer(unsigned id)
{
    if (id == kDisplayTimer)
        EndDialog(IDCANCEL);
}

LRESULT PictureWindow::OnSoundEnded(WPARAM, LPARAM)
{
    // The notification code is not looked at: whatever outcome it reports closes the window.
    EndDialog(IDCANCEL);
    return 0;
}

void PictureWindow::OnPictureDestroy()
{
    if (!StopSound())
        KillTimer(kDisplayTimer);
}

// --- PictureDialog --------------------------------------------------------------------------

PictureDialog::PictureDialog(const char* templateName, Window* parent, const char* soundFile,
                             const char* pictureFile, unsigned displayMs)
    : PictureWindow(templateName, parent, pictureFile, displayMs)
{
    if (soundFile != nullptr)
        wave = std::make_unique<MciWave>(ResolveFileName(soundFile).Text());
}

// In the base destructor wave would be gone and StopSound would no longer resolve to this class,
// so the window has to be destroyed here.
PictureDialog::~PictureDialog()
{
    // While the sound's owner still exists.
    if (IsCreated())
        DestroyWindow();
}

bool PictureDialog::StartSound()
{
    return wave && wave->Play(this);
}

bool PictureDialog::StopSound()
{
    // A sound that never opened counts as none, so the caller goes on to kill the display timer.
    if (!wave || !wave->IsOpen())
        return false;
    wave->Stop();
    return true;
}

// --- VictoryPictureDialog -----------------------------------------------------------------------

VictoryPictureDialog::VictoryPictureDialog(const char* soundFile, const char* pictureFile, SoundWnd* player_,
                                           unsigned displayMs)
    : PictureWindow("BlankDialog", nullptr, pictureFile, displayMs), player(player_)
{
    if (soundFile != nullptr) {
        waveFile = ResolveFileName(soundFile);
        hasWave = true;
    }
}

// Destroys the window while StopSound is still this class's own. It may call the player, which
// must therefore outlive this dialog.
VictoryPictureDialog::~VictoryPictureDialog()
{
    if (IsCreated())
        DestroyWindow();
}

bool VictoryPictureDialog::StartSound()
{
    if (!hasWave || player == nullptr)
        return false;
    // Addresses this window with the message that the map routes to OnSoundEnded.
    auto* n = new SoundNotification{GetHandle(), MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, 0};
    soundId = player->PlayWave(waveFile.Text(), n);
    return soundId != 0;
}

bool VictoryPictureDialog::StopSound()
{
    if (!hasWave)
        return false;
    if (player != nullptr && soundId != 0)
        player->StopWave(soundId);
    // Cleared so that a second call does not stop the same id again.
    soundId = 0;
    return true;
}
