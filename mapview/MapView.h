#pragma once
// The map window as the frames hold it: the top layer of the map window's
// chain. It stands directly on the highest layer built so far.

#include "mapview/MapUnits.h"

class MapView : public MapUnits {
public:
    using MapUnits::MapUnits;
};
