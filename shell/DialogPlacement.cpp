#include "shell/DialogPlacement.h"

#include "platform/core/Application.h"
#include "platform/core/Window.h"

namespace {

void PlaceDialogCentre(Window& dialog, const Window* over, int widthNum, int widthDen, int heightNum, int heightDen)
{
    if (over == nullptr) over = Application::Get() ? Application::Get()->GetMainWindow() : nullptr;
    if (over == nullptr || !over->IsCreated() || !dialog.IsCreated()) return;
    const Rect r = over->GetWindowRect();
    const Rect d = dialog.GetWindowRect();
    const int cx = r.left + r.Width() * widthNum / widthDen;
    const int cy = r.top + r.Height() * heightNum / heightDen;
    dialog.MoveWindow(cx - d.Width() / 2, cy - d.Height() / 2, d.Width(), d.Height());
}

}  // namespace

void PlaceDialogAtTwoThirds(Window& dialog, const Window* over) { PlaceDialogCentre(dialog, over, 2, 3, 3, 4); }

void PlaceDialogAtThreeQuarters(Window& dialog, const Window* over) { PlaceDialogCentre(dialog, over, 3, 4, 3, 4); }
