#pragma once

#include "battle/view/panels/GeneralPanel.h"

struct LandformAttr;

/// The panel of the general under the cursor: name, job, bars, side and the terrain that it stands on.
class ActorInfo : public GeneralPanel {
public:
    ActorInfo(HistoryActor* general, const LandformAttr* terrain, int messageId);

    void onPaint(DBufferGraphics* graphics) override;

    /// How well the general fights on the terrain, in percent.
    int adaptation() const;

private:
    void paintFooter(DBufferGraphics* graphics) const;

    const LandformAttr* land;
    ImagePtr background, weaponHint;
};
