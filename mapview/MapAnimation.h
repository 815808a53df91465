#pragma once
// The map window layer that plays the short combat animations of the 3D views:
// the muzzle flash and travelling trail of a shot, the impact at the target (one
// explosion, or a barrage of three for indirect fire), and the explosions of
// mines, bombs and assaults. Each animation blocks the window thread: a step
// draws into the composed surface, presents the client area and sleeps. When it
// ends the map is repainted under it, exactly as before.

#include "mapview/MapCounters.h"
#include "mapview/Sprites.h"

class MapAnimation : public MapCounters {
public:
    static constexpr int kShotStepMs = 50;
    static constexpr int kExplosionStepMs = 100;
    static constexpr int kFlashFrames = 7;
    static constexpr int kExplosionFrames = 12;

    explicit MapAnimation(GameState* game);

    void AnimateShot(const Unit& firing, int firingColumn, int firingRow, int targetColumn, int targetRow);
    void AnimateImpact(const Unit& firing, int targetColumn, int targetRow);
    void AnimateSingleImpact(const OobUnit* entry, int targetColumn, int targetRow, Direction atTarget);
    void AnimateBarrage(int column, int row);
    void AnimateExplosion(int stripCell, int column, int row, Direction d);
    void AnimateMineExplosion(int column, int row, Direction d) { AnimateExplosion(24, column, row, d); }
    void AnimateBombExplosion(int column, int row) { AnimateExplosion(36, column, row, Direction::None); }
    void AnimateAssaultExplosion(int column, int row) { AnimateExplosion(108, column, row, Direction::None); }

    int AnimationCellSize() const { return GetViewMode() == kView3DZoomOut ? 16 : 32; }
    Point SheetCellPoint(int n) const { return {AnimationCellSize() * (n % 12), AnimationCellSize() * (n / 12)}; }
    Point ShotStartPoint(int column, int row) const;
    Point ShotEndPoint(int column, int row) const;
    // Whether the shot shows: the other side of the firing unit sees its hex, or plays without fog.
    bool ShotVisible(const Unit& firing, int column, int row) const;

    const ShotTrail& Trail() const { return trail; }

private:
    Rect CellRectAt(Point centre) const;
    // Plays a strip of explosion frames with the first sprite, one step per 100 ms.
    void PlayExplosion(const Rect& destination, Point source);
    // The map under the animation painted again through the pipeline, without terrain.
    void RepaintAfterAnimation(Rect mapBounds);

    ShotTrail trail;
    Sprite sprites[3];
};
