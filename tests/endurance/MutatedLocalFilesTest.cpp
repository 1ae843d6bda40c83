#include <gtest/gtest.h>
#include <json/value.h>

#include <functional>
#include <string>

#include "Mutator.h"
#include "core/ChessFile.h"
#include "core/Digest.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "net/AnalyticsEvent.h"
#include "net/KQDa.h"
#include "net/OwedReceipts.h"
#include "net/PaymentReports.h"
#include "net/data/SignInRecord.h"
#include "net/data/TaskFile.h"
#include "pay/QvAccountBuy.h"
#include "pay/SelectPayController.h"
#include "platform/engine/input/EventDispatcher.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"
#include "service/Ledger.h"
#include "state/GameModes.h"
#include "state/History.h"
#include "support/RecordingSink.h"
#include "support/RowsForTests.h"
#include "support/SampleWorld.h"
#include "support/WebClientWorld.h"
#include "ui/activities/MoneyPurchase.h"
#include "ui/activities/screen/TeamBuyRules.h"
#include "ui/challenge/DifficultyFile.h"

// The small files that the newer screens keep beside the saves are damaged over and over: each copy must be used, or
// refused with a message in the log or to the analytics; a crash or a sanitizer report fails.

namespace {

using endurance::mutationCount;
using endurance::Mutator;
using engine::FileUtils;

Json::Value json(std::string_view text) {
    Json::Value value;
    EXPECT_TRUE(js::parse(text, value)) << text;
    return value;
}

/// Whether the game's reader sees a JSON array in the text, as the files of records hold.
bool isArray(const std::string& text) {
    Json::Value value;
    return js::parse(text, value) && value.isArray();
}

/// One kind of file: its path, how the game writes a sound one, and how it reads one back, which tells whether the
/// contents were taken.
struct LocalFile {
    const char* kind;
    std::function<std::string()> path;
    std::function<void()> write;
    /// True when the reader took the file; false when it refused it.
    std::function<bool(const std::string& damaged)> read;
};

/// Damages a kind of file in the world that its reader needs.
template <class World>
class DamagedFiles : public World {
protected:
    DamagedFiles() {
        engine::EventDispatcher::getInstance()->addCustomEventListener(analytics::kEventName, KQDa::procCustomEvent);
        engine::log::setListener([this](engine::log::Level level, const std::string&) {
            if (level >= engine::log::Level::Warning) ++warnings;
        });
    }
    ~DamagedFiles() override {
        engine::log::setListener({});
        engine::EventDispatcher::getInstance()->removeAllEventListeners();
    }

    /// Damages the sound file again and again; a refusal has to say so.
    void damage(const LocalFile& file, uint32_t seed, int shortDose) {
        file.write();
        const std::optional<std::string> sound = FileUtils::readText(file.path());
        ASSERT_TRUE(sound && !sound->empty()) << file.kind;
        Mutator mutate(seed);
        int used = 0, refused = 0;
        const int count = mutationCount(shortDose);
        for (int i = 0; i < count; ++i) {
            const std::string damaged = mutate.bytes(*sound);
            ASSERT_TRUE(FileUtils::writeFile(file.path(), damaged));
            warnings = 0;
            analytics.events.clear();
            if (file.read(damaged)) {
                ++used;
            } else {
                ++refused;
                EXPECT_TRUE(warnings > 0 || !analytics.events.empty())
                    << file.kind << " was refused without a word: " << damaged;
            }
        }
        testing::Test::RecordProperty(std::string(file.kind) + "_used", used);
        testing::Test::RecordProperty(std::string(file.kind) + "_refused", refused);
    }

    int warnings = 0;
    support::RecordingSink analytics;
};

class MutatedLocalFiles : public DamagedFiles<support::SampleWorld> {};

/// The files whose reader talks to the local service.
class MutatedLocalFilesWithTheService : public DamagedFiles<support::WebClientWorld> {};

TEST_F(MutatedLocalFiles, TaskProgressAndArchivesAreUsedOrRefused) {
    const Json::Value progress = json(R"([{"actID": 1, "taskList": [{"taskID": 3, "curNum": 2}]}])");
    damage({"progress", [] { return FileUtils::getWritablePath() + taskfile::progressName(); },
            [&] { ASSERT_TRUE(taskfile::write(taskfile::progressName(), progress)); },
            [](const std::string&) { return taskfile::readProgress().has_value(); }},
           1, 400);
    damage({"archive", [] { return FileUtils::getWritablePath() + taskfile::archiveName(); },
            [&] {
                ASSERT_TRUE(taskfile::write(taskfile::progressName(), progress));
                taskfile::saveSlot(1);
                taskfile::saveSlot(2);
            },
            [](const std::string&) {
                const bool read = taskfile::readChecked(taskfile::archiveName()).has_value();
                taskfile::loadSlot(2);
                taskfile::saveSlot(3);
                return read;
            }},
           2, 400);
}

TEST_F(MutatedLocalFiles, TheDifficultyFileIsUsedOrRefused) {
    damage({"difficulty", [] { return challenge::difficulty_file::path(); },
            [] {
                ASSERT_TRUE(challenge::difficulty_file::fwriteDifficult(
                    json(R"([{"gkid": 1, "diff": 3}, {"gkid": 2, "diff": 1}])")));
            },
            [](const std::string&) { return !challenge::difficulty_file::floadDifficult(Json::nullValue).isNull(); }},
           3, 400);
}

TEST_F(MutatedLocalFiles, TheBoxDayAndTheKeptReceiptsAndOrdersAreUsedOrRefused) {
    // The blind boxes' day is among the settings.
    damage({"settings", [] { return FileUtils::getWritablePath() + "setting_flag.dat"; },
            [] {
                history->setSetting(Setting::BlindBoxDay, 20000);
                history->setSetting(Setting::OpenBlindBoxesUnasked, 1);
                qvData->saveSettingFlag();
            },
            // An empty file holds no settings, as a missing one.
            [](const std::string& damaged) {
                qvData->loadSettingFlag();
                if (damaged.empty()) return true;
                Json::Value records;
                return js::parse(damaged, records) && records.isArray() &&
                       js::at(records, js::size(records) - 1).isObject();
            }},
           4, 400);
    damage(
        {"owed receipts", [] { return FileUtils::getWritablePath() + "owed_receipts.json"; },
         [] {
             ASSERT_TRUE(FileUtils::writeFile(
                 FileUtils::getWritablePath() + "owed_receipts.json",
                 R"([{"goldId": 1001, "itemId": -1, "units": 2, "task": false, "report": 0, "reason": "x", "rounds": false}])"));
         },
         [](const std::string& damaged) {
             (void)owed_receipts::waiting();
             return isArray(damaged);
         }},
        5, 400);
    damage({"activity orders", [] { return FileUtils::getWritablePath() + "activity_orders.json"; },
            [] {
                ASSERT_TRUE(FileUtils::writeFile(FileUtils::getWritablePath() + "activity_orders.json",
                                                 R"([{"buyer": 0, "orderNo": "T1n1", "goldId": 1001}])"));
            },
            [](const std::string& damaged) {
                (void)money_purchase::waiting(money_purchase::Buyer::DailyTask);
                (void)money_purchase::waiting(money_purchase::Buyer::WelfareFund);
                return isArray(damaged);
            }},
           6, 400);
}

// The times of the group buy's claims of the day, and of the activity sign-in's last showing by itself.
TEST_F(MutatedLocalFiles, TheClaimTimesAndTheSignInsShowingAreUsedOrRefused) {
    uint32_t seed = 7;
    for (const char* name : {"gcpt.dat", "gybt.dat"}) {
        damage({name, [name] { return FileUtils::getWritablePath() + name; },
                [name] {
                    ASSERT_TRUE(FileUtils::writeFile(FileUtils::getWritablePath() + name,
                                                     team_buy::claimTimeBytes(1748865635)));
                },
                // An empty file holds no claim, as a missing one.
                [name](const std::string& damaged) { return team_buy::readClaimFile(name) != 0 || damaged.empty(); }},
               seed++, 400);
    }
    damage({"sign-in shown", [] { return FileUtils::getWritablePath() + sign_in::kLastShownFile; },
            [] {
                ASSERT_TRUE(FileUtils::writeFile(FileUtils::getWritablePath() + sign_in::kLastShownFile, "1748865635"));
            },
            // Nothing but zeros is a time too, the one before any showing; an empty file holds none, as a missing one.
            [](const std::string& damaged) {
                return sign_in::readLastShown() != 0 || damaged.find_first_not_of('0') == std::string::npos;
            }},
           seed, 400);
}

// The payments that wait for the service's word, reported again as a start, a login or a shop reports them: the order
// that the service has credited stays credited once, on the service and in the ledger, whatever the damaged list says.
TEST_F(MutatedLocalFilesWithTheService, ThePaymentsToConfirmAreUsedOrRefusedAndCreditNothingTwice) {
    constexpr int kElixirs = 1001;
    std::string orderNo;
    SelectPayController::getInstance()->setGoldNumAndGoldId(5, kElixirs);
    ASSERT_TRUE(SelectPayController::getInstance()->startPay(orderNo, kElixirs, "charge1", false, -1));
    finishRequests();
    const std::string payId = SelectPayController::getInstance()->tradeNo();
    client().onPayResult(StatConfig::PayChannel, payId.c_str(), 1, "");
    finishRequests();
    const auto purchases = [this] {
        int times = 0;
        service.withStore([&](service::Store& store) {
            times = service::purchasesOf(service::RowsForTests(store).accounts()[kToken], kElixirs);
        });
        return times;
    };
    ASSERT_EQ(purchases(), 1);
    ASSERT_EQ(payment_reports::waiting(), 0);

    const size_t reports = service.received("/setClentResult").size();
    const std::string path = FileUtils::getWritablePath() + "payments_to_confirm.json";
    damage(
        {"payments to confirm", [&] { return path; },
         [&] {
             ASSERT_TRUE(FileUtils::writeFile(
                 path, "[{\"payid\": \"" + payId + "\", \"goldId\": 1001, \"owner\": \"" + sha256Hex(kToken) + "\"}]"));
         },
         [&](const std::string& damaged) {
             payment_reports::resend();
             finishRequests();
             EXPECT_EQ(purchases(), 1) << damaged;
             EXPECT_EQ(qvData->accountBuy->GetPayTimes(kElixirs), 1) << damaged;
             return isArray(damaged);
         }},
        10, 400);
    EXPECT_GT(service.received("/setClentResult").size(), reports) << "the lists that were taken were reported again";
}

}  // namespace
