/*
 * Copies a hex's stack and objective nation before a step changes them, and notes in a grid the
 * direction of the last departure. RecordDeparture therefore has to run before the units are moved
 * or charged. An undo leaves the snapshots and the trail standing; a discard or a reload of the
 * data files empties both.
 */
#include "rules/GameMoveUndo.h"

GameMoveUndo::GameMoveUndo()
{
    AllocTrailGrid();
}

GameMoveUndo::~GameMoveUndo()
{
    snapshots.Clear();
    trail.cells.clear();
}

void GameMoveUndo::AllocTrailGrid()
{
    trail.cells.clear();
    FitGrid(trail, map.columns, map.rows);
    FillGrid(trail, 0);
}

bool GameMoveUndo::ReloadUndoGrid()
{
    trail.cells.clear();
    trail.columns = trail.rows = 0;
    const bool result = GameParameters::LoadDataFiles();
    AllocTrailGrid();
    // Snapshots name hexes of the old map.
    snapshots.Clear();
    return result;
}

void GameMoveUndo::SaveHexForUndo(int x, int y)
{
    if (!map.IsOnMap(x, y)) return;
    for (const UndoSnapshot& s : snapshots)
        if (s.x == x && s.y == y) return;
    UndoSnapshot snapshot;
    snapshot.x = x;
    snapshot.y = y;
    CopyUnitList(HexStackCell(x, y), snapshot.units);
    snapshot.nation = objectives.At(x, y).nation;
    snapshots.Append(std::move(snapshot));
}

void GameMoveUndo::RecordDeparture(int fromX, int fromY, int toX, int toY)
{
    SaveHexForUndo(fromX, fromY);
    SaveHexForUndo(toX, toY);
    const Direction d = DirectionTo(fromX, fromY, toX, toY);
    // A step that is not to a neighbour still snapshots its hexes but leaves the trail as it was.
    if (map.IsOnMap(fromX, fromY) && d.IsOneOfSix()) trail.At(fromX, fromY) = DirectionIndex(d) + 1;
}

void GameMoveUndo::UndoLastMovement()
{
    for (UndoSnapshot& s : snapshots) RestoreHexStack(s.x, s.y, s.units, s.nation);
}

void GameMoveUndo::DiscardUndoSnapshots()
{
    // RecordDeparture snapshots each hex it marks, so these hexes cover the marks set.
    for (const UndoSnapshot& s : snapshots)
        if (map.IsOnMap(s.x, s.y)) trail.At(s.x, s.y) = 0;
    snapshots.Clear();
}

void GameMoveUndo::CollectUndoHexes(PairList& hexes) const
{
    hexes.Clear();
    for (const UndoSnapshot& s : snapshots) hexes.AppendPair(s.x, s.y);
}
