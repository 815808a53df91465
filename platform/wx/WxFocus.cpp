// Which control holds the keyboard, asked of GTK itself: some native controls
// (a drop-down list's inner button) take the focus without wx hearing of it,
// so the platform's focus would stay on the control before.

#include <dlfcn.h>

#include <wx/toplevel.h>

#include "platform/core/Controls.h"
#include "platform/wx/WxBackend.h"

namespace wxbackend {

namespace {

// Two of GTK's own C calls, from the library wx has loaded; the widgets are
// wx's native handles.
using WidgetCall = void* (*)(void*);
WidgetCall GtkCall(const char* name)
{
    return reinterpret_cast<WidgetCall>(dlsym(RTLD_DEFAULT, name));
}

}  // namespace

Window* NativeFocusControl(Window& top)
{
    Mirror* m = MirrorOf(top);
    static const WidgetCall windowFocus = GtkCall("gtk_window_get_focus");
    static const WidgetCall widgetParent = GtkCall("gtk_widget_get_parent");
    if (m == nullptr || dynamic_cast<wxTopLevelWindow*>(m->outer) == nullptr || windowFocus == nullptr ||
        widgetParent == nullptr)
        return nullptr;
    void* focus = windowFocus(m->outer->GetHandle());
    for (void* widget = focus; widget != nullptr; widget = widgetParent(widget)) {
        for (Window* child : top.GetChildren()) {
            Mirror* cm = MirrorOf(*child);
            if (cm != nullptr && cm->kind == Mirror::Kind::Control && cm->outer->GetHandle() == widget) return child;
        }
    }
    return nullptr;
}

void RaiseWithoutFocus(wxWindow& top)
{
    static const WidgetCall widgetWindow = GtkCall("gtk_widget_get_window");
    static const WidgetCall raise = GtkCall("gdk_window_raise");
    void* gdk = widgetWindow != nullptr && top.GetHandle() != nullptr ? widgetWindow(top.GetHandle()) : nullptr;
    if (gdk != nullptr && raise != nullptr) raise(gdk);
}

bool NativeFocusHeldBy(Window& top, wxWindow& widget)
{
    Mirror* m = MirrorOf(top);
    static const WidgetCall windowFocus = GtkCall("gtk_window_get_focus");
    static const WidgetCall widgetParent = GtkCall("gtk_widget_get_parent");
    if (m == nullptr || dynamic_cast<wxTopLevelWindow*>(m->outer) == nullptr || windowFocus == nullptr ||
        widgetParent == nullptr)
        return true;
    for (void* w = windowFocus(m->outer->GetHandle()); w != nullptr; w = widgetParent(w)) {
        if (w == widget.GetHandle()) return true;
    }
    return false;
}

}  // namespace wxbackend
