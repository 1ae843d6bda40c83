#pragma once

/// A mark or a gate on a battle cell. It overrides the land of that cell.
class MapElem {
public:
    MapElem(int cellX, int cellY, int pictureKind, int landId, int rounds)
        : x(cellX), y(cellY), kind(pictureKind), land(landId), countdown(rounds) {}

    int x, y;
    int kind;              ///< its set of pictures
    int land;              ///< the land id that the cell takes (terrain)
    int countdown;         ///< rounds left; -1 for good
    int restoreLand = -1;  ///< land to put back when the countdown ends; -1 none
    int restoreKind = -1;  ///< kind of the element that then replaces this one
};
