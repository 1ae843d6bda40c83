#pragma once

#include "platform/engine/scene/Layer.h"

/// Bars over the left and right edges of the window, for screens with cut-outs. They take no touches.
class MaskView : public engine::Layer {
public:
    static MaskView* create() { return engine::create<MaskView>(); }
    bool init() override;
};

class MaskController {
public:
    ~MaskController() { showMaskView(false); }
    static MaskController* getInstance();

    void showMaskView(bool show);

private:
    engine::Ref<MaskView> view_;
};
