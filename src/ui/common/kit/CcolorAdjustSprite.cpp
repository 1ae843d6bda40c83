/*
 * Draws an image through a shader that shifts its colours. `init` loads the texture and prepares
 * the program, and `draw` passes the current shifts before the sprite is drawn.
 */
#include "ui/common/kit/CcolorAdjustSprite.h"

#include "platform/engine/system/FileUtils.h"

CcolorAdjustSprite* CcolorAdjustSprite::create(const std::string& imagePath) {
    auto* sprite = engine::create<CcolorAdjustSprite>();
    sprite->init(imagePath);
    return sprite;
}

bool CcolorAdjustSprite::init(const std::string& imagePath) {
    setTexture(imagePath);
    program = engine::create<CGLProgramWithUnifos>(engine::FileUtils::readText("colorAdjustHSL.fsh").value_or(""));
    // Without this the values passed in `draw` would be dropped.
    for (const char* name : {"u_dH", "u_dS", "u_dL"}) program->attachUniform(name);
    return true;
}

void CcolorAdjustSprite::draw(engine::Renderer& renderer, const engine::Transform& toWorld) {
    // A sprite set up through another `init` has no program and is drawn plainly.
    if (program) {
        setShaderProgram(program);
        program->passUnifoValue1f("u_dH", dH);
        program->passUnifoValue1f("u_dS", dS);
        program->passUnifoValue1f("u_dL", dL);
    }
    Sprite::draw(renderer, toWorld);
}
