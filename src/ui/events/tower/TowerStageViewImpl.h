#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ui/common/PanelBack.h"
#include "ui/events/tower/TowerStageView.h"

struct TowerStageData;
namespace ui {
class List;
}

class TowerStageViewImpl : public TowerStageView {
public:
    /// The pages of the root's controller "c1": what can be done with the floor in the panel.
    enum FloorPage { kLockedFloor, kNoSweep, kSweepable, kClearedFloor };

    bool init() override;
    void show(bool visible) override;
    void close() override;

    void setTowerID(int id) { towerId = id; }
    int getTowerID() const { return towerId; }
    /// Makes the first floor current and asks for the tower's floors.
    void initListFromResponse();

    // The requests of the tower's services; each success refreshes the screen.
    void getTowerData(int towerId);
    void sweep(int towerId, int warId, std::vector<int> skills);
    void reset(int towerId);

    /// The five strongest generals' battle value, and the goods that make it, which a sweep sends.
    void checkBattleValue();

    /// "2023年11月15日" of a moment in China time.
    static std::string timeStampToString(int64_t seconds);
    /// "01天01时01分"; the seconds are dropped.
    static std::string initCountDown(int64_t seconds);

    int currentFloor() const { return curWarId; }
    int selectedRow() const { return selectedIndex; }
    int battleValue() const { return topBattleValue; }
    const std::vector<int>& skillsOfSweep() const { return sweepSkills; }

private:
    void loadResource();
    void initTowerStageLayer();
    void takeFloorInfo(const nlohmann::json& tower);
    void updateTowerPanel();
    void updateEffectIcons();
    void updateTowerStagePanel();
    void updateFirstClear(ui::Object* holder);
    void updateRewards(const TowerStageData& floor);
    void updateSkillNode(int seid, int seidType);
    void loadTowerList(int row, ui::Object* item);
    bool isLocked(const TowerStageData& floor) const;
    void bindFloorButtons(const TowerStageData& floor);
    void challenge(const TowerStageData& floor);
    void confirmSweep();
    void confirmReset();

    int towerId = 0;
    int curWarId = 0;
    int selectedIndex = 0;
    std::vector<const TowerStageData*> stageList;
    std::map<int, int> clearedWars;
    std::map<int, nlohmann::json> firstClears;
    int topBattleValue = 0;
    std::vector<int> sweepSkills;
    std::map<int, int> seidIds;
    std::map<int, std::map<int, int>> warHeroes;
    int64_t startDate = 0, endDate = 0, countdown = 0;

    ui::List* floorList = nullptr;
    ui::List* effectList = nullptr;
    ui::List* rewardList = nullptr;
    /// Back closes the effect that stands over the floors (the "c3" page), as a tap on its mask does.
    PanelBack effectBack;
};
