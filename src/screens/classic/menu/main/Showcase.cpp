/*
 * Shows the chosen character before its background, in a UI root of its own one step below the
 * bar's z-order. open builds the view and dresses it from the service's replies, setShown switches
 * it, refreshGameBackgroundImg dresses it again after a new choice, and close drops it so that the
 * next open starts afresh. There may be no view at all, so the methods test for one before they
 * touch it.
 */
#include "screens/classic/menu/main/Showcase.h"

#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/OnlineReplies.h"
#include "platform/ui/Ui.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "screens/classic/menu/MenuBarView_yv.h"
#include "screens/classic/menu/PlayerPlate.h"
#include "ui/common/ScreenTools.h"

namespace {

constexpr float kScale = 0.34f;
constexpr int kPicture = 1, kSkeleton = 2;
constexpr engine::Size kSkeletonSize{1651, 1200};
constexpr engine::Vec2 kSkeletonPlace{-1200, 1200};

/// The service names a picture by its file or by its number.
std::string chosenPicture(const Json::Value& choice, const std::string& extension) {
    const Json::Value& id = js::member(choice, "img_id");
    // With ".png", the number 12 becomes "12.png", while text is taken as a full file name.
    // "1.png" goes along as the fallback.
    return menu::pictureName(js::asLooseString(id) + (id.isNumeric() ? extension : ""), "1" + extension);
}

}  // namespace

Showcase::Showcase() = default;
Showcase::~Showcase() = default;

void Showcase::open() {
    // A second open while the root exists does nothing, so the view is not built twice.
    if (modConst->OPEN_KANBAN != 1 || kanbanRoot) return;
    loadKanBanResource();
    // Returns before a root is made, so the next open tries again.
    if (!kanbanView) return;
    kanbanRoot = ui::Root::create(mainScene(), MenuBarController_yv::kZOrder - 1);
    kanbanRoot->addChild(kanbanView);
    hasInitialedKanBan = true;
    refreshGameBackgroundImg();
}

void Showcase::loadKanBanResource() {
    ui::addPackage("fgui/KanBanUI");
    kanbanView = ui::createObject("KanBanUI", "MainUI");
    if (!kanbanView) return;
    kanbanView->setScale(kScale);
    kanbanView->setPosition(visibleSize().center());
}

void Showcase::close() {
    isShowKanban = hasInitialedKanBan = false;
    if (kanbanRoot) kanbanRoot->removeFromParent();
    kanbanRoot.reset();
    kanbanView.reset();
}

void Showcase::setShown(bool shown) {
    // Recorded even when there is no view to switch.
    isShowKanban = shown;
    if (kanbanView) kanbanView->setVisible(shown);
}

void Showcase::refreshGameBackgroundImg() {
    if (kanbanView) dress(kanbanView);
}

void Showcase::dress(ui::Component* view) {
    const Json::Value& chosen = qvData->replies->kanbanCharaNow;
    const std::string character = chosenPicture(chosen, ".png");
    const std::string scene = chosenPicture(qvData->replies->kanbanSceneNow, ".jpg");
    auto* kanbanChara = ui::require<ui::Loader>(view, "chara");
    auto* kanbanLive2d = ui::require<ui::Loader>(view, "live2d");
    kanbanChara->setIcon("img/KanBanFace/" + character);
    ui::require<ui::Loader>(view, "scene")->setIcon("img/KanBanBg/" + scene);

    const int type = js::getInt(chosen, "imgType");
    // For any other type both loaders keep their visibility, though the icons above are already
    // set.
    if (type != kPicture && type != kSkeleton) return;
    kanbanChara->setVisible(type == kPicture);
    kanbanLive2d->setVisible(type == kSkeleton);
    if (type != kSkeleton) return;
    kanbanLive2d->setURL("ui://KanBanUI/" + character);
    kanbanLive2d->setContentSize(kSkeletonSize);
    kanbanLive2d->setPivot(0, 0, true);
    kanbanLive2d->setPosition(kSkeletonPlace);
    kanbanLive2d->setPlaying(true);
    kanbanLive2d->setAnimationName("animation");
}
