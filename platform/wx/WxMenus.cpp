// The frame's native menu bar. It is made once, after an update pass, and then
// brought up to date item by item: a menu bar built anew while GTK still holds
// the old one's grab leaves the next menu deaf to Esc and keeps the pointer.

#include <wx/frame.h>
#include <wx/menu.h>

#include "platform/core/Menu.h"
#include "platform/wx/WxBackend.h"

namespace wxbackend {

namespace {

bool WantsCheck(const MenuItem& item) { return item.checkable || item.checked; }

void FillMenu(wxMenu* native, const Menu& data);

wxMenuItem* MakeItem(wxMenu* parent, const MenuItem& item)
{
    wxMenuItem* mi = nullptr;
    if (item.separator) {
        mi = new wxMenuItem(parent, wxID_SEPARATOR, wxString(), wxString(), wxITEM_SEPARATOR);
    } else if (item.popup) {
        auto* sub = new wxMenu;
        FillMenu(sub, *item.popup);
        mi = new wxMenuItem(parent, wxID_ANY, ToWx(item.text), wxString(), wxITEM_NORMAL, sub);
    } else {
        mi = new wxMenuItem(parent, kMenuIdBase + static_cast<int>(item.id), ToWx(item.text), wxString(),
                            WantsCheck(item) ? wxITEM_CHECK : wxITEM_NORMAL);
    }
    return mi;
}

// States can be set only once the item is in its menu.
void ApplyStates(wxMenuItem* mi, const MenuItem& item)
{
    if (item.separator) return;
    wxString label = ToWx(item.text);
    if (mi->GetItemLabel() != label) mi->SetItemLabel(label);
    if (mi->IsEnabled() != item.enabled) mi->Enable(item.enabled);
    if (mi->IsCheckable() && mi->IsChecked() != item.checked) mi->Check(item.checked);
}

void FillMenu(wxMenu* native, const Menu& data)
{
    for (int i = 0; i < data.GetMenuItemCount(); ++i) {
        const MenuItem& item = *data.ItemAt(i);
        wxMenuItem* mi = native->Append(MakeItem(native, item));
        ApplyStates(mi, item);
    }
}

// The native item can show the data's item: same kind and id (an item once
// made checkable stays so).
bool Fits(const wxMenuItem& mi, const MenuItem& item)
{
    if (item.separator) return mi.IsSeparator();
    if (item.popup) return mi.IsSubMenu();
    if (mi.IsSeparator() || mi.IsSubMenu()) return false;
    return mi.GetId() == kMenuIdBase + static_cast<int>(item.id) && (mi.IsCheckable() || !WantsCheck(item));
}

// Every item in turn: those that still fit are updated, the others replaced
// where they stand.
void SyncMenu(wxMenu* native, const Menu& data)
{
    size_t count = static_cast<size_t>(data.GetMenuItemCount());
    for (size_t i = 0; i < count; ++i) {
        const MenuItem& item = *data.ItemAt(static_cast<int>(i));
        wxMenuItem* mi = i < native->GetMenuItemCount() ? native->FindItemByPosition(i) : nullptr;
        if (mi != nullptr && !Fits(*mi, item)) {
            native->Destroy(mi);
            mi = nullptr;
        }
        if (mi == nullptr) {
            mi = native->Insert(i, MakeItem(native, item));
        } else if (item.popup) {
            SyncMenu(mi->GetSubMenu(), *item.popup);
        }
        ApplyStates(mi, item);
    }
    while (native->GetMenuItemCount() > count) native->Destroy(native->FindItemByPosition(count));
}

}  // namespace

void WxBackend::ApplyMenu(Window& w, Mirror& m)
{
    auto* frame = dynamic_cast<wxFrame*>(m.outer);
    if (frame == nullptr) return;
    Menu* data = w.GetMenu();
    wxMenuBar* bar = frame->GetMenuBar();
    if (data == nullptr) {
        if (bar != nullptr) {
            frame->SetMenuBar(nullptr);
            delete bar;
            TellNativeSize(m.handle);
        }
        return;
    }
    bool made = bar == nullptr;
    if (made) {
        // Check marks and grey items are right on the first opening.
        data->UpdateCommands(w);
        bar = new wxMenuBar;
    }
    // A menu bar holds popups only.
    std::vector<const MenuItem*> menus;
    for (int i = 0; i < data->GetMenuItemCount(); ++i) {
        if (data->ItemAt(i)->popup) menus.push_back(data->ItemAt(i));
    }
    for (size_t i = 0; i < menus.size(); ++i) {
        const MenuItem& item = *menus[i];
        wxString title = ToWx(item.text);
        if (i < bar->GetMenuCount()) {
            SyncMenu(bar->GetMenu(i), *item.popup);
            if (bar->GetMenuLabel(i) != title) bar->SetMenuLabel(i, title);
        } else {
            auto* menu = new wxMenu;
            FillMenu(menu, *item.popup);
            bar->Append(menu, title);
        }
    }
    while (bar->GetMenuCount() > menus.size()) delete bar->Remove(menus.size());
    if (made) {
        frame->SetMenuBar(bar);
        TellNativeSize(m.handle);
    }
    for (size_t i = 0; i < menus.size(); ++i) {
        if (bar->IsEnabledTop(i) != menus[i]->enabled) bar->EnableTop(i, menus[i]->enabled);
    }
}

}  // namespace wxbackend
