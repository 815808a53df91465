#pragma once
// View/Find Unit of the game and the editor: the Find dialog, then the entry
// it found shown on the map, or a message box saying why not.

#include <functional>

class GameState;
class HexInfoWnd;
class MapView;
class OobNode;
class Window;

// `highlight` sets the organisation highlight of the map and the hex
// information area (none: null).
void RunFindUnit(Window& frame, GameState& game, MapView& map, HexInfoWnd& hexInfo,
                 const std::function<void(const OobNode*)>& highlight);
