/*
 * Builds the panel of one general and runs its tabs, header and popups. The constructor loads the
 * frame, opens a page and binds the buttons; from then on `showPage` swaps the page and calls the
 * filler that `kPages` names for it. Stepping to another general doesn't refill this panel: it
 * closes it and has `ActorInfoController` show a new one, with `current_actor` and `CHANGEACTOR`
 * carrying the general and the tab across.
 */
#include "screens/classic/generals/panel/ActorInfoImpl.h"

#include "app/Sounds.h"
#include "core/Arithmetic.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "screens/classic/generals/ActorInfoController.h"
#include "screens/classic/generals/facts/GeneralFacts.h"
#include "state/HistoryActor.h"
#include "ui/common/ScreenTools.h"

// A page's number is its place here plus 1, and `CHANGEACTOR` holds such a number, so reordering
// the rows changes which page it opens.
const ActorInfoImpl::Page ActorInfoImpl::kPages[] = {
    {"wu_jiang_lie_zhuan", "wu_jiang_lie_zhuan_layer3.csb", &ActorInfoImpl::Actor_Info},
    {"bu_dui_shu_xing", "wu_jiang_shu_xing_layer3.csb", &ActorInfoImpl::Army_Info},
    {"zhuang_bei", "wu_jiang_zhuang_bei_layer3.csb", &ActorInfoImpl::Actor_Good},
    {"neng_li", "wu_jiang_neng_li_layer3.csb", &ActorInfoImpl::Actor_Ability},
    {"fa_shu", "wu_jiang_fa_shu_layer3.csb", &ActorInfoImpl::Actor_Skill},
    {"te_ji", "wu_jiang_te_ji_layer3.csb", &ActorInfoImpl::Actor_Seid},
};

ActorInfoImpl::ActorInfoImpl(HistoryActor& general) : general_(general) {
    initcsbFiles();
}

void ActorInfoImpl::initcsbFiles() {
    using widgets::require;
    root_ = cards::load("wu_jiang_zi_liao_main3.csb");
    addChild(root_);
    // A number outside the table, such as 0 or 7, opens page 1.
    showPage(CHANGEACTOR >= 1 && CHANGEACTOR <= std::ssize(kPages) ? CHANGEACTOR : 1);

    // The header has a text with the name of a tab button, so these are looked up among the direct children.
    for (int number = 1; number <= std::ssize(kPages); ++number)
        bindClick(root_->getChild(kPages[number - 1].button), [this, number] { showPage(number); });
    for (const char* name : {"te_ji", "Sprite_3"}) cards::setVisible(root_, name, modConst->OPEN_SEID_BUTTON);

    bindClick(require(root_, "close"), [this] { CloseScreen(); });
    bindSilentClick(require(root_, "Button_pre"), [this] { stepGeneral(false); });
    bindSilentClick(require(root_, "Button_next"), [this] { stepGeneral(true); });
    bindSilentClick(require(root_, "SkillButton"), [this] { showJobEffects(); });
    // A zero in the first place means that there are no job effects to show, so the button is
    // hidden.
    cards::setVisible(root_, "SkillButton", qvData->dicJob[general_.jobId].seid[0] != 0);
    fillHeader();
}

void ActorInfoImpl::fillHeader() {
    Widget* header = widgets::require(root_, "Panel_1");
    cards::setText(root_, "Text_1", generalFacts::sideLabel(general_));
    cards::setText(header, "wu_jiang_name", generalFacts::name(general_));
    cards::setText(header, "bu_dui_shu_xing", qvData->dicJob[general_.jobId].name);
    cards::setText(header, "txt_deng_ji_1_0_0", general_.GetActorLv());
    cards::setText(header, "txt_deng_ji_1_0", general_.exp);
    cards::setText(header, "txt_deng_ji_1_0_2", generalFacts::experienceNeeded(general_));
    cards::setText(header, "txt_zhuang_tai", generalFacts::statesText(general_));
    cards::setPicture(header, "tou_xiang", generalFacts::facePicture(general_));

    const auto gauge = [&](const char* current, const char* total, const char* bar, int64_t value, int64_t maximum) {
        cards::setText(header, current, value);
        cards::setText(header, total, maximum);
        // Multiplying first keeps the percentage from being lost in whole-number division: 300 of
        // 1200 gives 30000 / 1200, which is 25.
        cards::setPercent(header, bar, static_cast<double>(divideOrZero(value * 100, maximum)));
    };
    gauge("Text_HpCur", "Text_HpAll", "LoadingBar_HP", general_.GetCurHp(), general_.getTotalHP());
    gauge("Text_MpCur", "Text_MpAll", "LoadingBar_MP", general_.GetCurMp(), general_.getTotalMP());
}

// The number isn't checked, so it must be between 1 and the size of `kPages`. `page_` has to be
// set before the filler runs, because the fillers write into it.
void ActorInfoImpl::showPage(int number) {
    ExistMasterNode();
    const Page& page = kPages[number - 1];
    pageNumber_ = number;
    page_ = cards::load(page.layout);
    addChild(page_);
    (this->*page.fill)();
}

void ActorInfoImpl::ExistMasterNode() {
    if (page_) page_->removeFromParent();
    // Cleared so that a second call, as when the panel closes, doesn't remove the same page again.
    page_ = nullptr;
}

void ActorInfoImpl::CloseScreen() {
    ExistMasterNode();
    // The callback must have been set by now, since calling an empty `std::function` throws.
    onClose();
}

// The tab is stored first, for the next panel's constructor to read. With no neighbour the panel
// stays open and silent, which is why the two buttons are bound without a click sound and it is
// played here.
void ActorInfoImpl::stepGeneral(bool next) {
    CHANGEACTOR = pageNumber_;
    HistoryActor* other = generalFacts::neighbour(general_, next);
    if (!other) return;
    playClickSound();
    current_actor = other;
    CloseScreen();
    ActorInfoController::getInstance()->addParent(mainScene());
    ActorInfoController::getInstance()->show(true);
}

widgets::Widget* ActorInfoImpl::addPopup(const std::string& file, const char* closeButton, engine::Node* parent,
                                         bool clicks) {
    // Puts popups above the pages, which are added without an order of their own.
    constexpr int kAbovePages = 1;
    Widget* popup = cards::load(file);
    parent->addChild(popup, kAbovePages);
    (clicks ? bindClick : bindSilentClick)(widgets::require(popup, closeButton), [popup] {
        // The handler belongs to a button inside the popup. Removing the popup could destroy that
        // button while its handler still runs, so it is kept alive until the frame ends.
        popup->keepUntilFrameEnd();
        popup->removeFromParent();
    });
    return popup;
}
