// The program's cursor resources as native cursors: pictures "Cursor<n>" of the
// data folder, their top-left pixel's colour transparent, the hot spot in the
// middle.

#include <map>

#include <wx/image.h>

#include "platform/core/BitmapResources.h"
#include "platform/gfx/Surface.h"
#include "platform/wx/WxBackend.h"

namespace wxbackend {

const wxCursor* ResourceCursor(int id)
{
    static std::map<int, wxCursor> made;
    auto it = made.find(id);
    if (it == made.end()) {
        wxCursor cursor;
        if (const Surface* s = LoadBitmapResource(CursorResourceName(id).Text())) {
            wxImage image = SurfaceBitmap(*s).ConvertToImage();
            const Colour key = s->GetPixel(0, 0);
            image.SetMaskColour((key >> 16) & 255, (key >> 8) & 255, key & 255);
            image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, s->Width() / 2);
            image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, s->Height() / 2);
            cursor = wxCursor(image);
        }
        it = made.emplace(id, cursor).first;
    }
    return it->second.IsOk() ? &it->second : nullptr;
}

}  // namespace wxbackend
