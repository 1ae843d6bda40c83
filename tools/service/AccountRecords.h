#pragma once

#include <span>

#include "service/RecordShapes.h"

/// Every record that the service keeps in an account. Each is defined once, in tools/service/AccountRecords.cpp, and
/// joins `accountRecords` as it is defined.
namespace service {

/// The stage starts of the day, the starts held by their tries, the stages won and the goods that rewards left owing.
extern const Record kStageStarts, kStageTries, kStageWins, kOwedGoods;
/// The exchange gifts whose grant the game has told, which the purchase ledger lists; those that a claim passed, and
/// those passed once more to another claim.
extern const Record kUsedGifts, kPassedGifts, kPassedAgainGifts;
/// What it bought in the discount shop and exchanged for credits; its boxes' openings since each one's guarantee, and
/// its draws of them.
extern const Record kDiscountBought, kCreditExchanges, kBoxOpens, kBoxDraws;
/// Its part in each group buy, its month cards, its sign-ins, its funds, its tower's cleared floors, the kills of its
/// treasure hunt and its minutes at the menu.
extern const Record kGroupBuys, kMonthCards, kSignIns, kWelfare, kTowerClears, kHuntKills, kMenuMinutes;
/// The saves of its slots that were looked into, its lucky draws, its community rewards, its best scores on the boards,
/// the gift codes it used, and its VIP gifts and rewards.
extern const Record kInspectedSaves, kLuckyDraw, kCommunityClaims, kBoardScores, kGiftCodes, kVipGifts, kVipRewards;
/// The name that its rankings show, the latest of its forges, the replays it uploaded, its name and its looks.
extern const Record kRankingName, kForges, kReplays, kName, kAvatarId, kAvatarFrameId;
/// The scene and the companion that its showcase shows.
extern const Record kShownScene, kShownCompanion;
/// Its letters, its achievements and the verify token of its login.
extern const Record kMails, kAchievements, kPlayerToken;
/// The receipts it took, the goods owed to its playthroughs and in pieces, and its ledger's version. Its gold and what
/// it spent, its purchases, the goods that its receipts fetched, its special goods and its orders have records too,
/// which the features reach through the purchases' door alone (`goldOf`/`addGold`, `purchasesOf`/`addPurchase`,
/// `receiveGoods`, `specialGoodsOf`/`addSpecialGoods`, `ordersOf` and the functions of the paid orders).
extern const Record kReceiptsTaken, kGameOwed, kOwedPieces, kLedgerVersion;
/// The offers shown to it, the orders it made, its limited gifts' periods, its pieces bought in the mall, its exchanges
/// in the shop, its pop-up gifts' buy logs and states, and its recharge rewards claimed.
extern const Record kShownOffers, kOrdersMade, kLimitGiftPeriods, kMallBought, kShopExchange, kPopGiftBuyLogs,
    kPopGiftStates, kPayActivityClaims, kDayPayClaims;
/// Its daily tasks, the day it last logged in to them and the progress that the game uploaded; its codex.
extern const Record kDayTasks, kDayTaskLogin, kTaskProgress, kCodex;
/// The signs of its stage starts, the stages that each playthrough won, its challenges' best scores and log, its
/// tower's floors, its bosses' hurt and the fight begun.
extern const Record kStageSigns, kPlaythroughWins, kGameWins, kDecisiveScores, kChallengeLog, kTowerFloors, kBossHurt,
    kBossFight;
/// Its world boss: its fights, its damage, its last hit, its best and the difficulty.
extern const Record kWorldBossFights, kWorldBossDamage, kWorldBossLastHit, kWorldBossBest, kWorldBossDifficulty;
/// Its treasure hunt, its generals' training (counted, owed and returned), its story's variables, its notices and its
/// data's state.
extern const Record kHunt, kWashes, kWashesOwed, kWashesReturned, kScriptVariables, kRedDots, kDataState;
/// What it keeps of its games: its cloud's saves and files, its named saves, its slots, its permission, its replays'
/// files.
extern const Record kCloudSaves, kSaveFiles, kCloudSaveFiles, kNamedSaveFiles, kCloudSlots, kCloudPermission,
    kFightFiles;
/// Who it is: its player id, when it was made, whether its id is verified or it is banned, its hall's token, its
/// devices, the device whose number a visitor's account is, the try of its login, and whether it was made from an
/// address that was not its device's holder's; and the phone's number that the hall shows.
extern const Record kPlayerId, kCreateTime, kIdVerified, kBanned, kHallToken, kDevices, kLoginDevice, kAccountTry,
    kMadeElsewhere, kPhone;
/// Every record that the service keeps in an account, each member once. A member that is not among them is one
/// that no route reads.
std::span<const Record* const> accountRecords();

}  // namespace service
