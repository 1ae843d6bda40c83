/*
 * Ties the endpoints and the other posted paths to their routes on the service and to the kind of
 * request each one is, and checks at compile time that these tables agree. Two tables hold the
 * rows: one is keyed by endpoint number, the other lists paths that have no endpoint. Smaller
 * lists beside them name the exceptions: answer-only grants, empty slots and shared paths. Each
 * check is a constexpr function followed by a static_assert, so a bad row stops the build with a
 * message instead of misrouting a call. At run time `kindOfPath` and `isReservedSlot` only search
 * the constant tables, so they keep no state and need no order of calls.
 */
#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "data/Endpoint.h"
#include "data/Request.h"

// One row of `kEndpointPaths`. The rows are brace lists filled by position, so moving or inserting
// a member here changes the meaning of the whole table.
struct EndpointPath {
    // Converted to int, this is the row's slot number in the address table, which is why the
    // checks below care about its range, its order and its gaps.
    Endpoint endpoint;
    // Compared whole and with its case, so "/getUserDrawInfo_new" and "/getuserdrawinfo" are two
    // different routes. The view points at a string literal, which lives as long as the program.
    std::string_view path;
    // A row that stops after its path still compiles: aggregate initialisation then sets this to
    // `Request{}`, the zero value, which `everyRowHasAKind` looks for.
    Request kind;
};

// Rows stand in rising order of endpoint number. A new row can call for edits elsewhere in this
// header: `kPaidInItsAnswer` needs a reason if the kind is `PaidInItsAnswer`, `kSharedPaths` needs
// the pair if the path is already in use, and `kReservedSlots` must give up the number if it was
// listed there.
inline constexpr EndpointPath kEndpointPaths[] = {
    {Endpoint::GetUsersVipInfo, "/getusersvipinfo", Request::GamesOwn},
    {Endpoint::GetPayById, "/getpaybyid", Request::GamesOwn},
    {Endpoint::GetGoods, "/getGoods_new", Request::GamesOwn},
    {Endpoint::Upload, "/Upload", Request::Players},
    {Endpoint::Download, "/Download", Request::Players},
    {Endpoint::GetVer, "/getVer", Request::GamesOwn},
    {Endpoint::Login, "/Login2017", Request::Players},
    {Endpoint::VisitorLogin, "/vlogin2017", Request::GamesOwn},
    {Endpoint::ExchangeRecord, "/dhrecord", Request::GamesOwn},
    {Endpoint::GetConfig, "/getConfig", Request::GamesOwn},
    {Endpoint::CreatePay, "/createpay", Request::Players},
    {Endpoint::ThirdPartyLogin, "/tpLogin", Request::Players},
    {Endpoint::SetClientResult, "/setClentResult", Request::GamesOwn},
    {Endpoint::NetState, "/netstate", Request::GamesOwn},
    {Endpoint::CheckItem, "/checkItem", Request::Players},
    {Endpoint::PayIosComplete, "/payIOSComplete2017_New", Request::GamesOwn},
    {Endpoint::RecordPayInfo, "/recordpayinfo2017", Request::Players},
    {Endpoint::UserExchange, "/userdh2017", Request::PaidInItsAnswer},
    {Endpoint::UserExchangeComplete, "/userdhcomplete2017", Request::GamesOwn},
    {Endpoint::CheckStage, "/checkstage", Request::GamesOwn},
    {Endpoint::BuyShopItem, "/buyShopItem", Request::Players},
    {Endpoint::BuyCurrencyShop, "/buyCurrencyShop", Request::Players},
    {Endpoint::ComposeRecord, "/composerecord", Request::GamesOwn},
    {Endpoint::MeltingRecord, "/meltingrecord", Request::GamesOwn},
    {Endpoint::GetGroupBuyInfo, "/getgroupbuyinfo", Request::GamesOwn},
    {Endpoint::GetUserDataState, "/getuserdatastate", Request::GamesOwn},
    {Endpoint::UpdateUserDataState, "/updateuserdatastate", Request::GamesOwn},
    {Endpoint::UserDraw, "/userdraw", Request::OwedGrant},
    {Endpoint::ExchangeItem, "/exchangeitem", Request::OwedGrant},
    {Endpoint::GetUserDrawInfo, "/getuserdrawinfo", Request::GamesOwn},
    {Endpoint::GetDrawTick, "/getdrawtick", Request::Players},
    {Endpoint::BuyGroupBuyItem, "/buygroupbuyitem", Request::Players},
    {Endpoint::GetCashback, "/getcashback", Request::Players},
    {Endpoint::GetTickDay, "/getTickDay", Request::Players},
    {Endpoint::GetUserVipInfo, "/getuservipinfo", Request::Players},
    {Endpoint::GetVipReward, "/getvipreward", Request::OwedGrant},
    {Endpoint::BuyDiscountItem, "/buydiscountitem", Request::Players},
    {Endpoint::GetDiscountBuyInfo, "/getdiscountbuyinfo", Request::GamesOwn},
    {Endpoint::GetUserPayActivityList, "/getuserpayactivitylist", Request::GamesOwn},
    {Endpoint::UpdateUserPayActivityGifts, "/updateuserpayactivitygifts", Request::OwedGrant},
    {Endpoint::GetUserActSumMoney, "/getuseractsummoney", Request::GamesOwn},
    {Endpoint::CloudSaveFileInfo, "/cloudsave/getsavefileinfo", Request::GamesOwn},
    {Endpoint::CloudSaveUpload, "/cloudsave/upload", Request::Players},
    {Endpoint::CloudSaveDownload, "/cloudsave/download", Request::Players},
    {Endpoint::CloudSaveUploadNotCheck, "/cloudsave/uploadNotCheck", Request::Players},
    {Endpoint::CloudSavePermission, "/cloudsave/getpermission", Request::GamesOwn},
    {Endpoint::IdentityCheck, "/2019/bscheck", Request::Players},
    {Endpoint::NewbieSignStatus, "/sign/getNewBieStatus", Request::GamesOwn},
    {Endpoint::NewbieSignAward, "/sign/newBieGetAward", Request::OwedGrant},
    {Endpoint::ActivitySignStatus, "/sign/getActivitySignStatus", Request::GamesOwn},
    {Endpoint::ActivitySignAward, "/sign/getActivitySignAward", Request::OwedGrant},
    {Endpoint::CreditsActivities, "/siexchange/getActivities", Request::GamesOwn},
    {Endpoint::CreditsCondition, "/siexchange/getCondition", Request::GamesOwn},
    {Endpoint::CloudSaveGetCloud, "/cloudsave/getCloud", Request::GamesOwn},
    {Endpoint::CreditsActivitiesAndCondition, "/siexchange/getActivitiesAndCond", Request::GamesOwn},
    {Endpoint::CreditsExchange, "/siexchange/exchange", Request::Players},
    {Endpoint::CreditsGoods, "/siexchange/getGoods", Request::GamesOwn},
    {Endpoint::CloudSaveLogOp, "/cloudsave/logop", Request::GamesOwn},
    {Endpoint::ChannelIdCard, "/2019/channelidcard", Request::Players},
    {Endpoint::GetUserDayPayActivityList, "/getuserdaypayactivitylist", Request::GamesOwn},
    {Endpoint::GetUserActDayNumAndSumMoney, "/getuseractdaynumandsummoney", Request::Players},
    {Endpoint::UpdateUserDayPayGifts, "/updateuserdaypaygifts", Request::OwedGrant},
    {Endpoint::UpdateUserDayNumGifts, "/updateuserdaynumgifts", Request::OwedGrant},
    {Endpoint::WorldBossList, "/worldboss/list", Request::GamesOwn},
    {Endpoint::ListAvatar, "/avatar/listAvatar", Request::GamesOwn},
    {Endpoint::ListAvatarFrame, "/avatar/listAvatarFrame", Request::GamesOwn},
    {Endpoint::ChangeAvatar, "/avatar/changeAvatar", Request::Players},
    {Endpoint::GetAvatar, "/avatar/get", Request::GamesOwn},
    {Endpoint::GetUserDayTaskActivityList, "/getuserdaytaskactivitylist", Request::GamesOwn},
    {Endpoint::UpdateUserDayTaskScoreReward, "/updateuserdaytaskscorereward", Request::OwedGrant},
    {Endpoint::UpdateUserDayTaskListReward, "/updateuserdaytasklistreward", Request::OwedGrant},
    {Endpoint::ListBoardMan, "/board/listBoardMan", Request::GamesOwn},
    {Endpoint::ListBoard, "/board/listBoard", Request::GamesOwn},
    {Endpoint::GetBoard, "/board/get", Request::GamesOwn},
    {Endpoint::ChangeBoard, "/board/changeBoard", Request::Players},
    {Endpoint::AddBoardMan, "/board/addboardman", Request::Players},
    {Endpoint::AddBoard, "/board/addboard", Request::Players},
    {Endpoint::GetUserGoldNum, "/getusergoldnumbyplatform", Request::GamesOwn},
    {Endpoint::GetUserMonthCardList, "/getusermonthcardlist", Request::GamesOwn},
    {Endpoint::CheckUserBuyMonthCard, "/checkuserbuymonthcard", Request::Players},
    {Endpoint::GetXiguoConfig, "/getXiguoConfig", Request::GamesOwn},
    {Endpoint::ReduceUserXiguoGold, "/reduceUserXiguoGold", Request::Players},
    {Endpoint::GetServiceTime, "/getServiceTime", Request::GamesOwn},
    {Endpoint::GetChallengeGKGroupConfig, "/getChallengeGKGroupConfig", Request::GamesOwn},
    {Endpoint::GetChallengeGKConfig, "/getChallengeGKConfig", Request::Players},
    {Endpoint::UploadUserChallengeGKPassLog, "/uploadUserChallengeGKPassLog", Request::GamesOwn},
    {Endpoint::EnterChallengeGKReq, "/enterChallengeGKReq", Request::Players},
    {Endpoint::UploadUserChallengeGKWarNumLog, "/uploadUserChallengeGKWarNumLog", Request::GamesOwn},
    {Endpoint::CheckUserGameBan, "/checkusergameban", Request::GamesOwn},
    {Endpoint::CheckLoginDevice, "/checkLoginDevice", Request::GamesOwn},
    {Endpoint::QuitLoginDevice, "/quitLoginDevice", Request::Players},
    {Endpoint::GetTujianInfo, "/getTujianInfo", Request::GamesOwn},
    {Endpoint::ClientTujianCheck, "/clientTujianCheck", Request::GamesOwn},
    {Endpoint::GetTujianReward, "/getTujianReward", Request::PaidInItsAnswer},
    {Endpoint::ExchangeVipGift, "/exchangevipgift", Request::OwedGrant},
    {Endpoint::GetMwWorldBoss, "/getMwWorldBoss", Request::GamesOwn},
    {Endpoint::SetMwWorldBossWarStart, "/setMwWorldBossWarStart", Request::Players},
    {Endpoint::SetMwWorldBossWarEnd, "/setMwWorldBossWarEnd", Request::OwedGrant},
    {Endpoint::GetMwWorldBossLb, "/ranksys/getMwWorldBossLb", Request::GamesOwn},
    {Endpoint::UploadWarVideo, "/cloudsave/uploadWarVideo", Request::Players},
    {Endpoint::DownloadWarVideo, "/cloudsave/downloadWarVideo", Request::Players},
    {Endpoint::GetTower, "/getTower", Request::GamesOwn},
    {Endpoint::GetTowerInfo, "/getTowerInfo", Request::GamesOwn},
    {Endpoint::GetTowerRank, "/getTowerRank", Request::Players},
    {Endpoint::SetTowerWarEnd, "/setTowerWarEnd", Request::OwedGrant},
    {Endpoint::SetTowerWarSweep, "/setTowerWarSweep", Request::OwedGrant},
    {Endpoint::ResetTower, "/resetTower", Request::Players},
    {Endpoint::UserStartGKInfo2024, "/userStartGKInfo2024", Request::Players},
    {Endpoint::GetUserStartGKInfo2024, "/getUserStartGKInfo2024", Request::GamesOwn},
    {Endpoint::UpdateUserGKReward2024, "/updateUserGKReward2024", Request::OwedGrant},
    {Endpoint::SweepUserGKReward2024, "/sweepUserGKReward2024", Request::OwedGrant},
    {Endpoint::GetActDirectShop, "/getActDirectShop", Request::GamesOwn},
    {Endpoint::GetBossBattle, "/getBossBattle", Request::GamesOwn},
    {Endpoint::GetBossBattleHistoryScore, "/getBossBattleHistoryScore", Request::GamesOwn},
    {Endpoint::SetBossBattleWarEnd, "/setBossBattleWarEnd", Request::PaidInItsAnswer},
    {Endpoint::GetActivityWelfare, "/getActivityWelfare", Request::GamesOwn},
    {Endpoint::GetActivityWelfareItemStatu, "/getActivityWelfareItemStatu", Request::GamesOwn},
    {Endpoint::GetActivityWelfareReward, "/getActivityWelfareReward", Request::OwedGrant},
    {Endpoint::CheckVersionInfo, "/checkversioninfo", Request::GamesOwn},
    {Endpoint::GetServerErrorInfo, "/getservererrorinfo", Request::GamesOwn},
    {Endpoint::GetGamePayGiftInfo, "/getGamePayGiftInfo", Request::GamesOwn},
    {Endpoint::BuyAndSendPayGiftReward, "/buyAndSendPayGiftReward", Request::Players},
    {Endpoint::GetUserPopGiftLabel, "/getUserPopGiftLabel", Request::GamesOwn},
    {Endpoint::GetUserLabelAndPopGiftConfig, "/getUserLabelAndPopGiftConfig", Request::GamesOwn},
    {Endpoint::UploadUserPopGiftPopLog, "/uploadUserPopGiftPopLog", Request::GamesOwn},
    {Endpoint::CreateUserPopGiftBuyLog, "/createUserPopGiftBuyLog", Request::Players},
    {Endpoint::UpdateUserPopGiftBuyLog, "/updateUserPopGiftBuyLog", Request::GamesOwn},
    {Endpoint::UpdateUserPopGiftGoldBuyLog, "/updateUserPopGiftGoldBuyLog", Request::Players},
    {Endpoint::CheckUserPopGiftCount, "/checkUserPopGiftCount", Request::Players},
    {Endpoint::GetUserRedDots, "/getUserRedDots", Request::GamesOwn},
    {Endpoint::GetGlobalVar, "/getGlobalVar", Request::GamesOwn},
    {Endpoint::UpdateGlobalVar, "/updateGlobalVar", Request::GamesOwn},
    {Endpoint::GetBindBoxInfo, "/getBindBoxInfo", Request::Players},
    {Endpoint::OpenBindBox, "/openBindBox", Request::OwedGrant},
    {Endpoint::GetOptionalBoxInfo, "/getOptionalBoxInfo", Request::Players},
    {Endpoint::OpenOptionalBox, "/openOptionalBox", Request::OwedGrant},
    {Endpoint::GetTujianReward2, "/getTujianReward", Request::PaidInItsAnswer},
    {Endpoint::UserGameDownload, "/userGameDownload", Request::Players},
    {Endpoint::GetPlayerInfo, "/getPlayerInfo", Request::GamesOwn},
    {Endpoint::GameTimer, "/GameTimer", Request::GamesOwn},
    {Endpoint::GetMonthTaskActivity, "/getMonthTaskActivity", Request::GamesOwn},
    {Endpoint::GetMonthTaskActivitySignReward, "/getMonthTaskActivitySignReward", Request::OwedGrant},
    {Endpoint::GetMonthTaskActivityShopReward, "/getMonthTaskActivityShopReward", Request::OwedGrant},
    {Endpoint::GetMonthTaskWelfareReward, "/getActivityWelfareReward", Request::OwedGrant},
    {Endpoint::GetMonthTaskActivityReward, "/getMonthTaskActivityReward", Request::OwedGrant},
    {Endpoint::UpdateMonthTaskActivityGK, "/updateMonthTaskActivityGK", Request::GamesOwn},
    {Endpoint::OwedGoods, "/owedGoods", Request::GamesOwn},
};

/// A path that the game posts to, or opens, that no endpoint names: the signed posts to the API host and the
/// rankings' host, the older forms, the downloads and the pages. A route of the service is declared here or in
/// `kEndpointPaths`, with its kind.
struct PostedPath {
    // Must differ from the other paths of this table and from those of `kEndpointPaths`. An entry
    // that ends in a slash, such as "/replayfile/", is matched by `kindOfPath` as it stands, not
    // as a prefix of longer paths.
    std::string_view path;
    // Falls back to `Request{}` when a row leaves it out, just as in `EndpointPath`, and the same
    // templates check both tables.
    Request kind;
};

// The order of these rows carries no meaning, unlike that of `kEndpointPaths`, because no slot
// number depends on it. Before adding a path, look for it in the endpoints' table too:
// `eachPathIsDeclaredOnce` refuses it in both.
inline constexpr PostedPath kPostedPaths[] = {
    {"/1.1/classes/Access", Request::GamesOwn},
    {"/1.1/classes/Banner", Request::GamesOwn},
    {"/1.1/classes/Eggs", Request::GamesOwn},
    {"/1.1/classes/Notice", Request::GamesOwn},
    {"/1.1/requestSmsCode", Request::Players},
    {"/2019/getUserInfo", Request::GamesOwn},
    {"/addiction_prevention/canPay", Request::GamesOwn},
    {"/addiction_prevention/channel_online", Request::GamesOwn},
    {"/addiction_prevention/report_online", Request::GamesOwn},
    {"/checkitemlist", Request::GamesOwn},
    {"/checktaskprogress", Request::GamesOwn},
    {"/checkupdate", Request::GamesOwn},
    {"/checkuserlimitgift", Request::Players},
    {"/children.html", Request::GamesOwn},
    {"/completedaytaskgoldgift", Request::Players},
    {"/downloadsavefile/", Request::Players},
    {"/gamebind", Request::GamesOwn},
    {"/gameglobalachievement", Request::Players},
    {"/gamelogin", Request::GamesOwn},
    {"/getMwWorldBossLb", Request::GamesOwn},
    {"/getUserDrawInfo_new", Request::GamesOwn},
    {"/getaccountid", Request::GamesOwn},
    {"/getbannerinfo", Request::GamesOwn},
    {"/getemailgoods", Request::OwedGrant},
    {"/getemaillist", Request::GamesOwn},
    {"/getgameachievement", Request::Players},
    {"/getgamelist", Request::GamesOwn},
    {"/getgamemallinfo", Request::GamesOwn},
    {"/getmyactivity", Request::GamesOwn},
    {"/getnewgiftinfo", Request::GamesOwn},
    {"/getprofile", Request::GamesOwn},
    {"/getreplaylist", Request::GamesOwn},
    {"/getsavefilelist", Request::GamesOwn},
    {"/getUserInfo", Request::GamesOwn},
    {"/getuserdaytaskactivitylistback", Request::GamesOwn},
    {"/getuserdrawlog", Request::Players},
    {"/getuserkqshequactivitylist", Request::Players},
    {"/getuserlimitgift", Request::GamesOwn},
    {"/getuserstartgkinfo", Request::GamesOwn},
    {"/giftcode/redeem", Request::OwedGrant},
    {"/integralSetUser", Request::GamesOwn},
    {"/lbInfo", Request::Players},
    {"/lbInfoNew", Request::Players},
    {"/lbList", Request::GamesOwn},
    {"/lqactivity", Request::Players},
    {"/modules/", Request::GamesOwn},
    {"/notice", Request::GamesOwn},
    {"/qvyinsi.html", Request::GamesOwn},
    {"/qvyinsigeren0427v2.html", Request::GamesOwn},
    {"/qvyinsigongxiang0427v2.html", Request::GamesOwn},
    {"/rankinglist", Request::Players},
    {"/ranksys/getUserInfo", Request::GamesOwn},
    {"/ranksys/integralSetUser", Request::GamesOwn},
    {"/ranksys/lbInfo", Request::Players},
    {"/ranksys/lbInfoNew", Request::Players},
    {"/ranksys/lbList", Request::GamesOwn},
    {"/ranksys/setUserInfo", Request::Players},
    {"/reademail", Request::Players},
    {"/replayfile/", Request::GamesOwn},
    {"/savecomposeinfo", Request::Players},
    {"/service.htm", Request::GamesOwn},
    {"/setUserInfo", Request::Players},
    {"/shareresult", Request::GamesOwn},
    {"/updateUserPGNumReward", Request::OwedGrant},
    {"/updatetaskprogress", Request::GamesOwn},
    {"/updateuserallmonthcardgift", Request::OwedGrant},
    {"/updateusergkreward", Request::OwedGrant},
    {"/updateusermonthcardgift", Request::OwedGrant},
    {"/uploadachievement", Request::GamesOwn},
    {"/uploadreplay", Request::Players},
    {"/uploadsavefile", Request::Players},
    {"/userDrawTen", Request::OwedGrant},
    {"/userlogin", Request::GamesOwn},
    {"/userstartgkinfo", Request::Players},
    {"/worldboss/buyNum", Request::Players},
    {"/worldboss/get", Request::GamesOwn},
    {"/worldboss/saodang", Request::OwedGrant},
};

/// The grants that the service pays in its answer alone, on purpose, and why: a lost answer loses their goods.
struct PaidInItsAnswer {
    // The key that joins a reason to its route. It has to equal the path of a row whose kind is
    // `Request::PaidInItsAnswer`, letter for letter.
    std::string_view path;
    // Text for the reader; the checks in this header match the paths and do not look at this.
    std::string_view why;
};

// One reason serves a path, not an endpoint: "/getTujianReward" stands once here and covers both
// `GetTujianReward` and `GetTujianReward2`. If a route changes to another kind, its entry must go
// in the same edit, or the check in the reverse direction fails.
inline constexpr PaidInItsAnswer kPaidInItsAnswer[] = {
    {"/getTujianReward",
     "the codex's grades, whose score is the game's own report of what it holds, which the service cannot check"},
    {"/setBossBattleWarEnd", "the decisive battle's end, whose reward its answer alone has always paid"},
    {"/userdh2017",
     "an exchange gift, which the service only checks: the game grants it, then keeps its word to the service "
     "(/userdhcomplete2017) until the service has it, and a claim whose answer was lost is made again by its tap"},
};

/// The tables of the tests that walk every request of a kind, each by its rule: the list of the tables that a new kind
/// joins, which the build asks for by its case here.
constexpr std::string_view tablesThatWalk(Request kind) {
    // There is no default label on purpose of the check: with one, a compiler that warns about
    // unhandled enumerators would have nothing to report when a kind is added.
    switch (kind) {  // A new kind of request has its case here: the tables that walk each request of it, as below.
        case Request::GamesOwn:
            return "RequestKinds (tests/core/RequestKindsTest.cpp), which holds that no tap sends it and that its "
                   "reply puts no goods in the bag";
        case Request::Players:
            return "kPlayersRequests (tests/ui/EveryRequestAnswerTest.cpp), and kPurchases "
                   "(tests/ui/shop/YuanbaoPurchasesTest.cpp) for a purchase";
        case Request::OwedGrant: return "kRoads (tests/ui/GrantAnswersTest.cpp)";
        case Request::PaidInItsAnswer: return "kPaidInItsAnswer (above)";
    }
    // Reached by a value that has no case, `Request{}` among them. The empty view is the signal
    // that `everyRowsKindIsWalked` tests for, so a case above must return text that is not empty.
    return {};
}

/// The kinds that the rows give, each one of `Request`'s: a row that leaves its kind out gives none.
template <class Row>
constexpr bool everyRowHasAKind(std::span<const Row> rows) {
    // This works only while no real kind has the value zero. If an enumerator of `Request` were
    // given 0, its correct rows would look like rows without a kind and the build would stop.
    for (const Row& row : rows)
        if (row.kind == Request{}) return false;
    // An empty span also ends here, as there is no row to object to.
    return true;
}
// The row type is written out because a template parameter inside `std::span<const Row>` cannot be
// deduced from a plain array. The array converts to the span once `Row` is known.
static_assert(everyRowHasAKind<EndpointPath>(kEndpointPaths) && everyRowHasAKind<PostedPath>(kPostedPaths),
              "a path is declared without its kind: say whether it is the game's own, a request of the player's, a "
              "grant that the service owes or one that it pays in its answer alone");
/// Whether each row's kind is one that the tables of the tests walk (`tablesThatWalk`).
template <class Row>
constexpr bool everyRowsKindIsWalked(std::span<const Row> rows) {
    // A row without a kind is passed over, since the assertion above already reports it. Without
    // that condition one omission would give two messages, the second of them misleading.
    for (const Row& row : rows)
        if (row.kind != Request{} && tablesThatWalk(row.kind).empty()) return false;
    // Reached when the rows that have a kind all got a non-empty text from `tablesThatWalk`.
    return true;
}
// Kept apart from the previous assertion because the remedy differs: there a row lacks its kind,
// here the row is complete but the kind itself has no case in the switch.
static_assert(everyRowsKindIsWalked<EndpointPath>(kEndpointPaths) && everyRowsKindIsWalked<PostedPath>(kPostedPaths),
              "a path is declared with a kind of request that no table of the tests walks: give the kind its case in "
              "tablesThatWalk (src/data/EndpointPaths.h) with the tables that walk each of its requests, its rule in "
              "the checks that read the code (RequestKinds, which holds what a tap sends, and kindName and the kinds' "
              "tests of tests/core/RequestsTest.cpp), and its registration in the service (RouteKind)");

/// The kind of a path as its rows declare it; none where it is not declared.
constexpr std::optional<Request> kindOfPath(std::string_view path) {
    // The endpoints are searched first, and the first match wins. For a path that two endpoints
    // share it does not matter which row is found, because `eachPathIsDeclaredOnce` holds them to
    // one kind.
    for (const EndpointPath& row : kEndpointPaths)
        if (row.path == path) return row.kind;
    // For "/lbList" the loop above finds nothing and this one gives `Request::GamesOwn`. "/lblist"
    // matches neither table, and neither would a path with a query string attached.
    for (const PostedPath& row : kPostedPaths)
        if (row.path == path) return row.kind;
    // An empty optional keeps an undeclared path apart from the declared kinds, so a caller has to
    // decide what to do with it before reading the value.
    return std::nullopt;
}

/// Whether each grant paid in its answer alone has its reason, and each reason its grant of that kind.
constexpr bool everyAnswerPaidGrantHasItsReason() {
    // The check runs in both directions. The two loops over the tables look for grants without a
    // reason, and the last loop looks for reasons without a grant; either one alone would let the
    // lists drift apart.
    for (const EndpointPath& row : kEndpointPaths) {
        // Rows of other kinds need no reason. They are not free to have one either, which the last
        // loop enforces.
        if (row.kind != Request::PaidInItsAnswer) continue;
        bool reasoned = false;
        // Gathers whether any entry has this path. For "/userdh2017" the third entry turns it
        // true; had none matched, it would stay false and the function would fail at the next
        // line.
        for (const PaidInItsAnswer& paid : kPaidInItsAnswer) reasoned = reasoned || paid.path == row.path;
        if (!reasoned) return false;
    }
    // The same rule for paths without an endpoint. No row of `kPostedPaths` has this kind at
    // present, so the loop skips them all, but it will hold the first one that does.
    for (const PostedPath& row : kPostedPaths) {
        if (row.kind != Request::PaidInItsAnswer) continue;
        bool reasoned = false;
        for (const PaidInItsAnswer& paid : kPaidInItsAnswer) reasoned = reasoned || paid.path == row.path;
        if (!reasoned) return false;
    }
    // `kindOfPath` gives an optional, and an empty one is unequal to any kind. One comparison
    // therefore refuses both a reason whose path is misspelt and one whose path is declared with
    // another kind.
    for (const PaidInItsAnswer& paid : kPaidInItsAnswer)
        if (kindOfPath(paid.path) != Request::PaidInItsAnswer) return false;
    return true;
}
// Lowering a grant from owed to answer-only thus takes two edits, the kind in its row and an entry
// with the reason, and going back takes both again.
static_assert(everyAnswerPaidGrantHasItsReason(),
              "a grant paid in its answer alone is declared without its reason in kPaidInItsAnswer, or a reason "
              "there names a path of another kind: a grant that the service does not owe says why");

/// Whether each path is declared once, and the two endpoints of a shared path are of one kind.
constexpr bool eachPathIsDeclaredOnce() {
    // Each posted path is compared with the later ones of its own table and then with the
    // endpoints' table. Starting the inner loop at i + 1 keeps a row from being compared with
    // itself, which would always be a match.
    for (std::size_t i = 0; i < std::size(kPostedPaths); ++i) {
        for (std::size_t j = i + 1; j < std::size(kPostedPaths); ++j)
            if (kPostedPaths[i].path == kPostedPaths[j].path) return false;
        // A path found in both tables is refused even when the kinds agree, so that a route has a
        // single place where its kind is changed.
        for (const EndpointPath& row : kEndpointPaths)
            if (row.path == kPostedPaths[i].path) return false;
    }
    // Endpoints may repeat a path here as long as the kinds are equal: the two
    // "/getActivityWelfareReward" rows are both `OwedGrant` and pass. Whether such a repetition is
    // intended is left to `eachPathIsItsEndpointsOwn`.
    for (std::size_t i = 0; i < std::size(kEndpointPaths); ++i)
        for (std::size_t j = i + 1; j < std::size(kEndpointPaths); ++j)
            if (kEndpointPaths[i].path == kEndpointPaths[j].path && kEndpointPaths[i].kind != kEndpointPaths[j].kind)
                return false;
    // From here on `kindOfPath` has one answer for each declared path, whichever table or row it
    // meets first.
    return true;
}
static_assert(eachPathIsDeclaredOnce(),
              "a path of kPostedPaths is declared twice, or also as an endpoint's, or two endpoints that share a path "
              "declare two kinds: declare each path once");

/// The slots of the address table that no endpoint names, which hold no address: numbers that the feature tables never
/// filled.
inline constexpr int kReservedSlots[] = {9, 47, 91, 121};

/// The endpoints that share their path on purpose: each pair is one call of the service, which a later screen makes
/// under a name of its own.
inline constexpr std::pair<Endpoint, Endpoint> kSharedPaths[] = {
    {Endpoint::GetTujianReward, Endpoint::GetTujianReward2},
    {Endpoint::GetActivityWelfareReward, Endpoint::GetMonthTaskWelfareReward},
};

/// Whether every path's endpoint has a slot of the address table, which `kEndpointSlots` sizes.
constexpr bool everyPathHasASlot(std::span<const EndpointPath> paths, int slots) {
    // The valid numbers run from 0 to `slots` - 1. With 10 slots, number 9 passes and number 10
    // fails, since it would index one past the end of a table of that size.
    for (const EndpointPath& slot : paths)
        if (static_cast<int>(slot.endpoint) < 0 || static_cast<int>(slot.endpoint) >= slots) return false;
    return true;
}
// This range check complements `everySlotHasAPathOrIsReserved`, which counts only through the
// slots below `kEndpointSlots` and so would not notice a row whose number lies beyond them.
static_assert(everyPathHasASlot(kEndpointPaths, kEndpointSlots),
              "kEndpointPaths names an endpoint beyond the address table: declare it above Endpoint::EndOfSlots");

/// Whether the paths stand in the order of their endpoints' numbers, each number once. An endpoint whose number was
/// copied from the line above shares its slot, and the address of one of the two would be the other's.
constexpr bool eachEndpointHasASlotOfItsOwn(std::span<const EndpointPath> paths) {
    // Comparing neighbours is enough, because a sequence in which each number is greater than the
    // one before has no repeats anywhere. The loop starts at 1 so that i - 1 is valid; a list of
    // one row or none passes. Numbers 8, 10 pass, as gaps are allowed here, while 8, 8 and 10, 8
    // fail.
    for (std::size_t i = 1; i < paths.size(); ++i)
        if (paths[i - 1].endpoint >= paths[i].endpoint) return false;
    return true;
}
// The rising order is also what lets `kSharedPaths` write each pair in one direction only, with
// the lower endpoint first.
static_assert(eachEndpointHasASlotOfItsOwn(kEndpointPaths),
              "kEndpointPaths lists the endpoints in the order of their numbers, each once: give the new endpoint a "
              "number of its own in Endpoint.h and its path in the same place here");

/// Whether each slot of the table has a path or is reserved, never both: an endpoint declared without its path, the
/// next number above the last, has neither, and would be called at an empty address.
constexpr bool everySlotHasAPathOrIsReserved(std::span<const EndpointPath> paths, int slots,
                                             std::span<const int> reserved) {
    // Walks the numbers rather than the rows, because a slot that was forgotten has no row to be
    // found by.
    for (int slot = 0; slot < slots; ++slot) {
        // `named` records that a row uses the slot, `kept` that the reserved list claims it.
        // Exactly one of the two must end up true.
        bool named = false, kept = false;
        for (const EndpointPath& path : paths) named = named || static_cast<int>(path.endpoint) == slot;
        for (const int each : reserved) kept = kept || each == slot;
        // Equality catches both mistakes at once. Both false means an endpoint number without a
        // path; both true means a reserved number that has been given one. Slot 47 passes because
        // it is kept and not named; a row added for it fails until 47 is taken out of
        // `kReservedSlots`.
        if (named == kept) return false;
    }
    return true;
}
// Together with the range and order checks above, this means that the rows and the reserved
// numbers cover the address table with no slot left over and none claimed twice.
static_assert(everySlotHasAPathOrIsReserved(kEndpointPaths, kEndpointSlots, kReservedSlots),
              "an endpoint of Endpoint.h has no path in kEndpointPaths, or a reserved slot has one: write the new "
              "endpoint's path here, in the order of the numbers");

/// Whether each path is its endpoint's own, but for the pairs that share one on purpose: a path copied from the line
/// above sends the new endpoint's calls to the old one's route.
constexpr bool eachPathIsItsEndpointsOwn(std::span<const EndpointPath> paths,
                                         std::span<const std::pair<Endpoint, Endpoint>> shared) {
    // Compares each pair of rows once, with i before j. As the rows rise by endpoint number,
    // `paths[i]` is the lower endpoint of the pair.
    for (std::size_t i = 0; i < paths.size(); ++i)
        for (std::size_t j = i + 1; j < paths.size(); ++j) {
            // Different paths are the normal case and need no entry; only equal ones go on to the
            // search of the shared list.
            if (paths[i].path != paths[j].path) continue;
            bool named = false;
            // The pair has to stand in the same direction as the rows: {`GetTujianReward`,
            // `GetTujianReward2`} is found, while the reverse would not be. Three endpoints on one
            // path would need three entries, one for each pair among them.
            for (const auto& [first, second] : shared)
                named = named || (first == paths[i].endpoint && second == paths[j].endpoint);
            if (!named) return false;
        }
    return true;
}
// Naming a pair in `kSharedPaths` does not lift the rule on kinds: the two rows must still declare
// the same one, or `eachPathIsDeclaredOnce` stops the build.
static_assert(eachPathIsItsEndpointsOwn(kEndpointPaths, kSharedPaths),
              "two endpoints of kEndpointPaths have one path: write the new endpoint's own path, or name the pair in "
              "kSharedPaths if the service answers both there");

/// A slot that no path names is reserved, and holds no address.
constexpr bool isReservedSlot(int slot) {
    // The answer comes from the rows and not from `kReservedSlots`; the assertion on the slots
    // keeps the two in agreement. Slot 9 matches no row, so the result is true.
    for (const EndpointPath& path : kEndpointPaths)
        if (static_cast<int>(path.endpoint) == slot) return false;
    // A number outside the address table, such as -1, ends here as well, since no row has it. A
    // caller that must tell a reserved slot from an invalid number checks the range against
    // `kEndpointSlots` itself.
    return true;
}
