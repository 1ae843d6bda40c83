#pragma once

#include <span>

#include "battle/view/panels/GeneralPanel.h"
#include "graphics/DPoint.h"

struct LandformAttr;

/// The panel of the general under the cursor: name, job, bars, side and the terrain that it stands on.
class ActorInfo : public GeneralPanel {
public:
    ActorInfo(HistoryActor* general, const LandformAttr* terrain, int messageId);

    void onPaint(DBufferGraphics* graphics) override;

    /// How well the general fights on the terrain, in percent.
    int adaptation() const;

    /// Leaves its place beside the general when that would hide lit cells, for the other side, or above or below the
    /// general, whichever first hides none; where each would, it hides itself meanwhile.
    void standClearOf(std::span<const DPoint> litCells);
    /// What it covers on the screen, its picture's edges included.
    DRect footprint() const;

private:
    void paintFooter(DBufferGraphics* graphics) const;

    const LandformAttr* land;
    ImagePtr background, weaponHint;
};
