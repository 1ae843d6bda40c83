#include <fmt/format.h>

#include <cstdlib>
#include <iterator>
#include <memory>
#include <tuple>

#include "DosedGame.h"
#include "Mutator.h"
#include "app/Chess.h"
#include "data/ChessData.h"
#include "net/StatConfig.h"
#include "pay/QvAccountBuy.h"
#include "play/Step.h"
#include "service/Ledger.h"
#include "service/Service.h"
#include "service/Store.h"
#include "support/Paths.h"
#include "support/RunningGame.h"

namespace {

/// With the condition that holds once the menu shows.
const std::string kToTheMenu = "include " + (support::sourceDir() / "tests/play/steps/new-game.play").string() + R"(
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
const Screen kScreens[] = {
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
    {"DirectBuys", "newest", "btn_zhuXianJuQing", "tap btn_chongZhi\nwait 30\ntap btn_xianGouLiBao"},
    {"Towers", "newest", "btn_zhuXianJuQing", "tap btn_tower"},
    {"WorldBoss", "newest", "btn_zhuXianJuQing", "tap btn_shiJieBoss"},
    {"DailyTasks", "newest", "btn_zhuXianJuQing", "tap btn_renWuHuoDong"},
    {"ActivityCentre", "newest", "btn_zhuXianJuQing", "tap btn_huoDong"},
    {"CentreRecharges", "newest", "btn_zhuXianJuQing", "tap btn_huoDong\nwait 60\ntap btn_leiJiChongZhi"},
    // Through the first two battles to the big map.
    {"BigMap", "newest", "btn_zhuXianJuQing", "shots off\ninclude {steps}/to-the-big-map.play"},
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

/// Random inputs from each screen: no crash, no sanitizer report, no state that neither a tap nor Back can leave;
/// afterwards the game's copy of the ledger and the service's agree. `QVGAME_MUTATIONS` is the dose of each run.
class EveryScreen : public endurance::DosedGame, public testing::WithParamInterface<std::tuple<int, uint32_t>> {
protected:
    EveryScreen() : DosedGame(Setup{.variant = screen().variant, .seed = seed(), .launch = false}) {}
    static const Screen& screen() { return kScreens[std::get<0>(GetParam())]; }
    static uint32_t seed() { return std::get<1>(GetParam()); }

    void toTheScreen() {
        start();
        launch();
        play("patience 900");
        play(fmt::format(fmt::runtime(kToTheMenu), screen().menu));
    }

    void damageReplies() {
        auto mutate = std::make_shared<endurance::Mutator>(seed());
        service().setReplyFilter([mutate](const std::string& path, std::string& body) {
            if (path.find("Download") != std::string::npos || mutate->below(2) != 0) return;
            const auto json = nlohmann::json::parse(body, nullptr, false);
            body = json.is_discarded() ? mutate->bytes(body) : mutate->json(json).dump();
        });
    }

    void randomInputs(int shortDose, bool damaged) {
        const std::string steps = (support::sourceDir() / "tests/play/steps").string();
        try {
            if (*screen().open) play(fmt::format(fmt::runtime(screen().open), fmt::arg("steps", steps)) + "\nwait 30");
        } catch (const play::StepFailure& failure) {
            // The way to the screen may stop where a damaged reply was refused; the inputs start where it stopped.
            if (!damaged) throw;
            RecordProperty("stopped", failure.what());
        }
        dose(fmt::format("monkey {} {}", endurance::mutationCount(shortDose), seed()));
    }
};

TEST_P(EveryScreen, RandomInputsLeadSomewhere) {
    toTheScreen();
    randomInputs(300, false);
    expectLedgersAgree();
}

TEST_P(EveryScreen, DamagedRepliesAreUsedOrRefused) {
    toTheScreen();
    damageReplies();
    randomInputs(300, true);
    expectLedgersAgree();
}

/// One seed for each screen, or `QVGAME_SEEDS` of them for a long run.
uint32_t seedCount() {
    const char* text = std::getenv("QVGAME_SEEDS");
    return text ? static_cast<uint32_t>(std::max(1, std::atoi(text))) : 1;
}

std::string nameOf(const testing::TestParamInfo<std::tuple<int, uint32_t>>& info) {
    return fmt::format("{}_{}", kScreens[std::get<0>(info.param)].name, std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Seeds, EveryScreen,
                         testing::Combine(testing::Range(0, static_cast<int>(std::size(kScreens))),
                                          testing::Range(1u, 1u + seedCount())),
                         nameOf);

}  // namespace
