#include "mapview/MapGeometry.h"

#include "model/HexMap.h"
#include "platform/core/Cursor.h"

int HexMapShape::ShapeColumns() const { return map ? map->columns : 0; }
int HexMapShape::ShapeRows() const { return map ? map->rows : 0; }

int HexMapShape::ShapeLevel(int column, int row) const
{
    // The record grid is what is stored; a map whose grid lags its size reads level 0 there.
    if (!map || column < 0 || row < 0 || column >= map->records.columns || row >= map->records.rows) return 0;
    return map->ElevationIndexOf(column, row);
}

MapGeometry::MapGeometry(const HexMap* map) : DirectDrawWnd(0, 0), shape(map), layout(&shape, kView2DNormal)
{
    SetCursorEntry(0, Cursor::LoadResource(kMapCursor));
    SetCursorEntry(1, Cursor::LoadResource(kAltCursor));
}
