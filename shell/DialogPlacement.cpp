#include "shell/DialogPlacement.h"

#include "platform/core/Window.h"

namespace {

void PlaceDialogCentre(Window& dialog, const Window* main, int xNum, int xDen, int yNum, int yDen)
{
    if (!main || !main->IsCreated() || !dialog.IsCreated()) return;
    const Rect m = main->GetWindowRect();
    const Rect r = dialog.GetWindowRect();
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    dialog.MoveWindow(m.left + (m.right - m.left) * xNum / xDen - w / 2, m.top + (m.bottom - m.top) * yNum / yDen - h / 2,
                      w, h);
}

}  // namespace

void PlaceDialogAtTwoThirds(Window& dialog, const Window* main) { PlaceDialogCentre(dialog, main, 2, 3, 3, 4); }

void PlaceDialogAtThreeQuarters(Window& dialog, const Window* main) { PlaceDialogCentre(dialog, main, 3, 4, 3, 4); }
