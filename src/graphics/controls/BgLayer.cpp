/*
 * Covers a 710 by 400 area with copies of one picture, set in rows from the top left corner, with
 * a child sprite for each copy.
 */
#include "graphics/controls/BgLayer.h"

#include <algorithm>

#include "core/ChessFile.h"
#include "platform/engine/scene/Sprite.h"

bool BgLayer::init() {
    constexpr float kWidth = 710, kHeight = 400;
    if (!Layer::init()) return false;
    const engine::Sprite* picture = engine::Sprite::create(getRespath("bg2.png", false, kGlobalResource));
    // A picture that fails to load leaves an empty layer, not a failed one.
    if (!picture) return true;

    // A sprite to a tile: not every device repeats a texture whose sides are not powers of two.
    const engine::Size tile = picture->getContentSize();
    for (float top = 0; top < kHeight; top += tile.height) {
        for (float left = 0; left < kWidth; left += tile.width) {
            // The last column and row are cut to fit: with tiles 256 wide, the third starts at 512
            // and keeps 198.
            const engine::Rect part(0, 0, std::min(tile.width, kWidth - left), std::min(tile.height, kHeight - top));
            auto* sprite = engine::Sprite::createWithTexture(picture->getTexture(), part);
            sprite->setAnchorPoint({0, 1});
            sprite->setPosition(left, kHeight - top);
            addChild(sprite);
        }
    }
    return true;
}
