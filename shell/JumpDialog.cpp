/*
 * Shows the whole map in a window of the map's proportions and turns a click into a point on the
 * full-size map. Opening the dialog creates an off-screen surface and starts a timer; painting and
 * the timer both draw through RenderJumpMap. A click stores the point before ending with OK, and
 * closing frees the surface.
 */
#include "shell/JumpDialog.h"

#include "mapview/MapView.h"
#include "model/HexMap.h"
#include "platform/core/Resources.h"

namespace {

// Sized when it opens, from the map's shape.
const DialogTemplate kJumpDialog{"JumpDialog", "Jump Dialog", 0, 0, 320, 240,
                                 WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME, {}};

const ResourceRegistration kJumpResources([] { RegisterDialogTemplate(&kJumpDialog); });

}  // namespace

BEGIN_MESSAGE_MAP(JumpDialog, Dialog)
    ON_WM_PAINT(OnPaint)
    ON_WM_TIMER(OnJumpTimer)
    ON_WM_LBUTTONDOWN(OnJumpLButtonDown)
    ON_WM_DESTROY(OnDestroy)
END_MESSAGE_MAP()

JumpDialog::JumpDialog(const char* templateName, Window* parent, MapView* mapView)
    : Dialog(templateName, parent), mapView(mapView)
{
}

JumpDialog::~JumpDialog() { ReleaseJumpBitmap(); }

// Keeps width to height at columns * 100 to rows * 120 within 640 x 480. A 50 x 40 map first gets
// height 614, so it is limited to 480 with width 500, then halved to 250 x 240. Zero columns would
// divide by zero.
Size JumpDialog::JumpWindowSize(int columns, int rows)
{
    const long long c = columns;
    const long long r = rows;
    long long width = 640;
    long long height = r * 76800 / (c * 100);
    if (height > 480) {
        height = 480;
        width = c * 48000 / (r * 120);
    }
    // Small maps get a smaller window.
    if (c < 64 && r < 48) {
        width /= 2;
        height /= 2;
    } else if (c < 96 && r < 72) {
        width = 3 * width / 4;
        height = 3 * height / 4;
    }
    return Size(static_cast<int>(width), static_cast<int>(height));
}

bool JumpDialog::OnInitDialog()
{
    const HexMap* map = mapView ? mapView->Map() : nullptr;
    // Without a battle there is nothing to scale the overview to.
    if (map == nullptr || map->columns <= 0 || map->rows <= 0) {
        EndDialog(IDCANCEL);
        return false;
    }
    const Size size = JumpWindowSize(map->columns, map->rows);
    const Rect at = GetWindowRectInParent();
    MoveWindow(at.left, at.top, size.cx, size.cy);
    CentreOverOwner();

    bitmap = std::make_unique<Surface>(size.cx, size.cy);
    memDC = std::make_unique<MemDC>();
    memDC->SelectBitmap(bitmap.get());
    // Started last, once there is a surface to draw on.
    SetTimer(kRedrawTimer, kRedrawMs);
    return true;
}

// Draws off-screen and then copies the finished picture, so no half-drawn map appears.
void JumpDialog::RenderJumpMap()
{
    if (!memDC || !bitmap || !bitmap->IsValid() || mapView == nullptr) return;
    const Size client = GetClientSize();
    mapView->DrawOverviewWithFrame(**memDC, client.cx, client.cy);
    Present(*bitmap, Rect(0, 0, client.cx, client.cy), Point(0, 0));
}

LRESULT JumpDialog::OnPaint()
{
    PaintInfo paint = BeginPaint();
    RenderJumpMap();
    EndPaint(paint);
    return 0;
}

void JumpDialog::OnJumpTimer(unsigned id)
{
    if (id == kRedrawTimer) RenderJumpMap();
}

void JumpDialog::OnJumpLButtonDown(unsigned, Point client)
{
    KillTimer(kRedrawTimer);
    const Size size = GetClientSize();
    if (mapView && size.cx > 0 && size.cy > 0) {
        // Scales by map size over client size: x 125 in a client 500 wide, on a map 10000 pixels
        // wide, gives 2500. The product is 64 bits wide to avoid overflow.
        chosen = Point(static_cast<int>(static_cast<long long>(client.x) * mapView->MapPixelWidth() / size.cx),
                       static_cast<int>(static_cast<long long>(client.y) * mapView->MapPixelHeight() / size.cy));
    }
    EndDialog(IDOK);
}

LRESULT JumpDialog::OnDestroy()
{
    // Closing without a click leaves the timer running until here.
    KillTimer(kRedrawTimer);
    ReleaseJumpBitmap();
    return Default();
}

// The bitmap is taken out of the memory DC before either is freed. A second call, from the
// destructor, finds both pointers empty and does nothing.
void JumpDialog::ReleaseJumpBitmap()
{
    if (memDC) {
        memDC->RestoreMemDCBitmap();
        memDC.reset();
    }
    bitmap.reset();
}
