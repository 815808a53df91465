#pragma once
// Layer 3 of the battle object: snapshots of the hexes that movement commands
// changed since the snapshots were last discarded, for "Undo Last Movement",
// and the trail of the direction in which units last left each hex.

#include <cstdint>

#include "model/GameParameters.h"
#include "model/Lists.h"
#include "model/NodeList.h"
#include "model/Unit.h"

struct UndoSnapshot {
    std::int32_t x = 0;
    std::int32_t y = 0;
    UnitList units;              // copies of the hex's stack, top first
    std::int32_t nation = -1;    // the nation that held the hex's objective
};

using UndoSnapshotList = NodeList<UndoSnapshot>;

class GameMoveUndo : public GameParameters {
public:
    GameMoveUndo();
    ~GameMoveUndo() override;

    bool LoadDataFiles() override { return ReloadUndoGrid(); }
    bool ReloadUndoGrid();

    // The first state of a hex since the last discard is the one kept.
    void SaveHexForUndo(int x, int y);
    // Snapshots both hexes of a step and records the departure trail.
    void RecordDeparture(int fromX, int fromY, int toX, int toY);
    // Exchanges every snapshotted hex with its snapshot; the snapshots stay
    // (holding what they replaced) until discarded.
    void UndoLastMovement();
    void DiscardUndoSnapshots();
    void CollectUndoHexes(PairList& hexes) const;

    // 0: no departure; 1..6: direction index + 1 of the last step out of the hex.
    std::int32_t TrailOf(int x, int y) const { return trail.At(x, y); }
    const UndoSnapshotList& UndoSnapshots() const { return snapshots; }

    UndoSnapshotList snapshots;
    HexGrid<std::int32_t> trail;

private:
    void AllocTrailGrid();
};
