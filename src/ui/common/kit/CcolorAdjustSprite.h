#pragma once

#include "platform/engine/scene/Sprite.h"
#include "ui/common/kit/CGLProgramWithUnifos.h"

/// A sprite whose hue, saturation and lightness are shifted as it is drawn.
class CcolorAdjustSprite : public engine::Sprite {
public:
    static CcolorAdjustSprite* create(const std::string& imagePath);
    using Sprite::init;
    bool init(const std::string& imagePath);

    void draw(engine::Renderer& renderer, const engine::Transform& toWorld) override;

    float dH = 0;          ///< Degrees.
    float dS = 0, dL = 0;  ///< -1 to 1.

private:
    engine::Ref<CGLProgramWithUnifos> program;
};
