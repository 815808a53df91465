// Return in a native list box: wxGTK's list answers it itself, as a double
// click and the native default button, and keeps the key from the dialog's
// key hook. Blocking that one handler lets Return press the platform dialog's
// default button as it does in the other controls; a mouse double click still
// comes through the tree view's row activation.

#include <dlfcn.h>

#include <cstdint>

#include <wx/listbox.h>

#include "platform/wx/WxBackend.h"

namespace wxbackend {

namespace {

template <typename Call>
Call GlibCall(const char* name)
{
    return reinterpret_cast<Call>(dlsym(RTLD_DEFAULT, name));
}

}  // namespace

void LetDialogHearReturn(wxListBox& list)
{
    using WidgetType = std::size_t (*)();
    using Lookup = unsigned (*)(const char*, std::size_t);
    using Find = unsigned long (*)(void*, int, unsigned, std::uint32_t, void*, void*, void*);
    using Block = void (*)(void*, unsigned long);
    static const auto widgetType = GlibCall<WidgetType>("gtk_widget_get_type");
    static const auto lookup = GlibCall<Lookup>("g_signal_lookup");
    static const auto find = GlibCall<Find>("g_signal_handler_find");
    static const auto block = GlibCall<Block>("g_signal_handler_block");
    void* tree = list.m_treeview;
    if (tree == nullptr || widgetType == nullptr || lookup == nullptr || find == nullptr || block == nullptr) return;
    const unsigned keyPress = lookup("key-press-event", widgetType());
    // The list's own handler is the first key handler on the tree view with
    // the list as its data; the window's general key handler (the one that
    // raises the key hook) comes after it.
    constexpr int kMatchId = 1, kMatchData = 16;
    const unsigned long handler = find(tree, kMatchId | kMatchData, keyPress, 0, nullptr, nullptr, &list);
    if (handler != 0) block(tree, handler);
}

}  // namespace wxbackend
