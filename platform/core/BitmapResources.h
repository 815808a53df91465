#pragma once
// The program's bitmap resources: BMP files of the data folder (the current
// directory) found by name, "name" or "name.bmp", read once and kept for the
// process. Numbered resources are named "Bitmap<n>", cursor pictures "Cursor<n>".

#include "model/String.h"

class Surface;

// A folder of the program's own pictures, looked in first (empty: none).
void SetProgramPictureFolder(const char* folder);
// Null when there is no such file or it cannot be read.
const Surface* LoadBitmapResource(const char* name);
String BitmapResourceName(int id);
String CursorResourceName(int id);
