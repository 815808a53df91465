#include "shell/DialogPlacement.h"

#include <algorithm>

#include "platform/core/Application.h"
#include "platform/core/Window.h"

namespace {

// The start that keeps a span of that length inside [low, high); the low end
// wins when it does not fit.
int KeepInside(int start, int length, int low, int high)
{
    return std::max(low, std::min(start, high - length));
}

void PlaceDialogCentre(Window& dialog, const Window* over, int widthNum, int widthDen, int heightNum, int heightDen)
{
    if (over == nullptr) over = Application::Get() ? Application::Get()->GetMainWindow() : nullptr;
    if (over == nullptr || !over->IsCreated() || !dialog.IsCreated()) return;
    const Rect r = over->GetWindowRect();
    const Rect d = dialog.GetWindowRect();
    const int cx = r.left + r.Width() * widthNum / widthDen;
    const int cy = r.top + r.Height() * heightNum / heightDen;
    // Inside the window it opens over, and on the screen even where that
    // window is not.
    int x = KeepInside(cx - d.Width() / 2, d.Width(), r.left, r.right);
    int y = KeepInside(cy - d.Height() / 2, d.Height(), r.top, r.bottom);
    x = KeepInside(x, d.Width(), 0, GetSystemMetrics(SM_CXSCREEN));
    y = KeepInside(y, d.Height(), 0, GetSystemMetrics(SM_CYSCREEN));
    dialog.MoveWindow(x, y, d.Width(), d.Height());
}

}  // namespace

void PlaceDialogAtTwoThirds(Window& dialog, const Window* over) { PlaceDialogCentre(dialog, over, 2, 3, 3, 4); }

void PlaceDialogAtThreeQuarters(Window& dialog, const Window* over) { PlaceDialogCentre(dialog, over, 3, 4, 3, 4); }
