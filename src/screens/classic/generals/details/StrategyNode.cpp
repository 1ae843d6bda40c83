/*
 * Fills the strategy tab with four sections, each a header followed by rows of icons.
 * `beginSection` has to come before a section's icons, because it places the header and ends the
 * previous row. `placeIcon` then adds copies of a template and opens new rows as needed. Tapping
 * an icon fills the talent or the strategy popup and opens it. A section without icons still shows
 * its header.
 */
#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "data/ModConst.h"
#include "screens/classic/generals/ActorInfoController_yv.h"
#include "screens/classic/generals/details/ActorInfoImpl_yv.h"
#include "screens/classic/generals/facts/GeneralFacts.h"
#include "screens/classic/generals/facts/StrategyLists.h"
#include "screens/classic/generals/facts/TalentLists.h"
#include "ui/common/ScreenTools.h"

void ActorInfoImpl_yv::updateStrategyNode(HistoryActor& general) {
    // The same header nodes are used at each filling, so they must leave the list before they can
    // be added again.
    strategyList_->removeAllItems();
    beginSection(kTalents);
    if (modConst->OPEN_SEID_BUTTON)
        for (const Talent& talent : talentLists::talents(general)) addTalent(talent);

    beginSection(kTraits);
    for (const Talent& talent : talentLists::traits(general)) addTalent(talent);

    const StrategyLists strategies(general);
    beginSection(kStrategies);
    for (const SkillAttr* skill : strategies.bySource()) addStrategy(*skill, false);
    // Strategies still to be learnt carry a caption with the level they come at.
    for (const auto& [skill, level] : strategies.toLearn())
        cards::setText(addStrategy(*skill, true), "Text_1", checkedFormat(LL("djixide"), level));

    beginSection(kChanges);
    for (const SkillAttr* skill : strategies.treasures()) addStrategy(*skill, true);
}

void ActorInfoImpl_yv::beginSection(Section section) {
    strategyList_->pushBackCustomItem(headers_[section]);
    // Without this, the new section's icons would go on filling the last row above its header.
    iconRow_ = nullptr;
}

widgets::Widget* ActorInfoImpl_yv::placeIcon(const Widget* model, const std::string& picture,
                                             std::function<void()> onClick) {
    constexpr int kIconsPerRow = 7;
    // Nine icons make one row of seven and one of two.
    if (!iconRow_ || iconRow_->numChildren() == kIconsPerRow) {
        // A template's icon fills only its upper half.
        iconRow_ = widgets::Panel::create();
        iconRow_->setSize(model->getWidth() * kIconsPerRow, model->getHeight() / 2);
        strategyList_->pushBackCustomItem(iconRow_);
    }
    Widget* icon = model->clone();
    // Anchored by its top left corner at the row's top, so the icon's empty lower half hangs below
    // the row.
    icon->setAnchorPoint({0, 1});
    // The count must be read before `addChild`: with two icons in place, the third starts at twice
    // the template's width.
    icon->setPosition({model->getWidth() * iconRow_->numChildren(), iconRow_->getHeight()});
    iconRow_->addChild(icon);
    cards::setPicture(icon, "icon", picture);
    bindSilentClick(widgets::require(icon, "icon"), std::move(onClick));
    return icon;
}

void ActorInfoImpl_yv::addTalent(const Talent& talent) {
    // Captures a copy of the talent, so the click does not depend on the list it came from.
    Widget* icon = placeIcon(talentIcon_, talent.picture, [this, talent] { SeidDetail(talent); });
    cards::setVisible(icon, "Panel_2", talent.rounds.has_value());
    if (talent.rounds) cards::setText(icon, "Text_2", checkedFormat(LL("shengyuhuihe"), *talent.rounds));
}

widgets::Widget* ActorInfoImpl_yv::addStrategy(const SkillAttr& skill, bool captioned) {
    // Captures a reference, so the skill must outlive the icon.
    Widget* icon = placeIcon(strategyIcon_, generalFacts::strategyIcon(skill), [this, &skill] { SkillDetail(skill); });
    cards::setVisible(icon, "Panel_bg", captioned);
    cards::setVisible(icon, "Text_1", captioned);
    return icon;
}

void ActorInfoImpl_yv::SeidDetail(const Talent& talent) {
    // A talent without a number of rounds counts as 0 here, which hides the rounds panel.
    const int rounds = talent.rounds.value_or(0);
    cards::setPicture(talentPopup_, "Image_icon", talent.picture);
    cards::setText(talentPopup_, "Text_TeJi_name", talent.name);
    cards::setText(talentPopup_, "Text_TeJiXiangQing", talent.description);
    cards::setVisible(talentPopup_, "Panel_3", rounds != 0);
    cards::setText(talentPopup_, "Panel_3/Text_2", checkedFormat(LL("shengyuhuihe"), rounds));
    openPopup(talentPopup_);
}

void ActorInfoImpl_yv::SkillDetail(const SkillAttr& skill) {
    cards::fillStrategy(strategyPopup_, cards::kStrategyParts, skill, *current_actor_yv);
    openPopup(strategyPopup_);
}
