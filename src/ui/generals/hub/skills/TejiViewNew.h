#pragma once

#include <functional>
#include <map>
#include <vector>

#include "state/HistoryGood.h"
#include "ui/generals/hub/HubScreen.h"

class HistoryActor;
struct Seid;
struct SkillAttr;

/// The special skills of the hub's general (te ji): the skill books of the bag that he may read, his talents, troop
/// skills, strategies and learnt books, and the panel that uses a book or the reset item on him. It stands on a root
/// of its own above the hub and is never put on the scene itself; the back key does not close it.
class TejiViewNew : public HubScreen {
public:
    /// Opens it over the hub, or gives the one that is open.
    static TejiViewNew* getInstance();
    /// Null while it is closed.
    static TejiViewNew* current();

    bool init() override { return true; }
    /// Shows that general.
    bool init(HistoryActor* general);
    ~TejiViewNew() override;

    ui::Component* page() const { return view; }

    /// The four kinds that the right panel shows, as its rows and its long list number them.
    enum SkillClass { kTalent, kTroop, kMagic, kBooks };

    // What each kind lists: an entry that two sources give stands twice.
    std::vector<const Seid*> classfySkillTalent() const;
    std::vector<Seid> classfySkillClass() const;
    /// Kind 2 the strategies, 3 the treasures; nothing for another kind.
    std::vector<const SkillAttr*> classfySkillMagicAndChange(int kind) const;
    std::vector<const Seid*> classfySiedItem() const;

private:
    void loadResource();
    void close() override;

    // The books of the bag
    void loadLeftPanel();
    void updateSeiditemPanel();
    void loadSeiditemData();
    void loadSeiditemList(int index, ui::Object* cell);
    void loadAllPanel();

    // The skills
    void loadRightPanel();
    void loadSkillInfoPanel();
    void loadSeidInfoPanel();
    void updateSkillPanel();
    void fillRow(SkillClass kind);
    /// Builds the entries of a kind into the list; `numbered` gives an entry its selection number.
    int fillEntries(SkillClass kind, ui::List* list, int most, const std::function<int(int)>& numbered);
    void refreshSkillListOpen(int kind);
    void onSkillListCloseClick(int kind);
    void toggleSeid(const Seid& seid, int number);
    void toggleSkill(const SkillAttr& skill, int number);
    void onAddSkillClick();
    void showResetButton();

    // The use of one item
    void loadUseItemPanel();
    void updateUseItemPanel();
    void CLICK_THE_CONFIRM_BUTTON(const HistoryGood& good);
    void select(int itemId);

    ui::Component* infoView = nullptr;
    ui::Component* useItemView = nullptr;
    ui::List* bookList = nullptr;
    ui::Object* washButton = nullptr;

    HistoryActor* actor = nullptr;
    /// List position to the book shown there.
    std::map<int, HistoryGood> bookItems;
    HistoryGood selectedGood;
    bool hasSelection = false;
    /// The selection number of the entry whose popup is open, -1 for none.
    int selectedEntry = -1;
};
