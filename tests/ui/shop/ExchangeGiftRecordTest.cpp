#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>

#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "data/ChessData.h"
#include "net/GiftCompletions.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/UserDefault.h"
#include "service/Service.h"
#include "service/Store.h"
#include "state/History.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"
#include "support/StandInAnswers.h"

namespace {

namespace fs = std::filesystem;

constexpr int kHealingHerb = 20;
constexpr const char* kFile = "gift_completions.json";

/// The recharge shop's Secret Pouch from the story's menu, the sample's one exchange gift, the Traveller's Pack, chosen
/// and claimed.
constexpr const char* kClaimTheGift = R"(tap btn_chongZhi
    wait-for text "Traveller's Pack"
    wait 20
    tap text "Traveller's Pack"
    wait 10
    tap btn_lingQu
    wait 30
    key back
    wait 30)";
/// The Secret Pouch opened again, where the gift is claimed if it is offered.
constexpr const char* kOpenThePouch = R"(tap btn_chongZhi
    wait 60
    tap text "Secret Pouch"
    wait 60)";

/// What becomes of the device's file of granted gifts between the claim and the next playthrough.
enum class Loss { Gone, Emptied, EntryChanged };

const char* nameOf(Loss loss) {
    switch (loss) {
        case Loss::Gone: return "Gone";
        case Loss::Emptied: return "Emptied";
        case Loss::EntryChanged: return "EntryChanged";
    }
    return "";
}

using Case = std::tuple<const char*, Loss>;

class ExchangeGiftRecord : public support::RunningGame, public testing::WithParamInterface<Case> {
protected:
    ExchangeGiftRecord() : RunningGame(Setup{.variant = std::get<0>(GetParam())}) {}
    static Loss loss() { return std::get<1>(GetParam()); }

    /// Loses the file as the case says; gives whether the game must name it as damaged.
    bool loseTheFile() {
        const fs::path file = data.path() / kFile;
        std::string text = engine::FileUtils::readText(file.string()).value_or("");
        EXPECT_NE(text.find("\"giftId\":1"), std::string::npos) << "the word that the gift was granted is kept";
        switch (loss()) {
            case Loss::Gone: fs::remove(file); return false;
            case Loss::Emptied: data.write(kFile, ""); return true;
            case Loss::EntryChanged: {
                const size_t digit = text.find("\"giftId\":1") + 9;
                text[digit] = '2';
                data.write(kFile, text);
                return true;
            }
        }
        return false;
    }
};

// The exchange gift is claimed and granted while the service never answers the word that it was, and the device's
// file that keeps that word is then gone, emptied or changed in its entry. A new playthrough is neither offered the
// gift nor granted it again: the service's own record of the claim that it passed decides, whatever the device kept.
TEST_P(ExchangeGiftRecord, AGiftIsHadOnceByTheServicesRecordWhateverBecameOfTheDevicesFile) {
    support::answerWith(service(), "/userdhcomplete2017", support::Answer::None);
    reachTheStoryMenu();
    const int before = history->getConsumeGoodNum(kHealingHerb);
    play(kClaimTheGift);
    ASSERT_EQ(history->getConsumeGoodNum(kHealingHerb) - before, 5) << "the gift is granted";
    const bool damaged = loseTheFile();

    reachTheStoryMenu();
    const int afresh = history->getConsumeGoodNum(kHealingHerb);
    play(kOpenThePouch);
    if (damaged)
        play("wait-for text \"" + checkedFormat(LL("device_file_damaged"), kFile, LL("gift_completions_damaged")) +
             "\"\ntap text OK\nwait 20");
    shot(std::string("not-offered-") + nameOf(loss()));
    play("expect not text \"Traveller's Pack\"\nif \"btn_lingQu\" tap btn_lingQu\nwait 30\nkey back\nwait 30");
    EXPECT_EQ(history->getConsumeGoodNum(kHealingHerb), afresh) << "once for the account";
    EXPECT_EQ(service().received("/userdh2017").size(), 1u) << "passed once";
    service().withStore([](service::Store& store) {
        const service::Json passed =
            service::RowsForTests(store).accounts()[qvData->playerToken].value("passedGifts", service::Json::object());
        EXPECT_TRUE(passed.contains("1")) << "the service's record holds the claim that it passed";
    });
}

INSTANTIATE_TEST_SUITE_P(Losses, ExchangeGiftRecord,
                         testing::Combine(testing::Values("modern", "newest"),
                                          testing::Values(Loss::Gone, Loss::Emptied, Loss::EntryChanged)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) + "_" + nameOf(std::get<1>(info.param));
                         });

/// What the device keeps of the claim whose answer was lost: its file alone lost, or its copy with it.
using LostAnswerCase = std::tuple<const char*, bool>;

class LostClaimAnswer : public support::RunningGame, public testing::WithParamInterface<LostAnswerCase> {
protected:
    LostClaimAnswer() : RunningGame(Setup{.variant = std::get<0>(GetParam())}) {}
};

// The exchange gift claimed, the service passing it and its answer lost on the way back, so that nothing is granted;
// then the device's file of the claim is gone, and with it, in one case, its copy: the device keeps nothing of it. A
// new playthrough is offered the gift and granted it, and the gift is then the account's once: no later one is
// offered it.
TEST_P(LostClaimAnswer, TheGiftIsHadOnceAfterItsAnswerAndItsFileWereLost) {
    support::answerWith(service(), "/userdh2017", support::Answer::Lost);
    reachTheStoryMenu();
    const int before = history->getConsumeGoodNum(kHealingHerb);
    play(kClaimTheGift);
    ASSERT_EQ(history->getConsumeGoodNum(kHealingHerb), before) << "nothing granted without the pass's answer";
    support::answerNormally(service(), "/userdh2017");
    fs::remove(data.path() / kFile);
    if (std::get<1>(GetParam())) engine::UserDefault::remove(gift_completions::kCopyKey);

    reachTheStoryMenu();
    const int afresh = history->getConsumeGoodNum(kHealingHerb);
    play(kOpenThePouch);
    shot(std::string("offered-") + std::get<0>(GetParam()));
    play("tap text \"Traveller's Pack\"\nwait 10\ntap btn_lingQu\nwait 30\nkey back\nwait 30");
    EXPECT_EQ(history->getConsumeGoodNum(kHealingHerb) - afresh, 5) << "the gift, had";
    service().withStore([](service::Store& store) {
        EXPECT_TRUE(service::RowsForTests(store).accounts()[qvData->playerToken]["usedGifts"].contains("1"))
            << "told as granted";
    });

    reachTheStoryMenu();
    const int later = history->getConsumeGoodNum(kHealingHerb);
    play(kOpenThePouch);
    play("expect not text \"Traveller's Pack\"\nif \"btn_lingQu\" tap btn_lingQu\nwait 30\nkey back\nwait 30");
    EXPECT_EQ(history->getConsumeGoodNum(kHealingHerb), later) << "once for the account";
}

INSTANTIATE_TEST_SUITE_P(Kept, LostClaimAnswer, testing::Combine(testing::Values("modern", "newest"), testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "_FileAndCopyLost" : "_FileLost");
                         });

}  // namespace
