#pragma once

#include <functional>

#include "screens/classic/generals/Cards.h"
#include "state/ImageSlots.h"

class HistoryGood;

/// The older panel of one general: a header that sums it up, and six tabs.
class ActorInfoImpl : public engine::Node {
public:
    /// Opens on the page that `CHANGEACTOR` names.
    explicit ActorInfoImpl(HistoryActor& general);

    widgets::Widget* layout() const { return root_; }
    void CloseScreen();

    std::function<void()> onClose;

private:
    using Widget = widgets::Widget;
    struct Page {
        const char *button, *layout;
        void (ActorInfoImpl::*fill)();
    };
    static const Page kPages[];

    void initcsbFiles();
    void fillHeader();
    /// Counted from 1.
    void showPage(int number);
    void ExistMasterNode();
    void stepGeneral(bool next);
    /// One more popup on `parent`, which its own button removes.
    Widget* addPopup(const std::string& file, const char* closeButton, engine::Node* parent, bool clicks = false);

    void Actor_Info();
    void Army_Info();
    void Actor_Good();
    void Actor_Ability();
    void Actor_Skill();
    void Actor_Seid();

    void WeaponDetail(const HistoryGood& good);
    void SkillDetail(const SkillAttr& skill);
    void showJobEffects();

    HistoryActor& general_;
    Widget* root_ = nullptr;
    Widget* page_ = nullptr;
    int pageNumber_ = 0;
    ImageSlots unitSheets_{20000};
};
