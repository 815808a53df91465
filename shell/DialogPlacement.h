#pragma once
// Where list dialogs open over the main window: away from its centre, so the
// map around the hot spot stays in sight.

class Dialog;
class Window;

// The dialog's centre at two thirds of the window's width and three quarters
// of its height; its size unchanged.
void PlaceDialogAtTwoThirds(Dialog& dialog, const Window* over);
// The dialog's centre at three quarters of the window's width and height.
void PlaceDialogAtThreeQuarters(Dialog& dialog, const Window* over);
