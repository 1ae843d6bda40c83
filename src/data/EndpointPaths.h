#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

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
};

/// Whether every path's endpoint has a slot of the address table, which `kEndpointSlots` sizes.
constexpr bool everyPathHasASlot() {
    for (const EndpointPath& slot : kEndpointPaths)
        if (static_cast<int>(slot.endpoint) < 0 || static_cast<int>(slot.endpoint) >= kEndpointSlots) return false;
    return true;
}
static_assert(everyPathHasASlot(),
              "kEndpointPaths names an endpoint beyond the address table: declare it above Endpoint::EndOfSlots");

/// Whether the paths stand in the order of their endpoints' numbers, each number once. An endpoint whose number was
/// copied from the line above shares its slot, and the address of one of the two would be the other's.
constexpr bool eachEndpointHasASlotOfItsOwn() {
    for (std::size_t i = 1; i < std::size(kEndpointPaths); ++i)
        if (kEndpointPaths[i - 1].endpoint >= kEndpointPaths[i].endpoint) return false;
    return true;
}
static_assert(eachEndpointHasASlotOfItsOwn(),
              "kEndpointPaths lists the endpoints in the order of their numbers, each once: give the new endpoint a "
              "number of its own in Endpoint.h and its path in the same place here");

/// A slot that no path names is reserved, and holds no address.
constexpr bool isReservedSlot(int slot) {
    for (const EndpointPath& path : kEndpointPaths)
        if (static_cast<int>(path.endpoint) == slot) return false;
    return true;
}
