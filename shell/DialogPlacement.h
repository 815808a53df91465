#pragma once
// Where list dialogs open over the main window: away from its centre, so the
// map around the hot spot stays in sight; their size unchanged. A dialog that
// would stand out of the window (or off the screen) is moved back inside it.

class Window;

// The dialog's centre at two thirds of the window's width and three quarters
// of its height (the main window when none is given).
void PlaceDialogAtTwoThirds(Window& dialog, const Window* over);
// The dialog's centre at three quarters of the window's width and height.
void PlaceDialogAtThreeQuarters(Window& dialog, const Window* over);
