#pragma once
// Where list dialogs open over the main window, their size unchanged.

class Window;

// The dialog's centre at two thirds of the main window's width and three quarters of its height.
void PlaceDialogAtTwoThirds(Window& dialog, const Window* main);
// The dialog's centre at three quarters of the main window's width and height.
void PlaceDialogAtThreeQuarters(Window& dialog, const Window* main);
