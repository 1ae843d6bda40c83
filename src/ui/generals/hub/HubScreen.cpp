/*
 * Opens and closes the views of the screens that stand over the hub, and draws the still picture
 * of a unit. A screen gets its view and root from `openView` and gives both up in `closeView`,
 * which also makes the hub redraw.
 */
#include "ui/generals/hub/HubScreen.h"

#include <stdexcept>

#include "platform/engine/render/TextureCache.h"
#include "platform/engine/scene/Sprite.h"
#include "ui/codex/UnitWindows.h"
#include "ui/common/ScreenTools.h"
#include "ui/generals/hub/HubEvents.h"
#include "ui/generals/hub/HubParts.h"

namespace {

/// The standing frame of a moving strip: 48 units square, the ninth of its column.
const engine::Rect kStandingFrame{0, 384, 48, 48};
// The 48-unit frame is shown 144 units wide and high.
constexpr float kFrameScale = 3;
constexpr const char* kFrameName = "unit_frame";
const engine::Color3B kDimmed{144, 144, 144}, kBright{255, 255, 255};

}  // namespace

ui::Component* HubScreen::openView(const char* name, int zOrder, bool framed) {
    if (!ui::addPackage("fgui/WujiangNewUI")) throw std::runtime_error("The package fgui/WujiangNewUI is missing");
    view = ui::createObject("WujiangNewUI", name);
    if (!view) throw std::runtime_error(std::string("WujiangNewUI has no ") + name);
    root_ = ui::Root::create(mainScene(), zOrder);
    root_->addClickListener([](ui::Event& event) { event.stopPropagation(); });
    root_->present(view);
    // An unframed view returns before the background and the close button are looked up, so it
    // need not have either and must arrange its own closing.
    if (!framed) return view;
    hub::child(view, "load_bg")->setIcon("MissingDefaults/Charactor/bg_2.png");
    onClick(hub::child(view, "btn_close"), [this] { close(); });
    return view;
}

void HubScreen::closeView() {
    hub_events::post(hub_events::kRefreshMain);
    if (root_) root_->removeFromParentAndCleanup();
    root_ = nullptr;
    view = nullptr;
    // The close button's handler may still be running on this object, so it has to outlast the
    // call.
    keepUntilFrameEnd();
}

void HubScreen::onClick(ui::Object* widget, std::function<void()> action) {
    widget->removeClickListener(this);
    widget->addClickListener([action = std::move(action)](ui::Event&) { action(); }, this);
}

namespace hub {

// The old frame is removed by name first, so a loader that is drawn again never holds two. If the
// strip has no texture, the loader is left without a frame.
void showUnitFrame(ui::Object* loader, int image, int form, bool dimmed) {
    loader->removeChildByName(kFrameName);
    engine::Texture* texture =
        engine::TextureCache::getInstance()->addImage(unit_windows::sheetPath(image, form, "mov"));
    if (!texture) return;
    engine::Sprite* frame = engine::Sprite::createWithTexture(texture, kStandingFrame);
    frame->setScale(kFrameScale);
    // Half the loader's width and height put the frame at its middle.
    frame->setPosition(loader->getWidth() / 2, loader->getHeight() / 2);
    frame->setColor(dimmed ? kDimmed : kBright);
    loader->addChild(frame, 0, kFrameName);
}

}  // namespace hub
