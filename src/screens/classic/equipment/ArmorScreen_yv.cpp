/*
 * Builds the equipment screen from its layouts and keeps general, tab and page in step with what
 * is drawn. show clears the old state and, through reload, selects the first general; without one
 * the screen stays hidden. selectTab, openTrainingPage and selectGeneral then change the view and
 * redraw it from history, the shared game state. general_ is null while hidden, and
 * UpdateActorInfo and the list methods dereference it, so they may run only once a general is
 * selected.
 */
#include "screens/classic/equipment/ArmorScreen_yv.h"

#include <fmt/format.h>

#include <stdexcept>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/AbilityCode.h"
#include "screens/classic/equipment/BatchUsePopup.h"
#include "screens/classic/equipment/EquipmentRequests.h"
#include "screens/classic/generals/RenameLayer.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "state/FaceNumber.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/common/MaskGrayLayer.h"
#include "ui/common/ScreenTools.h"

namespace {

/// Weapons (wu qi), armour (fang ju) and assist items (fu zhu).
constexpr const char* kTabCodes[] = {"wq", "fj", "fz"};

// Throws instead of returning null, so the callers can use the layout without a check.
widgets::Widget* loadArmorLayout(const std::string& file) {
    widgets::Widget* layout = widgets::loadLayout(file);
    if (!layout) throw std::runtime_error("The layout " + file + " cannot be loaded");
    return layout;
}

// For the code wq the lit picture is btn_ty_PList/tab_wq_gl.png and the unlit one
// btn_ty_PList/tab_wq.png.
void lightTab(widgets::Button* button, std::string_view code, bool lit) {
    const std::string picture = fmt::format("btn_ty_PList/tab_{}{}.png", code, lit ? "_gl" : "");
    button->loadTextures(picture, picture);
}

}  // namespace

ArmorScreen_yv::ArmorScreen_yv() : mask_(MaskGrayLayer::create(MaskGrayLayer::kDark)) {
    addChild(mask_);
    initcsbFiles();
    mask_->setTouchEnabled(false);
    setVisible(false);
}

// The order matters: part() searches root_, so the main layout comes first, and the list views
// must be known before a tab or general can be selected.
void ArmorScreen_yv::initcsbFiles() {
    root_ = loadArmorLayout("ty_ZhuangBei.csb");
    root_->setAnchorPoint(engine::anchor::kCenter);
    addChild(root_);
    equipmentPage_ = part("FileNode_zb");
    trainingPage_ = part("FileNode_zz");
    usableList_ = part<widgets::ListView>("ListView_zz");
    goodsRow_ = widgets::require<widgets::Widget>(loadArmorLayout("ty_ZhuangBei_1.csb"), "Panel_1");
    usableRow_ = widgets::require<widgets::Widget>(loadArmorLayout("ty_ZhuangBei_2.csb"), "Panel_1");

    for (const Slot slot : Outfitter::kSlots) {
        lists_[slot].view = part<widgets::ListView>(fmt::format("ListView_{}", kTabCodes[slot]));
        part(fmt::format("Button_{}", kTabCodes[slot]))
            ->addTouchEventListener([this, slot](widgets::Widget*, widgets::TouchPhase phase) {
                // The tab changes as soon as the finger comes down; the sound waits for the
                // release.
                if (phase == widgets::TouchPhase::Began) selectTab(slot);
                if (phase != widgets::TouchPhase::Ended) return;
                if (modConst->NEW_PLAY_SOUNDS == 1)
                    playSoundNew("CLICK_LABEL");
                else
                    playSound(0);
            });
    }
    bindClick(part("Button_close"), [this] { CloseScreen(); });
    bindClick(part("Button_cz"), [this] { openTrainingPage(); });
    bindClick(part("Button_qd"), [this] { leaveTrainingPage(); });
    bindClick(part("Button_zuo"), [this] { selectGeneral(position_ - 1); });
    bindClick(part("Button_you"), [this] { selectGeneral(position_ + 1); });

    widgets::Widget* dropAll = part("Button_dropitem");
    bindClick(dropAll,
              [this] { prompts_.ask(LL("quedingxiexiasuoyouzhuangbeima"), [this] { AllActorUnloadEquipment(); }); });
    dropAll->setEnabled(false);
    dropAll->setVisible(false);

    bindEquipment();
    bindTraining();
}

void ArmorScreen_yv::show(bool visible) {
    prompts_.dismiss();
    root_->removeChildByName(BatchUsePopup::kName);
    clearGoodsLists();
    usableList_->removeAllItems();
    // Forgetting the general makes selectGeneral treat even the same one as new, so points left
    // from the last showing are not carried over.
    general_ = nullptr;
    points_.start(nullptr);
    if (visible) reload();

    // Whether the screen appears depends on the outcome of reload, not on the request: an empty
    // army leaves general_ null, and the mask must then not take touches.
    visible = general_ != nullptr;
    mask_->setTouchEnabled(visible);
    setVisible(visible);
    if (!visible) return unscheduleUpdate();
    scheduleUpdate();
    mask_->setContentSize(visibleSize());
    root_->setPosition(visibleSize().center());
}

void ArmorScreen_yv::reload() {
    for (GoodsList& list : lists_) list.scrolled = 0;
    usableScrolled_ = 0;
    order_ = GoodsOrder::Owned;
    showOrder();
    // Hides the lists before selectGeneral, which would otherwise fill the tab left from last
    // time. The selectTab call below fills the weapon list once.
    showPage(false);
    selectGeneral(0);
    if (!general_) return;
    selectTab(Outfitter::kWeapon);
    requestPayRecord(ScreenGeneration::Newer);
}

void ArmorScreen_yv::CloseScreen() {
    // The callback leads to show(false) and removes this screen from its parent. The controller's
    // reference keeps the object alive for the call that follows.
    if (closeCallback) closeCallback(false);
    restoreMenuBar();
}

void ArmorScreen_yv::showPage(bool training) {
    equipmentPage_->setVisible(!training);
    trainingPage_->setVisible(training);
    usableList_->setVisible(training);
    // Hides the goods lists for either page. A caller that wants one, such as selectTab, shows it
    // afterwards.
    for (GoodsList& list : lists_) list.view->setVisible(false);
}

void ArmorScreen_yv::lightTabs(bool goodsTab) {
    for (const Slot slot : Outfitter::kSlots) {
        auto* button = part<widgets::Button>(fmt::format("Button_{}", kTabCodes[slot]));
        // Brings back the buttons that toTrainPage has hidden.
        button->setVisible(true);
        lightTab(button, kTabCodes[slot], goodsTab && slot == tab_);
    }
    lightTab(part<widgets::Button>("Button_cz"), "zz", !goodsTab);
}

void ArmorScreen_yv::selectTab(Slot tab) {
    // Set first, because lightTabs and UpdateGoodsList both read it.
    tab_ = tab;
    showPage(false);
    lightTabs(true);
    lists_[tab].view->setVisible(true);
    UpdateGoodsList(order_);
}

void ArmorScreen_yv::openTrainingPage() {
    showPage(true);
    lightTabs(false);
    // Comes after showPage, since UpdateActorInfo chooses what to draw by whether the training
    // page is visible.
    UpdateActorInfo();
}

void ArmorScreen_yv::leaveTrainingPage() {
    // Confirms the points before the redraw, so that the equipment page shows the abilities as
    // they stand afterwards.
    points_.confirm();
    tab_ = Outfitter::kWeapon;
    showPage(false);
    UpdateActorInfo();
}

void ArmorScreen_yv::toTrainPage() {
    if (!general_) return;
    openTrainingPage();
    // Has to follow openTrainingPage, whose lightTabs call makes these buttons visible.
    for (const char* code : kTabCodes) part(fmt::format("Button_{}", code))->setVisible(false);
}

void ArmorScreen_yv::selectGeneral(int position) {
    const int count = history->army.size();
    if (count == 0) return;
    // Wraps at both ends. In an army of five, going back from 0 gives (-1 + 5) % 5 = 4, and going
    // on from 4 gives (5 + 5) % 5 = 0.
    position_ = (position + count) % count;
    HistoryActor* chosen = history->actor(history->army[position_]);
    if (!chosen) return;
    // Points are started afresh only for a different general. In an army of one the arrows lead
    // back to the same general, and points not yet confirmed are kept.
    if (chosen != general_) points_.start(chosen);
    general_ = chosen;

    UpdateActorInfo();
    clearGoodsLists();
    // On the training page the goods lists are hidden and stay empty; selectTab fills one when the
    // player returns to a tab.
    if (lists_[tab_].view->isVisible()) UpdateGoodsList(order_);
}

void ArmorScreen_yv::AllActorUnloadEquipment() {
    Outfitter::takeOffWholeArmy();
    UpdateActorInfo();
    // Refills the list, as the goods just taken off may now belong in it, and turns to the
    // equipment page.
    selectTab(tab_);
}

// Redraws the general's portrait, names and level, then the visible page and the slots. A custom
// name or job name takes precedence over the one in the data tables.
void ArmorScreen_yv::UpdateActorInfo() {
    const HistoryActor& general = *general_;
    part("Text_dengji_0")->setVisible(modConst->SHOW_FU_MO != 0);
    part("Image_touxiang")->setPicture(facePicture(general.faceId));
    part("Text_RenWuMingZi")
        ->setText(general.customName.empty() ? qvData->dicHero[general.actorId].getActorName() : general.customName);
    part("Text_BingZhong")
        ->setText(general.customJobName.empty() ? qvData->dicJob[general.jobId].name : general.customJobName);
    part("Text_DengJi")->setText(fmt::format("Lv.{}", general.GetActorLv()));
    if (trainingPage_->isVisible())
        showTrainingPage();
    else
        showRealAbilities();
    for (const Slot slot : Outfitter::kSlots) showSlot(slot);
}

void ArmorScreen_yv::showRealAbilities() {
    HistoryActor& general = *general_;
    const auto real = [&](int index) { return general.getRealAbility(index, false, nullptr); };
    const std::pair<const char*, int64_t> values[] = {
        {"Text_XueLiang", general.getTotalHP()},
        {"Text_FuZhong", general.getTotalMP()},
        {"Text_GongJi", real(AbilityIndex::Power)},
        {"Text_JingShen", real(AbilityIndex::Intelligence)},
        {"Text_FangYu", real(AbilityIndex::Defence)},
        {"Text_MinJie", real(AbilityIndex::Burst)},
        {"Text_BaoJi", real(AbilityIndex::Fortune)},
        {"Text_YiDong", general.jobMovement() + general.GetGoodsAddSpeed()},
    };
    for (const auto& [name, value] : values)
        widgets::require<widgets::Widget>(equipmentPage_, name)->setText(std::to_string(value));
}

// Runs while the screen is shown and rewrites the abilities each time, so changes made elsewhere
// appear without a call. The fuller redraw waits for the flag of the rename layer, which is
// cleared here so that one renaming causes one redraw.
void ArmorScreen_yv::update(float /*dt*/) {
    if (!general_) return;
    showRealAbilities();
    if (!RenameLayer::usedRenameCard) return;
    RenameLayer::usedRenameCard = false;
    UpdateActorInfo();
}
