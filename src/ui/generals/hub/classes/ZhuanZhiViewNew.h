#pragma once

#include <vector>

#include "ui/common/PanelBack.h"
#include "ui/generals/hub/HubScreen.h"
#include "ui/generals/hub/rules/ClassChange.h"

struct JobChange;
struct Seid;
struct SkillAttr;

/// The class change of the hub's general (zhuan zhi): the classes open to him by grade, what the chosen one brings,
/// and the change.
class ZhuanZhiViewNew : public HubScreen {
public:
    /// Opens it over the hub, for the current general, or gives the one that is open.
    static ZhuanZhiViewNew* getInstance();
    /// Null while it is closed.
    static ZhuanZhiViewNew* current();

    bool init() override;
    ui::Component* page() const { return view; }

private:
    /// All classes, the classes that can be taken now, or a category of the table by its position.
    enum Filter { kAllClasses = -1, kTakeableNow = -2 };

    void close() override;
    void loadResource();
    void updateAllPanel();

    // The list of classes and its filter
    void loadLeftPanel();
    void chooseFilter(int filter, const std::string& title);
    void loadClassData();
    void updateClassList();
    void onClassClick(int candidate, ui::Object* button);

    // What the shown class brings
    void loadMiddlePanel();
    void updateMiddlePanel();
    std::vector<const Seid*> classfySkillClass() const;
    std::vector<const SkillAttr*> classfySkillMagic() const;
    void loadSkillInfoPanel();
    void loadSeidInfoPanel();
    void showSeid(const Seid& seid);
    void showMagic(const SkillAttr& skill);

    // The requirements, the grades and the change
    void loadRightPanel();
    void updateClassPanel();
    void OccuAttrDisplay(int classGrade, int generalGrade, ui::Object* gradeText, ui::Object* diffText,
                         ui::Object* arrow);
    void onConfirmClick();

    int displayedJobId = 0;
    int classFilter = kAllClasses;
    std::vector<ClassChange::Candidate> candidates;
    int maxGrade = 0;
    const JobChange* selectedChange = nullptr;
    const NumberList* selectedImages = nullptr;
    bool canChange = false;
    /// The abilities at the last rebuild of the list, which the "takeable now" filter compares.
    ClassChange::Abilities snapshot{};
    /// Back closes the open drop-down of the filter, as a second tap on its button does.
    PanelBack filterBack;
};
