#pragma once

#include <array>
#include <string_view>

#include "graphics/QVImage.h"

class DBufferGraphics;

/// A mark or a gate on a battle cell. It overrides the land of that cell.
class MapElem {
public:
    /// A fire that never goes out.
    MapElem(int cellX, int cellY);
    MapElem(int cellX, int cellY, int pictureKind, int landId, int rounds);

    void paint(DBufferGraphics* graphics);

    int x, y;
    int kind;              ///< its set of pictures
    int land;              ///< the land id that the cell takes (terrain)
    int countdown;         ///< rounds left; -1 for good
    int restoreLand = -1;  ///< land to put back when the countdown ends; -1 none
    int restoreKind = -1;  ///< kind of the element that then replaces this one

private:
    int paintCount = 0;
    std::array<ImagePtr, 4> images;  ///< shown in turn; a gate has only the first
};

/// The name lacks its extension, which the game's constants choose.
ImagePtr getGateImage(std::string_view name);
