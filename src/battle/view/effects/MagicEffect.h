#pragma once

#include <vector>

#include "graphics/QVImage.h"

class DBufferGraphics;

/// The animation of a summoned magic over a cell.
class MagicEffect {
public:
    static constexpr int kFirstId = 100, kLastId = 108;

    MagicEffect(int magicId, int cellX, int cellY);

    void paint(DBufferGraphics* graphics);
    int magicId() const { return id; }
    bool isFinished() const { return frame >= static_cast<int>(images.size()); }

    int running = 0;  ///< it waits, unseen, until its creator sets this

private:
    void PlaySound() const;

    int id;
    int x = 0, y = 0;  ///< in map pixels
    int frame = 0;
    std::vector<ImagePtr> images;
};
