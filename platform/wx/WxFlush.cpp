// Kept apart: the X11 headers' names (Window, Cursor) clash with the platform's.

#include <X11/Xlib.h>

#include <wx/utils.h>

namespace wxbackend {

void FlushDisplay()
{
    wxDisplayInfo info = wxGetDisplayInfo();
    if (info.type == wxDisplayX11 && info.dpy != nullptr) XFlush(static_cast<Display*>(info.dpy));
}

}  // namespace wxbackend
