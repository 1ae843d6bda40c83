#pragma once

#include <vector>

#include "ui/common/Popup.h"

class BattleControler;
class HistoryActor;
struct GoodAttr;
struct SkillAttr;
namespace widgets {
class ListView;
}

/// What the popup lists when it next opens: 1 strategies, 0 items.
inline int new_select_type = 0;
/// Receives the choice.
inline BattleControler* secondSelectHandler = nullptr;

/// The popup in which the player picks a strategy or an item for the acting general. A still hold on a strategy shows
/// its details.
class SecondSelectController : public SinglePopup<SecondSelectController> {
public:
    static constexpr int kItems = 0, kStrategies = 1;

    void show(bool shown);
    void addParent(engine::Node* parent);
    bool isShown() const { return isOpen(); }
    /// Goes back to the action ring.
    bool popView() override;

    /// On the scene, by the strategy's number; empty when it has no cell.
    engine::Rect getSkillNodeRect(int skid) const;

private:
    enum class Origin { Own, Granted, Borrowed };
    struct ActorSkillUsed {
        SkillAttr* skill;
        int count;
    };

    void reload();
    void cancelMove();

    // ---- What is listed
    void InitGroup();
    void listItems();
    std::vector<ActorSkillUsed> collectSkills() const;
    void listSkills();
    void listOftenUsed(std::vector<ActorSkillUsed> used);
    int getSkillUsedNum(int index) const;
    void growFor(widgets::ListView* list, int cells);
    /// The last row of a list, or a new one when that is full.
    widgets::Widget* openRow(widgets::ListView* list);

    // ---- The cells
    widgets::Widget* addCell(widgets::ListView* list);
    void addItem(GoodAttr* item, int count);
    void addSkillToList(SkillAttr* skill, Origin origin);
    void addOftenUsedSkill(SkillAttr* skill);
    void dressSkillCell(widgets::Widget* cell, SkillAttr* skill, bool coolsDown);
    void onCellTouch(widgets::Widget* cell, SkillAttr* skill, engine::TouchPhase phase);
    void SkillDetail(const SkillAttr& skill);

    HistoryActor* actor = nullptr;
    engine::Ref<widgets::Widget> cellTemplate, oftenTemplate, detailLayout;
    std::vector<widgets::Widget*> skillNodes;
    bool isStill = false;
    bool longPressFired = false;
};
