#include "ui/events/world_boss/WorldBossNewImpl.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "core/CheckedFormat.h"
#include "core/JsonAccess.h"
#include "core/TimeUtils.h"
#include "data/ChessData.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "platform/engine/system/Clock.h"
#include "platform/ui/Ui.h"
#include "script/ScriptHandler.h"
#include "state/History.h"
#include "ui/battle/MainMenuBar.h"
#include "ui/common/GlobalPrompt.h"

namespace {

constexpr int kToastOrder = 99999999;
constexpr int kChallengeTag = 20;
/// The HP goes to the battle in two script variables, split at this number rather than at 2^31.
constexpr double kHpSplit = 2'100'000'000.0;
/// A boss of type 2 fights at difficulties; below this one nobody else's damage is shown.
constexpr int kBossOfDifficulties = 2, kLowestComparedDifficulty = 10;
constexpr int kNoBossNow = -2;
/// The bands of the rank pictures, and the last place of each.
constexpr long long kBandEnds[] = {20, 50, 100, 200, 500};
constexpr int kUnranked = 6;
/// What `worldBossUnitIds` holds at most.
constexpr size_t kMostUnitText = 63;

constexpr const char* kNoBoss = "当前没有世界BOSS";

void networkError() {
    addToRunningScene(GlobalPrompt::create(LL("wangluocuowuqingchongshi"), false, {}, 2), kToastOrder);
}

/// Tells the player why a read of the boss or of its board brought nothing to show: the service's word that no boss
/// is out, its refusal in its own words ("The request failed." where it gave none), no peer found as the network's
/// need, and anything else, a page that is not the service's or JSON of another shape, in the network's error.
void sayNotRead(const ServiceReply& reply) {
    if (reply.code() == kNoBossNow) return GlobalPrompt::showGlobalPrompt(kNoBoss);
    if (online::refusedByTheService(reply) || !reply.reached()) return online::sayRefused(reply);
    networkError();
}

/// What the account holds of the exchange shop's currency, as the boss's read names it ("currencyHeld"): the service's
/// count, which an exchange whose answer was lost after the service made it leaves below the screen's own.
void takeCurrencyHeld(const nlohmann::json& worldboss) {
    if (const nlohmann::json& held = js::member(worldboss, "currencyHeld");
        js::member(held, "gid").is_number_integer() && js::member(held, "num").is_number_integer() &&
        js::getInt(held, "num") >= 0)
        qvData->setSpecialItemCount(js::getInt(held, "gid"), js::getInt(held, "num"), 0);
}

/// What the rank panels offer once the board has been read: the other player's row and the buttons.
constexpr const char* kRankPanelParts[] = {"n12", "n13", "dmg2", "n1", "n2", "n3"};

int64_t decimal(const nlohmann::json& value) {
    return std::strtoll(js::asLooseString(value).c_str(), nullptr, 10);
}

}  // namespace

WorldBossNew* WorldBossNew::getInstance() {
    auto& slot = singleNodeSlot<WorldBossNew>();
    if (!slot) {
        WorldBossNewImpl* made = std::make_unique<WorldBossNewImpl>().release();
        made->keepUntilFrameEnd();
        slot = made;
    }
    return slot;
}

void WorldBossNew::setNull() {
    auto& slot = singleNodeSlot<WorldBossNew>();
    if (slot && !slot->isVisible()) slot->close();
    slot.reset();
}

bool WorldBossNewImpl::init() {
    loadResource();
    return true;
}

void WorldBossNewImpl::show(bool visible) {
    if (!mainView) init();
    setVisible(visible);
}

void WorldBossNewImpl::close() {
    WorldBossNew::close();
    mainView = nullptr;
    if (singleNodeSlot<WorldBossNew>() == this) singleNodeSlot<WorldBossNew>().reset();
}

void WorldBossNewImpl::loadResource() {
    mainView = openComponent("NewWorldBossUI", "view_wb_main", {.backKey = false});
    popupBack.watchPages(mainView, mainView->getController("c2"), kMainPage, [this] { resetKillPage(); });
    part("bg")->setIcon("MissingDefaults/WorldBoss/bg_1.png");
    bindSilentClick(part("n27"), [this] { close(); });
    initListFromResponse();
}

void WorldBossNewImpl::initListFromResponse() {
    initWorldBossLayer();
    initRankNewLayer();
    getWorldBossInfo();
}

void WorldBossNewImpl::initWorldBossLayer() {
    standLoader = part("chara_stand");
    nameLoader = part("name");
    hpBar = part<ui::ProgressBar>("pb_wb_hp");
    heroSkillBtn = part("wujiangji");
    difficultyBadge = part("img_difficult");
    rankPanel = part<ui::Component>("view_paiming");
    weekRankPanel = part<ui::Component>("view_zhou_paihang");
    stageInfoList = part<ui::List>("view_guanka/n1");
    stageSkillBtn = part("view_guanka/guankaji");
    timeText = part("text_time");
    challengeBtn = part<ui::Component>("chuzhan");
    rewardList = part<ui::List>("view_reward/n2/n2");
    difficultyImage = part("view_reward/n0");
    part("n3")->setVisible(false);
    // Until the service has named the boss, an empty bar would stand for one with no HP, and a button would fight or
    // show a boss, or a board, that never came: each shows as its read binds it.
    hpBar->setVisible(false);
    for (ui::Object* button : {heroSkillBtn, stageSkillBtn, static_cast<ui::Object*>(challengeBtn)})
        button->setVisible(false);
    for (ui::Component* panel : {rankPanel, weekRankPanel})
        for (const char* name : kRankPanelParts)
            if (ui::Object* shown = panel->getChild(name)) shown->setVisible(false);
}

void WorldBossNewImpl::readWorldBoss(std::function<void(const nlohmann::json& worldboss)> then) {
    // Without a login nothing goes out: the screen would wait for the boss's figures without a word.
    const bool sent = HttpManager::getInstance()->postJsonNew(
        online::addressOf(Endpoint::GetMwWorldBoss), nlohmann::json(),
        lifetime.guard([this, then = std::move(then)](const ServiceReply& reply) {
            if (reply.code() != 1) return sayNotRead(reply);
            then(js::member(js::member(reply.body(), "message"), "worldboss"));
        }));
    if (!sent) online::sayNotSent();
}

void WorldBossNewImpl::getWorldBossInfo() {
    readWorldBoss([this](const nlohmann::json& worldboss) {
        loadJson(worldboss);
        reload();
    });
}

void WorldBossNewImpl::getWorldBossRank(int bossID) {
    HttpManager::getInstance()->postJsonNew(online::addressOf(Endpoint::GetMwWorldBossLb), {{"bossID", bossID}},
                                            lifetime.guard([this](const ServiceReply& reply) {
                                                // The board's service says yes by a "status" of 0.
                                                if (reply.code() != HttpManager::kOk || reply.body().empty())
                                                    return sayNotRead(reply);
                                                rankReply = reply.body();
                                                updateWorldBossRankPanel();
                                            }));
}

void WorldBossNewImpl::loadJson(const nlohmann::json& worldboss) {
    auto data = std::make_unique<WorldBossServerData>();
    data->bossID = js::getInt(worldboss, "bossID");
    data->bossType = js::getInt(worldboss, "bossType");
    data->startTime = static_cast<int64_t>(js::getDouble(worldboss, "startTime"));
    data->endTime = static_cast<int64_t>(js::getDouble(worldboss, "endTime"));
    data->countdown = static_cast<int64_t>(js::getDouble(worldboss, "countdown"));
    data->isKill = js::getBool(worldboss, "iskill");
    data->lbID = js::getInt(worldboss, "lbID");
    data->bossHP = decimal(js::member(worldboss, "bossHP"));
    data->bossRemainHP = decimal(js::member(worldboss, "bossRemainHP"));
    data->difficulty = js::getInt(worldboss, "difficulty");
    data->userWarCount = js::getInt(worldboss, "userWarCount");
    data->enterHid = js::getString(worldboss, "enterHid");
    data->weekReward = static_cast<int64_t>(js::getDouble(worldboss, "weekReward"));
    for (const nlohmann::json& goods : js::getArray(worldboss, "bossKillReward"))
        data->bossKillReward[js::getInt(goods, "gid")] = js::getInt(goods, "num");
    serverData = std::move(data);
    takeCurrencyHeld(worldboss);
}

void WorldBossNewImpl::readHeldCurrency() {
    // The screen's own read, of which the pane takes only the count: the rest stands as the screen last read it.
    readWorldBoss([this](const nlohmann::json& worldboss) {
        takeCurrencyHeld(worldboss);
        if (mainView->getController("c2")->getSelectedIndex() == kShopPage) showHeldCurrency();
    });
}

void WorldBossNewImpl::reload() {
    curBossId = serverData->bossID;
    bossRecord = qvData->dicWorldbossInfo.row(curBossId);
    curBossType = bossRecord ? bossRecord->boss_type : 1;
    getWorldBossRank(curBossId);
    if (curBossType == 1 || curBossType == kBossOfDifficulties) mainView->setPage("c1", curBossType - 1);
    updateWorldBossStandPanel();
    updateWorldBossInfoPanel();
    updateWorldBossRewardPanel();
    updateWorldBossTimePanel();
}

void WorldBossNewImpl::updateWorldBossStandPanel() {
    if (bossRecord) {
        standLoader->setIcon(fmt::format("img/NewFace/{}.png", bossRecord->face_img));
        nameLoader->setIcon(fmt::format("img/WorldBoss/{}.png", bossRecord->name_img));
    }
    hpBar->setMax(static_cast<double>(serverData->bossHP));
    hpBar->setValue(static_cast<double>(serverData->bossRemainHP));
    hpBar->setVisible(true);
    heroSkillBtn->setVisible(true);
    if (curBossType == kBossOfDifficulties)
        difficultyBadge->setIcon(fmt::format("MissingDefaults/WorldBoss/zpt_{}.png", serverData->difficulty));
    bindSilentClick(heroSkillBtn, [this] { updateWujiangSkillPop(); });
}

void WorldBossNewImpl::updateWorldBossRankPanel() {
    ui::Component* panel = curBossType == 1 ? rankPanel : curBossType == kBossOfDifficulties ? weekRankPanel : nullptr;
    const nlohmann::json& message = js::member(rankReply, "message");
    if (panel) {
        const nlohmann::json& own = js::member(message, "userRank");
        showRankDigits(panel, js::getInt64(own, "rankNum"));
        widgets::require<ui::Object>(panel, "dmg")->setText(dealNum(decimal(js::member(own, "sumNum"))));

        const nlohmann::json& other = js::member(message, "userOther");
        const bool hidden =
            !other.is_object() || other.empty() ||
            (curBossType == kBossOfDifficulties && serverData && serverData->difficulty < kLowestComparedDifficulty);
        const bool shown = !hidden && js::getInt64(other, "rankNum") != 0;
        for (const char* name : {"n12", "n13", "dmg2"}) widgets::require<ui::Object>(panel, name)->setVisible(shown);
        if (shown) {
            widgets::require<ui::Object>(panel, "n12")
                ->setText(LL("di") + std::to_string(js::getInt64(other, "rankNum")) + LL("ming"));
            widgets::require<ui::Object>(panel, "dmg2")->setText(dealNum(decimal(js::member(other, "sumNum"))));
        }
    }
    for (ui::Component* each : {rankPanel, weekRankPanel})
        for (const char* name : {"n1", "n2", "n3"})
            if (ui::Object* button = each->getChild(name)) button->setVisible(true);
    bindSilentClick(part("view_paiming/n1"), [this] { loadExchShopUI(); });
    bindSilentClick(part("view_zhou_paihang/n1"), [this] { loadExchShopUI(); });
    for (const char* button : {"view_paiming/n2", "view_zhou_paihang/n2"}) {
        bindSilentClick(part(button), [this] {
            updateRankListFromType();
            updateRankReward();
        });
    }
    bindSilentClick(part("view_paiming/n3"), [this] { updateRankKillReward(); });
}

// The rank in digit pictures of its band: one digit in the middle, two at the sides, or all three.
void WorldBossNewImpl::showRankDigits(ui::Component* panel, long long rank) {
    const int band = rankToRank(rank);
    widgets::require<ui::Object>(panel, "bg")->setIcon(fmt::format("MissingDefaults/WorldBoss/pm_{}.png", band));
    ui::Object* hundreds = widgets::require<ui::Object>(panel, "bai");
    ui::Object* tens = widgets::require<ui::Object>(panel, "shi");
    ui::Object* units = widgets::require<ui::Object>(panel, "ge");
    for (ui::Object* digit : {hundreds, tens, units}) digit->setVisible(false);
    // The unranked band's picture holds no digits; the word says what it means.
    if (ui::Object* unranked = panel->getChild("text_unranked")) unranked->setVisible(band == kUnranked);
    if (band == kUnranked) return;
    const auto digit = [band](long long value) {
        return fmt::format("MissingDefaults/WorldBoss/{}0{}.png", band, value);
    };
    if (rank < 10) {
        tens->setVisible(true);
        tens->setIcon(digit(rank));
    } else if (rank < 100) {
        hundreds->setVisible(true);
        hundreds->setIcon(digit(rank / 10));
        units->setVisible(true);
        units->setIcon(digit(rank % 10));
    } else {
        for (ui::Object* place : {hundreds, tens, units}) place->setVisible(true);
        hundreds->setIcon(digit(rank / 100 % 10));
        tens->setIcon(digit(rank / 10 % 10));
        units->setIcon(digit(rank % 10));
    }
}

void WorldBossNewImpl::updateWorldBossInfoPanel() {
    stageInfoList->removeChildrenToPool();
    if (bossRecord)
        for (const std::string& line : bossRecord->info)
            widgets::require<ui::Object>(stageInfoList->addItemFromPool(), "n0")->setText(line);
    stageSkillBtn->setVisible(true);
    bindSilentClick(stageSkillBtn, [this] { updateGuankaSkillPop(); });
}

void WorldBossNewImpl::updateWorldBossTimePanel() {
    timeText->setText(timeLeftText(serverData->endTime, engine::Clock::nowSeconds()));
    widgets::require<ui::Object>(challengeBtn, "n2")->setText(std::to_string(serverData->userWarCount));
    const bool left = serverData->userWarCount > 0;
    challengeBtn->setPage("c1", left ? kCanChallenge : kNoChallengeLeft);
    challengeBtn->setTouchable(left);
    challengeBtn->setVisible(true);
    if (serverData->isKill) {
        challengeBtn->setPage("c1", kBossKilled);
        challengeBtn->setTouchable(false);
    }
    bindSilentClick(challengeBtn, [this] { challenge(); });
}

void WorldBossNewImpl::challenge() {
    playClickSound();
    if (!serverData) return;
    if (serverData->userWarCount <= 0) return GlobalPrompt::showGlobalPrompt(LL("shengyutiaozhancishubuzu"));
    if (serverData->countdown <= 0) return GlobalPrompt::showGlobalPrompt(LL("huodongjieshu"), {}, 0);
    // Without the boss's row there is no stage to go to.
    if (!bossRecord) return GlobalPrompt::showGlobalPrompt(kNoBoss);

    const WorldBossServerData fight = *serverData;
    const WorldBossNewData boss = *bossRecord;
    close();
    history->var(Var::ChallengeEntry) = fight.difficulty;
    ScriptHandler script;
    if (!MainMenuBar::jumpToScene(boss.gk_id - 1, script, kChallengeTag, false)) return;

    history->screen_removed_flag = true;
    history->battle_mode = BattleKind::WorldBoss;
    history->world_boss_id = boss.boss_id;
    history->world_boss_extra = fight.difficulty;
    history->world_boss_id_list = fight.enterHid.substr(0, kMostUnitText);
    const double hp = static_cast<double>(fight.bossRemainHP);
    history->var(Var::WorldBossHpLow) = static_cast<int32_t>(std::fmod(hp, kHpSplit));
    history->var(Var::WorldBossHpHigh) = static_cast<int32_t>(hp / kHpSplit);
    history->world_boss_value_2 = static_cast<int64_t>(hp);
}

std::string WorldBossNewImpl::dealNum(long long number) {
    if (number > 100'000'000) return checkedFormat(LL("yi"), static_cast<long long>(number / 100'000'000.0));
    if (number > 10'000) return checkedFormat(LL("wan"), number / 10'000);
    return std::to_string(number);
}

int WorldBossNewImpl::rankToRank(long long rank) {
    if (rank == 0) return kUnranked;
    for (int band = 0; band < static_cast<int>(std::size(kBandEnds)); ++band)
        if (rank <= kBandEnds[band]) return band + 1;
    return kUnranked;
}

std::string WorldBossNewImpl::timeStampToString(long seconds) {
    return serviceTimeText(seconds, "%Y-%m-%d %H:%M");
}

std::string WorldBossNewImpl::timeLeftText(int64_t endMilliseconds, int64_t nowSeconds) {
    const int64_t left = endMilliseconds / 1000 - nowSeconds;
    const TimeSpan span = splitSeconds(left);
    return fmt::format("{}{}{}{}{}{}", span.days, LL("天"), span.hours, LL("时"), span.minutes, LL("分"));
}
