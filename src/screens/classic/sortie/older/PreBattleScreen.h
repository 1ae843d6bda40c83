#pragma once

#include "app/DialogScreen.h"
#include "graphics/QVImage.h"
#include "screens/classic/sortie/DeploymentPreview.h"

/// The hand-drawn preview: a thumbnail of the battle map with a number on each cell where a general will stand.
class PreBattleScreen : public DialogScreen {
public:
    /// False when the map's picture is missing.
    static bool open(const DeploymentPreview& preview);

    PreBattleScreen(ImagePtr map, std::vector<DPoint> places);

    void onPaint(DBufferGraphics* g) override;
    void onMessage(Message* message) override;
    bool onKeyPressed(int key) override;

private:
    void paintFrame(DBufferGraphics* g) const;

    ImagePtr thumbnail;
    ImagePtr frame = CreateGlobalImageFile("ui/bg.png");
    ImagePtr numberTiles = CreateGlobalImage("U_select/num");
    std::vector<DPoint> cells;
};
