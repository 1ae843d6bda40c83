/*
 * Brings the game's data up in one fixed sequence. ChessInitData is the way in: it loads the
 * configuration, has ParseData walk the list of steps, and then finishes the configuration and the
 * history. Each step is a ChessData method that fills its own tables, often from tables that
 * earlier steps filled, so the position of an entry in the list is part of its meaning. Some steps
 * are bound to a setting, which is why the configuration has to be there before the walk begins.
 */
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/ModConst.h"
#include "data/tables/TableRow.h"
#include "net/QvAccountState.h"
#include "platform/engine/system/Log.h"
#include "state/History.h"

namespace {

// An entry that names just a method gets a null condition and progress 0, so it always runs and
// logs nothing.
struct LoadStep {
    void (ChessData::*load)();
    // Asked when the walk reaches the step, not when the list is built, so it sees the settings
    // that loadConfig has read by then.
    bool (*wanted)() = nullptr;  ///< Null for always.
    int progress = 0;            ///< Logged after the step.
};

// Any value but 0 turns this on, while the two switches after it must be exactly 1.
bool limitsSorties() {
    return modConst->EDITION_BUST_PORTRAITS != 0;
}
bool playsNamedSounds() {
    return modConst->NEW_PLAY_SOUNDS == 1;
}
bool uploadsListedSaves() {
    return modConst->SPECIAL_CLOUDFILE_UPLAD == 1;
}
// The asset map is loaded only if a path to the old game is configured.
bool readsOlderSaves() {
    return !funConst->OldGamePath.empty();
}

// Later steps read the tables of earlier ones: jobs and item types come before items, terrain before the walk table.
constexpr LoadStep kLoadSteps[] = {
    {&ChessData::getDicOwnHero},
    {&ChessData::getBbs},
    {&ChessData::loadGuideConfig},
    {&ChessData::getBustHImg},
    {&ChessData::getdicseid},
    {&ChessData::getItemType},
    {&ChessData::getGameNoticeInfo},
    {&ChessData::getGameBattleValue},
    {&ChessData::getGameNoticeList},
    {&ChessData::getGameNoticeList2},
    {&ChessData::getQvAccountBuy},
    {&ChessData::getTips},
    {&ChessData::getDicHero},
    {&ChessData::getDicHeroInfo},
    {&ChessData::getDicJobClass},
    {&ChessData::getDicJob},
    {&ChessData::getActivityDefaultInfo},
    {&ChessData::getDicYoumiVideoBonus},
    {&ChessData::getGamecenterAchievement},
    {&ChessData::getDicItem},
    {&ChessData::getQualityGuoziLimit},
    {&ChessData::getDicItemInfo},
    {&ChessData::getDicRookiePack},
    {&ChessData::getQvGamePay},
    {&ChessData::getLuckyTableItem},
    {&ChessData::getDrawPayList},
    {&ChessData::getDrawExchange},
    {&ChessData::getDicStraightSkillAbility},
    {&ChessData::getDicShootSkillAbility},
    {&ChessData::getDicSkill},
    {&ChessData::getDicMpSe},
    {&ChessData::getDicAtkSe},
    {&ChessData::getDicGK},
    {&ChessData::getDicKillTxt},
    {&ChessData::getDicJobPk},
    {&ChessData::getDicJobItem},
    {&ChessData::getDicJobSkill},
    {&ChessData::getDicNation},
    {&ChessData::getDicTujianClass},
    {&ChessData::getDicTujianWujiang},
    {&ChessData::getDicTujianZhuangbei},
    {&ChessData::getDicTujianItem},
    {&ChessData::getDicTujianReward},
    {&ChessData::getDicVip},
    {&ChessData::getDicWorldBoss},
    {&ChessData::getDicTower},
    {&ChessData::getDicTowerStage},
    {&ChessData::getDicTowerSeid},
    {&ChessData::getDicJuezhan},
    {&ChessData::getDicJuezhanMedal},
    {&ChessData::getDicJuezhanReward},
    {&ChessData::getDicSweep},
    {&ChessData::getDicSweepCost},
    {&ChessData::getDicNetWard},
    {&ChessData::getDicAvatar},
    {&ChessData::getDicAvatarFrame},
    {&ChessData::getDicLands},
    {&ChessData::getDicWeather},
    {&ChessData::getDicSkillAct},
    {&ChessData::getDicJobTerrain},
    {&ChessData::getDicJobWalk},
    {&ChessData::getDicTurn},
    {&ChessData::getDicGrade},
    {&ChessData::initIOSBuyItems},
    {&ChessData::initSkillLandInfo},
    {&ChessData::getDicArraySys},
    {&ChessData::getDicTimeElem},
    {&ChessData::getDicGoldMall},
    {&ChessData::getSpecialItemList, nullptr, 14},
    {&ChessData::getDiscountShopMall, nullptr, 15},
    {&ChessData::getDicGoldMallAdditional, nullptr, 16},
    {&ChessData::getDicMallClass, nullptr, 17},
    {&ChessData::getDicMallFilterClass, nullptr, 18},
    {&ChessData::getDicGoldMallFilter, nullptr, 19},
    {&ChessData::getDicTuJian, nullptr, 21},
    {&ChessData::getDicSuitEffect, nullptr, 22},
    {&ChessData::getDicSuitInfo, nullptr, 23},
    {&ChessData::getDicModuleInfo, nullptr, 24},
    {&ChessData::loadCustomName},
    {&ChessData::getDicMeritorious},
    {&ChessData::getDicLevelExp},
    {&ChessData::getDicBuff},
    {&ChessData::getDicDispatchLimit, limitsSorties},
    {&ChessData::getDicHeCheng},
    {&ChessData::getDicHeChengSX},
    {&ChessData::getDicHeChengCaiLiao},
    {&ChessData::getVipLevel},
    {&ChessData::loadBannerInfo},
    {&ChessData::getTrainingMission},
    {&ChessData::getNewTrainingMission},
    {&ChessData::getNewHeroTrainingMission},
    {&ChessData::getEquipSort},
    {&ChessData::getTrainingSort},
    {&ChessData::getJobChangeData},
    {&ChessData::getJobImage},
    {&ChessData::getRewardView},
    {&ChessData::getHeroSkinInfo},
    {&ChessData::getCustomImageData},
    {&ChessData::getCustomFrameData},
    {&ChessData::getBlockWordsData},
    {&ChessData::getDicBigmap},
    {&ChessData::getDicBigMapBox},
    {&ChessData::getDicBigMapRegion},
    {&ChessData::getDicSpid},
    {&ChessData::getDicHeroSpid},
    {&ChessData::getTeamBuyData},
    {&ChessData::getDicNewGift},
    {&ChessData::getDicPurchaseLimitGift},
    {&ChessData::initTalkActors},
    {&ChessData::addAnimation},
    {&ChessData::getKanBanTalk},
    {&ChessData::getSpecialLimitCheck},
    {&ChessData::getDicSounds, playsNamedSounds},
    {&ChessData::getCloudUpload, uploadsListedSaves},
    {&ChessData::getAssetMap, readsOlderSaves},
};

}  // namespace

// The result is true whatever happens, so a caller can't learn from it that a table failed to
// load.
bool ChessData::ChessInitData() {
    payRecordsBeforeLogin = false;
    // Must come before ParseData, because both the conditions of the steps and many of the loaders
    // read modConst.
    modConst->loadConfig();
    ParseData();
    // ParseData may have changed modConst as well: getDicGoldMall sets hasGoldMallTable. Moving
    // this call up would let InitConfig run before that.
    modConst->InitConfig();
    history->init();
    // The callback is empty, so nothing here waits for the check or acts on its outcome.
    if (modConst->CLIENT_VERSION_CHECK == 1) QvAccountState::getInstance()->clientVersionCheck([] {});
    return true;
}

void ChessData::ParseData() {
    // The order carries dependencies that nothing checks. For example, getJobImage counts the rows
    // from getJobChangeData, initSkillLandInfo reads the terrains from getDicLands, and
    // getDicMallFilterClass drops rows whose shop getDicMallClass hasn't created. Insert a new
    // step after the ones whose tables it reads.
    for (const LoadStep& step : kLoadSteps) {
        // The null test has to come first, since most entries have no condition to call. A step
        // that is left out keeps its tables as they were and logs no progress.
        if (step.wanted && !step.wanted()) continue;
        (this->*step.load)();
        // Steps return nothing, so this line says that a step has ended, not that it succeeded.
        // The number is a label and not a position: the log goes from 19 straight to 21.
        if (step.progress != 0) engine::log::debug("{}", step.progress);
    }
}

Json::Value ChessData::loadFileJsonValue(const std::string& path) {
    // The document is returned by value because the TableFile is a temporary that is gone once
    // this returns.
    return tables::TableFile(path).document();
}

// This platform's store has no list of goods to register.
void ChessData::initIOSBuyItems() {}

void ChessData::initTalkActors() {
    talkActors.assign(talkActorNum);
}
