#pragma once

#include <json/value.h>

#include <functional>
#include <map>
#include <string>

#include "screens/classic/sortie/StageStart.h"
#include "ui/challenge/BattleChallengeView.h"
#include "ui/challenge/Deployment.h"
#include "ui/challenge/StageRules.h"
#include "ui/common/PanelBack.h"

class HistoryActor;
struct FormReply;
namespace ui {
class Button;
class Component;
class List;
class Loader;
}  // namespace ui

/// The one implementation of the challenge screen. Its members keep the names that its rules give them; the
/// handles of the package are looked up by name where they are used.
class BattleChallengeViewImpl : public BattleChallengeView {
public:
    /// The word that a group, or a stage that the service checks, is not open.
    static constexpr const char* kNotOpenYet = "未到开启时间！";

    bool init() override;
    void show(bool visible) override;
    bool popView() override;

    // Building and closing.
    void loadResource();
    void initListFromResponse();
    void showKmzHelp();
    void closeView();

    // The stage-group layers.
    void updateStageGroupLayer();
    void updateStageGroupList();
    Json::Value sortStageGroupList() const;
    void initNewStageGroupLayer();
    void updateNewStageGroupLayer();
    void updateNewStageGroupList();
    void loadNewStageGroupList(int position, ui::Object* entry);
    void selectNewLabelTab(int position, int labelId);
    void onScroll();
    void updataScroll();
    void centreNewGroupItem(int index, ui::Object* entry);
    void updateNewStageGroupInfo();
    void startEntryScene();
    void showStageGroupInfo(const Json::Value& group);
    void openPassLogEntry(int gpid, int stageIndex, challenge::GroupState state);

    // A group's stages and a stage's detail.
    void initStageInfoLayer();
    void updateStageFromGroup();
    void updateStageFromInfo();
    void selectStage(int position);
    void closeStageInfo();

    // The deployment page.
    void updateBattleFightLayer(bool keepChoice = false);
    void InitActorList(bool keepChoice);
    void InitListViewWujiangOut();
    void updateWuJiangOut(HistoryActor* general, ui::Object* slot);
    void InitListViewWujiangAll();
    void setActorBtnSelecteStatus(HistoryActor* general, bool chosen);
    void clickListedGeneral(HistoryActor* general);
    void clickSlot(HistoryActor* general);
    void refreshSummary(bool fromList);
    void setShowActorData(HistoryActor& general);
    void updateBattleFieldButton();
    void updateDifficultButton();
    void applyDifficulty(const Json::Value& entries, int index);
    void chooseDifficulty(const Json::Value& entries, int index);
    void updateScreenButton();
    void initScreenLayer();
    void updateRewardButton();
    void InitChuzhanButton();
    void updateChuzhanButton();
    void deploy();
    void runStartSequence();

    // The sweep.
    void initSweepLayer();
    void updateSweepLayer();
    bool checkStageCanSweep() const;
    void sweepUserGKReward2024();

    // The exchange with the services.
    void getStageGroupFromResponse();
    void getStageInfoFromResponse(int gpid, int preselect);
    void uploadUserChallengeGKPassLog(const std::string& gpname, int gpid, const std::string& gkname, int gkid);
    void checkStageIsInvalid(int gpid, int gkid, std::function<void()> callback);
    void getUserStartGKInfo();
    void onRewardCounts(const StageStartInfo& info);
    void showRewardCounts(const StageStartInfo& info);
    bool checkSceneIsWard() const;

    // The launches.
    void startGame();
    void startGameExec();
    void jumpToRScene();

    // What the answers stored.
    Json::Value stageGroupData, stageGroupLabel, stageGroupLog;
    challenge::ServerClock clock;
    Json::Value stageInfoData;
    Json::Value selectedStageGroup, selectedStageInfo;
    int selectedStageIndex = -1;
    bool stageCheckDone = false;

    // The newer group layer.
    Json::Value labelGroups = Json::arrayValue;
    int selectedLabelId = 0;
    int newListCurrentIndex = 0;

    // The deployment, its filter and its difficulty.
    challenge::Deployment deployment;
    bool hasDeployment = false;
    bool hasDeployPositions = false;
    HeroFilter heroFilter, pendingFilter;
    std::map<const HistoryActor*, ui::Object*> outButtonMap, allItemMap;
    Json::Value difficultRecords;
    /// Back closes the drop-down of the difficulties, the filter layer, as its Cancel does, the details of the rewards
    /// left, the help of a story stage and the sweep, each alone, before the screen.
    PanelBack difficultyBack, filterBack, rewardDetailBack, storyHelpBack, sweepBack;

    // The latest reward counts: none while the read of the stage shown has not come.
    std::optional<StageStartInfo> rewardCountMessage;
    int rewardCountStatus = 0;
    /// Start was pressed before the read came, and goes on once it does.
    bool startOnceRead = false;
    int remainingRewardCount = 0;
    std::string costText;
    int costPayNum = 0, costHeldCount = 0;

private:
    ui::Component* mainView() const { return component(); }
    ui::Component* deploymentPanel() const;
    void afterGroupReply(const FormReply& reply);
    void afterStageListReply(const FormReply& reply, int preselect);
};
