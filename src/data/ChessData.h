#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/Table.h"
#include "data/codes/GoldId.h"
#include "data/records/BattleRecords.h"
#include "data/records/ChallengeRecords.h"
#include "data/records/CodexRecords.h"
#include "data/records/GeneralRecords.h"
#include "data/records/GiftRecords.h"
#include "data/records/ItemRecords.h"
#include "data/records/JobRecords.h"
#include "data/records/LuckyTableItem.h"
#include "data/records/NoticeRecords.h"
#include "data/records/ShopRecords.h"
#include "data/records/StageRecords.h"

namespace engine {
struct Animation;
}

struct FormReply;
class QVImage;
class QvAccountBuy;
class QvGamePay;
class TrainingMission;
struct OnlineReplies;

/// The kind of id that `ChessData::dealAssetMap` converts.
enum DataDealType : int { DealGoldId, DealGoodId, DealSeid };

/// The game's database: the data tables, what is derived from them, and the player's online data.
/// A table's row count is its `size()`.
class ChessData {
public:
    static constexpr int kRangePatterns = 100;  ///< Of each of the two kinds.
    static constexpr int kKillTextSlots = 100;
    static constexpr int kGoldCurrency = GoldId::kGold;

    ChessData();
    ~ChessData();

    /// Loads the constants and every table, then prepares the game state. Always true.
    bool ChessInitData();
    /// Runs the loaders in their order. A missing or malformed file leaves its table as it was.
    void ParseData();
    /// Null for a missing or malformed file.
    static Json::Value loadFileJsonValue(const std::string& path);
    void initTalkActors();
    void initIOSBuyItems();

    // Cells such as "3,15,40".
    /// The printed width, minus sign included.
    static int GetNumDigit(int value);
    static NumberList getjson_stringeffect(const std::string& text);
    static NumberList getMapData2(const std::string& text);
    /// Unsigned 16-bit ids.
    static NumberList GetSeidData(const std::string& text);
    /// Numbers of up to four digits.
    static NumberList getCommonMap(const std::string& text);
    /// With `emptyWhenZero` a lone 0 is no list.
    static NumberList getValueData(const std::string& text, bool emptyWhenZero);
    /// The pieces between "&".
    static Table<std::string> getMapData3(const std::string& text);
    /// Pairs such as "1,30|2,20".
    static std::map<int, int> getGoodsMapData(const std::string& text);

    // Lookups. An `id` counts from 1, a row or a stage from 0. What is not found is -1 or an empty text.
    std::string getNameFromHeroID(int id) const;
    std::string getNameFromJobID(int id) const;
    std::string getNameFromGoodID(int id) const;
    std::string getNameFromGKID(int stage) const;
    std::string getNameFromGKID2(int stage) const { return getNameFromGKID(stage); }
    /// Whether the range pattern `row` (see `hitType`), placed on the source, covers the destination.
    bool canRangeEffect(int row, int srcX, int srcY, int dstX, int dstY) const;
    /// Puts in general N's name for "*.N", and its two parts for "*+N" and "*,N".
    void string_replace(std::string& text) const;
    static bool isTreasure(const GoodAttr& item);
    void setLoginValue(std::map<std::string, std::string> values) { loginValue = std::move(values); }
    std::map<std::string, std::string> getLoginValue() const { return loginValue; }

    // Goods by gold id.
    /// The row of the item that the malls sell under it.
    int getGoodIDFromGoldID(int goldId) const;
    int getGoldIDFromGoodID(int id) const;
    std::string getNameFromGoldID(int goldId) const;
    /// 0 for an unknown item.
    int getImageIDByGoodID(int itemRow) const;
    std::string getGoodImgPathByGoldID(int goldId) const;
    std::string getGoodNameByGoldID(int goldId) const;
    std::string getGoodInfoByGoldID(int goldId) const;
    void getGoodNameAndImgPathByGoldID(int goldId, std::string& path, std::string& name) const;
    int inItemList(int goldId) const { return getGoodIDFromGoldID(goldId); }
    /// The id itself, or -1.
    int inSpecialItemList(int goldId) const;
    /// These four give the position in the service's list.
    int inGameHeadData(int goldId) const;
    int inGameHeadFrameData(int goldId) const;
    int inGameKanbanSceneData(int goldId) const;
    int inGameKanbanCharaData(int goldId) const;
    int getGoodCountFromBag(int itemRow) const;
    int getGoodCountFromBagByGoldId(int goldId) const;
    /// Sets the count of gold or of special goods to `value`, or adds `delta` when that is negative.
    void setSpecialItemCount(int goldId, int value, int delta);
    /// Hands the player goods, gold id to count. One purchase gives `receiveDivisor` units, which count as received
    /// against the purchases; a reward is no purchase, and with `kNoPurchase` counts nothing there, where it would take
    /// the place of a purchase of the same goods.
    void checkinGoodsToBag(std::map<int, int> goods, int receiveDivisor);
    static constexpr int kNoPurchase = 0;
    /// Reports a count above the goods' limit to analytics.
    void checkSpecialGoods(int goldId, int number) const;

    // Ids in the predecessor game's saves. Those that did not move come back as they are.
    int dealAssetMap(DataDealType type, int id) const;
    /// The skin's values by position; `good` is -1 for a skin saved without its item.
    std::map<int, int16_t> dealAssetSkinMap(DataDealType type, int first, int last, int good) const;

    // Loaders: generals.
    void getDicOwnHero();
    void getDicHero();
    void getDicFameHero();  ///< Run when the biography book opens.
    void getDicHeroInfo();
    void getBustHImg();
    void getDicNation();
    void getDicGrade();
    void getDicLevelExp();
    void getDicTurn();
    void getDicDispatchLimit();
    void getDicKillTxt();
    void getHeroSkinInfo();
    void getDicSpid();
    void getDicHeroSpid();

    // Loaders: jobs.
    void getDicJobClass();
    void getDicJob();
    void getDicJobPk();
    void getDicJobSkill();
    void getDicJobItem();
    void getDicJobTerrain();
    void getDicJobWalk();
    void getJobChangeData();
    void getJobImage();

    // Loaders: skills and the battlefield.
    void getdicseid();
    void getDicStraightSkillAbility();
    void getDicShootSkillAbility();
    void getDicSkill();
    void getDicSkillAct();
    void getDicAtkSe();
    void getDicMpSe();
    void getDicLands();
    void initSkillLandInfo();
    void getDicWeather();
    void getDicTimeElem();
    void getDicArraySys();
    void getDicBuff();

    // Loaders: items.
    void getItemType();
    void getDicItem();
    void InitGoodAttrInfo();  ///< Classifies the items and derives the lists that depend on them.
    void getQualityGuoziLimit();
    void getDicItemInfo();
    void getUseEffect();  ///< Not run at start-up.
    void getDicSuitEffect();
    void getDicSuitInfo();
    void getDicHeCheng();
    void getDicHeChengSX();
    void getDicHeChengCaiLiao();
    void getSpecialItemList();
    void getSpecialLimitCheck();
    void getEquipSort();
    void getCustomImageData();
    void getCustomFrameData();
    void addAnimation();  ///< Builds `itemEffectAnimations`.

    // Loaders: stages, challenges and training.
    void getDicGK();
    void getGameBattleValue();
    void getTips();
    void loadGuideConfig();
    void getDicBigmap();
    void getDicBigMapBox();
    void getDicBigMapRegion();
    void getDicSounds();
    void getDicWorldBoss();
    void getDicTower();
    void getDicTowerStage();
    void getDicTowerSeid();
    void getDicJuezhan();
    void getDicJuezhanMedal();
    void getDicJuezhanReward();
    void getDicSweep();
    void getDicSweepCost();
    void getDicNetWard();
    void getRewardView();
    void getTrainingMission();
    void getNewTrainingMission();
    void getNewHeroTrainingMission();
    void getTrainingSort();

    // Loaders: malls and gifts.
    void getDicGoldMall();
    void getDicGoldMall1();  ///< Not run at start-up.
    void getDicGoldMall2();  ///< Not run at start-up.
    void getDicGoldMallAdditional();
    void getDicMallClass();
    void getDicMall(int shopId, const std::string& jsonName);
    void getDicMallFilterClass();
    void getDicGoldMallFilter();
    void getDiscountShopMall();
    void getDicMeritorious();
    void getQvAccountBuy();
    void getQvGamePay();
    void getLuckyTableItem();
    void getDrawPayList();
    void getDrawExchange();
    void getTeamBuyData();
    void getActivityDefaultInfo();
    void getDicYoumiVideoBonus();
    void getDicRookiePack();
    void getDicNewGift();
    void getDicPurchaseLimitGift();
    void getVipLevel();
    void getDicVip();

    // Loaders: codex and notices.
    void getDicTujianClass();
    void getDicTujianWujiang();
    void getDicTujianZhuangbei();
    void getDicTujianItem();
    void getDicTujianReward();
    void getDicTuJian();
    void getGamecenterAchievement();
    void getDicAvatar();
    void getDicAvatarFrame();
    void getGameNoticeInfo();
    void getGameNoticeList();
    void getGameNoticeList2();
    void getBbs();
    void getDicModuleInfo();
    void getKanBanTalk();
    void getBlockWordsData();
    void getCloudUpload();

    // Loaders: older ids.
    void getAssetMap();
    void getAssetGoldMap();
    void getAssetItemMap();
    void getAssetSeidMap();
    void getAssetSkinMap();

    // Online services, defined in net/data/. What they fetch ends up in `replies`.
    using Done = std::function<void()>;
    using JsonDone = std::function<void(Json::Value&)>;
    bool isTestServer() const;
    /// Offers to try again until it has the token; only then calls back. Where the service does not know the login's
    /// token and the device logs in again, it says nothing: the login made again tells the player, and the read goes
    /// again once that login has its token, unless it is `ofTheLogin`, the login's own, which the new login makes anew.
    void getVerifyTokenFromService(Done done, bool ofTheLogin = false);
    /// The two reports to the anti-addiction service, which may halt play.
    void getReportOnline();
    void channelAgeOnline();
    void sendDAData(const std::string& /*name*/, const std::map<std::string, std::string>* = nullptr) {}

    void getNewerSignInStatus(Done done = {});
    void getActivitySignInStatus(Done done = {});
    /// Whether that tab of the sign-in activity has something to claim.
    bool showRedPoint(int tab) const;
    /// At most once a day.
    void autoShowActivitySignIn();
    void autoShowNewerSignIn() {}

    void getGameHead();
    void getGameHeadFrame();
    void getGameHeadNow();
    void confirmSwitchHeadToServer(int avatarId, int frameId);
    /// `done` hears the reply as the one reader told it, once the showcase has taken what the service sent.
    void getGameBackgroundNow(std::function<void(const FormReply&)> done = {});
    void confirmSwitchCharaToServer(int characterId, int sceneId);
    void addGameBackgroundScene(const std::string& id);
    void addGameBackgroundChara(const std::string& id);
    /// Announces and puts up a showcase character or scene. Call it before the goods are counted.
    void checkGamebackgroundIsFirst(int goldId);

    /// Refills `specialItemCounts`.
    void getPlayerCreditsItemList();
    void getCreditsExchangeListAndExchangeConditionList();
    /// Replaces the exchanges of one activity.
    void getCreditsExchangeCondition(int activityId);
    void getGamePayGiftInfo();
    /// Hands out the gifts that come with a purchase; false when it has none.
    bool getExtraPayGiftItems(int goldId, bool flag);
    void listWorldBoss();
    void setWorldBossStart(int bossId, int scene, int difficulty);

    /// `type` is a `taskfile::Event`. For goods and purchases `id` is the item's row and `value` the money spent.
    void saveTaskProgressByType(int type, int id, int count, int value, bool flag);
    /// False, and reported, when the task file was tampered with.
    bool checkVariable();
    void updateTaskDataToServer();
    /// The same upload, then `answered` once the service has answered it, whatever it said, or at once when nothing
    /// goes out: for a caller whose next request must count the progress.
    void updateTaskDataToServerThen(std::function<void()> answered);
    /// Calls back with `value`, the caller's own, once the server has taken the progress, at once when there is none;
    /// never for a refusal or a failure.
    void updateTaskDataToServer(const Json::Value& value, JsonDone done);

    /// These take off what a general may no longer wear; the second, what the first took the right to.
    void checkActorEquipmentIsInvalid();
    void checkActorEquipmentIsInvalid2();

    // Files on this device that belong to no save.
    void loadSettingFlag();
    void saveSettingFlag();
    void loadBannerInfo();
    /// Makes the pending banner the current one.
    void saveBannerInfo(const std::string& imageBytes);
    void loadCustomName();
    void saveCustomName();
    /// At the end of the story: takes every item away and lists it for the treasure codex.
    void saveGameClearance();
    /// Marks the story as completed.
    void saveUserInfo();
    bool isStageClear() const;
    void saveCommentDetail(int isComment, int isRefuse);
    void getUserCommentDetail(UserCommentDetail* detail) const;

    // The account.
    void saveAccountInfo(int resultCode, int verCode, const std::string& token, bool uploadFailed);
    /// Whether the purchase ledger holds failed payments.
    bool checkFailRecord() const;
    void updateGameData(int type, int value);
    std::string getVerifyToken();
    int getPlatform();

    // Generals.
    Table<ActorAttr> dicHero;      ///< The general table (heroTable).
    NumberList heroKillId;         ///< Each general's slot of `killTxt` (heroKillIds).
    Table<ActorAttr> dicFamehero;  ///< The hall of fame (fameHeroTable).
    NumberList fameHeroKillId;     ///< (fameHeroKillIds)
    Table<HeroInfo> dicHeroInfo;   ///< (heroInfoTable)
    Table<BustHImg> dicHImg;       ///< Bust image placements (bustImageTable).
    Table<ArmyRename> dicOwnhero;  ///< Only the first row counts (ownHeroTable).
    std::string ownHeroName;       ///< The own hero's former name, before he took the player's (ownHeroFormerName).
    Table<Nation> dicNation;       ///< (nationTable)
    Table<GradeType> dicGrade;     ///< (gradeTable)
    Table<HeroSkin> heroSkin;
    Table<Spid> dicSpid;  ///< Special abilities.
    Table<HeroSpid> dicHerospid;
    Table<ActorDispatchLimit> dicDispatchLimit;
    Table<std::array<std::string, 3>> killTxt;  ///< Remarks after an attack, three to a slot (killTexts).
    NumberList levelExpA;                       ///< Experience by level - 1, of generals (actorLevelExp),
    NumberList levelExpB;                       ///< of plain (general) items (generalGoodLevelExp)
    NumberList levelExpC;                       ///< and of special items (specialGoodLevelExp).

    // Jobs.
    Table<OccupationAttr> dicJob;       ///< (jobTable)
    NumberList dicJobExtraB;            ///< Each job's image id, "imgid" (jobImageIds).
    Table<OccupationType> dicJobClass;  ///< (jobClassTable)
    Table<JobChange> dicJobchange;      ///< (jobChangeTable)
    Table<JobImage> dicJobimgid;
    Table<JobPK> dicJobPk;                       ///< Damage between classes (jobPkTable).
    Table<JobSkill> dicJobSkill;                 ///< (jobSkillTable)
    KeyedTable<std::map<int, int>> jobSkillMap;  ///< Job row to skill row to the level that learns it (jobSkillLevels).
    Table<Table<uint8_t>> dicJobTerrain;         ///< [job][terrain]: fighting strength there (jobTerrainTable).
    Table<Table<uint8_t>> dicJobWalk;            ///< [job][terrain]: movement cost (jobWalkTable).
    Table<Table<uint8_t>> jobCanUseGood;         ///< [job][item row]: not 0 when usable (jobItemTable).

    // Skills and the battlefield.
    KeyedTable<Seid> dicSeid;            ///< Special effects by id (seidMap).
    int dicSeidNum = 0;                  ///< Rows in their file, repeated ids included (seidFileCount).
    Table<SkillAttr> dicSkill;           ///< (skillList)
    KeyedTable<SkillAttr*> dicSkillMap;  ///< By `skid` (skillMap).
    Table<SkillActAttr> dicSkillAct;     ///< (skillActList)
    Table<StraightSkillAbility> dicStraightSkillAbility;  ///< (straightAbilityList)
    Table<ShootSkillAbility> dicShootSkillAbility;        ///< (shootAbilityList)
    Table<HitType> atkSe;                                 ///< Attack ranges: hit types 0 to 99 (hitTypes, with `mpSe`).
    Table<HitType> mpSe;                                  ///< Areas of effect: hit types 100 to 199.
    Table<LandformAttr> mapTerrain;                       ///< The terrains (landformList).
    Table<Table<uint8_t>> skillLandInfo;                  ///< [land effect][terrain]: 1 when the terrain lists it.
    Table<WeatherAttr> dicWeather;                        ///< (weatherList)
    Table<TimeElemAttr> dicTime;                          ///< (timeElemTable)
    Table<ArraySysAttr> dicArray;                         ///< Formations (arraySysList).
    Table<BuffInfo> dicBuff;                              ///< (buffList)
    std::unique_ptr<BattleValueData> dicBattleValue;      ///< Null without its file (battleValueData).

    /// The two kinds of range pattern under one numbering.
    const HitType& hitType(int row) const { return row < kRangePatterns ? atkSe[row] : mpSe[row - kRangePatterns]; }

    // Items.
    Table<GoodAttr> dicItem;                           ///< Its size is the number of goods (itemList).
    KeyedTable<GoodAttr*> dicItemMap;                  ///< By `good_id` (itemById).
    KeyedTable<GoodAttr*> dicItemMap2;                 ///< Category 13, by `power` (itemByPower).
    Table<ItemType> dicItemType;                       ///< (itemTypeList)
    Table<ItemInfo> dicIteminfo;                       ///< (itemInfoList)
    Table<UseEffect> dicUseEffe;                       ///< (useEffectList)
    KeyedTable<std::map<int, int>> qualityGuoziLimit;  ///< Quality to ability to the limit on fruit (qualityLimitMap).
    Table<SuitEffect> dicSuiteffect;                   ///< (suitEffectList)
    Table<SuitInfo> dicSuitinfo;                       ///< (suitInfoList)
    Table<HeCheng> dicHecheng;                         ///< Forging recipes (heChengList).
    KeyedTable<HeCheng> dicHechengMap;                 ///< By product.
    Table<HeChengFilter> dicHechengsx;                 ///< (heChengFilterList)
    /// Forging materials: XUAN_TIE, HAN_TIE, BIN_TIE, MI_YING, AO_JING, HEN_JIN, SHENG_JING.
    std::array<int, 7> hechengCailiao{};
    KeyedTable<SpecialItemList> dicSpecialItem;  ///< By gold id (specialItemMap).
    int dicSpecialItemNum = 0;                   ///< Rows in their file (specialItemCount).
    KeyedTable<int> specialLimitMap;             ///< Gold id to the largest count accepted.
    Table<EquipSort> dicZhuangbeiclass;
    Table<CustomImage> dicCustomImage;  ///< (customImageList)
    Table<CustomFrame> dicFrames;       ///< (customFrameList)
    int treasureGoodNum = 0;            ///< The treasure count (treasureCount).
    NumberList defaultGoodsA;           ///< Rows of the plain weapons (plainWeaponIds).
    NumberList defaultGoodsB;           ///< Rows of the plain armours (plainArmorIds).
    int firstFlaggedGoodIndex = -1;     ///< Row of the first consumable (firstConsumeGoodIndex).
    int itemEffectAnimNum = 0;          ///< The highest `item_effect`.
    Table<std::shared_ptr<engine::Animation>> itemEffectAnimations;  ///< Row n - 1 is `item_effect` n.

    // Stages and story.
    Table<GKInfoAttr> dicGk;                    ///< The stages (gkTable).
    Table<std::string> tips;                    ///< (tipsTable)
    Table<BigMap> dicBigMap;                    ///< (bigMapTable)
    Table<BigMapBox> dicBigMapBox;              ///< (bigMapBoxTable)
    NumberList dicBigMapRegion;                 ///< (bigMapRegionTable)
    int guide_actor_id = 0, oppo_actor_id = 0;  ///< The tutorial's guide and opponent.
    std::array<std::string, 7> guideTalk;       ///< "talk1" to "talk7".
    int talkActorNum = 4;                       ///< (talkActorCount)
    Table<TalkActor> talkActors;                ///< Speaker slots of the dialogue box.
    Table<SoundManage> dicSounds;
    Table<std::string> blockwords;  ///< (blockWords)

    // Challenges and training.
    KeyedTable<WorldBossNewData> dicWorldbossInfo;        ///< By boss (worldBossMap).
    KeyedTable<TowerData> dicTower;                       ///< By tower (towerMap).
    KeyedTable<KeyedTable<TowerStageData>> dicTowerWar;   ///< By tower, then floor (towerStageMap).
    KeyedTable<TowerSeidData> towerRandomSeid;            ///< By id (towerSeidMap).
    KeyedTable<SweepData> dicSweep;                       ///< By stage id (sweepMap).
    KeyedTable<SweepCostData> dicSweepCost;               ///< By sweep type (sweepCostMap).
    KeyedTable<NetWardData> netWard;                      ///< By stage id (netWardMap).
    KeyedTable<JuezhanData> juezhanMain;                  ///< By decisive battle (juezhanMap).
    KeyedTable<KeyedTable<JuezhanMedal>> juezhanMedal;    ///< By decisive battle, then stage (juezhanMedalMap).
    KeyedTable<KeyedTable<JuezhanReward>> juezhanReward;  ///< By decisive battle, then stage (juezhanRewardMap).
    KeyedTable<RewardView> dicRewardView;                 ///< By stage group.
    std::shared_ptr<TrainingMission> dicMission;
    KeyedTable<NewMissionData> newMission;               ///< By mission.
    KeyedTable<KeyedTable<NewMissionData>> heroMission;  ///< By general, then mission.
    Table<TrainSort> dicPeiyangclass;

    // Malls.
    Table<GoldMall> dicGoldMall, dicGoldMallOne, dicGoldMallTwo;  ///< (goldMallList, goldMallOneList, goldMallTwoList)
    Table<GoldMallAdditional> goldMallAdditional;                 ///< Table n is row n - 1 (goldMallAdditionalList).
    KeyedTable<MallClass> dicGoldMallClass;                       ///< Shops by id (mallClassMap).
    std::vector<int> goldMallClassIds;                            ///< Shop ids in display order (mallShopOrder).
    KeyedTable<GoldMall*> goldMallById;                 ///< The goods of all shops, by gold id (mallGoodsByGoldId).
    KeyedTable<Table<GoldMallFilter>> dicFilter;        ///< By shop, in file order (mallFilterMap).
    int dicFilterNum = 0;                               ///< Filters of shop 1 (mallFilterCount).
    Table<DiscountShopMall> discountShopMall;           ///< (discountShopList)
    KeyedTable<DiscountShopMall*> discountShopMallMap;  ///< By `itemID` (discountShopMap).
    Table<MeritoriousService> dicMeritorious;           ///< (meritoriousList)

    // Gifts, draws and payment.
    std::shared_ptr<QvAccountBuy> accountBuy;  ///< The purchase ledger.
    std::shared_ptr<QvGamePay> gamePay;        ///< The payment catalogue.
    int storePricesLoaded = 0;
    LuckyTableItem luckyTableItems;
    Table<DrawExchange> drawExchangeList;
    Table<DrawPayList> drawPayList;
    Table<TeamBuy> groupBuyConfig;                      ///< (teamBuyList)
    Table<ActDefaultInfo> dicActdefaultinfo;            ///< (actDefaultInfoList)
    Table<YoumiVideoBonus> dicYoumiVideoBonus;          ///< (youmiVideoBonusList)
    int bonus_num = 0;                                  ///< The sum of their probabilities (youmiBonusProbabilitySum).
    Table<RookiePack> dicRookiePack;                    ///< (rookiePackList)
    Table<NewGift> dicNewgift;                          ///< (newGiftList)
    Table<PurchaseLimitGift> goodChargeLimit;           ///< (purchaseLimitGiftList)
    KeyedTable<PurchaseLimitGift*> goodChargeLimitMap;  ///< By id (purchaseLimitGiftMap).
    Table<VipLevel> vipLevel;                           ///< (vipLevelList)
    bool vipLevelLoaded = false;
    KeyedTable<VipData> dicVip;  ///< (vipDataMap)

    // Codex, avatars and notices.
    KeyedTable<Illustrate> dicTujianClass;  ///< (tujianClassMap)
    /// Generals, gear, items (tujianWujiangMap, tujianZhuangbeiMap, tujianItemMap).
    KeyedTable<IllustrateItem> dicTujianWujiang, dicTujianZhuangbei, dicTujianDaoju;
    KeyedTable<IllustrateReward> dicTujianChengjiu;              ///< Score rewards (tujianRewardMap).
    Table<TuJian> dicTujian;                                     ///< (tuJianList)
    KeyedTable<AvatarData> dicAvatar;                            ///< (avatarMap)
    KeyedTable<AvatarFrameData> dicAvatarFrame;                  ///< (avatarFrameMap)
    KeyedTable<KeyedTable<std::vector<KanBanTalk>>> kanbanTalk;  ///< By screen type, then tab (kanBanTalkMap).
    Table<GamecenterAchievement> gamecenterAchievement;          ///< (gamecenterAchievementList)
    Table<ModuleInfo> dicModule;                                 ///< (moduleInfoList)
    Table<Notice> dicGonggao;                                    ///< Game notices, gong gao (noticeList).
    Table<Notice> dicGonggao2;                                   ///< Login notices (loginNoticeList).
    std::string gonggaoTitle, gonggaoInfo;  ///< Of the last game notice (gameNoticeTitle, gameNoticeInfo).
    Table<NoticePull> bbs;                  ///< (bbsList)
    std::vector<std::string> cloudUpload;   ///< Check ids of the players whose saves are uploaded (cloudUploadIds).

    // Ids of the predecessor game, old to new, for reading its saves.
    std::map<int, int> goldIdMap, itemIdMap, seidIdMap;        ///< (goldIdMap, goodIdMap, seidIdMap)
    std::map<std::string, int> assetNameMap;                   ///< The player tokens of "ulist.json" (ulistTokens).
    std::map<std::string, std::map<int, int16_t>> skinIdMapA;  ///< Skins by their old values (skinMapByOld).
    std::map<std::string, std::map<int, int16_t>> skinIdMapB;  ///< Skins by their new values (skinMapByNew).
    /// Its range of consumable rows (oldConsumeFirst, oldConsumeLast).
    int assetSpecialFirstId = -1, assetSpecialLastId = -1;

    // This run.
    bool hallModuleFromWritable = false;  ///< The hall's module runs from the download folder.
    bool hallModuleFromPackage = false;   ///< The hall's module came with the application.
    int trusteeMode = 0;                  ///< 1 while the computer plays the battle (auto battle).
    int maxArmyNum = 0;                   ///< The largest army seen.
    int confirmDialogScale = 1;
    int64_t battleEnterTime = 0, lastSaveTime = 0, battleEndTime = 0;  ///< Seconds since 1970.
    int battleSeconds = 0;
    bool savedSinceBattle = false;
    bool inBattleSinceSave = false;

    // The account.
    std::string playerToken;  ///< The login reply's token, sent as the game token.
    std::string verifyToken;
    std::string loadedSaveToken;  ///< Of the last loaded save; written back in place of `playerToken`.
    std::string visitorphone;
    std::string roleScode;
    std::string addictionAccount;                   ///< Named in the anti-addiction reports.
    std::map<std::string, std::string> loginValue;  ///< The values of the last login result.
    bool accountLoggedIn = false;
    bool payRecordsBeforeLogin = false;   ///< "Before login": start-up found no valid stored account.
    int payRecordVer = 0;                 ///< "verCode" of the pay records.
    bool isUpFail = false;                ///< An upload of pay records failed.
    bool checkFailOnPayDownload = false;  ///< The next pay records are followed by a check of the failed payments.
    int realNameAge = -2;                 ///< -2 until the real-name check has answered.
    int loginIntervalTime = 0, maxDeviceNum = 0, todayLoginDeviceNum = 0;
    int vipLv = -1;  ///< -1 until the server has answered.
    int svipLevel = 0;
    int payMoney = 0;

    // The notice and the banner.
    bool noticeReceived = false;
    std::string noticeTitle, noticeMainBody, noticeGameName;
    int bannerVersion = -1;
    std::string bannerUrl;  ///< Opened by a touch.
    std::shared_ptr<QVImage> bannerImage;
    int bannerNewVersion = 0;   ///< The pending banner, while its image downloads (newBannerVersion).
    std::string bannerOpenUrl;  ///< The pending banner's address (newBannerUrl).

    // What the services last answered.
    std::unique_ptr<OnlineReplies> replies;  ///< Those kept as JSON: sign-in, avatars, showcase, credits, world boss.
    KeyedTable<int> specialItemCounts;       ///< Special goods held, by gold id (specialGoodsNum).
    KeyedTable<NewPayGift> payGifts;         ///< By gold id.
    std::map<int, int> illustrateAbilityAdds, illustrateTalentAdds, illustrateSkillAdds;  ///< Earned in the codex.
    bool newerSignInReplied = false;
    bool newerSignInAvailable = false;  ///< The newcomer has not signed in today.
    bool activitySignInReplied = false;
    bool activitySignInRedDot = false;
    int64_t activitySignInShownTime = 0;  ///< When it last opened by itself.
    bool creditsConditionReceived = false;
    bool creditsItemsReceived = false;
    bool isActReward = false, isNewActReward = false;  ///< Reward badges of the activities.
    int isGetAll = 0;

private:
    /// Lets the job classes in the item's `cid` use it.
    void allowListedClasses(const GoodAttr& item);
};

inline ChessData* qvData = nullptr;
