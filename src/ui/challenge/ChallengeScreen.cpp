/*
 * Builds the battle challenge screen, keeps its one instance and takes it down again. The instance
 * lives in a shared slot: getInstance() fills it, init() loads the layout, prepares the stage
 * layers and ends with getStageGroupFromResponse(), and closeView() empties the slot. The screen
 * is built off the scene and show(true) puts it on, which works only for the object that the slot
 * holds.
 */
#include "app/Localization.h"
#include "data/ModConst.h"
#include "platform/engine/scene/Node.h"
#include "platform/ui/Ui.h"
#include "platform/widgets/Widgets.h"
#include "ui/challenge/BattleChallengeViewImpl.h"
#include "ui/common/ScreenTools.h"

namespace {

constexpr int kScreenZOrder = 110;
constexpr int kHelpZOrder = 99999;
constexpr const char* kBackground = "MissingDefaults/BattleChallenge/bg_1.png";

engine::Ref<BattleChallengeViewImpl>& instance() {
    return singleNodeSlot<BattleChallengeViewImpl>();
}

/// The help about the might that a stage asks for, over everything.
class KmzHelp : public Popup {
public:
    void open() {
        openComponent("NewTiaoZhanGuanUI", "view_kmzSm", {.zOrder = kHelpZOrder});
        bindClick(component()->getChild("btn_close"), [this] { close(); });
    }
};

}  // namespace

BattleChallengeView* BattleChallengeView::getInstance() {
    if (!instance()) {
        instance() = std::make_unique<BattleChallengeViewImpl>().release();
        instance()->keepUntilFrameEnd();
    }
    return instance();
}

BattleChallengeView* BattleChallengeView::current() {
    return instance();
}

void BattleChallengeView::setNull() {
    // closeView() runs on this very object, and the slot may hold its last reference, so
    // keepUntilFrameEnd() has to come before reset().
    if (instance()) instance()->keepUntilFrameEnd();
    instance().reset();
}

bool BattleChallengeViewImpl::init() {
    newListCurrentIndex = 0;
    remainingRewardCount = 0;
    loadResource();
    return true;
}

/// A screen that waits for its groups stays off the scene, so that it takes no touches while the bar is in use.
void BattleChallengeViewImpl::show(bool visible) {
    // A screen that the slot has let go of, or one without a view, ignores the call.
    if (instance() != this || !view()) return;
    if (visible && !getParent()) mainScene()->addChild(this, kScreenZOrder);
    if (!visible && getParent()) removeFromParent();
    setVisible(visible);
}

void BattleChallengeViewImpl::loadResource() {
    for (const char* package : {"fgui/CommonUI", "fgui/NewTiaoZhanGuanUI", "fgui/ChuZhanUI"}) ui::addPackage(package);
    openComponent("NewTiaoZhanGuanUI", "view_newTiaoZhanGuanUI", {.zOrder = kScreenZOrder, .mask = true});
    show(false);
    optionalPart<ui::Loader>("n0")->setURL(kBackground);

    widgets::Widget* rewardDetail = widgets::loadLayout("ty_ChuZhan_RewardtimeDetails.csb");
    rewardDetail->setName("rewardDetail");
    // The child takes on its parent's scale, so the inverse cancels it: under a main view at 0.8
    // the panel gets 1.25 and shows at 1.
    rewardDetail->setScale(1 / mainView()->getScaleX(), 1 / mainView()->getScaleY());
    rewardDetail->setVisible(false);
    rewardDetail->setPosition(mainView()->getContentSize().center());
    rewardDetail->setAnchorPoint(engine::anchor::kCenter);
    mainView()->addChild(rewardDetail);
    if (auto* ok = widgets::find<widgets::Widget>(rewardDetail, "button_qd"))
        bindClick(ok, [rewardDetail] { rewardDetail->setVisible(false); });
    // Controller c1 is the one that the difficulty button switches between pages 0 and 1; c4 below
    // stands at 1 while the hero filter is open.
    if (ui::Component* deployment = deploymentPanel())
        difficultyBack.watchPages(mainView(), deployment->getController("c1"), 0);
    filterBack.watchPages(mainView(), mainView()->getController("c4"), 0);

    bindSilentClick(part("n1"), [this] { closeView(); });
    selectedLabelId = 0;
    heroFilter = pendingFilter = {};
    initListFromResponse();
}

void BattleChallengeViewImpl::initListFromResponse() {
    initNewStageGroupLayer();
    initStageInfoLayer();
    initSweepLayer();
    getStageGroupFromResponse();
}

void BattleChallengeViewImpl::showKmzHelp() {
    auto* help = engine::create<KmzHelp>();
    help->open();
}

bool BattleChallengeViewImpl::popView() {
    if (!isOpen() || !isVisible()) return false;
    closeView();
    return true;
}

void BattleChallengeViewImpl::closeView() {
    close();
    // An older screen that closes late must not empty the slot of the one that replaced it.
    if (instance() == this) setNull();
}

ui::Component* BattleChallengeViewImpl::deploymentPanel() const {
    return optionalPart<ui::Component>("n28");
}
