#pragma once

#include <json/value.h>

#include <functional>
#include <map>
#include <string>

#include "ui/common/Popup.h"

/// The decisive battles (da jue zhan): the boss fight that the service has opened, the medal that the player's best
/// score has reached, the rewards of each medal and the results of earlier battles. Its start plays the boss's scene.
class DajuezhanView : public Popup {
public:
    /// Made on first use, not yet built.
    static DajuezhanView* getInstance();

    bool init() override;
    void loadResource();
    void initListFromResponse();
    void close() override;
    bool popView() override;

    void getBossBattle();
    void getBossBattleScore();
    void setBossBattleInfo(const Json::Value& info);
    void setUserBattleInfo(const Json::Value& record);
    void setBossBattleHistory(const Json::Value& history);

    void initMainUI();
    void initRewardUI();
    void initRecordUI();
    void updateMainUIUnopen();
    void updateMainUI();
    void updateRewardUI();
    void updateRecordUI();
    void startBattle();

    /// The figure on a medal, and the digit pictures that draw it (0 is picture 10).
    static int mainFigure(int bestScore, int battle);
    static int recordFigure(int score);
    static std::vector<int> digitPictures(int figure);

    std::function<void(bool)> closedCallback;
    int battleId = 0;
    double startTime = 0, endTime = 0;
    std::string titleStr, titleImg, contentStr;
    double countdown = 0;
    int bestScore = 0;
    double recordDate = 0;
    int currentStage = 0;
    std::map<int, std::map<int, int>> stageRewardStates;
    std::map<int, std::map<int, int>> historyScores;

private:
    /// Draws the medal of `stage` into `medal`, with the figure that `figure` gives for its top stage.
    void drawMedal(ui::Object* medal, int battle, int stage, int figure) const;
    void addGoods(ui::Object* list, int goodsId, int count) const;
};
