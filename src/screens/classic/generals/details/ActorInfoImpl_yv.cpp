/*
 * Builds the detail screen once and refills it for each general. The constructor loads the layout,
 * the icon and header templates and the popups, and binds the buttons. `open` then fills
 * everything from `current_actor_yv`, which must be set by that time; the arrows move that pointer
 * and fill again. At most one popup is open, and `openPopup_` points to it.
 */
#include "screens/classic/generals/details/ActorInfoImpl_yv.h"

#include "app/Sounds.h"
#include "screens/classic/generals/ActorInfoController_yv.h"
#include "screens/classic/generals/facts/GeneralFacts.h"
#include "state/HistoryActor.h"
#include "ui/common/ScreenTools.h"

namespace {

struct DetailTab {
    const char *page, *button, *picture, *chosenPicture;
};
// Rows follow the order of `Tab`, whose values index this table and `pages_` alike.
constexpr DetailTab kDetailTabs[] = {
    {"FileNode_nengli", "Button_nl", "btn_ty_PList/tab_nl.png", "btn_ty_PList/tab_nl_gl.png"},
    {"FileNode_bingzhong", "Button_bz", "btn_ty_PList/tab_bz.png", "btn_ty_PList/tab_bz_gl.png"},
    {"FileNode_celue", "Button_cl", "btn_ty_PList/tab_cl.png", "btn_ty_PList/tab_cl_gl.png"},
};
// Rows follow the order of `Section`.
constexpr const char* kSectionHeaders[] = {"ty_RenWuZiLiao_tianfu.csb", "ty_RenWuZiLiao_texing.csb",
                                           "ty_RenWuZiLiao_jineng.csb", "ty_RenWuZiLiao_bianhua.csb"};

}  // namespace

ActorInfoImpl_yv::ActorInfoImpl_yv() {
    initcsbFiles();
}

void ActorInfoImpl_yv::initcsbFiles() {
    using widgets::require;
    root_ = cards::load("ty_RenWuZiLiao.csb");
    addChild(root_);
    for (int tab = 0; tab < kTabCount; ++tab) {
        pages_[tab] = require(root_, kDetailTabs[tab].page);
        // The tab changes when the finger comes down, and the sound follows when it lifts. `tab`
        // is captured by value because the loop is long over when the listener runs.
        require(root_, kDetailTabs[tab].button)->addTouchEventListener([this, tab](Widget*, engine::TouchPhase phase) {
            if (phase == engine::TouchPhase::Began) selectTab(tab);
            if (phase == engine::TouchPhase::Ended) playClickSound();
        });
    }
    strategyList_ = require<widgets::ListView>(pages_[kStrategyTab], "ListView_2");
    for (int section = 0; section < kSectionCount; ++section)
        headers_[section] = cards::loadPart(kSectionHeaders[section], "Panel_1");
    talentIcon_ = cards::loadPart("ty_RenWuZiLiao_icon_teji.csb", "Panel_1");
    strategyIcon_ = cards::loadPart("ty_RenWuZiLiao_icon_fashu.csb", "Panel_1");
    introduction_ = loadPopup("ty_RenWuZiLiao_jieshao.csb", "Panel_4");
    talentPopup_ = loadPopup("ty_TeJi_XiangQing.csb", "Panel_2");
    strategyPopup_ = loadPopup(cards::kStrategyLayout, "Panel_51");

    // `onClose` is looked up at the click, so it can be set after construction, but it must be set
    // by then: calling an empty `std::function` throws.
    bindClick(require(root_, "Button_close"), [this] { onClose(); });
    bindClick(require(root_, "Button_jieshao"), [this] { onIntroButtonClick(); });
    bindSilentClick(require(root_, "zuo"), [this] { stepGeneral(false); });
    bindSilentClick(require(root_, "you"), [this] { stepGeneral(true); });
}

widgets::Widget* ActorInfoImpl_yv::loadPopup(const std::string& file, const char* ground) {
    Widget* popup = cards::load(file);
    cards::onPress(widgets::require(popup, ground), [this] { closePopup(); });
    return popup;
}

void ActorInfoImpl_yv::open() {
    current_actor_yv->UpdateSkills();
    reload();
    selectTab(kAbilityTab);
}

void ActorInfoImpl_yv::clear() {
    closePopup();
    strategyList_->removeAllItems();
}

// Fills all the tabs together, so `selectTab` has only to switch what is visible, and stepping to
// another general keeps the chosen tab.
void ActorInfoImpl_yv::reload() {
    HistoryActor& general = *current_actor_yv;
    updateActorInfo(general);
    updateAbilityNode(general);
    updateOccuNode(general);
    updateStrategyNode(general);
}

void ActorInfoImpl_yv::selectTab(int chosen) {
    for (int tab = 0; tab < kTabCount; ++tab) {
        const DetailTab& look = kDetailTabs[tab];
        const char* picture = tab == chosen ? look.chosenPicture : look.picture;
        pages_[tab]->setVisible(tab == chosen);
        widgets::require<widgets::Button>(root_, look.button)->loadTextures(picture, picture);
    }
}

// Does nothing while a popup is open, as its text belongs to the current general. The arrows are
// bound without a sound, so the click is heard only when there is a general to step to.
void ActorInfoImpl_yv::stepGeneral(bool next) {
    HistoryActor* other = openPopup_ ? nullptr : generalFacts::neighbour(*current_actor_yv, next);
    if (!other) return;
    playClickSound();
    current_actor_yv = other;
    reload();
}

// The old popup goes first. This also covers opening the same one again, which must leave its
// parent before it can be added once more.
void ActorInfoImpl_yv::openPopup(Widget* popup) {
    constexpr int kAboveArrows = 5;
    closePopup();
    root_->addChild(openPopup_ = popup, kAboveArrows);
    popupBack_.watch(popup, [this] { closePopup(); });
}

// May be called with nothing open, as `openPopup` does. A removed popup lives on through its `Ref`
// member.
void ActorInfoImpl_yv::closePopup() {
    if (openPopup_) openPopup_->removeFromParent();
    openPopup_ = nullptr;
    popupBack_.forget();
}
