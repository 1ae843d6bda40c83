/*
 * Builds one list of the account members that have a record, each with its key, a phrase for the
 * player and the text of its shape. Each Record adds its own address to the list as it is
 * constructed, so defining the object is all the registration there is. The definitions run during
 * static initialization, from top to bottom, and that order is the order of the list. Readers then
 * get the whole list through accountRecords, as a view and not a copy. The shape texts are only
 * stored here; nothing in these functions compares an account with them.
 */
#include "service/AccountRecords.h"

#include <vector>

#include "service/PurchaseRecords.h"
#include "service/Store.h"

namespace service {

namespace {

/// The records in the order of their definitions below.
std::vector<const Record*>& recordsDefined() {
    // Built on the first call, not at a fixed point of static initialization, so the first Record
    // constructed finds a working vector wherever it is defined. A plain global could still be
    // unconstructed at that moment. Since it is finished before that Record's constructor returns,
    // it is also destroyed after that static Record at exit.
    static std::vector<const Record*> defined;
    return defined;
}

}  // namespace

// The parameters share the fields' names, and within the parentheses the parameter is meant: the
// text comes from the ShapeText passed in, not from the field being set.
Record::Record(const char* member, const char* keeps, ShapeText shape)
    : member(member), keeps(keeps), shape(shape.text()) {
    // The list keeps the address, not a copy, so a Record has to stay alive as long as anyone
    // reads the list. Namespace-scope objects do; a local or temporary one would leave a dangling
    // pointer behind. Nothing looks for a member that is already listed, so a second Record for
    // the same key becomes a second entry.
    recordsDefined().push_back(this);
}

// Call it once static initialization is over: an initializer in another source file may run
// earlier and see an empty or partial list. The span points into the vector's own storage, so
// constructing another Record later can move the entries and leave an older span dangling.
std::span<const Record* const> accountRecords() {
    return recordsDefined();
}

// What the player is told that a record keeps, and the shape that the service writes it in. A new member of an
// account has its row here, or no route may read it.
const Record kStageStarts{"stageStarts", "its stage starts", "{{day:int,count:int}}"};
// Braces around named fields describe one object, and braces around a bare shape describe values
// under free keys. So this reads as objects by key, such as
// {"7":{"try":"a","sign":"b","paid":true,"day":3}}. The phrase is the same as for stageStarts: it
// is wording for the player and cannot tell records apart.
const Record kStageTries{"stageTries", "its stage starts", "{{try:str,sign:str,paid:bool,day:int}}"};
const Record kStageWins{"stageWins", "its won stages", "{int}"};
const Record kOwedGoods{"owedGoods", "the goods owed to it", "{int}"};
const Record kUsedGifts{"usedGifts", "its exchange gifts", "{int}"};
const Record kPassedGifts{"passedGifts", "its exchange gifts", "{str}"};
const Record kPassedAgainGifts{"passedAgainGifts", "its exchange gifts", "{bool}"};
const Record kDiscountBought{"discountBought", "its purchases in the mall", "{int}"};
const Record kCreditExchanges{"creditExchanges", "its exchanges", "{{int}}"};
const Record kBoxOpens{"boxOpens", "its boxes", "{int}"};
// A single number for the account, unlike boxOpens above, which has a number under each key.
const Record kBoxDraws{"boxDraws", "its boxes", "int"};
const Record kGroupBuys{"groupBuys", "its group buys",
                        "{{tickets:int,ticketDay:int,bought:[{itemID:int,costNum:int,tickNum:int}],refunded:bool}}"};
const Record kMonthCards{"monthCards", "its month cards", "{{counted:int,lastDay:int,collectedDay:int}}"};
const Record kSignIns{"signIns", "its sign-ins", "{{signs:[int]}}"};
// Three levels of keys before the value, as in {"a":{"b":{"c":1}}}; the innermost value may be of
// any kind.
const Record kWelfare{"welfare", "its funds", "{{{any}}}"};
const Record kTowerClears{"towerClears", "its tower", "{{any}}"};
const Record kHuntKills{"huntKills", "its treasure hunt", "int"};
const Record kMenuMinutes{"menuMinutes", "its time at the menu", "int"};
const Record kInspectedSaves{"inspectedSaves", "its saves", "{str}"};
const Record kLuckyDraw{
    "luckyDraw", "its draws",
    "{{draws:int,freeTicketDay:int,tickets:int,points:int,taken:{int},log:[{drawDate:int,itemID:int,itemNum:int}]}}"};
const Record kCommunityClaims{"communityClaims", "its community rewards", "{[any]}"};
const Record kBoardScores{"boardScores", "its rankings", "{{at:int,best:int}}"};
const Record kGiftCodes{"giftCodes", "its gift codes", "{int}"};
const Record kVipGifts{"vipGifts", "its VIP rewards", "{int}"};
const Record kVipRewards{"vipRewards", "its VIP rewards", "{int}"};
// AccountIndex finds accounts by this same key, through kNamedMembers, so a renamed key has to
// change in both places.
const Record kRankingName{"rankingName", "its rankings", "str"};
const Record kForges{"forges", "its forging", "[{recipe:int,times:int,at:int}]"};
const Record kReplays{"replays", "its replays", "[str]"};
const Record kName{"name", "its name", "str"};
const Record kAvatarId{"avatar_id", "its looks", "int"};
const Record kAvatarFrameId{"avatar_frame_id", "its looks", "int"};
// Despite the key, this belongs to the showcase and not to the ranking boards, whose scores are
// under boardScores.
const Record kShownScene{"board_id", "its showcase", "int"};
const Record kShownCompanion{"board_man_id", "its showcase", "int"};
const Record kMails{"mails", "its letters",
                    "[{emailID:int,title:str,content:str,status:int,received:bool,goods:[{gold_id:int,num:int}]}]"};
// The keys matter beyond this record: AccountIndex lists the member in kCountedMembers and counts
// how many accounts hold each key.
const Record kAchievements{"achievements", "its achievements", "{any}"};
const Record kPlayerToken{"playerToken", "its login", "str"};

// What it holds and has spent.
const Record kHeldGold{"gold", "its gold", "int"};
const Record kSpentGold{"goldSpent", "its gold", "int"};
const Record kPurchaseCounts{"purchases", "its purchases", "{int}"};
const Record kReceivedGoods{"receivedGoods", "its purchases", "{int}"};
const Record kReceiptsTaken{
    "receiptsTaken", "its receipts",
    "[{id:str,goldId:int,units:int,held:bool,pieces:bool,game:str,stage:int,win:str,replaced:bool}]"};
const Record kGameOwed{"gameOwed", "the goods owed to it", "{{{int}}}"};
const Record kOwedPieces{"owedPieces", "the goods owed to it", "{int}"};
const Record kSpecialGoods{"specialGoods", "its special goods", "{int}"};
const Record kLedgerVersion{"ledgerVersion", "its purchases", "int"};
const Record kPurchaseKeys{"purchaseKeys", "its purchases",
                           "[{key:str,made:bool,givenUp:bool,at:int,answer:{status:int,type:str,body:str}}]"};
const Record kShownOffers{"shownOffers", "its offers", "[any]"};
const Record kOrdersMade{"ordersMade", "its orders", "int?"};
// AccountIndex leaves this member out of what it keeps beside the account's row, because orders
// have rows of their own.
const Record kOrdersHeld{"orders", "its orders", "{{paid:bool,opened:int}}"};
const Record kOrderRowCount{"orderRows", "its orders", "int"};
const Record kPaidOrderSums{"paidOrders", "its orders",
                            "{count:int,fen:int,fenByDay:{int},goods:{int},activities:{{int}},popGifts:{int}}"};
const Record kLimitGiftPeriods{"limitGiftPeriods", "its limited gifts", "{{before:int,period:int}}"};
const Record kMallBought{"mallBought", "its purchases in the mall", "{int}"};
const Record kShopExchange{"shopExchange", "its exchanges", "{{extimes:int,gold_id:int,objectid:int,reftime:int}}"};
const Record kPopGiftBuyLogs{"popGiftBuyLogs", "its offers", "{any}"};
const Record kPopGiftStates{"popGifts", "its offers", "{{pop_status:int,pop_time:int,gold_buys:int}}"};
const Record kPayActivityClaims{"payActivityClaims", "its recharge rewards", "{{bool}}"};
const Record kDayPayClaims{"dayPayClaims", "its recharge rewards", "{{bool}}"};
// What it did.
const Record kDayTasks{"dayTasks", "its daily tasks",
                       "{{since:int,tasks:[int],scores:[int],mallBefore:{int},paidBefore:{int}}}"};
const Record kDayTaskLogin{"dayTaskLogin", "its daily tasks", "int"};
const Record kTaskProgress{"taskProgress", "its daily tasks", "[any]"};
const Record kCodex{"codex", "its codex", "{tasks:{any},grades:{any}}"};
const Record kStageSigns{"stageSigns", "its stage starts", "{str}"};
const Record kPlaythroughWins{"playthroughWins", "its won stages", "[int]"};
// Each entry is read through for its game, once in the list, and its wins for the stage: none of them null.
const Record kGameWins{"gameWins", "its won stages", "[{game:key,wins:[int!]!}!]"};
const Record kDecisiveScores{"decisiveScores", "its challenges", "{int}"};
const Record kChallengeLog{"challengeLog", "its challenges", "[any]"};
const Record kTowerFloors{"towerFloors", "its tower", "{int}"};
const Record kBossHurt{"bossHurt", "its bosses", "{int}"};
// One object for the account, not one for each key, so it has room for a single fight at a time.
const Record kBossFight{"bossFight", "its bosses", "{bossID:int,since:int}"};
const Record kWorldBossFights{"worldBossFights", "its world boss", "{{int}}"};
const Record kWorldBossDamage{"worldBossDamage", "its world boss", "{int}"};
const Record kWorldBossLastHit{"worldBossLastHit", "its world boss", "{int}"};
const Record kWorldBossBest{"worldBossBest", "its world boss", "{int}"};
const Record kWorldBossDifficulty{"worldBossDifficulty", "its world boss", "int"};
const Record kHunt{"hunt", "its treasure hunt", "{signs:[int],lastSign:int,tasks:[int],shop:{int},actShop:{int}}"};
const Record kWashes{"washes", "its generals' training", "{int}"};
const Record kWashesOwed{
    "washesOwed", "its generals' training",
    "[{id:str,hid:int,counted:bool,price:int,gold:bool,goods:int,attribute:any,guoziInfo:any,game:str}]"};
// Entries have the fields of washesOwed without attribute, guoziInfo and game.
const Record kWashesReturned{"washesReturned", "its generals' training",
                             "[{id:str,hid:int,counted:bool,price:int,gold:bool,goods:int}]"};
const Record kScriptVariables{"scriptVariables", "its story's progress", "{any}"};
const Record kRedDots{"redDots", "its notices", "any"};
const Record kDataState{"dataState", "its data's state", "{int}"};
// What it keeps of its games.
const Record kCloudSaves{"cloudSaves", "its saves", "{{{any}}}"};
const Record kSaveFiles{"saveFiles", "its saves", "{{{any}}}"};
const Record kCloudSaveFiles{"cloudSaveFiles", "its saves", "{{str}}"};
const Record kNamedSaveFiles{"namedSaveFiles", "its saves", "{str}"};
const Record kCloudSlots{"cloudSlots", "its saves", "bool"};
const Record kCloudPermission{"cloudPermission", "its saves", "int"};
// A list under each key, as in {"a":[{"id":"x","type":1,"file":"y"}]}.
const Record kFightFiles{"fightFiles", "its replays", "{[{id:str,type:int,file:str}]}"};
// Who it is.
const Record kPlayerId{"playerID", "its player id", "int"};
const Record kCreateTime{"createTime", "its login", "int"};
const Record kIdVerified{"idVerified", "its login", "bool"};
const Record kBanned{"banned", "its login", "bool"};
const Record kHallToken{"hallToken", "its login", "str"};
// Holds one day only, with the ids as keys, so an id cannot appear twice:
// {"day":5,"ids":{"x":true}}.
const Record kDevices{"devices", "its devices", "{day:int,ids:{bool}}"};
// This key and the next come from Store's constants, so the record follows if Store changes its
// spelling.
const Record kLoginDevice{Store::kVisitorDevice, "its devices", "str"};
const Record kAccountTry{Store::kLoginTry, "its login", "str"};
const Record kMadeElsewhere{"madeFromElsewhere", "its login", "bool"};
const Record kPhone{"phone", "its phone's number", "str"};

}  // namespace service
