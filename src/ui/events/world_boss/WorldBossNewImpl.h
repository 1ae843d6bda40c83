#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <json/value.h>
#include "data/Table.h"
#include "data/records/ShopRecords.h"
#include "ui/common/PanelBack.h"
#include "ui/events/world_boss/WorldBossNew.h"
#include "ui/events/world_boss/WorldBossServerData.h"

struct WorldBossNewData;
namespace ui {
class List;
}

class WorldBossNewImpl : public WorldBossNew {
public:
    /// The pages of the main view's "c2", which the screen's pop-ups share.
    enum Page { kMainPage, kItemPage, kShopPage, kSkillPage, kRankingPage, kItemsPage, kKillRewardPage };
    /// The pages of the challenge button's "c1".
    enum ChallengePage { kCanChallenge, kNoChallengeLeft, kBossKilled };

    bool init() override;
    void show(bool visible) override;
    void close() override;

    void getWorldBossInfo();
    void getWorldBossRank(int bossID);
    void loadJson(const nlohmann::json& worldboss);
    /// Starts a fight against the current boss: checks, saves, and goes to the boss's stage.
    void challenge();

    /// The number in hundreds of millions ("yi") or tens of thousands ("wan"), cut down, above those; else the number
    /// itself. The thresholds stay in the lower form.
    static std::string dealNum(long long number);
    /// 1 to 6: the band of the rank pictures.
    static int rankToRank(long long rank);
    /// "2025-06-02 20:00" in China time.
    static std::string timeStampToString(long seconds);
    /// "2天5时9分" to the end of the event.
    static std::string timeLeftText(int64_t endMilliseconds, int64_t nowSeconds);

    const WorldBossServerData* server() const { return serverData.get(); }
    const nlohmann::json& ranking() const { return rankReply; }
    int bossType() const { return curBossType; }

private:
    void loadResource();
    void initListFromResponse();
    /// Reads the boss from the service and hands `then` its record; a read that brings none tells the player why.
    void readWorldBoss(std::function<void(const nlohmann::json& worldboss)> then);
    void initWorldBossLayer();
    void reload();
    void updateWorldBossStandPanel();
    void updateWorldBossRankPanel();
    void showRankDigits(ui::Component* panel, long long rank);
    void updateWorldBossInfoPanel();
    void updateWorldBossTimePanel();

    // The pages that the screen's other parts fill.
    void initRankNewLayer();
    void updateRankListFromType();
    void updateRankReward();
    void updateWorldBossRewardPanel();
    void updateWorldBossReward();
    void updateWorldBossRewardWeek();
    /// Reads "worldbossJson/<boss>.json" into the table of the boss type; false when it does not parse.
    bool loadRewardFile();
    void showRewardRows(const std::vector<const WorldBossRewardData*>& records, bool marksReached);
    void updateItemPop(int goodsId, int count);
    void updateItemsPop(std::map<int, int> goods);
    void updateRankKillReward();
    void updateKillItemPop(int goodsId, int count);
    void updateKillItemsPop(std::map<int, int> goods);
    /// The inner page of the kill-reward page; its list of several lies outside it, on the main view.
    void setKillPage(int page);
    /// The kill reward's button, as the page shows first.
    void resetKillPage();
    void updateWujiangSkillPop();
    void updateGuankaSkillPop();
    /// Both pop-ups: the first list's title, the two lists of special-effect ids, and the effect shown first.
    void fillSkillPop(const char* firstTitle, const NumberList& first, const NumberList& second, int shown);
    // The exchange shop.
    void loadExchShopUI();
    void refreshSelectList();
    void renderExchShopUI();
    /// The shop's currency that the player holds, as the bag has it now.
    void showHeldCurrency();
    /// Reads what the account holds of it, as the pane opens: an exchange whose answer was lost after the service made
    /// it leaves the bag's count too high while the screen stays open. The pane shows the service's once it answers.
    void readHeldCurrency();
    void loadExchShopGoodsList(int row, ui::Object* rowObject);
    void buyExchShopItem(const GoldMall* goods);
    /// What the ledger still allows of the goods: by its cycle, else by its rebuy rule.
    static int getGoldMallGoodCanBuyTimes(const GoldMall* goods);
    void buyCommonMallItem(const GoldMall* goods, int itemId, int count);
    /// Takes the price and checks the goods in; it runs even when the screen has closed since.
    static void onBuyCommonMallItemReply(const GoldMall& goods, int currency, int count, const Json::Value& reply);
    void updateInfoConfirmLayer(const std::string& text);

    ui::Component* mainView = nullptr;
    /// Back closes the popup that stands over the main page (its "c2" page), as the popup's own closers do.
    PanelBack popupBack;
    ui::Object* standLoader = nullptr;
    ui::Object* nameLoader = nullptr;
    ui::ProgressBar* hpBar = nullptr;
    ui::Object* heroSkillBtn = nullptr;
    ui::Object* difficultyBadge = nullptr;
    ui::Component* rankPanel = nullptr;
    ui::Component* weekRankPanel = nullptr;
    ui::List* stageInfoList = nullptr;
    ui::Object* stageSkillBtn = nullptr;
    ui::Object* timeText = nullptr;
    ui::Component* challengeBtn = nullptr;
    ui::Component* rankNewLayer = nullptr;
    ui::List* rewardList = nullptr;
    ui::Component* shopPage = nullptr;
    ui::Component* buyPanel = nullptr;
    ui::List* goodsList = nullptr;
    ui::Object* difficultyImage = nullptr;

    int curBossId = 0;
    int curBossType = 1;
    const WorldBossNewData* bossRecord = nullptr;
    std::unique_ptr<WorldBossServerData> serverData;
    nlohmann::json rankReply;
    const MallClass* exchShopMall = nullptr;
    std::map<int, const GoldMall*> selectList;
    int selectedFilterId = 0;
    std::map<int, WorldBossRewardData> rewardTable;
    /// By difficulty, then by the threshold's low 32 bits.
    std::map<int, std::map<int32_t, WorldBossRewardData>> weekRewardTable;
};
