// Presents: the surface's rows are copied into the window's backing and only
// the presented rectangle goes to the X server, through cairo. Nothing is
// allocated per present (a full client of 1920 x 1080 was a fresh 6-8 MB of
// temporary pictures each time).

#include <algorithm>
#include <cstring>

#include <cairo.h>

#include <wx/dcclient.h>
#include <wx/image.h>

#include "platform/core/Frame.h"
#include "platform/gfx/Surface.h"
#include "platform/wx/WxBackend.h"

namespace wxbackend {

Backing::~Backing()
{
    if (surface != nullptr) cairo_surface_destroy(surface);
}

bool Backing::Resize(int w, int h)
{
    if (w == width && h == height && surface != nullptr) return true;
    cairo_surface_t* fresh = nullptr;
    if (w > 0 && h > 0) {
        fresh = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        if (cairo_surface_status(fresh) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(fresh);
            fresh = nullptr;
        }
    }
    if (fresh != nullptr && surface != nullptr) {
        // New image surfaces are black; the shared part keeps its pixels.
        cairo_surface_flush(surface);
        unsigned char* to = cairo_image_surface_get_data(fresh);
        const unsigned char* from = cairo_image_surface_get_data(surface);
        int toStride = cairo_image_surface_get_stride(fresh);
        int fromStride = cairo_image_surface_get_stride(surface);
        int rows = std::min(h, height);
        size_t bytes = static_cast<size_t>(std::min(w, width)) * 4;
        for (int y = 0; y < rows; ++y) std::memcpy(to + y * toStride, from + y * fromStride, bytes);
        cairo_surface_mark_dirty(fresh);
    }
    if (surface != nullptr) cairo_surface_destroy(surface);
    surface = fresh;
    width = fresh ? w : 0;
    height = fresh ? h : 0;
    return surface != nullptr;
}

std::uint32_t* Backing::Row(int y)
{
    unsigned char* data = cairo_image_surface_get_data(surface);
    return reinterpret_cast<std::uint32_t*>(data + static_cast<size_t>(y) * cairo_image_surface_get_stride(surface));
}

void Backing::Touched(const Rect& r)
{
    cairo_surface_mark_dirty_rectangle(surface, r.left, r.top, r.Width(), r.Height());
}

Backing& WxBackend::BackingOf(Window& w, Mirror& m)
{
    wxSize size = m.client->GetClientSize();
    if (m.kind == Mirror::Kind::Dialog) {
        // The native size may lag behind a move just asked for: the window's own size holds.
        Size c = w.GetClientSize();
        size = wxSize(c.cx, c.cy);
    }
    if (!m.backing.IsOk() || m.backing.Width() != size.x || m.backing.Height() != size.y) m.backing.Resize(size.x, size.y);
    if (m.backing.IsOk()) cairo_surface_flush(m.backing.Cairo());
    return m.backing;
}

void ShowBacking(Mirror& m, wxDC& dc, const Rect& r)
{
    auto* cr = static_cast<cairo_t*>(dc.GetHandle());
    if (cr == nullptr || !m.backing.IsOk()) return;
    // The context keeps its own translation: a child window without an X
    // window of its own draws on its parent's at its offset.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, m.backing.Cairo(), 0, 0);
    cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_surface_flush(cairo_get_target(cr));
}

wxBitmap SurfaceBitmap(const Surface& s)
{
    wxImage image(s.Width(), s.Height(), false);
    unsigned char* out = image.GetData();
    for (int y = 0; y < s.Height(); ++y) {
        const std::uint32_t* row = s.Row(y);
        for (int x = 0; x < s.Width(); ++x) {
            *out++ = static_cast<unsigned char>((row[x] >> 16) & 255);
            *out++ = static_cast<unsigned char>((row[x] >> 8) & 255);
            *out++ = static_cast<unsigned char>(row[x] & 255);
        }
    }
    return wxBitmap(image, 24);
}

namespace {

void ShowOnScreen(Mirror& m, const Rect& r)
{
    if (!m.client->IsShownOnScreen()) return;
    {
        wxClientDC dc(m.client);
        ShowBacking(m, dc, r);
    }
    FlushDisplay();
}

}  // namespace

void WxBackend::Present(Window& w, const Surface& surface, const Rect& src, Point dst)
{
    Mirror* m = MirrorOf(w);
    if (m == nullptr || !surface.IsValid()) return;
    Rect s;
    if (!s.IntersectRect(src, surface.Bounds())) return;
    dst.x += s.left - src.left;
    dst.y += s.top - src.top;
    Backing& backing = BackingOf(w, *m);
    if (!backing.IsOk()) return;
    Rect target(dst, s.GetSize());
    Rect shown;
    if (!shown.IntersectRect(target, Rect(0, 0, backing.Width(), backing.Height()))) return;
    s.OffsetRect(shown.left - target.left, shown.top - target.top);
    size_t bytes = static_cast<size_t>(shown.Width()) * 4;
    for (int y = 0; y < shown.Height(); ++y)
        std::memcpy(backing.Row(shown.top + y) + shown.left, surface.Row(s.top + y) + s.left, bytes);
    backing.Touched(shown);
    // A bar that the toolkit draws from its buttons and panes keeps its
    // pixels: the bar's own picture has no button images and would stay on
    // the screen until the next native paint.
    if (m->kind == Mirror::Kind::Bar) {
        auto* bar = dynamic_cast<ControlBar*>(&w);
        if (bar != nullptr && !bar->ShowsPresentedPicture()) return;
    }
    ShowOnScreen(*m, shown);
}

void WxBackend::ScrollPixels(Window& w, int dx, int dy, const Rect& area)
{
    Mirror* m = MirrorOf(w);
    if (m == nullptr) return;
    Backing& backing = BackingOf(w, *m);
    if (!backing.IsOk()) return;
    Rect a;
    if (!a.IntersectRect(area, Rect(0, 0, backing.Width(), backing.Height()))) return;
    // The pixels that stay inside the area move; the uncovered ones keep theirs.
    Rect to;
    Rect moved = a;
    moved.OffsetRect(dx, dy);
    if (to.IntersectRect(moved, a)) {
        size_t bytes = static_cast<size_t>(to.Width()) * 4;
        auto copyRow = [&](int y) {
            std::memmove(backing.Row(y) + to.left, backing.Row(y - dy) + (to.left - dx), bytes);
        };
        if (dy > 0) {
            for (int y = to.bottom - 1; y >= to.top; --y) copyRow(y);
        } else {
            for (int y = to.top; y < to.bottom; ++y) copyRow(y);
        }
        backing.Touched(to);
    }
    ShowOnScreen(*m, a);
}

}  // namespace wxbackend
