#include "ui/common/FrameTexts.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/ChessApplication.h"
#include "app/ChessLayer.h"
#include "platform/engine/Director.h"
#include "platform/engine/text/Label.h"
#include "ui/common/ScreenTools.h"

namespace {

/// The room left between the view and a text of the frame above it, and how far the view shrinks for one at most.
constexpr float kTextMargin = 4, kLeastShare = 0.7f;

/// A rectangle of the world on the screen, in pixels from the top left.
engine::Rect onScreen(const engine::Rect& world) {
    const engine::Director& director = *engine::Director::getInstance();
    const engine::Vec2 a = director.worldToFrame(world.origin), b = director.worldToFrame({world.maxX(), world.maxY()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

/// Where the texts that float over the game's frame stand on the screen.
std::vector<engine::Rect> frameTexts() {
    std::vector<engine::Rect> areas;
    const ChessApplication* application = ChessApplication::getInstance();
    const engine::Node* layer = application ? application->getChessLayer() : nullptr;
    if (!layer) return areas;
    for (const engine::Node* child : layer->getChildren()) {
        const auto* label = dynamic_cast<const engine::Label*>(child);
        if (label && label->isVisible() && !label->getString().empty())
            areas.push_back(onScreen(layer->getNodeToWorldTransform().apply(label->getBoundingBox())));
    }
    return areas;
}

}  // namespace

float scaleBelowFrameTexts(const engine::Node& view, float fitted) {
    if (!view.getParent()) return fitted;
    // On a taller screen the frame stands lower than the screen's top, and a view dropped to the middle would cover
    // the place name at the frame's top: it is made shorter, so that its top stays below the name.
    const engine::Size size = view.getContentSize();
    const engine::Rect area = onScreen(view.getParent()->getNodeToWorldTransform().apply(
        engine::Rect(visibleSize().center() - engine::Vec2(size.width, size.height) * (fitted / 2), size * fitted)));
    const float middle = area.center().y, half = area.size.height / 2;
    float scale = fitted;
    for (const engine::Rect& text : frameTexts()) {
        const float room = middle - text.maxY() - kTextMargin;
        if (!area.intersectsRect(text) || room <= 0) continue;
        scale = std::min(scale, std::max(fitted * kLeastShare, fitted * room / half));
    }
    return scale;
}
