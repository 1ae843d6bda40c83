#pragma once

#include <array>
#include <functional>

#include "screens/classic/generals/Cards.h"
#include "ui/common/PanelBack.h"

struct Talent;

/// The detail screen of `current_actor_yv`: its portrait and equipment, and tabs for its abilities, job and strategies.
class ActorInfoImpl_yv : public engine::Node {
public:
    ActorInfoImpl_yv();

    widgets::Widget* layout() const { return root_; }
    /// Fills the screen, on its first tab.
    void open();
    /// Drops what must not be there for the next general.
    void clear();

    std::function<void()> onClose;

private:
    using Widget = widgets::Widget;
    enum Tab { kAbilityTab, kJobTab, kStrategyTab, kTabCount };
    enum Section { kTalents, kTraits, kStrategies, kChanges, kSectionCount };

    void initcsbFiles();
    Widget* loadPopup(const std::string& file, const char* ground);
    void selectTab(int tab);
    void stepGeneral(bool next);
    void reload();
    void openPopup(Widget* popup);
    void closePopup();

    void updateActorInfo(HistoryActor& general);
    void updateMutationRows(const HistoryActor& general);
    void updateEquipSlots(HistoryActor& general);
    void onIntroButtonClick();
    void onEquipIconClick(int slot);

    void updateAbilityNode(HistoryActor& general);
    void updateOccuNode(const HistoryActor& general);
    void updateUnitSprite(const HistoryActor& general);

    void updateStrategyNode(HistoryActor& general);
    void beginSection(Section section);
    /// A copy of the template, at the end of the section.
    Widget* placeIcon(const Widget* model, const std::string& picture, std::function<void()> onClick);
    void addTalent(const Talent& talent);
    Widget* addStrategy(const SkillAttr& skill, bool captioned);
    void SeidDetail(const Talent& talent);
    void SkillDetail(const SkillAttr& skill);

    Widget* root_ = nullptr;
    std::array<Widget*, kTabCount> pages_{};
    widgets::ListView* strategyList_ = nullptr;
    Widget* iconRow_ = nullptr;
    Widget* openPopup_ = nullptr;
    std::array<engine::Ref<Widget>, kSectionCount> headers_;
    engine::Ref<Widget> talentIcon_, strategyIcon_;
    engine::Ref<Widget> introduction_, talentPopup_, strategyPopup_;
    /// Back closes the open popup, as a tap on it does, before the screen.
    PanelBack popupBack_;
};
