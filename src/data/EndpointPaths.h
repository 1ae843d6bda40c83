#pragma once

#include <cstddef>
#include <iterator>
#include <span>
#include <string_view>
#include <utility>

#include "data/Endpoint.h"

struct EndpointPath {
    Endpoint endpoint;
    std::string_view path;
};

inline constexpr EndpointPath kEndpointPaths[] = {
    {Endpoint::GetUsersVipInfo, "/getusersvipinfo"},
    {Endpoint::GetPayById, "/getpaybyid"},
    {Endpoint::GetGoods, "/getGoods_new"},
    {Endpoint::Upload, "/Upload"},
    {Endpoint::Download, "/Download"},
    {Endpoint::GetVer, "/getVer"},
    {Endpoint::Login, "/Login2017"},
    {Endpoint::VisitorLogin, "/vlogin2017"},
    {Endpoint::ExchangeRecord, "/dhrecord"},
    {Endpoint::GetConfig, "/getConfig"},
    {Endpoint::CreatePay, "/createpay"},
    {Endpoint::ThirdPartyLogin, "/tpLogin"},
    {Endpoint::SetClientResult, "/setClentResult"},
    {Endpoint::NetState, "/netstate"},
    {Endpoint::CheckItem, "/checkItem"},
    {Endpoint::PayIosComplete, "/payIOSComplete2017_New"},
    {Endpoint::RecordPayInfo, "/recordpayinfo2017"},
    {Endpoint::UserExchange, "/userdh2017"},
    {Endpoint::UserExchangeComplete, "/userdhcomplete2017"},
    {Endpoint::CheckStage, "/checkstage"},
    {Endpoint::BuyShopItem, "/buyShopItem"},
    {Endpoint::BuyCurrencyShop, "/buyCurrencyShop"},
    {Endpoint::ComposeRecord, "/composerecord"},
    {Endpoint::MeltingRecord, "/meltingrecord"},
    {Endpoint::GetGroupBuyInfo, "/getgroupbuyinfo"},
    {Endpoint::GetUserDataState, "/getuserdatastate"},
    {Endpoint::UpdateUserDataState, "/updateuserdatastate"},
    {Endpoint::UserDraw, "/userdraw"},
    {Endpoint::ExchangeItem, "/exchangeitem"},
    {Endpoint::GetUserDrawInfo, "/getuserdrawinfo"},
    {Endpoint::GetDrawTick, "/getdrawtick"},
    {Endpoint::BuyGroupBuyItem, "/buygroupbuyitem"},
    {Endpoint::GetCashback, "/getcashback"},
    {Endpoint::GetTickDay, "/getTickDay"},
    {Endpoint::GetUserVipInfo, "/getuservipinfo"},
    {Endpoint::GetVipReward, "/getvipreward"},
    {Endpoint::BuyDiscountItem, "/buydiscountitem"},
    {Endpoint::GetDiscountBuyInfo, "/getdiscountbuyinfo"},
    {Endpoint::GetUserPayActivityList, "/getuserpayactivitylist"},
    {Endpoint::UpdateUserPayActivityGifts, "/updateuserpayactivitygifts"},
    {Endpoint::GetUserActSumMoney, "/getuseractsummoney"},
    {Endpoint::CloudSaveFileInfo, "/cloudsave/getsavefileinfo"},
    {Endpoint::CloudSaveUpload, "/cloudsave/upload"},
    {Endpoint::CloudSaveDownload, "/cloudsave/download"},
    {Endpoint::CloudSaveUploadNotCheck, "/cloudsave/uploadNotCheck"},
    {Endpoint::CloudSavePermission, "/cloudsave/getpermission"},
    {Endpoint::IdentityCheck, "/2019/bscheck"},
    {Endpoint::NewbieSignStatus, "/sign/getNewBieStatus"},
    {Endpoint::NewbieSignAward, "/sign/newBieGetAward"},
    {Endpoint::ActivitySignStatus, "/sign/getActivitySignStatus"},
    {Endpoint::ActivitySignAward, "/sign/getActivitySignAward"},
    {Endpoint::CreditsActivities, "/siexchange/getActivities"},
    {Endpoint::CreditsCondition, "/siexchange/getCondition"},
    {Endpoint::CloudSaveGetCloud, "/cloudsave/getCloud"},
    {Endpoint::CreditsActivitiesAndCondition, "/siexchange/getActivitiesAndCond"},
    {Endpoint::CreditsExchange, "/siexchange/exchange"},
    {Endpoint::CreditsGoods, "/siexchange/getGoods"},
    {Endpoint::CloudSaveLogOp, "/cloudsave/logop"},
    {Endpoint::ChannelIdCard, "/2019/channelidcard"},
    {Endpoint::GetUserDayPayActivityList, "/getuserdaypayactivitylist"},
    {Endpoint::GetUserActDayNumAndSumMoney, "/getuseractdaynumandsummoney"},
    {Endpoint::UpdateUserDayPayGifts, "/updateuserdaypaygifts"},
    {Endpoint::UpdateUserDayNumGifts, "/updateuserdaynumgifts"},
    {Endpoint::WorldBossList, "/worldboss/list"},
    {Endpoint::ListAvatar, "/avatar/listAvatar"},
    {Endpoint::ListAvatarFrame, "/avatar/listAvatarFrame"},
    {Endpoint::ChangeAvatar, "/avatar/changeAvatar"},
    {Endpoint::GetAvatar, "/avatar/get"},
    {Endpoint::GetUserDayTaskActivityList, "/getuserdaytaskactivitylist"},
    {Endpoint::UpdateUserDayTaskScoreReward, "/updateuserdaytaskscorereward"},
    {Endpoint::UpdateUserDayTaskListReward, "/updateuserdaytasklistreward"},
    {Endpoint::ListBoardMan, "/board/listBoardMan"},
    {Endpoint::ListBoard, "/board/listBoard"},
    {Endpoint::GetBoard, "/board/get"},
    {Endpoint::ChangeBoard, "/board/changeBoard"},
    {Endpoint::AddBoardMan, "/board/addboardman"},
    {Endpoint::AddBoard, "/board/addboard"},
    {Endpoint::GetUserGoldNum, "/getusergoldnumbyplatform"},
    {Endpoint::GetUserMonthCardList, "/getusermonthcardlist"},
    {Endpoint::CheckUserBuyMonthCard, "/checkuserbuymonthcard"},
    {Endpoint::GetXiguoConfig, "/getXiguoConfig"},
    {Endpoint::ReduceUserXiguoGold, "/reduceUserXiguoGold"},
    {Endpoint::GetServiceTime, "/getServiceTime"},
    {Endpoint::GetChallengeGKGroupConfig, "/getChallengeGKGroupConfig"},
    {Endpoint::GetChallengeGKConfig, "/getChallengeGKConfig"},
    {Endpoint::UploadUserChallengeGKPassLog, "/uploadUserChallengeGKPassLog"},
    {Endpoint::EnterChallengeGKReq, "/enterChallengeGKReq"},
    {Endpoint::UploadUserChallengeGKWarNumLog, "/uploadUserChallengeGKWarNumLog"},
    {Endpoint::CheckUserGameBan, "/checkusergameban"},
    {Endpoint::CheckLoginDevice, "/checkLoginDevice"},
    {Endpoint::QuitLoginDevice, "/quitLoginDevice"},
    {Endpoint::GetTujianInfo, "/getTujianInfo"},
    {Endpoint::ClientTujianCheck, "/clientTujianCheck"},
    {Endpoint::GetTujianReward, "/getTujianReward"},
    {Endpoint::ExchangeVipGift, "/exchangevipgift"},
    {Endpoint::GetMwWorldBoss, "/getMwWorldBoss"},
    {Endpoint::SetMwWorldBossWarStart, "/setMwWorldBossWarStart"},
    {Endpoint::SetMwWorldBossWarEnd, "/setMwWorldBossWarEnd"},
    {Endpoint::GetMwWorldBossLb, "/ranksys/getMwWorldBossLb"},
    {Endpoint::UploadWarVideo, "/cloudsave/uploadWarVideo"},
    {Endpoint::DownloadWarVideo, "/cloudsave/downloadWarVideo"},
    {Endpoint::GetTower, "/getTower"},
    {Endpoint::GetTowerInfo, "/getTowerInfo"},
    {Endpoint::GetTowerRank, "/getTowerRank"},
    {Endpoint::SetTowerWarEnd, "/setTowerWarEnd"},
    {Endpoint::SetTowerWarSweep, "/setTowerWarSweep"},
    {Endpoint::ResetTower, "/resetTower"},
    {Endpoint::UserStartGKInfo2024, "/userStartGKInfo2024"},
    {Endpoint::GetUserStartGKInfo2024, "/getUserStartGKInfo2024"},
    {Endpoint::UpdateUserGKReward2024, "/updateUserGKReward2024"},
    {Endpoint::SweepUserGKReward2024, "/sweepUserGKReward2024"},
    {Endpoint::GetActDirectShop, "/getActDirectShop"},
    {Endpoint::GetBossBattle, "/getBossBattle"},
    {Endpoint::GetBossBattleHistoryScore, "/getBossBattleHistoryScore"},
    {Endpoint::SetBossBattleWarEnd, "/setBossBattleWarEnd"},
    {Endpoint::GetActivityWelfare, "/getActivityWelfare"},
    {Endpoint::GetActivityWelfareItemStatu, "/getActivityWelfareItemStatu"},
    {Endpoint::GetActivityWelfareReward, "/getActivityWelfareReward"},
    {Endpoint::CheckVersionInfo, "/checkversioninfo"},
    {Endpoint::GetServerErrorInfo, "/getservererrorinfo"},
    {Endpoint::GetGamePayGiftInfo, "/getGamePayGiftInfo"},
    {Endpoint::BuyAndSendPayGiftReward, "/buyAndSendPayGiftReward"},
    {Endpoint::GetUserPopGiftLabel, "/getUserPopGiftLabel"},
    {Endpoint::GetUserLabelAndPopGiftConfig, "/getUserLabelAndPopGiftConfig"},
    {Endpoint::UploadUserPopGiftPopLog, "/uploadUserPopGiftPopLog"},
    {Endpoint::CreateUserPopGiftBuyLog, "/createUserPopGiftBuyLog"},
    {Endpoint::UpdateUserPopGiftBuyLog, "/updateUserPopGiftBuyLog"},
    {Endpoint::UpdateUserPopGiftGoldBuyLog, "/updateUserPopGiftGoldBuyLog"},
    {Endpoint::CheckUserPopGiftCount, "/checkUserPopGiftCount"},
    {Endpoint::GetUserRedDots, "/getUserRedDots"},
    {Endpoint::GetGlobalVar, "/getGlobalVar"},
    {Endpoint::UpdateGlobalVar, "/updateGlobalVar"},
    {Endpoint::GetBindBoxInfo, "/getBindBoxInfo"},
    {Endpoint::OpenBindBox, "/openBindBox"},
    {Endpoint::GetOptionalBoxInfo, "/getOptionalBoxInfo"},
    {Endpoint::OpenOptionalBox, "/openOptionalBox"},
    {Endpoint::GetTujianReward2, "/getTujianReward"},
    {Endpoint::UserGameDownload, "/userGameDownload"},
    {Endpoint::GetPlayerInfo, "/getPlayerInfo"},
    {Endpoint::GameTimer, "/GameTimer"},
    {Endpoint::GetMonthTaskActivity, "/getMonthTaskActivity"},
    {Endpoint::GetMonthTaskActivitySignReward, "/getMonthTaskActivitySignReward"},
    {Endpoint::GetMonthTaskActivityShopReward, "/getMonthTaskActivityShopReward"},
    {Endpoint::GetMonthTaskWelfareReward, "/getActivityWelfareReward"},
    {Endpoint::GetMonthTaskActivityReward, "/getMonthTaskActivityReward"},
    {Endpoint::UpdateMonthTaskActivityGK, "/updateMonthTaskActivityGK"},
    {Endpoint::OwedGoods, "/owedGoods"},
};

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
    for (const EndpointPath& slot : paths)
        if (static_cast<int>(slot.endpoint) < 0 || static_cast<int>(slot.endpoint) >= slots) return false;
    return true;
}
static_assert(everyPathHasASlot(kEndpointPaths, kEndpointSlots),
              "kEndpointPaths names an endpoint beyond the address table: declare it above Endpoint::EndOfSlots");

/// Whether the paths stand in the order of their endpoints' numbers, each number once. An endpoint whose number was
/// copied from the line above shares its slot, and the address of one of the two would be the other's.
constexpr bool eachEndpointHasASlotOfItsOwn(std::span<const EndpointPath> paths) {
    for (std::size_t i = 1; i < paths.size(); ++i)
        if (paths[i - 1].endpoint >= paths[i].endpoint) return false;
    return true;
}
static_assert(eachEndpointHasASlotOfItsOwn(kEndpointPaths),
              "kEndpointPaths lists the endpoints in the order of their numbers, each once: give the new endpoint a "
              "number of its own in Endpoint.h and its path in the same place here");

/// Whether each slot of the table has a path or is reserved, never both: an endpoint declared without its path, the
/// next number above the last, has neither, and would be called at an empty address.
constexpr bool everySlotHasAPathOrIsReserved(std::span<const EndpointPath> paths, int slots,
                                             std::span<const int> reserved) {
    for (int slot = 0; slot < slots; ++slot) {
        bool named = false, kept = false;
        for (const EndpointPath& path : paths) named = named || static_cast<int>(path.endpoint) == slot;
        for (const int each : reserved) kept = kept || each == slot;
        if (named == kept) return false;
    }
    return true;
}
static_assert(everySlotHasAPathOrIsReserved(kEndpointPaths, kEndpointSlots, kReservedSlots),
              "an endpoint of Endpoint.h has no path in kEndpointPaths, or a reserved slot has one: write the new "
              "endpoint's path here, in the order of the numbers");

/// Whether each path is its endpoint's own, but for the pairs that share one on purpose: a path copied from the line
/// above sends the new endpoint's calls to the old one's route.
constexpr bool eachPathIsItsEndpointsOwn(std::span<const EndpointPath> paths,
                                         std::span<const std::pair<Endpoint, Endpoint>> shared) {
    for (std::size_t i = 0; i < paths.size(); ++i)
        for (std::size_t j = i + 1; j < paths.size(); ++j) {
            if (paths[i].path != paths[j].path) continue;
            bool named = false;
            for (const auto& [first, second] : shared)
                named = named || (first == paths[i].endpoint && second == paths[j].endpoint);
            if (!named) return false;
        }
    return true;
}
static_assert(eachPathIsItsEndpointsOwn(kEndpointPaths, kSharedPaths),
              "two endpoints of kEndpointPaths have one path: write the new endpoint's own path, or name the pair in "
              "kSharedPaths if the service answers both there");

/// A slot that no path names is reserved, and holds no address.
constexpr bool isReservedSlot(int slot) {
    for (const EndpointPath& path : kEndpointPaths)
        if (static_cast<int>(path.endpoint) == slot) return false;
    return true;
}
