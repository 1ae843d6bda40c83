#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "app/Chess.h"
#include "app/Localization.h"
#include "battle/BattleControler.h"
#include "battle/control/rewards/RewardPopup.h"
#include "core/JsonAccess.h"
#include "core/Settings.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/GoldMallRow.h"
#include "data/ModConst.h"
#include "net/FormPost.h"
#include "net/GoodsReceipt.h"
#include "net/HttpManager.h"
#include "net/OwedReceipts.h"
#include "net/StatConfig.h"
#include "net/data/TaskFile.h"
#include "platform/engine/system/Log.h"
#include "screens/classic/missions/SearchDragonsCtrl.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/history/WorldBossBattle.h"
#include "ui/battle/NewBattleEndView.h"
#include "ui/battle/NewBattleVictoryView.h"
#include "ui/common/GlobalPrompt.h"

using nlohmann::json;

namespace {

/// Lets the end of the battle go on, if the battle is still there.
using Release = std::function<void()>;

constexpr int kAccepted = 1;
constexpr int kWon = 1;

Release holdBattleEnd(BattleControler& controller) {
    controller.resultPending = 1;
    return controller.lifetime.guard([&controller] { controller.resultPending = 0; });
}

/// `unanswered` runs in place of the handler when nothing is sent or the reply is withheld.
void post(Endpoint endpoint, json body, const std::string& checkText, HttpManager::JsonCallback handler,
          const std::function<void()>& unanswered) {
    if (!HttpManager::getInstance()->postJsonNew(funConst->url(endpoint), std::move(body), std::move(handler),
                                                 checkText, unanswered))
        unanswered();
}

/// Whether the service keeps what a report pays owed until the game's receipts fetch it, so that an answer that never
/// comes loses none of it.
enum class Owed { No, Yes };

/// A report is not sent again, so nothing here asks the player to try again: a refusal is told in the service's words,
/// and a report that had no answer of the service says that goods owed come to the bag later, if the service had it.
void tellUnpaid(const ServiceReply& reply, Owed owed) {
    if (online::refusedByTheService(reply)) return online::sayRefused(reply, LL("qingqiushibai"));
    if (owed == Owed::Yes) {
        // As the word says, what the service owes comes once it answers again.
        owed_receipts::fetchOnTheNextAnswer();
        return GlobalPrompt::showGlobalPrompt(LL("report_goods_owed"));
    }
    online::sayRefused(reply, LL("wangluocuowu"));
}

std::vector<BattleReward> rewardsIn(const json& list, const char* idKey, const char* countKey) {
    std::vector<BattleReward> rewards;
    for (const json& entry : list) rewards.push_back({js::getInt(entry, idKey), js::getInt(entry, countKey)});
    return rewards;
}

const json& warGoods(const json& reply, const char* war) {
    return js::getArray(js::member(js::member(reply, "message"), war), "goods");
}

void payOut(const std::vector<BattleReward>& rewards, const Release& release) {
    for (const BattleReward& reward : rewards) BattleControler::getGoodsToBackpack(reward.goldId, reward.count);
    showRewardPopup(rewards, release);
    history->reward_name.clear();
    qvData->getPlayerCreditsItemList();
}

bool isWorldBossStage() {
    return modConst->OPEN_WORLDBOSS && history->battle_mode == BattleKind::WorldBoss;
}

/// The battle's own stage, or the one that a script has set, whose number this uses up. The playthrough's id tells the
/// service which game a stage's win is paid in, and whether the game holds that stage's first win's goods ("heldWin"):
/// a save from before the win, loaded and won again, is paid its goods once, by the win or by what the service owes
/// it, and the account's gold once. The battle's own id ("win") names the win whose goods the service owes: only a
/// game whose save names that battle takes them.
json stageRewardRequest(const BattleControler& controller) {
    const int scriptedStage = std::exchange(history->var(Var::TreasureHuntStage), 0);
    const int stage = scriptedStage != 0 ? scriptedStage : controller.stageId();
    // A battle of a save that an older game wrote, which named none as it opened, is named as it is won.
    if (history->held_grants.battle().empty()) history->held_grants.openBattle();
    json body{{"gkid", stage},
              {"cycle", history->var(modConst->VAR_CYCLE)},
              {"difficulty", history->var(modConst->VAR_DIFFICULTY)},
              {"sign", history->reward_name},
              {"rewardFlag", history->reward_text_2},
              {"game", history->playthrough_id},
              {"win", history->held_grants.battle()},
              {"heldWin", history->held_grants.holds(GrantKind::Win, std::to_string(stage)) ? 1 : 0}};
    if (isWorldBossStage()) {
        body["bossID"] = history->world_boss_battle->GetBOSSID();
        body["bossHPHurt"] = history->world_boss_battle->GetTotalHurt();
    }
    return body;
}

/// What a victory's report names of the win whose goods the service owes: the playthrough, the stage and the battle
/// of a stage's win, a first win's or a signed start's; none for the older boss's fight, whose goods are owed to the
/// account.
struct OwedTo {
    std::string game;
    int stage = 0;
    std::string win;
};

OwedTo owedTo(const json& request) {
    if (request.contains("bossID")) return {};
    return {js::getString(request, "game"), js::getInt(request, "gkid"), js::getString(request, "win")};
}

/// The goods of a victory's reward, which the service owes until their receipts fetch them, kept until their answers
/// come.
void fetchStageRewards(const std::vector<BattleReward>& rewards, const OwedTo& win, const Release& release) {
    for (const BattleReward& reward : rewards) {
        const GoldMall* row = goldMallRow(reward.goldId);
        if (!row || reward.count < 1) continue;
        // The goods task hears of the victory's goods as ever, at the victory, a pack of each.
        qvData->saveTaskProgressByType(taskfile::kGoodsReceived, row->good_id, row->num, 0, false);
        GoodsReceipt{.goods = row,
                     .surplusNum = reward.count,
                     .report = GoodsReceipt::Report::Once,
                     .reason = "战斗",
                     .grant = {.buysRounds = true},
                     .game = win.game,
                     .stage = win.stage,
                     .win = win.win}
            .send();
    }
    showRewardPopup(rewards, release);
    history->reward_name.clear();
    qvData->getPlayerCreditsItemList();
}

/// Every victory's reward that the service pays, a start's, a stage's first win or the older boss's fight, it owes
/// until the game's receipts fetch it: a report whose answer did not come says that the goods come later.
void onStageRewardReply(const Release& release, const OwedTo& win, const ServiceReply& reply) {
    if (isWorldBossStage()) qvData->listWorldBoss();
    if (reply.code() != kAccepted) {
        tellUnpaid(reply, Owed::Yes);
        return release();
    }
    const json& message = js::member(reply.body(), "message");
    engine::log::debug("updateusergkreward = {}", js::dump(message));
    if (js::getInt(message, "status") > 0) {
        const std::vector<BattleReward> rewards = rewardsIn(js::getArray(message, "rewardList"), "itemID", "itemNum");
        return js::getBool(message, "owed") ? fetchStageRewards(rewards, win, release) : payOut(rewards, release);
    }
    GlobalPrompt::showGlobalPrompt(online::refusalWords(reply, LL("qingqiushibai")));
    release();
}

/// The goods of a war's end that the service owes: the mall's by kept receipts; gold, which the service counts itself,
/// with the ledger fetched again.
void fetchWarRewards(const std::vector<BattleReward>& rewards, const Release& release) {
    for (const BattleReward& reward : rewards)
        if (reward.goldId != ChessData::kGoldCurrency)
            owed_receipts::fetchReward(reward.goldId, reward.count, "worldboss");
    Chess::getInstance()->getStatConfig()->downloadPayRecoder(qvData->playerToken);
    showRewardPopup(rewards, release);
    history->reward_name.clear();
    qvData->getPlayerCreditsItemList();
}

/// The reply of a decisive battle and that of a world boss differ only in the name of the member with the goods.
void postWarEnd(BattleControler& controller, Endpoint endpoint, const char* war, Owed owed, json body,
                const std::string& checkText) {
    const Release release = holdBattleEnd(controller);
    const auto onReply = [release, war, owed](const ServiceReply& reply) {
        if (reply.code() == kAccepted) {
            // A fight that the service pays once leaves its goods owed, to be fetched by receipts kept until their
            // answers come; the others pay in the reply alone.
            const std::vector<BattleReward> rewards = rewardsIn(warGoods(reply.body(), war), "gid", "num");
            if (js::getBool(js::member(js::member(reply.body(), "message"), war), "owed"))
                return fetchWarRewards(rewards, release);
            return payOut(rewards, release);
        }
        tellUnpaid(reply, owed);
        release();
    };
    post(endpoint, std::move(body), checkText, onReply, release);
}

void openVictoryPanel() {
    NewBattleVictoryView::getInstance()->init();
}

void onTowerResultReply(const Lifetime::Watch& battle, const ServiceReply& reply) {
    if (reply.code() != kAccepted) {
        // What a floor's first clear pays is owed.
        tellUnpaid(reply, Owed::Yes);
        if (battle) openVictoryPanel();
        return;
    }
    const json& goods = warGoods(reply.body(), "tower");
    std::map<int, int> totals;
    for (const BattleReward& reward : rewardsIn(goods, "gid", "num")) totals[reward.goldId] += reward.count;
    // A floor cleared anew leaves its goods owed, to be fetched by receipts kept until their answers come; one that an
    // older service paid in the reply alone is checked in at once. Neither counts as a purchase received.
    if (js::getBool(js::member(js::member(reply.body(), "message"), "tower"), "owed"))
        owed_receipts::fetchPieces(totals);
    else
        qvData->checkinGoodsToBag(std::move(totals), 0);
    Chess::getInstance()->getStatConfig()->downloadPayRecoder(qvData->playerToken);
    if (!battle) return;
    openVictoryPanel();
    NewBattleVictoryView::getInstance()->showReward(goods);
}

}  // namespace

void BattleControler::getRewardItemAfterVictory() {
    const Release release = holdBattleEnd(*this);
    json request = stageRewardRequest(*this);
    const OwedTo win = owedTo(request);
    if (!HttpManager::getInstance()->postJson("/updateusergkreward", std::move(request),
                                              std::bind_front(onStageRewardReply, release, win),
                                              settings::get(settings::kApiHost), release))
        release();
}

void BattleControler::getRewardItemAfterVictory2024() {
    const Release release = holdBattleEnd(*this);
    json request = stageRewardRequest(*this);
    const OwedTo win = owedTo(request);
    post(Endpoint::UpdateUserGKReward2024, std::move(request), {}, std::bind_front(onStageRewardReply, release, win),
         release);
}

// The tower's panels lead out of the battle themselves, so its end stays held.
void BattleControler::getRewardItemAfterTower(int towerId, int warId, int win) {
    resultPending = 1;
    if (win != kWon) {
        NewBattleEndView::getInstance()->init();
        return;
    }
    SearchDragonsCtrl::getInstance()->getSearchDragonsEnd(towerId, history->var(modConst->VAR_CYCLE));

    std::string hids;
    for (const HistoryActor* general : history->battle_own)
        hids += fmt::format("{}{}", hids.empty() ? "" : "&", general->actorId);
    post(Endpoint::SetTowerWarEnd, {{"towerID", towerId}, {"warID", warId}, {"win", win}, {"hids", hids}},
         fmt::format("&towerID={}&warID={}&win={}&hids={}", towerId, warId, win, hids),
         std::bind_front(onTowerResultReply, lifetime.watch()), lifetime.guard(openVictoryPanel));
}

void BattleControler::getRewardItemAfterJuezhan() {
    const int battle = history->var(Var::DecisiveBattle);
    const int stage = history->var(Var::DecisiveStage);
    const int score = history->var(Var::DecisiveScore) + history->var(Var::DecisiveStageScore);
    const int resets = history->var(Var::DecisiveResets);
    postWarEnd(*this, Endpoint::SetBossBattleWarEnd, "juezhan", Owed::No,
               {{"battleID", battle}, {"warID", 0}, {"stage", stage}, {"score", score}, {"resetTimes", resets}},
               fmt::format("&battleID={}&warID=0&stage={}&score={}&resetTimes={}", battle, stage, score, resets));
}

void BattleControler::getRewardItemAfterWorldBoss() {
    const std::string& id = history->world_boss_server_id;
    const std::string& hid = history->world_boss_id_list;
    const int64_t hurt = history->world_boss_battle->GetTotalHurt();
    postWarEnd(*this, Endpoint::SetMwWorldBossWarEnd, "worldboss", Owed::Yes,
               {{"id", id}, {"hid", hid}, {"hurt", hurt}}, fmt::format("&id={}&hid={}&hurt={}", id, hid, hurt));
}
