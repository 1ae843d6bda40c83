#include <fmt/format.h>

#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "Mutator.h"
#include "Screens.h"
#include "app/Chess.h"
#include "platform/engine/actions/Scheduler.h"
#include "platform/engine/text/Label.h"
#include "platform/engine/text/TextField.h"
#include "platform/widgets/TextField.h"
#include "play/Nodes.h"
#include "play/Step.h"
#include "support/RunningGame.h"

namespace {

using endurance::Screen;

/// The buttons of the four menu bars that the endurance screens leave out, each on a variant that shows it.
const Screen kMenuButtons[] = {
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
};

/// Every screen of the four menu bars: those that the endurance tests reach, then the rest of the buttons.
const std::vector<Screen>& everyScreen() {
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

/// The characters that the random inputs type into the text fields: whatever a player types is his own.
constexpr std::u32string_view kTyped = U"青山";

bool isChinese(char32_t code) {
    return code >= 0x4E00 && code <= 0x9FFF && kTyped.find(code) == kTyped.npos;
}

/// Whether the UTF-8 text holds an ideograph that nobody typed.
bool holdsChinese(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (length == 3 && i + 2 < text.size()) {
            const char32_t code = (lead & 0x0F) << 12 | (static_cast<unsigned char>(text[i + 1]) & 0x3F) << 6 |
                                  (static_cast<unsigned char>(text[i + 2]) & 0x3F);
            if (isChinese(code)) return true;
        }
        i += length;
    }
    return false;
}

bool isTyped(const engine::Node* node) {
    for (; node; node = node->getParent())
        if (dynamic_cast<const widgets::TextField*>(node) || dynamic_cast<const engine::TextField*>(node)) return true;
    return false;
}

/// The names of the node and of those above it that have one, outermost first.
std::string pathOf(const engine::Node* node) {
    std::string path;
    for (; node; node = node->getParent())
        if (!node->getName().empty()) path = node->getName() + (path.empty() ? "" : "/") + path;
    return path;
}

/// Opens a screen from its button under the English strings and gives it random inputs; every tick, each visible
/// label is read. What the player typed aside, none may hold a Chinese character.
class EnglishTexts : public support::RunningGame, public testing::WithParamInterface<std::tuple<int, uint32_t>> {
protected:
    EnglishTexts() : RunningGame(Setup{.variant = screen().variant, .seed = seed(), .launch = false}) {}
    static const Screen& screen() { return everyScreen()[std::get<0>(GetParam())]; }
    static uint32_t seed() { return std::get<1>(GetParam()); }

    void watchLabels() {
        engine::Scheduler::getInstance()->schedule([this](float) { readLabels(); }, this, 0, "english-texts");
    }

    void readLabels() {
        for (const engine::Node* node : play::visibleNodes()) {
            const auto* label = dynamic_cast<const engine::Label*>(node);
            if (!label || !holdsChinese(label->getString()) || isTyped(label)) continue;
            if (seen.insert(label->getString()).second)
                where.push_back(fmt::format("\"{}\" in {}", label->getString(), pathOf(node)));
        }
    }

    ~EnglishTexts() override { engine::Scheduler::getInstance()->unscheduleAllForTarget(this); }

    std::set<std::string> seen;
    std::vector<std::string> where;
};

TEST_P(EnglishTexts, NoVisibleLabelHoldsAChineseCharacter) {
    start();
    launch();
    watchLabels();
    play("patience 900");
    play(endurance::toTheMenu(screen()));
    play(endurance::openingSteps(screen()));
    try {
        play(fmt::format("monkey {} {}", endurance::mutationCount(800), seed()));
    } catch (const play::StepFailure& failure) {
        // Account data that cannot be read halts play on purpose; the texts up to there still count.
        if (chess().isDataValid && chess().isPlayAllowed) throw;
    }
    for (const std::string& shown : where) ADD_FAILURE() << shown;
}

std::string nameOf(const testing::TestParamInfo<std::tuple<int, uint32_t>>& info) {
    return fmt::format("{}_{}", everyScreen()[std::get<0>(info.param)].name, std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Screens, EnglishTexts,
                         testing::Combine(testing::Range(0, static_cast<int>(everyScreen().size())),
                                          testing::Range(1u, 1u + endurance::seedCount())),
                         nameOf);

}  // namespace
