#pragma once

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "support/Paths.h"

namespace endurance {

/// With the condition that holds once the menu shows.
inline const std::string kToTheMenu =
    "include " + (support::sourceDir() / "tests/play/steps/new-game.play").string() + R"(
until "awaits choice" if "awaits talk" tap 675 300
choose 1
until "{}" if "awaits talk" tap 675 300
wait 30)";

/// A screen of the newer generations, opened from its button as the player opens it; random inputs start there, and
/// lead wherever they lead.
struct Screen {
    const char* name;
    const char* variant;
    const char* menu;  ///< The condition that holds once the menu shows.
    const char* open;  ///< The steps that open the screen, "{steps}" for tests/play/steps; none for the menu itself.
};
inline const Screen kScreens[] = {
    {"ModernMenu", "modern", "btn_zhuXianJuQing", ""},
    {"Challenges", "modern", "btn_zhuXianJuQing", "tap btn_tiaoZhanGuanQia"},
    {"DecisiveBattle", "modern", "btn_zhuXianJuQing", "tap btn_daJueZhan"},
    {"Codex", "modern", "btn_zhuXianJuQing", "tap btn_shouJi"},
    {"ItemCodex", "modern", "btn_zhuXianJuQing", "tap btn_tuJian"},
    {"GeneralDetails", "modern", "btn_zhuXianJuQing", "tap btn_wuJiang"},
    {"Training", "modern", "btn_zhuXianJuQing", "tap btn_peiYang"},
    {"Forge", "modern", "btn_zhuXianJuQing", "tap btn_duanZao"},
    {"Backpack", "modern", "btn_zhuXianJuQing", "tap btn_beiBao"},
    {"Recharge", "modern", "btn_zhuXianJuQing", "tap btn_chongZhi"},
    {"Mall", "modern", "btn_zhuXianJuQing", "tap btn_shangCheng"},
    {"ActivityTotal", "modern", "btn_zhuXianJuQing", "tap btn_huoDong"},
    {"TreasureHunt", "modern", "btn_zhuXianJuQing", "tap btn_xunLongTanBao"},
    {"NewbieSignIn", "modern", "btn_zhuXianJuQing", "tap btn_xinShouQianDao"},
    {"SignInEvents", "modern", "btn_zhuXianJuQing", "tap btn_qianDao"},
    {"Leaderboards", "modern", "btn_zhuXianJuQing", "tap btn_paiHangBang"},
    {"NewestMenu", "newest", "btn_zhuXianJuQing", ""},
    {"GeneralHub", "newest", "btn_zhuXianJuQing", "tap btn_wuJiang"},
    {"TrainingWithWash", "newest", "btn_zhuXianJuQing", "tap btn_peiYang"},
    {"BackpackNew", "newest", "btn_zhuXianJuQing", "tap btn_beiBao"},
    {"DirectBuys", "newest", "btn_zhuXianJuQing",
     "tap btn_chongZhi\nwait 30\nuntil \"view_xianGouLiBao\" tap btn_xianGouLiBao"},
    {"Towers", "newest", "btn_zhuXianJuQing", "tap btn_tower"},
    {"WorldBoss", "newest", "btn_zhuXianJuQing", "tap btn_shiJieBoss"},
    {"DailyTasks", "newest", "btn_zhuXianJuQing", "tap btn_renWuHuoDong"},
    {"ActivityCentre", "newest", "btn_zhuXianJuQing", "tap btn_huoDong"},
    {"CentreRecharges", "newest", "btn_zhuXianJuQing", "tap btn_huoDong\nwait 60\ntap btn_leiJiChongZhi"},
    // Through the first two battles to the big map, by the story's road as far as the Greywood's victory.
    {"BigMap", "newest", "btn_zhuXianJuQing",
     "shots off\ninclude {steps}/tarn-ford.play\ninclude {steps}/after-tarn-ford.play\ninclude "
     "{steps}/greywood-battle.play\nuntil \"btn_nextStage\" include {steps}/carry-on.play"},
    // The older menu of the classic variant: the activity screen, the community events, the packs and the cards.
    {"ActivityScreen", "classic", "awaits menu", "tap Button_py_0"},
    {"Community", "classic", "awaits menu", "tap Button_kqhd"},
    {"GiftPacks", "classic", "awaits menu", "tap Button_lb"},
    {"MonthCards", "classic", "awaits menu", "tap Button_yk"},
    // The activity screen's tabs of the group buy, the achievements and the credits exchange, the last two past the
    // bar's scroll.
    {"GroupBuy", "classic", "awaits menu", "tap Button_py_0\nwait 60\ntap tab_button[4]"},
    {"Achievements", "classic", "awaits menu",
     "tap Button_py_0\nwait 60\ndrag tab_button[0] 0 -400\nwait 20\ntap tab_button[7]"},
    {"CreditsExchange", "classic", "awaits menu",
     "tap Button_py_0\nwait 60\ndrag tab_button[0] 0 -400\nwait 20\ntap tab_button[8]"},
    // The newer mall view on a credits exchange's tab, from the older menu's daily tasks: the mall task's go-to.
    {"MallViewExchange", "tasks", "awaits menu",
     "shots off\ninclude {steps}/mall-view-from-task.play\ntap list_shopType text \"Lantern Fair\""},
    // The pop-up offers over the menu bar.
    {"PopGifts", "gifts", "view_liBao", ""},
};

/// The buttons of the four menu bars that the endurance screens leave out, each on a variant that shows it.
inline const Screen kMenuButtons[] = {
    {"ClassicProfile", "classic", "awaits menu", "tap Button_touxiang"},
    {"ClassicSettings", "classic", "awaits menu", "tap Button_sz"},
    {"ClassicWelcome", "classic", "awaits menu", "tap Button_qd"},
    {"ClassicSignIn", "classic", "awaits menu", "tap Button_qd_0"},
    {"ClassicRanks", "classic", "awaits menu", "tap Button_ph"},
    {"ClassicOffers", "classic", "awaits menu", "tap Button_xglb"},
    {"ClassicSave", "classic", "awaits menu", "tap Button_bc"},
    {"ClassicLoad", "classic", "awaits menu", "tap Button_dq"},
    {"ClassicArmy", "classic", "awaits menu", "tap Button_dw"},
    {"ClassicEquip", "classic", "awaits menu", "tap Button_zb"},
    {"ClassicBag", "classic", "awaits menu", "tap Button_bb"},
    {"ClassicBuy", "classic", "awaits menu", "tap Button_mj"},
    {"ClassicSell", "classic", "awaits menu", "tap Button_mc"},
    {"ClassicTrials", "classic", "awaits menu", "tap Button_jqrw"},
    {"ClassicMarch", "classic", "awaits menu", "tap Button_cb"},
    {"OldestMenu", "oldest", "awaits menu", ""},
    {"OldestProfile", "oldest", "awaits menu", "tap Button_touxiang"},
    {"OldestSettings", "oldest", "awaits menu", "tap Button_sz"},
    {"OldestBosses", "oldest", "awaits menu", "tap Button_worldboss"},
    {"OldestEvents", "oldest", "awaits menu", "tap Button_py_0"},
    {"OldestGifts", "oldest", "awaits menu", "tap Button_lb"},
    {"OldestOffers", "oldest", "awaits menu", "tap Button_xglb"},
    {"OldestSave", "oldest", "awaits menu", "tap Button_bc"},
    {"OldestLoad", "oldest", "awaits menu", "tap Button_dq"},
    {"OldestArmy", "oldest", "awaits menu", "tap Button_dw"},
    {"OldestEquip", "oldest", "awaits menu", "tap Button_zb"},
    {"OldestBag", "oldest", "awaits menu", "tap Button_bb"},
    {"OldestBuy", "oldest", "awaits menu", "tap Button_mj"},
    {"OldestSell", "oldest", "awaits menu", "tap Button_mc"},
    {"OldestTrials", "oldest", "awaits menu", "tap Button_jqrw"},
    {"OldestMarch", "oldest", "awaits menu", "tap Button_cb"},
    {"ModernVip", "modern", "btn_zhuXianJuQing", "tap btn_vip"},
    {"ModernSettings", "modern", "btn_zhuXianJuQing", "tap btn_sheZhi"},
    {"ModernNotes", "modern", "btn_zhuXianJuQing", "tap btn_qingBao"},
    {"ModernMail", "modern", "btn_zhuXianJuQing", "tap btn_youJian"},
    {"ModernCodes", "modern", "btn_zhuXianJuQing", "tap btn_duiHuan"},
    {"ModernSave", "modern", "btn_zhuXianJuQing", "tap btn_baoCun"},
    {"ModernLoad", "modern", "btn_zhuXianJuQing", "tap btn_duQu"},
    {"ModernCamp", "modern", "btn_zhuXianJuQing", "tap btn_qieHuan"},
    {"ModernMarch", "modern", "btn_zhuXianJuQing", "tap btn_zhuXianJuQing"},
    {"NewestMall", "newest", "btn_zhuXianJuQing", "tap btn_shangCheng"},
    {"NewestRanks", "newest", "btn_zhuXianJuQing", "tap btn_paiHangBang"},
    {"NewestSignIn", "newest", "btn_zhuXianJuQing", "tap btn_qianDao"},
    {"NewestWelcome", "newest", "btn_zhuXianJuQing", "tap btn_xinShouQianDao"},
    {"NewestCodex", "newest", "btn_zhuXianJuQing", "tap btn_shouJi"},
    {"NewestForge", "newest", "btn_zhuXianJuQing", "tap btn_duanZao"},
    {"NewestShowdown", "newest", "btn_zhuXianJuQing", "tap btn_daJueZhan"},
    {"NewestMarch", "newest", "btn_zhuXianJuQing", "tap btn_zhuXianJuQing"},
    {"NewestNotes", "newest", "btn_zhuXianJuQing", "tap btn_qingBao"},
    {"NewestMail", "newest", "btn_zhuXianJuQing", "tap btn_youJian"},
    {"NewestCodes", "newest", "btn_zhuXianJuQing", "tap btn_duiHuan"},
    {"NewestSave", "newest", "btn_zhuXianJuQing", "tap btn_baoCun"},
    {"NewestLoad", "newest", "btn_zhuXianJuQing", "tap btn_duQu"},
    {"NewestCamp", "newest", "btn_zhuXianJuQing", "tap btn_qieHuan"},
    {"NewestVip", "newest", "btn_zhuXianJuQing", "tap btn_vip"},
    {"NewestSettings", "newest", "btn_zhuXianJuQing", "tap btn_sheZhi"},
    {"NewestItemCodex", "newest", "btn_zhuXianJuQing", "tap btn_tuJian"},
    {"NewestStages", "newest", "btn_zhuXianJuQing", "tap newTiaozhan"},
    {"NewestTrials", "newest", "btn_zhuXianJuQing", "tap oldTiaozhan"},
};

/// The mall view, which the older menu's daily tasks open by the go-to of a recharge's task: a road of the tests that
/// reach its purchases and requests, beside the screens above.
inline const Screen kMallView = {"MallView", "tasks", "awaits menu", R"(wait-for Button_newtasks_1
tap Button_newtasks_1
wait-for text "Reach a new scene of the story"
wait 20
tap text Growth
wait-for node n17/item_task[2] text "Recharge 6 yuan"
wait 10
tap n17/item_task[2]/n9
wait-for view_shop
wait 10)"};

/// Every screen of the four menu bars: those that the endurance tests reach, then the rest of the buttons.
inline const std::vector<Screen>& everyScreen() {
    static const std::vector<Screen> screens = [] {
        std::vector<Screen> all;
        for (const Screen& screen : endurance::kScreens)
            if (std::string_view(screen.variant) == "classic" || std::string_view(screen.variant) == "oldest" ||
                std::string_view(screen.variant) == "modern" || std::string_view(screen.variant) == "newest")
                all.push_back(screen);
        all.insert(all.end(), std::begin(kMenuButtons), std::end(kMenuButtons));
        return all;
    }();
    return screens;
}

/// The screen of that name: an endurance screen, a button of a menu bar, or the mall view of the daily tasks.
inline const Screen& screenNamed(std::string_view name) {
    if (name == kMallView.name) return kMallView;
    for (const std::span<const Screen> screens :
         {std::span<const Screen>(kScreens), std::span<const Screen>(kMenuButtons)})
        for (const Screen& screen : screens)
            if (screen.name == name) return screen;
    throw std::invalid_argument(fmt::format("no screen {}", name));
}

/// The steps from the launch through the first talk to the screen's menu.
inline std::string toTheMenu(const Screen& screen) {
    return fmt::format(fmt::runtime(kToTheMenu), screen.menu);
}

/// The steps that open the screen from its button; empty for the menu itself.
inline std::string openingSteps(const Screen& screen) {
    if (!*screen.open) return {};
    const std::string steps = (support::sourceDir() / "tests/play/steps").string();
    return fmt::format(fmt::runtime(screen.open), fmt::arg("steps", steps)) + "\nwait 30";
}

/// One seed for each screen, or `QVGAME_SEEDS` of them for a long run.
inline uint32_t seedCount() {
    const char* text = std::getenv("QVGAME_SEEDS");
    return text ? static_cast<uint32_t>(std::max(1, std::atoi(text))) : 1;
}

}  // namespace endurance
