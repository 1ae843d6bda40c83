/*
 * Builds a dark, translucent layer that carries a particle system and hangs it in the scene until
 * the object is destroyed. In full screen mode the layer goes under the chess layer, rescaled and
 * clipped; otherwise the application takes it directly. When the weather is out of range or its
 * particles cannot be made, `root` stays null and the destructor has nothing to remove.
 */
#include "battle/view/effects/WeatherLayer.h"

#include "app/ChessApplication.h"
#include "app/ChessLayer.h"
#include "graphics/ChessViewTool.h"
#include "platform/engine/Director.h"
#include "platform/engine/effects/ParticleSystem.h"
#include "platform/engine/scene/ClippingNode.h"
#include "platform/engine/scene/Layer.h"
#include "platform/engine/scene/Sprite.h"
#include "platform/engine/system/FileUtils.h"
#include "state/History.h"

using namespace engine;

namespace {

struct Sky {
    const char* file;
    int gloom;
    bool falls;  ///< from the top of the window
};

// Indexed by the weather number, so the order matters. `gloom` is the alpha of a black layer, from
// 0 for none to 255 for opaque.
constexpr Sky kSkies[] = {{"sun.plist", 0, false},     {"cloudy.plist", 50, false}, {"rain.plist", 70, true},
                          {"bigrain.plist", 70, true}, {"snow.plist", 0, true},     {"eclipse.plist", 0, false}};

/// Keeps the layer inside the frame buffer's picture.
Node* clippedToScreen(Node* layer) {
    constexpr float kStencilThreshold = 0.05f;
    const ChessViewTool* view = ChessViewTool::getInstance();
    layer->setAnchorPoint({0, 0});
    // A full screen scale of 2 halves the layer. Zero or less is passed over, which avoids the
    // division by zero.
    if (const float scale = view->getFullScreenScale().width; scale > 0) layer->setScale(1 / scale);

    Sprite* stencil = Sprite::create("fog.png");
    // Without the stencil picture the weather is still shown, just not clipped.
    if (!stencil) return layer;
    stencil->setAnchorPoint({0, 0});
    stencil->setScaleX(view->getScreenSize().width / stencil->getContentSize().width);
    stencil->setScaleY(view->getScreenSize().height / stencil->getContentSize().height);

    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setAlphaThreshold(kStencilThreshold);
    clip->addChild(layer);
    return clip;
}

}  // namespace

WeatherLayer::WeatherLayer(int weather) {
    if (weather < 0 || weather >= std::ssize(kSkies)) return;
    const Sky& sky = kSkies[weather];
    ParticleSystem* particles = FileUtils::isFileExist(sky.file) ? ParticleSystem::create(sky.file) : nullptr;
    if (!particles) return;

    const Size window = Director::getInstance()->getWinSize();
    particles->setBlendMode(BlendMode::Additive);
    // In a window 800 wide the source sits at x 200 on the top edge.
    if (sky.falls) particles->setPosition({window.width / 4, window.height});
    LayerColor* layer = LayerColor::create(Color4B(0, 0, 0, static_cast<uint8_t>(sky.gloom)));
    layer->addChild(particles);

    ChessApplication* application = ChessApplication::getInstance();
    if (history->setting(Setting::FullScreen) == 1) {
        root = clippedToScreen(layer);
        application->getChessLayer()->addChild(root);
    } else {
        root = layer;
        application->addLayer(layer);
    }
    // The name goes on the outermost node, which is the clip in full screen mode, so a search by
    // name finds the node to remove.
    root->setName(kNodeName);
}

WeatherLayer::~WeatherLayer() {
    if (root) root->removeFromParentAndCleanup();
}
