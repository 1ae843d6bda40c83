#include <fmt/ranges.h>
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <semaphore>
#include <set>
#include <string_view>
#include <thread>

#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "core/ChessFile.h"
#include "core/ChessMD5.h"
#include "core/SecretFile.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/ModConst.h"
#include "net/HttpManager.h"
#include "platform/engine/Director.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/scene/Node.h"
#include "platform/engine/system/Base64.h"
#include "platform/engine/system/Clock.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/MainThread.h"
#include "platform/engine/system/UserDefault.h"
#include "platform/engine/text/Label.h"
#include "play/Nodes.h"
#include "service/GameSecrets.h"
#include "service/Service.h"
#include "state/GameModes.h"
#include "state/save/CheckedSave.h"
#include "state/save/CloudCopy.h"
#include "state/save/DHistoryParser.h"
#include "state/save/DSaveHistory.h"
#include "state/save/SaveVersion.h"
#include "support/BattleStage.h"
#include "support/GameProcess.h"
#include "support/KilledCopy.h"
#include "support/Paths.h"
#include "support/RowsForTests.h"
#include "support/ScreenBoxes.h"
#include "support/StandInAnswers.h"
#include "support/WaitUntil.h"
#include "ui/account/cloud/StoreLoadController.h"
#include "ui/account/cloud/StoreManager.h"
#include "ui/account/cloud/single/CloudFileController.h"
#include "ui/account/cloud/single/CloudSave.h"
#include "ui/account/cloud/store/StoreModel.h"
#include "ui/account/login/LoginViewController.h"
#include "ui/account/saves/BattleClock.h"
#include "ui/account/saves/GameSave.h"
#include "ui/account/saves/SaveServer.h"
#include "ui/account/saves/SlotActions.h"
#include "ui/account/saves/StoreLoadModel.h"
#include "ui/common/ComformScreenController.h"
#include "ui/common/ScreenTools.h"
#include "ui/common/WaitingView.h"

namespace {

namespace fs = std::filesystem;
using Fault = service::Service::Fault;
using service::Json;

constexpr const char* kToken = "saver";
constexpr int kSavedMoney = 4321, kLaterMoney = 7;
/// Ticks that a request of the stand-in service takes at most.
constexpr int kLongestWait = 600;
/// What another device's save of the same game holds more than this one's.
constexpr int kOtherDevicesMoney = 1000;

/// The text of the label that the node is or holds.
std::string labelText(const engine::Node& node) {
    if (const auto* label = dynamic_cast<const engine::Label*>(&node)) return label->getString();
    for (const engine::Node* child : node.getChildren())
        if (std::string text = labelText(*child); !text.empty()) return text;
    return {};
}

class Saves : public support::BattleStage {
protected:
    using BattleStage::BattleStage;

    void SetUp() override {
        BattleStage::SetUp();
        startCloudStory(kToken, {.scene = "Ford & 100%25", .level = 3, .money = kSavedMoney});
        player().setPatience(300);
    }

    /// Makes the cloud's copy of a slot another device's: a save of this game with other money, its file kept by the
    /// service under a name of its own with the digest that such a device sends, as its upload would leave it. Gives
    /// that digest.
    std::string keepAnotherDevicesCopy(int slot) {
        const int money = history->GetMoney();
        history->SetMoney(money + kOtherDevicesMoney);
        DHistoryParser parser;
        history->getHistory(&parser);
        history->SetMoney(money);
        const std::optional<std::string> bytes = parser.encryptData();
        if (!bytes) throw std::runtime_error("another device's save could not be made");
        const std::string text = engine::base64Encode(*bytes), digest = ChessMD5::ToKqMD5(text);
        const std::string index = std::to_string(slot);
        service().withStore([&](service::Store& store) {
            Json& account = service::RowsForTests(store).accounts()[kToken];
            for (auto& [package, saves] : account["cloudSaves"].items()) {
                Json& files = account["cloudSaveFiles"][package];
                const std::string replaced = files.value(index, ""), named = "another-device/" + package + "/" + index;
                if (!store.putBlobAtCommit(named, text, replaced)) throw std::runtime_error("cannot keep the copy");
                files[index] = named;
                saves[index]["fileMd5"] = digest;
            }
        });
        return digest;
    }
    void setAccount(const std::string& key, const Json& value) {
        service().withStore(
            [&](service::Store& store) { service::RowsForTests(store).accounts()[kToken][key] = value; });
    }
    static fs::path fileOf(int slot, bool newStore) {
        return ChessFile::getResourcePath(DHistoryParser::slotFileName(slot, newStore), true, kGameResource);
    }
    void awaitText(const std::string& text) { play("wait-for text \"" + text + "\""); }
    void tapText(const std::string& text) { play("tap text \"" + text + "\"\nwait 10"); }
    /// Taps, and answers the question with yes.
    void confirm(const std::string& target) {
        play("tap " + target + "\nwait 40");
        tapText(LL("queding"));
    }
    void openSlots(StoreLoadController::StoreLoadType type) {
        StoreLoadController::getInstance()->setType(type);
        StoreLoadController::getInstance()->show(true);
        play("wait-for img_zb\nwait 60");
    }
    void openList(LOADSAVETYPE type) {
        GameSave::getInstance()->setShowTypeAndShow(type);
        step(5);
    }
    /// With the service down a minute later, slot 1 is saved again, so that its copy waits; another device saved the
    /// slot in Tarn Ford `otherSentAfter` seconds after that and sent it, as the cloud then lists. The service stays
    /// down.
    void saveAgainOfflineAsAnotherDeviceSaves(int otherSentAfter) {
        service().stop();
        engine::Clock::skip(60'000);
        ASSERT_TRUE(saves::saveToSlot(1));
        play("wait 20");
        ASSERT_EQ(StoreManager::getInstance()->waitingSlots(), std::set<int>{1});
        otherDevicesDigest = keepAnotherDevicesCopy(1);
        service().withStore([&](service::Store& store) {
            for (auto& [package, saves] : service::RowsForTests(store).accounts()[kToken]["cloudSaves"].items()) {
                saves["1"]["saveTime"] = (engine::Clock::nowSeconds() + otherSentAfter) * 1000;
                saves["1"]["sceneName"] = "Tarn Ford";
            }
        });
    }
    /// The digest of the copy that another device sent last.
    std::string otherDevicesDigest;
    void waitedCopyMeetsALaterSave();
    void damagedSaveIsWrittenOverOnlyWhenAsked();
    void slotTwosCopyWaitsAndTheSettingsAreLost();
};

TEST_F(Saves, ABattleComesBackFromItsFileAndElseFromTheCloud) {
    openBattle();
    place(0, Side::Own, 3, 3);
    history->battle_name = "The Ford";
    history->SetCurRound(200);
    openSlots(StoreLoadController::SAVE);
    confirm("text No.2");
    ASSERT_TRUE(StoreManager::getInstance()->compareLocalHistory(2));
    ASSERT_TRUE(history->SaveHistory(SaveSlot::Auto));

    for (const size_t downloads : {0, 1}) {
        history->SetCurRound(201);
        openSlots(StoreLoadController::LOAD);
        play("expect text \"round 200\"\nexpect Button_3\nexpect not node Button_3_0");
        shot("slots");
        confirm("text No.2");
        play("expect screen BattleScreen\nexpect round 200\nexpect not node img_zb");
        EXPECT_EQ(service().received("/cloudsave/download").size(), downloads);
        fs::remove(fileOf(2, true));
    }
}

// A file on the device that no longer reads gives way to the slot's cloud copy, and the player hears why, not that
// another device saved later.
TEST_F(Saves, ADamagedFileOnTheDeviceGivesWayToItsCloudCopySayingSo) {
    openSlots(StoreLoadController::SAVE);
    confirm("text No.2");
    ASSERT_TRUE(StoreManager::getInstance()->compareLocalHistory(2));
    std::ofstream(fileOf(2, true), std::ios::trunc) << "damaged";
    history->SetMoney(kLaterMoney);
    openSlots(StoreLoadController::LOAD);
    confirm("text No.2");
    awaitText(LL("save_device_copy_damaged"));
    play("expect not text \"" + LL("save_cloud_copy_newer") + "\"");
    EXPECT_EQ(history->GetMoney(), kSavedMoney);
    EXPECT_EQ(service().received("/cloudsave/download").size(), 1u);
}

// A save of another account put in a slot, as one copied from another player's device, gives way to this account's own
// cloud copy, and the player hears that it is another account's, not that another device saved later.
TEST_F(Saves, AnotherAccountsSaveOnTheDeviceGivesWayToTheAccountsCloudCopySayingSo) {
    const std::string account = qvData->playerToken;
    qvData->playerToken = "another-account-token-of-another-player";
    qvData->loadedSaveToken.clear();
    history->SetMoney(kLaterMoney);
    ASSERT_TRUE(history->SaveHistory(2));
    std::ifstream written(fileOf(2, true), std::ios::binary);
    const std::string anotherAccounts{std::istreambuf_iterator<char>(written), {}};
    qvData->playerToken = account;
    history->SetMoney(kSavedMoney);
    play("wait 120");
    openSlots(StoreLoadController::SAVE);
    confirm("text No.2");
    ASSERT_TRUE(StoreManager::getInstance()->compareLocalHistory(2));
    std::ofstream(fileOf(2, true), std::ios::binary | std::ios::trunc) << anotherAccounts;
    history->SetMoney(1);
    openSlots(StoreLoadController::LOAD);
    confirm("text No.2");
    awaitText(LL("save_other_account_copy"));
    shot("another-accounts-save");
    play("expect not text \"" + LL("save_cloud_copy_newer") + "\"");
    EXPECT_EQ(history->GetMoney(), kSavedMoney);
    EXPECT_EQ(service().received("/cloudsave/download").size(), 1u);
}

// Another account's save put in a slot after this account's cloud copy was made is no later copy of the account's
// game: the account's own copy loads, saying whose the file was, the cloud keeps that copy, and the account's next save
// of the slot goes up as ever.
TEST_F(Saves, AnotherAccountsLaterSaveInASlotNeverGoesUpIntoTheAccountsCloud) {
    StoreManager* store = StoreManager::getInstance();
    const auto cloudRecord = [&] {
        Json record;
        service().withStore([&](service::Store& kept) {
            for (auto& [package, saves] : service::RowsForTests(kept).accounts()[kToken]["cloudSaves"].items())
                record = saves["2"];
        });
        return record;
    };
    const auto uploads = [&] { return service().received("/cloudsave/upload").size(); };
    openSlots(StoreLoadController::SAVE);
    confirm("text No.2");
    ASSERT_TRUE(store->compareLocalHistory(2));
    const Json accountsCopy = cloudRecord();
    const size_t uploaded = uploads();

    // Written a minute later by another account straight into the slot's file, as a copy from another device lands.
    engine::Clock::skip(60'000);
    const std::string account = qvData->playerToken, loaded = qvData->loadedSaveToken;
    qvData->playerToken = "another-account-token-of-another-player";
    qvData->loadedSaveToken.clear();
    history->SetMoney(kLaterMoney);
    DHistoryParser parser;
    history->getHistory(&parser);
    std::string written;
    ASSERT_TRUE(parser.SaveHistory(2, &written));
    qvData->playerToken = account;
    qvData->loadedSaveToken = loaded;
    EXPECT_FALSE(store->deviceCopyIsNewer(2));

    history->SetMoney(1);
    openSlots(StoreLoadController::LOAD);
    confirm("text No.2");
    awaitText(LL("save_other_account_copy"));
    play("expect not text \"" + LL("save_device_copy_newer") + "\"");
    EXPECT_EQ(history->GetMoney(), kSavedMoney);
    EXPECT_EQ(service().received("/cloudsave/download").size(), 1u);
    // Nor does the file go as a copy that waited, as the start sends those: it waits no longer.
    engine::UserDefault::setString("cloud_saves_waiting", "2");
    store->sendWaiting();
    play("wait 60");
    EXPECT_THAT(store->waitingSlots(), testing::IsEmpty());
    EXPECT_EQ(uploads(), uploaded);
    EXPECT_EQ(cloudRecord(), accountsCopy);

    engine::Clock::skip(60'000);
    history->SetMoney(kLaterMoney);
    openSlots(StoreLoadController::SAVE);
    confirm("text No.2");
    play("wait 60");
    EXPECT_EQ(uploads(), uploaded + 1);
    EXPECT_TRUE(store->compareLocalHistory(2));
    EXPECT_NE(cloudRecord()["fileMd5"], accountsCopy["fileMd5"]);
}

/// Whose save lies in a slot that has no cloud copy, and whether the module keeps the token of a loaded save in the
/// saves that follow.
struct SlotOwner {
    const char* name;
    enum Writer { ThisAccount, Nobody, AnotherAccount } writer;
    bool keepsLoadedToken;
    /// Whether the load of the slot sends the game up as the slot's copy, and whether a later save of the game goes.
    bool loadGoesUp, laterSaveGoesUp;
};

constexpr SlotOwner kSlotOwners[] = {
    {"TheAccountsOwn", SlotOwner::ThisAccount, false, true, true},
    {"TheAccountsOwnKeptToken", SlotOwner::ThisAccount, true, true, true},
    // An older game's save, or one made before the device ever logged in, carries no token.
    {"Ownerless", SlotOwner::Nobody, false, true, true},
    {"OwnerlessKeptToken", SlotOwner::Nobody, true, true, true},
    // The player's saves of the game are his own where the module stamps them with his token.
    {"AnotherAccounts", SlotOwner::AnotherAccount, false, false, true},
    {"AnotherAccountsKeptToken", SlotOwner::AnotherAccount, true, false, false},
};

class SlotOwners : public Saves, public testing::WithParamInterface<SlotOwner> {
protected:
    /// The service's record of the account's cloud copy of the slot; null for none.
    Json cloudRecord(int slot) {
        Json record;
        service().withStore([&](service::Store& kept) {
            for (auto& [package, saves] : service::RowsForTests(kept).accounts()[kToken]["cloudSaves"].items())
                if (saves.contains(std::to_string(slot))) record = saves[std::to_string(slot)];
        });
        return record;
    }
};

// A save put in a slot without a cloud copy, as a file copied from another device lands, is loaded by a tap: it goes up
// as the slot's copy, and the game's later saves after it, only where it is the account's own save or no account's.
TEST_P(SlotOwners, OnlyTheAccountsOwnSaveOrAnOwnerlessOneGoesUpAfterItsLoad) {
    const SlotOwner& owner = GetParam();
    modConst->CHECK_SAVE_TOKEN = owner.keepsLoadedToken ? 1 : 0;
    const std::string account = qvData->playerToken, loaded = qvData->loadedSaveToken;
    qvData->playerToken = owner.writer == SlotOwner::ThisAccount      ? account
                          : owner.writer == SlotOwner::AnotherAccount ? "another-account-token-of-another-player"
                                                                      : "";
    qvData->loadedSaveToken.clear();
    history->SetMoney(kLaterMoney);
    DHistoryParser parser;
    history->getHistory(&parser);
    std::string written;
    ASSERT_TRUE(parser.SaveHistory(3, &written));
    qvData->playerToken = account;
    qvData->loadedSaveToken = loaded;
    history->SetMoney(1);
    // The settings keep their list of the copies that wait, with none: the device lost nothing, and the file came to
    // the slot from elsewhere, where a device whose settings were lost would send it as a copy that waited.
    engine::UserDefault::setString("cloud_saves_waiting", "");

    openSlots(StoreLoadController::LOAD);
    ASSERT_FALSE(StoreManager::getInstance()->isCloud(3));
    confirm("text No.3");
    play("wait 60");
    ASSERT_EQ(history->GetMoney(), kLaterMoney) << "the slot's save is loaded";
    EXPECT_EQ(!cloudRecord(3).is_null(), owner.loadGoesUp);

    openSlots(StoreLoadController::SAVE);
    confirm("text No.4");
    play("wait 60");
    EXPECT_EQ(!cloudRecord(4).is_null(), owner.laterSaveGoesUp);
    // The single cloud save, which the player asks for, is held to the same rule.
    const size_t before = service().received("/cloudsave/upload").size();
    cloud_save::upload(cloud_save::packRunningGame().value(), [](const ::Json::Value&) {});
    play("wait 60");
    EXPECT_EQ(service().received("/cloudsave/upload").size() - before, owner.laterSaveGoesUp ? 1u : 0u);
    if (!owner.laterSaveGoesUp) awaitText(LL("save_not_for_this_cloud"));
}

INSTANTIATE_TEST_SUITE_P(Table, SlotOwners, testing::ValuesIn(kSlotOwners),
                         [](const auto& info) { return std::string(info.param.name); });

// The service's own time is eight hours on and written otherwise; a slot saved here lists when, as its file has it.
TEST_F(Saves, ACloudCopyOfASaveMadeHereListsTheDevicesTimeOfSaving) {
    openSlots(StoreLoadController::SAVE);
    confirm("text No.1");
    ASSERT_TRUE(StoreManager::getInstance()->compareLocalHistory(1));
    const std::string savedAt =
        StoreLoadModel::StandardTimeSetting(CheckedSave::fromSlot(1).value().record().store_time);
    openSlots(StoreLoadController::LOAD);
    play("expect node Text_10_0 text \"" + savedAt + "\"");
}

// A name that the save leaves empty leaves no gap in its row: no doubled blank, none at an end.
TEST_F(Saves, ARowsDescriptionClosesUpAroundAnEmptyName) {
    const auto description = [](GameState state, std::string battle, std::string event, std::string scene) {
        StoreLoadData save;
        save.gameState = static_cast<int>(state);
        save.battleName = std::move(battle);
        save.eventName = std::move(event);
        save.sceneName = std::move(scene);
        save.curRound = 1;
        return save.description();
    };
    EXPECT_EQ(description(GameState::Battle, "Tarn Ford", "", ""), "Tarn Ford - round 1");
    EXPECT_EQ(description(GameState::Battle, "Tarn Ford", "The ford", ""), "Tarn Ford The ford - round 1");
    EXPECT_EQ(description(GameState::Story, "", "", "The camp"), "The camp");
    EXPECT_EQ(description(GameState::Story, "", "at Cinder Keep", "World map"), "World map at Cinder Keep");
    EXPECT_EQ(description(GameState::StageCleared, "Tarn Ford", "", ""), "Tarn Ford - battle over");
}

TEST_F(Saves, TheTitleLoadsTheAutomaticSave) {
    ASSERT_TRUE(history->SaveHistory(SaveSlot::Auto));
    chess().ExitToLogo();
    play("wait-for Button_dqjd\nwait 60\ntap Button_dqjd\nwait-for Button_3\nwait 60\ntap Button_3\nwait 5");
    // It asks first, as a slot does.
    play("expect node img_zb\nexpect screen none");
    tapText(LL("queding"));
    play("expect screen RedeScreen\nexpect not node Button_dqjd\nexpect not node img_zb");
    EXPECT_EQ(history->GetMoney(), kSavedMoney);
}

TEST_F(Saves, PagesStopAtBothEndsAndBackCloses) {
    openSlots(StoreLoadController::SAVE);
    play("tap LeftArrow\nwait 5\nexpect text No.1");
    for (int turn = 0; turn < 21; ++turn) play("tap RightArrow\nwait 2");
    play("expect text No.100\ntap btnWarning\nwait 5");
    shot("save_notice");
    play("tap btnExit\nwait 5\nkey back\nwait 5");
    EXPECT_FALSE(StoreLoadController::getInstance()->isShown());
}

// A battle on a screen of 4:3 is 640 wide, the narrowest that the game has: the slots, their arrows and the close
// button stand inside it.
class TallBattleSaves : public Saves {
protected:
    TallBattleSaves() : Saves(Setup{.variant = "classic", .width = 1024, .height = 768}) {}
};

// A save made here without a network waits for its cloud copy; meanwhile another device may send a save of the same
// slot. The later of the two stays the cloud's copy, and the player hears why the other is not what loads.
void Saves::waitedCopyMeetsALaterSave() {
    StoreManager* store = StoreManager::getInstance();
    const std::string address = service().address();
    const int port = std::stoi(address.substr(address.rfind(':') + 1));
    const auto uploads = [&] { return service().received("/cloudsave/upload").size(); };
    const auto cloudRecord = [&] {
        Json record;
        service().withStore([&](service::Store& store) {
            for (auto& [package, saves] : service::RowsForTests(store).accounts()[kToken]["cloudSaves"].items())
                record = saves["1"];
        });
        return record;
    };
    openSlots(StoreLoadController::SAVE);
    confirm("text No.1");
    ASSERT_TRUE(store->compareLocalHistory(1));

    for (const int otherSentAfter : {3600, -3600}) {
        SCOPED_TRACE(otherSentAfter);
        ASSERT_NO_FATAL_FAILURE(saveAgainOfflineAsAnotherDeviceSaves(otherSentAfter));
        ASSERT_TRUE(service().start(port));
        // The listing describes the file that goes, not the running game.
        history->battle_name = "Not this one";
        history->SetCurRound(77);
        const size_t before = uploads();
        openSlots(StoreLoadController::LOAD);
        EXPECT_TRUE(store->waitingSlots().empty());
        EXPECT_EQ(uploads(), before + 1);
        if (otherSentAfter > 0) {
            awaitText(checkedFormat(LL("save_cloud_newer_kept"), 1));
            shot("cloud-newer-kept");
            EXPECT_EQ(cloudRecord()["fileMd5"], otherDevicesDigest);
            play("expect text \"Tarn Ford\"");
            confirm("text No.1");
            awaitText(LL("save_cloud_copy_newer"));
            shot("cloud-copy-newer");
            EXPECT_EQ(service().received("/cloudsave/download").size(), 1u);
        } else {
            // The row names the save that this device sends and a tap loads, not the earlier one of the other device.
            play("expect not text \"Tarn Ford\"");
            EXPECT_TRUE(store->compareLocalHistory(1));
            const DSaveHistory saved = CheckedSave::fromSlot(1).value().record();
            EXPECT_EQ(cloudRecord()["battleName"], saved.battle_name);
            EXPECT_EQ(cloudRecord()["curRound"], saved.cur_round);
            EXPECT_EQ(cloudRecord()["sceneName"], saved.scene_name);
        }
        play("wait 60");
    }
}

// A slot whose file does not read and that has no cloud copy says so, loads nothing, and is written over only once
// the player has agreed to lose it.
void Saves::damagedSaveIsWrittenOverOnlyWhenAsked() {
    service().stop();
    ASSERT_TRUE(saves::saveToSlot(2));
    const fs::path file = fileOf(2, StoreManager::getInstance()->useNewStore());
    std::ofstream(file, std::ios::trunc) << "damaged";
    const auto fileText = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };

    history->SetMoney(kLaterMoney);
    openSlots(StoreLoadController::LOAD);
    play("expect text \"" + LL("save_damaged_slot") + "\"");
    shot("slots-damaged");
    confirm("text No.2");
    awaitText(LL("save_unreadable"));
    EXPECT_EQ(history->GetMoney(), kLaterMoney);
    play("tap close\nwait 30");

    openSlots(StoreLoadController::SAVE);
    play("tap text No.2\nwait 40");
    awaitText(checkedFormat(LL("save_over_damaged"), 2));
    shot("save-over-damaged");
    tapText(LL("quxiao"));
    EXPECT_EQ(fileText(), "damaged");
    confirm("text No.2");
    EXPECT_NE(fileText(), "damaged");
    EXPECT_TRUE(CheckedSave::fromSlot(2).has_value());
}

TEST_F(Saves, ADamagedSaveWithoutACloudCopySaysSoAndIsWrittenOverOnlyWhenAsked) {
    damagedSaveIsWrittenOverOnlyWhenAsked();
}

TEST_F(TallBattleSaves, ADamagedSaveWithoutACloudCopySaysSoAndIsWrittenOverOnlyWhenAsked) {
    damagedSaveIsWrittenOverOnlyWhenAsked();
}

// A folder in a save's place, without a network, is a damaged save: its row says so, a load says that it does not
// read, and a save into it says that it failed.
TEST_F(Saves, AFolderInASavesPlaceIsADamagedSave) {
    service().stop();
    fs::create_directories(fileOf(2, StoreManager::getInstance()->useNewStore()) / "in the way");
    history->SetMoney(kLaterMoney);
    openSlots(StoreLoadController::LOAD);
    play("expect text \"" + LL("save_damaged_slot") + "\"");
    confirm("text No.2");
    awaitText(LL("save_unreadable"));
    EXPECT_EQ(history->GetMoney(), kLaterMoney);
    play("tap close\nwait 30");
    openSlots(StoreLoadController::SAVE);
    play("tap text No.2\nwait 40");
    awaitText(checkedFormat(LL("save_over_damaged"), 2));
    tapText(LL("queding"));
    awaitText(LL("save_failed"));
}

// A save that a newer version of the game wrote is neither read as one of this version's nor written over unasked:
// its row says that a newer version made it, and a load takes nothing from it.
TEST_F(Saves, ASaveOfANewerVersionSaysSoAndLoadsNothing) {
    service().stop();
    ASSERT_TRUE(saves::saveToSlot(2));
    const fs::path file = fileOf(2, StoreManager::getInstance()->useNewStore());
    const auto readBytes = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    std::optional<std::string> payload = SecretFile().decryptData(readBytes());
    ASSERT_TRUE(payload);
    const int later = SaveVersion::Current + 1;
    for (int byte = 0; byte < 4; ++byte) (*payload)[byte] = static_cast<char>(later >> (8 * byte));
    std::ofstream(file, std::ios::binary | std::ios::trunc) << SecretFile().encryptData(*payload);
    const std::string written = readBytes();
    EXPECT_FALSE(CheckedSave::fromSlot(2));

    history->SetMoney(kLaterMoney);
    openSlots(StoreLoadController::LOAD);
    play("expect text \"" + LL("save_newer_slot") + "\"\nexpect not text \"" + LL("save_damaged_slot") + "\"");
    confirm("text No.2");
    awaitText(LL("save_unreadable"));
    EXPECT_EQ(history->GetMoney(), kLaterMoney);
    EXPECT_EQ(readBytes(), written);
}

TEST_F(Saves, ACopyThatWaitedNeverReplacesALaterSaveOfAnotherDevice) {
    waitedCopyMeetsALaterSave();
}

// The start sends the copy that waited as soon as the service answers; the player opens the slots while the service is
// slow to take it, as a loaded machine may be. The list reads the cloud's records once that copy is taken: the row and
// a load are the device's later save, which the cloud now keeps, and the load neither says that one copy is newer
// than the other nor sends the save again.
TEST_F(Saves, TheSlotsOpenedWhileAWaitedCopyGoesUpShowThatCopy) {
    StoreManager* store = StoreManager::getInstance();
    const std::string address = service().address();
    const int port = std::stoi(address.substr(address.rfind(':') + 1));
    const auto uploads = [&] { return service().received("/cloudsave/upload").size(); };
    const auto recordsAsked = [&] { return service().received("/cloudsave/getCloud").size(); };
    openSlots(StoreLoadController::SAVE);
    confirm("text No.1");
    ASSERT_TRUE(store->compareLocalHistory(1));
    ASSERT_NO_FATAL_FAILURE(saveAgainOfflineAsAnotherDeviceSaves(-3600));
    const std::string savedAt =
        StoreLoadModel::StandardTimeSetting(CheckedSave::fromSlot(1).value().record().store_time);
    ASSERT_TRUE(service().start(port));
    history->SetMoney(kLaterMoney);

    // The upload's answer is held back; meanwhile the game takes the other answers as they come, where a headless
    // frame would wait for that one first.
    support::answerWith(service(), "/cloudsave/upload", support::Answer::Late);
    const size_t before = uploads();
    store->getPermission([](bool) {});
    support::waitUntil([&] { return uploads() != before; }, std::chrono::milliseconds(2),
                       [] { engine::MainThread::drain(); });
    ASSERT_EQ(uploads(), before + 1);
    const size_t asked = recordsAsked();
    StoreLoadController::getInstance()->setType(StoreLoadController::LOAD);
    StoreLoadController::getInstance()->show(true);
    support::waitUntil([&] { return recordsAsked() != asked; }, std::chrono::milliseconds(2),
                       [] { engine::MainThread::drain(); });
    play("wait-for img_zb\nwait 60");
    support::answerNormally(service(), "/cloudsave/upload");

    EXPECT_TRUE(store->waitingSlots().empty());
    play("expect not text \"Tarn Ford\"\nexpect text \"" + savedAt + "\"");
    EXPECT_TRUE(store->compareLocalHistory(1));
    confirm("text No.1");
    play("wait 30\nexpect not text \"" + LL("save_cloud_copy_newer") + "\"\nexpect not text \"" +
         LL("save_device_copy_newer") + "\"");
    EXPECT_EQ(history->GetMoney(), kSavedMoney);
    EXPECT_EQ(uploads(), before + 1) << "the copy went once";
}

// Where clocks go on an hour in summer, as the repeatable runs' June has them in Berlin, a save's time of day still
// reads as the moment it was: another device's save of half an hour later stays the cloud's copy.
TEST_F(Saves, ACopyThatWaitedKnowsItsTimeInSummer) {
    const std::string zone = std::getenv("TZ") ? std::getenv("TZ") : "";
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    StoreManager* store = StoreManager::getInstance();
    const std::string address = service().address();
    const int port = std::stoi(address.substr(address.rfind(':') + 1));
    ASSERT_TRUE(saves::saveToSlot(1));
    play("wait 20");
    ASSERT_TRUE(store->compareLocalHistory(1));
    ASSERT_NO_FATAL_FAILURE(saveAgainOfflineAsAnotherDeviceSaves(1800));
    ASSERT_TRUE(service().start(port));
    openSlots(StoreLoadController::LOAD);
    awaitText(checkedFormat(LL("save_cloud_newer_kept"), 1));
    service().withStore([&](service::Store& store) {
        for (auto& [package, saves] : service::RowsForTests(store).accounts()[kToken]["cloudSaves"].items())
            EXPECT_EQ(saves["1"]["fileMd5"], otherDevicesDigest);
    });
    if (zone.empty())
        unsetenv("TZ");
    else
        setenv("TZ", zone.c_str(), 1);
    tzset();
}

// Devices of one account, each a copy of one data folder, save slot 1 without a network, seconds or minutes apart,
// and come back in any order: the cloud keeps the latest save, by when it was made, and every device lists it with that
// time and loads it, saying so where its own file differs; a device whose save is older hears that it was not kept.
TEST_F(Saves, TheLatestSaveOfASlotIsKeptWhicheverDeviceComesBackFirst) {
    StoreManager* store = StoreManager::getInstance();
    const std::string address = service().address();
    const int port = std::stoi(address.substr(address.rfind(':') + 1));
    const fs::path folder = engine::FileUtils::getWritablePath();
    const std::vector<std::string> kept{DHistoryParser::slotFileName(1, true), DHistoryParser::slotFileName(1, false),
                                        "settings.plist"};
    const std::vector<std::string> scenes{"Tarn Ford", "Greywood", "Cinder Keep"};
    const support::TempDir devices;
    // What makes a device here: its save of the slot and its settings, where its copies that wait are noted.
    const auto leave = [&](size_t device) {
        fs::create_directories(devices.path() / std::to_string(device));
        for (const std::string& name : kept)
            if (fs::exists(folder / name)) fs::rename(folder / name, devices.path() / std::to_string(device) / name);
    };
    const auto become = [&](size_t device) {
        for (const std::string& name : kept)
            if (fs::exists(devices.path() / std::to_string(device) / name))
                fs::rename(devices.path() / std::to_string(device) / name, folder / name);
        engine::UserDefault::reload();
    };
    const auto cloudScene = [&] {
        std::string scene;
        service().withStore([&](service::Store& store) {
            for (auto& [package, saves] : service::RowsForTests(store).accounts()[kToken]["cloudSaves"].items())
                scene = saves["1"].value("sceneName", "");
        });
        return scene;
    };

    // A device that moves to another zone between its save and the copy's going still tells when the save was made:
    // the first saves in China, the last in New York, and all come back in UTC.
    struct Case {
        int apart;
        std::vector<size_t> order;
        std::array<const char*, 3> zones = {"UTC", "UTC", "UTC"};
    };
    const std::array<const char*, 3> travelled{"Asia/Shanghai", "UTC", "America/New_York"};
    // The zone of the tests comes back however the test ends.
    struct ZoneKept {
        std::optional<std::string> zone =
            std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt;
        ~ZoneKept() {
            zone ? setenv("TZ", zone->c_str(), 1) : unsetenv("TZ");
            tzset();
        }
    } zoneKept;
    const auto setZone = [](const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    };
    for (const Case& each :
         {Case{5, {0, 1, 2}}, Case{5, {2, 1, 0}}, Case{5, {1, 2, 0}}, Case{180, {0, 1, 2}}, Case{180, {2, 1, 0}},
          Case{180, {1, 2, 0}}, Case{180, {0, 1, 2}, travelled}, Case{180, {1, 2, 0}, travelled}}) {
        const int apart = each.apart;
        const std::vector<size_t>& order = each.order;
        SCOPED_TRACE(fmt::format("{} s apart, back in the order {}, saved in {}", apart, fmt::join(order, " "),
                                 fmt::join(each.zones, ", ")));
        setZone("UTC");
        history->scene_name = "Before";
        ASSERT_TRUE(saves::saveToSlot(1));
        play("wait 20");
        ASSERT_TRUE(store->compareLocalHistory(1));
        for (const size_t device : {1, 2}) {
            fs::create_directories(devices.path() / std::to_string(device));
            for (const std::string& name : kept)
                if (fs::exists(folder / name))
                    fs::copy_file(folder / name, devices.path() / std::to_string(device) / name,
                                  fs::copy_options::overwrite_existing);
        }
        service().stop();
        int64_t savedAt = 0;  // of the latest save, in milliseconds
        for (size_t device = 0; device < scenes.size(); ++device) {
            if (device > 0) become(device);
            setZone(each.zones[device]);
            engine::Clock::skip(apart * 1000);
            history->scene_name = scenes[device];
            history->SetMoney(static_cast<int>(100 + device));
            ASSERT_TRUE(saves::saveToSlot(1));
            savedAt = engine::Clock::nowSeconds() * 1000;
            play("wait 20");
            ASSERT_EQ(store->waitingSlots(), std::set<int>{1});
            leave(device);
        }
        setZone("UTC");
        ASSERT_TRUE(service().start(port));
        engine::Clock::skip(60'000);
        bool latestIsBack = false;
        for (const size_t device : order) {
            become(device);
            openSlots(StoreLoadController::LOAD);
            play("wait 30");
            EXPECT_TRUE(store->waitingSlots().empty()) << device;
            latestIsBack = latestIsBack || device == 2;
            if (device != 2 && latestIsBack) awaitText(checkedFormat(LL("save_cloud_newer_kept"), 1));
            StoreLoadController::getInstance()->show(false);
            play("wait 10");
            leave(device);
        }
        EXPECT_EQ(cloudScene(), scenes[2]);

        for (size_t device = 0; device < scenes.size(); ++device) {
            SCOPED_TRACE(device);
            become(device);
            history->SetMoney(kLaterMoney);
            openSlots(StoreLoadController::LOAD);
            play("expect text \"" + scenes[2] + "\"\nexpect node Text_10_0 text \"" + localStoreTimeText(savedAt) +
                 "\"");
            confirm("text No.1");
            if (device != 2) awaitText(LL("save_cloud_copy_newer"));
            play("wait-for money 102");
            leave(device);
        }
        become(0);
        play("wait 30");
    }
}

// A service begun anew on an empty folder knows neither the device's login nor its cloud copies. Once the device has
// logged in again, a save of a slot reaches the cloud that it now speaks to, though its file is the very one that the
// earlier service holds.
TEST_F(Saves, AfterANewLoginASaveReachesItsCloudThoughTheFileIsUnchanged) {
    StoreManager* store = StoreManager::getInstance();
    ASSERT_TRUE(saves::saveToSlot(1));
    play("wait 20");
    ASSERT_TRUE(store->compareLocalHistory(1));
    const std::string bytes = ChessDirectReadFile(DHistoryParser::slotFileName(1, true), true).value();
    const std::string address = service().address();
    service().stop();
    const support::TempDir empty;
    service::Service anew({.dataFolder = empty.path(),
                           .resources = support::contentDir(),
                           .secrets = service::gameSecrets(),
                           .now = engine::Clock::nowSeconds});
    ASSERT_TRUE(anew.start(std::stoi(address.substr(address.rfind(':') + 1))));

    store->getPermission({});
    awaitText(LL("login_unknown"));
    play("tap text OK\nwait 30");
    ASSERT_NE(qvData->playerToken, kToken);
    store->saved(1, bytes);
    play("wait 20");
    std::string kept;
    anew.withStore([&](service::Store& store) {
        for (auto& [package, saves] :
             service::RowsForTests(store).accounts()[qvData->playerToken]["cloudSaves"].items())
            kept = saves["1"].value("fileMd5", "");
    });
    EXPECT_EQ(kept, ChessMD5::ToKqMD5(engine::base64Encode(bytes)));
    EXPECT_TRUE(store->compareLocalHistory(1));
    // The game's later saves go on under the new login, and up into its cloud.
    ASSERT_TRUE(saves::saveToSlot(2));
    play("wait 20");
    EXPECT_TRUE(store->compareLocalHistory(2));
    EXPECT_EQ(save_owner::of(CheckedSave::fromSlot(2).value().record()), SaveOwner::ThisAccount);
    anew.stop();
}

TEST_F(TallBattleSaves, ACopyThatWaitedNeverReplacesALaterSaveOfAnotherDevice) {
    waitedCopyMeetsALaterSave();
}

TEST_F(TallBattleSaves, TheSlotsFitTheScreen) {
    openBattle();
    step(5);
    openSlots(StoreLoadController::SAVE);
    const engine::Size screen = visibleSize();
    for (const char* name : {"Panel_1", "LeftArrow", "RightArrow", "close"}) {
        const engine::Node* node = play::findNode(name);
        ASSERT_NE(node, nullptr) << name;
        const engine::Rect box = support::screenBoxOf(node);
        EXPECT_GE(box.minX(), 0) << name;
        EXPECT_LE(box.maxX(), screen.width) << name;
    }
    shot("battle-save-tall");
}

TEST_F(Saves, AFailedDownloadTellsThePlayerAndLosesNothing) {
    openSlots(StoreLoadController::SAVE);
    confirm("text No.1");
    EXPECT_EQ(StoreManager::getInstance()->getStoreData(1).sceneName, history->scene_name);
    fs::remove(fileOf(1, true));
    history->SetMoney(kLaterMoney);
    openSlots(StoreLoadController::LOAD);
    // A page that is no save, from a peer other than the service, is told as the network's failure, and the service's
    // error in its words; a text that is a save's form and no save is a damaged save.
    for (const auto& [fault, words] : {std::pair<Fault, std::string>{Fault::Garbage, LL("wangluocuowuqingchongshi")},
                                       {Fault::ServerError, "failing on request"},
                                       {Fault::None, LL("save_unreadable")}}) {
        service().setFault("/cloudsave/download", fault);
        if (fault == Fault::None)
            service().setHandler("/cloudsave/download", [](service::Call&) { return service::Reply::bytes("QUJD"); });
        confirm("text No.1");
        awaitText(words);
        EXPECT_EQ(history->GetMoney(), kLaterMoney);
        EXPECT_TRUE(StoreLoadController::getInstance()->isShown());
    }
    service().setHandler("/cloudsave/download", {});
}

class EveryDownloadAnswer : public Saves, public testing::WithParamInterface<support::Answer> {};

/// What the player reads where a download brought no save: the service's words, the game's word for a refusal without
/// any, and the network's where no service answered; never that a save that never came is damaged.
std::string wordsOfAFailedDownload(support::Answer answer) {
    using support::Answer;
    if (const std::optional<std::string> words = support::refusalWordsOf(answer)) return *words;
    if (support::refusedByTheService(answer)) return LL("qingqiushibai");
    const bool noPeer = answer == Answer::None || answer == Answer::TimeOut || answer == Answer::Lost;
    return LL(noPeer ? "net_unreachable" : "wangluocuowuqingchongshi");
}

std::vector<support::Answer> everyDownloadAnswer() {
    std::vector<support::Answer> answers(std::begin(support::kEveryAnswer), std::end(support::kEveryAnswer));
    answers.insert(answers.end(), std::begin(support::kOtherRefusals), std::end(support::kOtherRefusals));
    return answers;
}

// Whatever comes back to a slot's download, the word that it is under way, which has no button, closes as the request
// ends: the game is loaded, or the slots stay with the game played unchanged, the player reads why in the words of
// whoever answered, and Back leaves them.
TEST_P(EveryDownloadAnswer, EndsTheWaitOnAScreenThePlayerCanLeave) {
    openSlots(StoreLoadController::SAVE);
    confirm("text No.1");
    fs::remove(fileOf(1, true));
    history->SetMoney(kLaterMoney);
    openSlots(StoreLoadController::LOAD);
    support::answerWith(service(), "/cloudsave/download", GetParam());
    confirm("text No.1");
    play("wait-for not text \"" + LL("正在下载云存档") + "\"");
    support::answerNormally(service(), "/cloudsave/download");
    EXPECT_FALSE(ComformScreenController::getInstance()->isShown());
    EXPECT_EQ(service().received("/cloudsave/download").size(), 1u);
    if (GetParam() != support::Answer::Late) {
        awaitText(wordsOfAFailedDownload(GetParam()));
        play("expect not text \"" + LL("save_unreadable") + "\"");
        shot("told");
    }
    play("wait 30");
    if (!StoreLoadController::getInstance()->isShown()) return;
    EXPECT_EQ(history->GetMoney(), kLaterMoney) << "a download that failed loads nothing";
    play("key back\nwait 30");
    EXPECT_FALSE(StoreLoadController::getInstance()->isShown());
}

INSTANTIATE_TEST_SUITE_P(Table, EveryDownloadAnswer, testing::ValuesIn(everyDownloadAnswer()),
                         [](const auto& info) { return support::nameOf(info.param); });

// A question that takes the place of a download's word while it runs stays when the download ends, and hears its
// answer.
TEST_F(Saves, AQuestionAskedDuringADownloadOutlivesIt) {
    openSlots(StoreLoadController::SAVE);
    confirm("text No.1");
    fs::remove(fileOf(1, true));
    openSlots(StoreLoadController::LOAD);
    std::binary_semaphore answer{0};
    service().setHandler("/cloudsave/download", [&answer](service::Call&) {
        answer.acquire();
        return service::Reply(Json{{"status", -1}, {"msg", "busy"}});
    });
    StoreManager::getInstance()->downloadStoreFileFormServer(1);
    ComformScreenController* dialog = ComformScreenController::getInstance();
    const std::string waiting = dialog->isShown() ? dialog->getMessage() : "";
    bool heard = false;
    dialog->setDeterminMenue(
        "Go on?", [&heard](auto) { heard = true; }, ComformScreenController::ONE_BUTTON);
    dialog->show(true);
    answer.release();
    EXPECT_EQ(waiting, LL("正在下载云存档"));
    for (int tick = 0; tick < kLongestWait && WaitingView::getInstance()->isWaiting(); ++tick) step();
    support::answerNormally(service(), "/cloudsave/download");
    play("wait 10\nexpect text \"Go on?\"\ntap Button_qd\nwait 10");
    EXPECT_TRUE(heard);
}

TEST_F(Saves, ARefusedUploadIsReportedAndANewListDropsOldRecords) {
    openSlots(StoreLoadController::SAVE);
    confirm("text No.1");
    ASSERT_TRUE(StoreManager::getInstance()->isCloud(1));

    setAccount("cloudSaves", Json::object());
    service().setHandler("/cloudsave/upload", [](service::Call&) { return service::Reply(Json{{"code", 0}}); });
    openSlots(StoreLoadController::SAVE);
    EXPECT_FALSE(StoreManager::getInstance()->isCloud(1));
    confirm("text No.3");
    awaitText(LL("save_upload_refused"));
    EXPECT_TRUE(CheckedSave::fromSlot(3));
}

// A refusal that the service marks final, as of a slot that it banned after the slots were listed, ends the copy's
// wait: the player hears it in the service's words, and the copy goes no more, at the next start or later.
TEST_F(Saves, ACopyRefusedForGoodWaitsNoLonger) {
    StoreManager* store = StoreManager::getInstance();
    const auto uploads = [&] { return service().received("/cloudsave/upload").size(); };
    openSlots(StoreLoadController::SAVE);
    confirm("text No.2");
    ASSERT_TRUE(store->compareLocalHistory(2));
    service().withStore([](service::Store& kept) {
        for (auto& [package, saves] : service::RowsForTests(kept).accounts()[kToken]["cloudSaves"].items())
            saves["2"]["ban"] = true;
    });
    engine::Clock::skip(60'000);
    const size_t sent = uploads();
    ASSERT_TRUE(saves::saveToSlot(2));
    awaitText("This save is banned.");
    EXPECT_EQ(uploads(), sent + 1);
    EXPECT_THAT(store->waitingSlots(), testing::IsEmpty());
    store->getPermission({});
    play("wait 60");
    EXPECT_EQ(uploads(), sent + 1);
}

// The save stands on this device once it is written, and its cloud copy goes behind the player's back: however late
// the service answers the copy, no spinner holds the taps of the scene meanwhile.
/// How long the tests that play on while a copy is out hold its late answer: past any run, since each lets it go once
/// it has seen what it looks for. Held so, the game counts the call's time-out on its own clock, which the test's
/// ticks move, however slowly the machine runs them.
constexpr std::chrono::hours kCopyHeld{24};

TEST_F(Saves, ACopyAnsweredLateHoldsNoTaps) {
    StoreManager* store = StoreManager::getInstance();
    const auto uploads = [&] { return service().received("/cloudsave/upload").size(); };
    openSlots(StoreLoadController::SAVE);
    confirm("text No.1");
    ASSERT_TRUE(store->compareLocalHistory(1));
    engine::Clock::skip(60'000);
    support::answerWith(service(), "/cloudsave/upload", support::Answer::Late);
    const size_t sent = uploads();
    ASSERT_TRUE(saves::saveToSlot(1));
    // The copy waits until the service's word on it.
    const auto answered = [&] { return store->waitingSlots().empty(); };
    ASSERT_FALSE(answered());
    EXPECT_EQ(WaitingView::getInstance()->isWaiting(), 0);
    support::waitUntil(answered, std::chrono::milliseconds(2), [] {
        engine::MainThread::drain();
        EXPECT_EQ(WaitingView::getInstance()->isWaiting(), 0);
    });
    support::answerNormally(service(), "/cloudsave/upload");
    EXPECT_EQ(uploads(), sent + 1);
    EXPECT_TRUE(store->compareLocalHistory(1));
}

// Killed between the device's copy of a save and the cloud's, before the settings heard of the save, the game sends the
// newer copy to the cloud as the slots next open and loads it; a copy that the cloud took later, as from another
// device, still wins over the device's.
TEST_F(Saves, AKillBetweenTheDevicesCopyAndTheCloudsLoadsTheNewerCopy) {
    StoreManager* store = StoreManager::getInstance();
    openSlots(StoreLoadController::SAVE);
    confirm("text No.3");
    ASSERT_TRUE(store->compareLocalHistory(3));
    engine::Clock::skip(60'000);
    const auto saveAndDie = [] {
        history->SetMoney(kLaterMoney);
        history->SaveHistory(3);
    };
    ASSERT_PRED1(testing::ExitedWithCode(0), support::runInKilledCopy("the save", saveAndDie).value_or(-1));
    ASSERT_FALSE(store->compareLocalHistory(3));

    history->SetMoney(1);
    const size_t sent = service().received("/cloudsave/upload").size();
    openSlots(StoreLoadController::LOAD);
    EXPECT_EQ(service().received("/cloudsave/upload").size(), sent + 1) << "the newer copy, found as the slots open";
    EXPECT_TRUE(store->compareLocalHistory(3));
    confirm("text No.3");
    play("wait 20");
    EXPECT_EQ(history->GetMoney(), kLaterMoney);
    EXPECT_TRUE(service().received("/cloudsave/download").empty());
    play("wait 10");
    EXPECT_TRUE(store->compareLocalHistory(3));

    // The cloud's copy is the later one now.
    keepAnotherDevicesCopy(3);
    service().withStore([](service::Store& store) {
        for (auto& [package, saves] : service::RowsForTests(store).accounts()[kToken]["cloudSaves"].items())
            saves["3"]["saveTime"] = (engine::Clock::nowSeconds() + 3600) * 1000;
    });
    store->downloadStoreListFormServer({});
    play("wait 10");
    history->SetMoney(1);
    openSlots(StoreLoadController::LOAD);
    confirm("text No.3");
    play("wait 20");
    EXPECT_EQ(service().received("/cloudsave/download").size(), 1u);
}

// Without the service the slots on this device save and load as ever, without a word of the cloud. Each save's cloud
// copy waits, on the device, until the service answers again: the next save that reaches it, or the next opening of the
// slots, sends it.
TEST_F(Saves, WithTheServiceDownTheDevicesSlotsSaveAndLoadAndTheirCloudCopiesFollow) {
    StoreManager* store = StoreManager::getInstance();
    const std::string address = service().address();
    const int port = std::stoi(address.substr(address.rfind(':') + 1));
    const auto uploads = [&] { return service().received("/cloudsave/upload").size(); };

    service().stop();
    openSlots(StoreLoadController::SAVE);
    confirm("text No.2");
    // The player asked for a save and has it: nothing is said of the cloud, nor that its copy waits.
    play("wait 60\nexpect not text cloud");
    history->SetMoney(kLaterMoney);
    openSlots(StoreLoadController::LOAD);
    confirm("text No.2");
    play("expect screen RedeScreen");
    EXPECT_EQ(history->GetMoney(), kSavedMoney);

    ASSERT_TRUE(service().start(port));
    ASSERT_TRUE(saves::saveToSlot(4));
    play("wait 10");
    EXPECT_EQ(uploads(), 2u);
    EXPECT_TRUE(store->compareLocalHistory(2));
    EXPECT_TRUE(store->compareLocalHistory(4));

    service().stop();
    openSlots(StoreLoadController::SAVE);
    confirm("text No.3");
    ASSERT_TRUE(service().start(port));
    openSlots(StoreLoadController::LOAD);
    EXPECT_EQ(uploads(), 3u);
    EXPECT_TRUE(store->compareLocalHistory(3));
}

// A network that answers with a page of its own, as a hotel's does before its sign-in, is no service: the slots on
// this device still open, save and load.
TEST_F(Saves, AReplyThatIsNoJsonOpensTheSlotsOfThisDevice) {
    ASSERT_TRUE(history->SaveHistory(2));
    for (const char* path : {"/cloudsave/getpermission", "/cloudsave/getCloud"}) {
        SCOPED_TRACE(path);
        service().setFault(path, Fault::Garbage);
        history->SetMoney(kLaterMoney);
        openSlots(StoreLoadController::LOAD);
        confirm("text No.2");
        play("expect screen RedeScreen");
        EXPECT_EQ(history->GetMoney(), kSavedMoney);
        service().setFault(path, Fault::None);
    }
}

// Every answer of the service to the cloud's permission or to its list of copies but a grant leaves the slots on this
// device as they are without a network: they open, save and load. A refusal, as for a game whose saves the service
// does not keep, says so in the service's words, or the game's where it gives none; a reply that is no JSON, or JSON
// without the service's code, is the network's failure, in its words. A save's copy that meets anything but the
// service's word on it, its yes or a refusal that it marks final, waits, whether the copy arrived or not: the player,
// who has his save, hears the service's words of a refusal and nothing of any other answer, and the copy goes again by
// itself once the service answers, as at the next start, until the cloud lists that save.
struct CloudAnswer {
    const char* name;
    const char* path;
    Fault fault;
    const char* reply;
    /// What the player hears: the service's words, or the key of the game's own; nothing for neither.
    const char* said = nullptr;
    const char* key = nullptr;
    /// What stands in for the service's answer, where neither a fault nor a reply of the row does.
    std::optional<support::Answer> standIn = std::nullopt;
};

constexpr const char* kNotKept = "This game keeps no cloud saves here.";
constexpr const char* kCopy = "/cloudsave/upload";

constexpr CloudAnswer kCloudAnswers[] = {
    {"PermissionNoJson", "/cloudsave/getpermission", Fault::Garbage, nullptr, nullptr, "wangluocuowuqingchongshi"},
    {"ListNoJson", "/cloudsave/getCloud", Fault::Garbage, nullptr, nullptr, "wangluocuowuqingchongshi"},
    {"PermissionRefused", "/cloudsave/getpermission", Fault::None,
     R"({"code": -1, "message": "This game keeps no cloud saves here."})", kNotKept},
    {"PermissionRefusedWithoutWords", "/cloudsave/getpermission", Fault::None, R"({"code": -1})", nullptr,
     "cloud_saves_refused"},
    {"PermissionOfNoCode", "/cloudsave/getpermission", Fault::None, R"({"permission": 4})", nullptr,
     "wangluocuowuqingchongshi"},
    {"ListRefused", "/cloudsave/getCloud", Fault::None,
     R"({"code": 0, "message": "This game keeps no cloud saves here."})", kNotKept},
    {"CopyMeetsAPortal", kCopy, Fault::None, nullptr, nullptr, nullptr, support::Answer::Portal},
    {"CopyMeetsABadGateway", kCopy, Fault::None, nullptr, nullptr, nullptr, support::Answer::ErrorPage},
    {"CopyMeetsOtherJson", kCopy, Fault::None, nullptr, nullptr, nullptr, support::Answer::OtherJson},
    {"CopyMeetsAnEmptySuccess", kCopy, Fault::None, nullptr, nullptr, nullptr, support::Answer::Empty},
    {"CopyRefusedForNow", kCopy, Fault::None, nullptr, support::kRefusalWords, nullptr, support::Answer::Refusal},
    {"CopyUnanswered", kCopy, Fault::None, nullptr, nullptr, nullptr, support::Answer::None},
    {"CopyTakenAnswerLost", kCopy, Fault::None, nullptr, nullptr, nullptr, support::Answer::Lost},
    {"CopyTakenAnswerInOtherJson", kCopy, Fault::None, nullptr, nullptr, nullptr,
     support::Answer::OtherShapeAfterActing},
    {"CopyTakenAnswerInAList", kCopy, Fault::None, nullptr, nullptr, nullptr, support::Answer::ListAfterActing},
    {"CopyTakenRefusedForNow", kCopy, Fault::None, nullptr, support::kRefusalWords, nullptr,
     support::Answer::RefusalAfterActing},
};

TEST_F(Saves, EveryAnswerButAGrantOpensTheSlotsOfThisDevice) {
    StoreManager* store = StoreManager::getInstance();
    for (const CloudAnswer& answer : kCloudAnswers) {
        SCOPED_TRACE(answer.name);
        // A save of a minute later, whose copy the cloud does not hold yet.
        engine::Clock::skip(60'000);
        service().setFault(answer.path, answer.fault);
        if (answer.reply)
            service().setHandler(answer.path, [text = std::string(answer.reply)](service::Call&) {
                service::Reply refusal(nlohmann::json(nullptr));
                refusal.body = text;
                return refusal;
            });
        if (answer.standIn) support::answerWith(service(), answer.path, *answer.standIn);
        // The cloud's permission and list are heard as the slots open, the copy's answer as the save is made.
        const bool ofTheCopy = std::string_view(answer.path) == kCopy;
        const std::string word = answer.said ? answer.said : answer.key ? LL(answer.key) : "";
        const auto heard = [&](bool now) {
            if (!now) return;
            if (!word.empty()) play("expect text \"" + word + "\"");
            play("expect not text \"" + LL("meiyouwangluo") + "\"");
        };
        support::Told told(support::Told::Looking::EveryTick);
        history->SetMoney(kSavedMoney);
        openSlots(StoreLoadController::SAVE);
        heard(!ofTheCopy);
        shot(std::string("cloud-answer-") + answer.name);
        confirm("text No.2");
        heard(ofTheCopy);
        play("wait 60");
        EXPECT_EQ(store->waitingSlots(), ofTheCopy ? std::set<int>{2} : std::set<int>{});
        history->SetMoney(kLaterMoney);
        openSlots(StoreLoadController::LOAD);
        heard(!ofTheCopy);
        confirm("text No.2");
        play("expect screen RedeScreen");
        EXPECT_EQ(history->GetMoney(), kSavedMoney);
        support::answerNormally(service(), answer.path);
        play("wait 150");

        store->getPermission({});
        play("wait 60");
        EXPECT_THAT(store->waitingSlots(), testing::IsEmpty());
        store->downloadStoreListFormServer({});
        play("wait 30");
        EXPECT_TRUE(store->compareLocalHistory(2)) << "the cloud lists the save";
        std::vector<std::string> untrue = support::networkWords();
        untrue.push_back(LL("save_upload_refused"));
        untrue.push_back(LL("meiyouwangluo"));
        for (const std::string& words : untrue) {
            if (words == word) continue;
            EXPECT_EQ(told.count(words), 0) << words;
        }
    }
}

// The cloud's permission, which the start and each login ask for of their own accord with no screen waiting, tells an
// exchange that failed once, however often it is asked meanwhile: that there is no network connection where nothing
// answered, and a proxy's error page in the network's words; an answer that came as a success, a portal's page, JSON of
// another shape or the service's refusal, gives no permission and is not told. The records' read tells every answer
// that is not the service's: no answer in the cloud's word, any page or other JSON in the network's.
TEST_F(Saves, TheCloudsOwnReadsTellOnlyWhatTrulyFailedAndOnce) {
    using support::Answer;
    StoreManager* store = StoreManager::getInstance();
    const std::string noNetwork = LL("meiyouwangluo");
    // Two keys read "Network error. Please try again.", which is one word told.
    const std::vector<std::string> keys = support::networkWords();
    const std::set<std::string> network(keys.begin(), keys.end());
    for (const Answer answer : support::kEveryAnswer) {
        SCOPED_TRACE(support::nameOf(answer));
        const bool unanswered = answer == Answer::None || answer == Answer::TimeOut || answer == Answer::Lost;
        const auto heard = [&](const support::Told& told) {
            long others = 0;
            for (const std::string& words : network) others += words == noNetwork ? 0 : told.count(words);
            return std::pair{told.count(noNetwork), others};
        };
        // What an earlier read told has gone by.
        play("wait 180");
        {
            support::Told told(support::Told::Looking::EveryTick);
            support::answerWith(service(), "/cloudsave/getpermission", answer);
            for (int asked = 0; asked < 2; ++asked) {
                store->getPermission([](bool) {});
                play("wait 150");
            }
            const std::pair<long, long> expected{unanswered ? 1 : 0, answer == Answer::ErrorPage ? 1 : 0};
            EXPECT_EQ(heard(told), expected)
                << "the permission's: no network, the network's words: " << ::testing::PrintToString(told.words());
            support::answerNormally(service(), "/cloudsave/getpermission");
            store->getPermission([](bool) {});
            play("wait 180");
        }
        support::Told told(support::Told::Looking::EveryTick);
        support::answerWith(service(), "/cloudsave/getCloud", answer);
        store->downloadStoreListFormServer({});
        play("wait 150");
        // The service's refusal of the records is its screen's to tell, and a late answer is its answer.
        const bool services = answer == Answer::Refusal || answer == Answer::Late;
        const std::pair<long, long> expected{unanswered ? 1 : 0, unanswered || services ? 0 : 1};
        EXPECT_EQ(heard(told), expected) << "the records': no network, the network's words: "
                                         << ::testing::PrintToString(told.words());
        support::answerNormally(service(), "/cloudsave/getCloud");
    }
}

// Settings that were lost or damaged keep no answer of the service: the saves of the newer kind on the device then
// stand for it, so that a game started without a network still finds them.
TEST_F(Saves, DamagedSettingsStillFindTheSavesOnTheDevice) {
    ASSERT_TRUE(StoreManager::getInstance()->useNewStore());
    ASSERT_TRUE(history->SaveHistory(3));
    std::ofstream(engine::FileUtils::getWritablePath() + "settings.plist", std::ios::trunc) << "<plist><dict><key>cl";
    engine::UserDefault::reload();
    EXPECT_TRUE(StoreModel().downloadStorePermission());

    for (const auto& entry : fs::directory_iterator(engine::FileUtils::getWritablePath()))
        if (entry.path().filename().string().starts_with("New_")) fs::remove(entry.path());
    EXPECT_FALSE(StoreModel().downloadStorePermission()) << "a device without such saves never had the answer";
    StoreModel answered;
    answered.setPermission(false);
    ASSERT_TRUE(history->SaveHistory(4));
    EXPECT_FALSE(StoreModel().downloadStorePermission()) << "an answer that is kept stands";
}

// Given a deadline, a copy that never comes to its end, as one that waits for a lock that another thread held as it
// forked, fails the test at the deadline and says what it was doing.
TEST(KilledCopy, ACopyThatNeverEndsFailsAtTheDeadline) {
    static std::mutex held;
    std::binary_semaphore taken{0}, done{0};
    const std::jthread holder([&] {
        const std::scoped_lock lock(held);
        taken.release();
        done.acquire();
    });
    taken.acquire();
    // A copy left waiting would hold this test up until the run's own limit ends it.
    EXPECT_NONFATAL_FAILURE(support::runInKilledCopy(
                                "taking the lock", [] { held.lock(); }, std::chrono::milliseconds(300)),
                            "never finished taking the lock within 300 ms");
    done.release();
}

// The copy ends as a killed game would, with what it handed to its pool, such as a save's cloud copy, never begun.
TEST(KilledCopy, WhatTheCopyHandsToItsPoolNeverRuns) {
    const auto handOver = [] {
        std::atomic<bool> ran = false;
        engine::MainThread::runInBackground([&ran] { ran = true; }, {});
        // Work that the pool took would be waited for here.
        engine::MainThread::waitForBackgroundWork();
        std::_Exit(ran ? 1 : 0);
    };
    EXPECT_PRED1(testing::ExitedWithCode(0),
                 support::runInKilledCopy("handing work to the pool", handOver).value_or(-1));
}

TEST_F(Saves, TheSingleCloudSaveGoesUpAndComesBack) {
    setAccount("cloudSlots", false);
    openSlots(StoreLoadController::SAVE);
    shot("slots_single");
    play("tap btnCloudFile\nwait-for text_Info");
    confirm("btnSave");
    awaitText("Ford & 100%25 Dawn");
    shot("cloud_file");
    play("key back\nwait 5\nkey back\nwait 200");

    history->SetMoney(kLaterMoney);
    setAccount("cloudPermission", 2);
    openSlots(StoreLoadController::LOAD);
    play("tap btnCloudFile");
    awaitText("This is not available for now.");
    EXPECT_FALSE(CloudFileController::getInstance()->isShown());

    setAccount("cloudPermission", 3);
    play("tap btnCloudFile\nwait-for text_Info");
    confirm("btnLoad");
    EXPECT_EQ(history->GetMoney(), kSavedMoney);
    play("expect screen RedeScreen\nexpect not node img_zb\nexpect not node btnLoad");
}

TEST_F(Saves, TheSaveServerKeepsNamedFiles) {
    DHistoryParser parser;
    history->getHistory(&parser);
    std::vector<bool> results;
    const auto note = [&](bool done) { results.push_back(done); };
    save_server::uploadSaveFile(3, *parser.encryptData(), note);
    step(5);
    StoreLoadController::getInstance()->getSaveFileList();
    step(5);

    history->SetMoney(kLaterMoney);
    const std::string name = StoreLoadController::getInstance()->model().getSaveFileURl(3);
    for (const std::string& asked : {std::string("../getprofile"), std::string("missing"), name}) {
        EXPECT_EQ(history->GetMoney(), kLaterMoney);
        save_server::downLoadSaveFile(asked, note);
        step(5);
    }
    EXPECT_THAT(results, testing::ElementsAre(true, false, false, true));
    EXPECT_EQ(history->GetMoney(), kSavedMoney);
}

TEST_F(Saves, TheImportSparesOccupiedSlotsAndIsRepeatedAfterAFailedWrite) {
    const std::string gamePath = std::exchange(funConst->GamePath, "Older");
    ASSERT_TRUE(history->SaveHistory(1) && history->SaveHistory(2));
    funConst->OldGamePath = std::exchange(funConst->GamePath, gamePath);
    history->SetMoney(kLaterMoney);
    ASSERT_TRUE(history->SaveHistory(1));

    const bool newStore = StoreManager::getInstance()->useNewStore();
    fs::create_directories(fileOf(2, newStore) / "in the way");
    saves::checkSavesStates();
    EXPECT_EQ(history->setting(Setting::SavesMigrated), 0);

    fs::remove_all(fileOf(2, newStore));
    saves::checkSavesStates();
    EXPECT_EQ(history->setting(Setting::SavesMigrated), 1);
    EXPECT_EQ(CheckedSave::fromSlot(1).value().record().money, kLaterMoney);
    EXPECT_EQ(CheckedSave::fromSlot(2).value().record().money, kSavedMoney);
}

TEST_F(Saves, TheBattleClockCountsEachStretchOnce) {
    qvData->battleEnterTime = engine::Clock::nowSeconds();
    qvData->inBattleSinceSave = true;
    for (const auto settle : {battle_clock::settleForSave, battle_clock::settleForSave, battle_clock::settleForLoad}) {
        engine::Clock::skip(10'000);
        settle();
    }
    EXPECT_EQ(qvData->battleSeconds, 30);
}

TEST(SaveTimes, HoursAndMinutesArePadded) {
    for (const auto& [given, padded] :
         {std::pair{"5-3 9:7", "5-3 09:07"}, {"9:7", "9:07"}, {"12:30", "12:30"}, {"noon", "noon"}})
        EXPECT_EQ(StoreLoadModel::StandardTimeSetting(given), padded);
}

class SaveList : public Saves {
protected:
    SaveList() : Saves("modern") {}

    static fs::path currentFileOf(int slot) { return fileOf(slot, StoreManager::getInstance()->useNewStore()); }
};

TEST_F(SaveList, ARowSavesAndLoadsAndADamagedOneChangesNothing) {
    setAccount("cloudSlots", false);
    StoreManager::getInstance()->getPermission({});
    step(5);
    openList(GAMESAVE);
    confirm("text NO.3");
    EXPECT_FALSE(GameSave::getInstance()->isOpen());

    history->SetMoney(kLaterMoney);
    openList(GAMELOAD);
    play("expect text LV.\nexpect text Dawn\nexpect not text NO.20");
    shot("save_list");
    // No battle has written the round-start save: the button says so, and loads nothing.
    play("tap btn_round");
    awaitText(LL("save_round_none"));
    EXPECT_EQ(history->GetMoney(), kLaterMoney);
    confirm("text NO.3");
    play("expect screen RedeScreen");
    EXPECT_EQ(history->GetMoney(), kSavedMoney);

    std::ofstream(currentFileOf(3)) << "damaged";
    history->SetMoney(kLaterMoney);
    openList(GAMELOAD);
    // The row is there, shows nothing of the save, and a tap on it loads nothing.
    play("expect text NO.3\nexpect not text LV.\nexpect text \"" + LL("save_damaged_slot") + "\"");
    confirm("text NO.3");
    awaitText(LL("save_unreadable"));
    EXPECT_EQ(history->GetMoney(), kLaterMoney);
    // A save into it asks first.
    openList(GAMESAVE);
    play("tap text NO.3\nwait 40");
    awaitText(checkedFormat(LL("save_over_damaged"), 3));
    shot("save_list_over_damaged");
}

TEST_F(SaveList, LoadingFromTheTitleClosesIt) {
    ASSERT_TRUE(history->SaveHistory(1));
    chess().ExitToLogo();
    play("wait-for btn_loadFile\nwait 60\ntap btn_loadFile\nwait-for list_items");
    confirm("text NO.1");
    play("expect screen RedeScreen\nexpect not node btn_loadFile");
    EXPECT_EQ(history->GetMoney(), kSavedMoney);
}

// The player's profile, whose name the cloud panel shows, that the screen could not have as it opened is told in the
// service's words or the network's; the slots of this device save meanwhile, and the next opening once the service
// answers reads the profile again, whose name the panel then shows.
TEST_F(SaveList, AProfileNotHadIsToldAndReadAgainOnceTheServiceAnswers) {
    service().withStore(
        [](service::Store& store) { service::RowsForTests(store).accounts()[kToken]["name"] = "Ardal"; });
    for (const support::Answer answer : {support::Answer::Portal, support::Answer::Refusal, support::Answer::None}) {
        SCOPED_TRACE(support::nameOf(answer));
        support::answerWith(service(), "/getprofile", answer);
        const size_t reads = service().received("/getprofile").size();
        {
            const support::Told told(support::Told::Looking::EveryTick);
            openList(GAMESAVE);
            play("wait 60");
            shot("profile-not-had-" + support::nameOf(answer));
            EXPECT_GT(service().received("/getprofile").size(), reads) << "the profile, asked for as the screen opens";
            const std::vector<std::string> network = support::networkWords();
            EXPECT_TRUE(std::ranges::any_of(told.words(), [&](const std::string& words) {
                return answer == support::Answer::Refusal ? words == support::kRefusalWords
                                                          : std::ranges::find(network, words) != network.end();
            })) << fmt::format("told: {}", fmt::join(told.words(), " | "));
        }
        confirm("text NO.3");
        EXPECT_FALSE(GameSave::getInstance()->isOpen()) << "the slot, saved without the profile";
        EXPECT_TRUE(fs::exists(currentFileOf(3)));
        fs::remove(currentFileOf(3));
    }
    support::answerNormally(service(), "/getprofile");
    openList(GAMESAVE);
    play("tap btn_cloud\nwait-for btn_save\nexpect text Ardal");
}

TEST_F(SaveList, AFailedSaveKeepsTheScreenOpen) {
    fs::create_directories(currentFileOf(2) / "in the way");
    openList(GAMESAVE);
    confirm("text NO.2");
    awaitText(LL("save_failed"));
    EXPECT_TRUE(GameSave::getInstance()->isOpen());
}

TEST_F(SaveList, TheCloudPanelUploadsAndDownloads) {
    openList(GAMESAVE);
    play("tap btn_cloud\nwait-for btn_save");
    confirm("btn_save");
    awaitText(LL("shangchuanchenggong"));

    history->SetMoney(kLaterMoney);
    step(200);
    openList(GAMELOAD);
    play("tap btn_cloud\nwait-for btn_save");
    shot("cloud_panel");
    confirm("btn_save");
    EXPECT_EQ(history->GetMoney(), kSavedMoney);
}

// The one cloud save shows when it went up in the player's zone, as his own saves show their times, and an account
// without one shows no time at all, where it showed the service's time of the answer.
TEST_F(SaveList, TheCloudPanelShowsItsSavesTimeInThePlayersZoneAndNoneWithoutASave) {
    const std::string zone = std::getenv("TZ") ? std::getenv("TZ") : "";
    setenv("TZ", "WEST5", 1);
    tzset();
    const auto panelTime = [this] {
        openList(GAMESAVE);
        play("tap btn_cloud\nwait-for btn_save\nwait 10");
        const engine::Node* time = play::findNode("btn_save/text_time");
        return time ? labelText(*time) : std::string("no time field");
    };
    EXPECT_EQ(panelTime(), "");
    play("expect text LV.0");
    confirm("btn_save");
    awaitText(LL("shangchuanchenggong"));
    std::time_t uploaded = 0;
    service().withStore([&](service::Store& store) {
        for (auto& [package, saves] : service::RowsForTests(store).accounts()[kToken]["cloudSaves"].items())
            uploaded = saves["single"].value("time", std::time_t{0});
    });
    ASSERT_GT(uploaded, 0);
    std::tm local{};
    localtime_r(&uploaded, &local);
    const std::string expected = fmt::format("{:02}{}{:02}{}{:02}:{:02}", local.tm_mon + 1, LL("yue"), local.tm_mday,
                                             LL("ri"), local.tm_hour, local.tm_min);
    step(200);
    EXPECT_EQ(panelTime(), expected);
    if (zone.empty())
        unsetenv("TZ");
    else
        setenv("TZ", zone.c_str(), 1);
    tzset();
}

TEST_F(SaveList, TheSpecialUploadSendsOnlyASlotThatExists) {
    modConst->SPECIAL_CLOUDFILE_UPLAD = 2;
    ASSERT_TRUE(history->SaveHistory(2));
    history->SetMoney(kLaterMoney);
    openList(GAMELOAD);
    shot("special_upload");
    for (const size_t row : {0, 1}) {
        confirm(fmt::format("btn_specialUpload[{}]", row));
        EXPECT_EQ(service().received("/cloudsave/uploadNotCheck").size(), row);
    }
    play("tap btn_cloud\nwait-for btn_save");
    confirm("btn_save");
    EXPECT_EQ(history->GetMoney(), kSavedMoney);
}

/// Slot 1 saved with its copy in the cloud, slot 2 is saved a minute later while its copy meets a proxy's page, so that
/// it waits; then the settings, which held that it waits, are lost.
void Saves::slotTwosCopyWaitsAndTheSettingsAreLost() {
    StoreManager* store = StoreManager::getInstance();
    openSlots(StoreLoadController::SAVE);
    confirm("text No.1");
    ASSERT_TRUE(store->compareLocalHistory(1));
    engine::Clock::skip(60'000);
    support::answerWith(service(), kCopy, support::Answer::ErrorPage);
    ASSERT_TRUE(saves::saveToSlot(2));
    play("wait 20");
    ASSERT_EQ(store->waitingSlots(), std::set<int>{2});
    support::answerNormally(service(), kCopy);
    std::filesystem::remove(data.path() / "settings.plist");
    engine::UserDefault::reload();
    ASSERT_THAT(store->waitingSlots(), testing::IsEmpty()) << "forgotten with the settings";
}

// The settings are lost while a slot's copy waits, its answer a proxy's page: the next opening of the slots finds the
// copy again from the slot and the cloud's record, and sends it alone, not the slot that the cloud holds already.
TEST_F(Saves, ACopyThatWaitedInSettingsSinceLostGoesAsTheSlotsOpen) {
    StoreManager* store = StoreManager::getInstance();
    const auto uploads = [&] { return service().received(kCopy).size(); };
    ASSERT_NO_FATAL_FAILURE(slotTwosCopyWaitsAndTheSettingsAreLost());

    const size_t sent = uploads();
    openSlots(StoreLoadController::LOAD);
    play("wait 60");
    EXPECT_EQ(uploads(), sent + 1) << "slot 2's copy alone";
    ASSERT_EQ(service().received(kCopy).back().field("index"), "2");
    EXPECT_THAT(store->waitingSlots(), testing::IsEmpty());
    EXPECT_TRUE(store->compareLocalHistory(2)) << "the cloud lists the save";
    EXPECT_TRUE(store->compareLocalHistory(1));
}

// The settings are lost while a slot's copy waits, and the start's quiet read of the cloud's records, which would find
// it again, fails: the next save of another slot in that run, as any screen makes it, finds it and sends it, where it
// went only at the next start.
TEST_F(Saves, ACopyThatWaitedGoesInTheRunWhoseStartCouldNotReadTheRecords) {
    StoreManager* store = StoreManager::getInstance();
    ASSERT_NO_FATAL_FAILURE(slotTwosCopyWaitsAndTheSettingsAreLost());

    support::answerWith(service(), "/cloudsave/getCloud", support::Answer::None);
    store->getPermission({});
    play("wait 60");
    support::answerNormally(service(), "/cloudsave/getCloud");
    EXPECT_TRUE(!store->compareLocalHistory(2)) << "not found without the records";

    engine::Clock::skip(60'000);
    ASSERT_TRUE(saves::saveToSlot(1));
    play("wait 90");
    EXPECT_TRUE(store->compareLocalHistory(2)) << "the waiting copy, sent";
    EXPECT_TRUE(store->compareLocalHistory(1));
    EXPECT_THAT(store->waitingSlots(), testing::IsEmpty());
}

// The slots open while a save's copy is out, and the cloud's records, read by the service before it took the copy,
// come after the copy's answer: the slot keeps the record of the answer, not the earlier copy that the records list,
// so that nothing goes up again.
TEST_F(Saves, RecordsReadBeforeTheCopyWasTakenGiveWayToItsAnswer) {
    // The copy's answer must stay out while the records are asked for, however slowly this machine ticks.
    service().setSlowAnswersWait(kCopyHeld);
    StoreManager* store = StoreManager::getInstance();
    openSlots(StoreLoadController::SAVE);
    confirm("text No.1");
    ASSERT_TRUE(store->compareLocalHistory(1));
    Json earlier = Json::array();
    service().withStore([&](service::Store& kept) {
        for (auto& [package, saves] : service::RowsForTests(kept).accounts()[kToken]["cloudSaves"].items())
            earlier.push_back(saves["1"]);
    });
    engine::Clock::skip(60'000);
    history->SetMoney(kLaterMoney);
    support::answerWith(service(), kCopy, support::Answer::Late);
    support::answerWith(service(), "/cloudsave/getCloud", support::Answer::Late);
    service().setHandler("/cloudsave/getCloud", [earlier](service::Call&) {
        return service::Reply(Json{{"code", 1}, {"data", {{"cloudList", earlier}}}});
    });
    const size_t lists = service().received("/cloudsave/getCloud").size(), sent = service().received(kCopy).size();
    ASSERT_TRUE(saves::saveToSlot(1));
    history->SetMoney(1);
    StoreLoadController::getInstance()->setType(StoreLoadController::LOAD);
    StoreLoadController::getInstance()->show(true);
    // The records are asked for while the copy is out; a step of the test would wait for its answer first.
    support::waitUntil([&] { return service().received("/cloudsave/getCloud").size() != lists; },
                       std::chrono::milliseconds(1), [] { engine::Director::getInstance()->tick(); });
    ASSERT_EQ(store->waitingSlots(), std::set<int>{1}) << "the copy, out as the records were asked for";
    // The copy's answer comes first, and then the records read before it was taken.
    service().sendSlowAnswersNow(kCopy);
    support::waitUntil([&] { return store->waitingSlots().empty(); }, std::chrono::milliseconds(1),
                       [] { engine::Director::getInstance()->tick(); });
    std::atomic<bool> listed = false;
    service().hearAnswers([&](const std::string& path, service::Store&) {
        if (path == "/cloudsave/getCloud") listed = true;
    });
    service().sendSlowAnswersNow("/cloudsave/getCloud");
    // Answered, it is held no more, and the play's steps wait for the game to take it.
    support::waitUntil([&] { return listed.load(); });
    service().hearAnswers({});
    play("wait-for img_zb\nwait 30");
    service().setHandler("/cloudsave/getCloud", {});
    support::answerNormally(service(), "/cloudsave/getCloud");
    support::answerNormally(service(), kCopy);
    EXPECT_TRUE(store->compareLocalHistory(1)) << "the copy's record";
    play("tap text No.1\nwait 40");
    tapText(LL("queding"));
    play("wait 30");
    EXPECT_EQ(history->GetMoney(), kLaterMoney);
    EXPECT_EQ(service().received(kCopy).size(), sent + 1) << "the copy, sent once";
}

/// The package menus, which open no list of cloud copies that would send those that wait.
class PackageCopies : public support::RunningGame, public testing::WithParamInterface<const char*> {
protected:
    PackageCopies() : RunningGame(GetParam()) {}
};

// A slot's copy whose answer was a proxy's page or was lost waits only until the service answers another call of the
// player's: it goes then, in the same run, and the cloud lists the save.
TEST_P(PackageCopies, ACopyWithoutTheServicesWordGoesOnceTheServiceAnswersAgain) {
    reachTheStoryMenu();
    StoreManager* store = StoreManager::getInstance();
    for (const support::Answer answer : {support::Answer::ErrorPage, support::Answer::Lost}) {
        SCOPED_TRACE(support::nameOf(answer));
        support::answerWith(service(), "/cloudsave/upload", answer);
        const size_t before = service().received("/cloudsave/upload").size();
        play("include " + (support::sourceDir() / "tests/play/steps/save-slot-one.play").string());
        ASSERT_EQ(service().received("/cloudsave/upload").size(), before + 1);
        EXPECT_EQ(store->waitingSlots(), std::set<int>{1});
        support::answerNormally(service(), "/cloudsave/upload");
        play("tap btn_youJian\nwait-for text \"Welcome to the March\"\nwait 30\nkey back\nwait 30");
        EXPECT_EQ(service().received("/cloudsave/upload").size(), before + 2) << "sent again, once";
        EXPECT_THAT(store->waitingSlots(), testing::IsEmpty());
        EXPECT_TRUE(store->compareLocalHistory(1)) << "the cloud lists the save";
        // The next save is another, of a minute later.
        engine::Clock::skip(60'000);
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, PackageCopies, testing::Values("modern", "newest"));

/// The bar's road to the saves in a variant, in the targets of a play: its Save and Load, the list that they open, a
/// slot's row, the question's yes and the list's close.
struct SavesRoad {
    const char* variant;
    const char *save, *load, *list, *row, *yes, *close;
};

void PrintTo(const SavesRoad& road, std::ostream* out) {
    *out << road.variant;
}

const SavesRoad kSavesRoads[] = {
    {"classic", "Button_bc", "Button_dq", "img_zb", "text No.1", "text OK", "close"},
    {"oldest", "Button_bc", "Button_dq", "img_zb", "text No.1", "text OK", "close"},
    {"modern", "btn_baoCun", "btn_duQu", "list_items", "list_items text NO.1", "view_erJi/btn_queDing", "btn_close"},
    {"newest", "btn_baoCun", "btn_duQu", "list_items", "list_items text NO.1", "view_erJi/btn_queDing", "btn_close"},
};

/// A new game from the title, its first story read to its menu by taps, whichever talk box the variant draws: the
/// oldest menus show their bar only to a story so opened.
std::string toTheStoryMenu() {
    return "include " + (support::sourceDir() / "tests/play/steps/story-menu.play").string();
}

/// A camp whose save's cloud copy the service answers late. While the copy is out the game runs as it runs for a
/// player, its ticks waiting for no answer, where a step of a play waits for every request that is out.
class ACopyOut : public support::RunningGame, public testing::WithParamInterface<SavesRoad> {
protected:
    ACopyOut() : RunningGame(GetParam().variant) {}

    static bool copyOut() { return !StoreManager::getInstance()->waitingSlots().empty(); }
    /// Runs the game until `holds` or the copy's answer: whether it held while the copy was out.
    static bool whileOut(const std::function<bool()>& holds) {
        support::waitUntil([&] { return !copyOut() || holds(); }, std::chrono::milliseconds(1),
                           [] { engine::Director::getInstance()->tick(); });
        return copyOut() && holds();
    }
    /// The visible node of a play's target: `NAME`, `text WORDS` or `NAME text WORDS`.
    static engine::Node* find(std::string_view target) {
        if (target.starts_with("text ")) return play::findText(target.substr(5));
        const size_t text = target.find(" text ");
        if (text == std::string_view::npos) return play::findNode(target);
        engine::Node* within = play::findNode(target.substr(0, text));
        return within ? play::findText(target.substr(text + 6), within) : nullptr;
    }
    static bool shows(std::string_view target) { return find(target) != nullptr; }
    /// Taps the target once it shows and its screen has come to rest, while the copy is out.
    bool tapWhileOut(std::string_view target) {
        if (!whileOut([&] { return shows(target); })) return false;
        for (int tick = 0; tick < 40; ++tick) engine::Director::getInstance()->tick();
        return copyOut() && tapNow(target);
    }
    /// Taps the target, with no wait for the requests that are out.
    bool tapNow(std::string_view target) {
        const engine::Node* node = find(target);
        if (!node) return false;
        const engine::Vec2 pixel = play::pixelOf(*node);
        runtime().touch(engine::TouchPhase::Began, pixel);
        engine::Director::getInstance()->tick();
        runtime().touch(engine::TouchPhase::Ended, pixel);
        engine::Director::getInstance()->tick();
        return true;
    }
    /// Opens the saves from the bar and taps slot 1's row, up to its question.
    void chooseSlot() {
        const SavesRoad& road = GetParam();
        play(fmt::format("wait-for {0}\nwait 20\ntap {0}\nwait-for {1}\nwait 40\ntap {2}\nwait-for {3}\nwait 20",
                         road.save, road.list, road.row, road.yes));
    }
};

// Save or Load tapped while a save's cloud copy is still out opens the list at once from the slots on this device,
// in every variant: the slot shows the save just made, a Load of it loads that save, and the copy's answer, when it
// comes, is taken once, with no second copy and nothing lost.
TEST_P(ACopyOut, TheSavesOpenAtOnceAndTakeTheCopysAnswerOnce) {
    const SavesRoad& road = GetParam();
    service().setSlowAnswersWait(kCopyHeld);
    play(toTheStoryMenu());
    StoreManager* store = StoreManager::getInstance();
    const auto uploads = [&] { return service().received(kCopy).size(); };
    history->SetMoney(kSavedMoney);
    chooseSlot();
    play(fmt::format("tap {}\nwait-for not node {}\nwait 30", road.yes, road.list));
    ASSERT_TRUE(store->compareLocalHistory(1));

    for (const char* button : {road.save, road.load}) {
        SCOPED_TRACE(button);
        // The next save is another, of a minute later.
        engine::Clock::skip(60'000);
        history->SetMoney(kLaterMoney);
        chooseSlot();
        support::answerWith(service(), kCopy, support::Answer::Late);
        const size_t sent = uploads();
        ASSERT_TRUE(tapNow(road.yes));
        ASSERT_TRUE(whileOut([&] { return !shows(road.list); })) << "saved, the list closed";
        history->SetMoney(1);
        EXPECT_TRUE(tapWhileOut(button));
        EXPECT_TRUE(whileOut([&] { return shows(road.list); })) << "the list, shown while the copy is out";
        if (button == road.load) {
            EXPECT_TRUE(tapWhileOut(road.row));
            EXPECT_TRUE(tapWhileOut(road.yes));
            EXPECT_TRUE(whileOut([] { return history->GetMoney() == kLaterMoney; })) << "the save just made, loaded";
        }
        // Seen while it was out, the copy's answer comes now.
        service().sendSlowAnswersNow();
        whileOut([] { return false; });
        support::answerNormally(service(), kCopy);
        play("wait 30");
        EXPECT_EQ(uploads(), sent + 1) << "the copy, sent once";
        EXPECT_THAT(store->waitingSlots(), testing::IsEmpty());
        EXPECT_TRUE(store->compareLocalHistory(1)) << "the cloud lists the save";
        if (button == road.save) {
            EXPECT_TRUE(shows(road.list)) << "the list, open as the answer came";
            play(fmt::format("tap {}\nwait-for not node {}\nwait 30", road.close, road.list));
        } else {
            EXPECT_EQ(history->GetMoney(), kLaterMoney);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, ACopyOut, testing::ValuesIn(kSavesRoads),
                         [](const auto& info) { return std::string(info.param.variant); });

/// A game of one of the roads to the saves, saved into slot 2 and then, a minute later, into slot 1, whose copy met a
/// proxy's page and waits as the run ends; the next start, a process of its own on what this run left, must send it.
template <typename Param>
class CopyLeftWaiting : public support::RunningGame, public testing::WithParamInterface<Param> {
protected:
    CopyLeftWaiting() : RunningGame(road().variant) {}

    static const SavesRoad& road() { return std::get<0>(testing::WithParamInterface<Param>::GetParam()); }
    /// The saves opened from the bar, and the game saved into the slot by its row and the question's yes, or the list
    /// closed, in the steps of a play.
    static std::string openTheSaves(std::optional<int> slot) {
        std::string steps =
            fmt::format("wait-for {0}\nwait 20\ntap {0}\nwait-for {1}\nwait 60\n", road().save, road().list);
        if (!slot) return steps + fmt::format("tap {}\nwait-for not node {}\nwait 30", road().close, road().list);
        std::string row = road().row;
        row.back() = static_cast<char>('0' + *slot);
        return steps + fmt::format("tap {0}\nwait-for {1}\nwait 20\ntap {1}\nwait-for not node {2}\nwait 30", row,
                                   road().yes, road().list);
    }

    /// From the title to the story's menu, both saves, `betweenTheSaves` run after the first; then the service
    /// stopped, and the data folder as the run left it copied to `next`.
    void leaveTheCopyWaiting(const std::function<void()>& betweenTheSaves = {}) {
        play(toTheStoryMenu());
        StoreManager* store = StoreManager::getInstance();
        play(openTheSaves(2));
        ASSERT_TRUE(store->compareLocalHistory(2));
        if (betweenTheSaves) betweenTheSaves();
        engine::Clock::skip(60'000);
        history->SetMoney(kSavedMoney);
        support::answerWith(service(), kCopy, support::Answer::ErrorPage);
        play(openTheSaves(1));
        support::answerNormally(service(), kCopy);
        ASSERT_EQ(store->waitingSlots(), std::set<int>{1});
        const fs::path file =
            ChessFile::getResourcePath(DHistoryParser::slotFileName(1, store->useNewStore()), true, kGameResource);
        digest =
            ChessMD5::ToKqMD5(engine::base64Encode(engine::FileUtils::readText(file.string()).value_or("no file")));
        token = qvData->playerToken;

        service().stop();
        fs::copy(data.path(), next.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    /// The local service of the next start, which keeps its store in `next`.
    service::Config nextService() const {
        return {.dataFolder = next.path() / "service",
                .resources = support::contentDir(road().variant),
                .secrets = service::gameSecrets()};
    }

    /// Of the account's saves in the cloud of `kept`, those of slot 1 hold the save that waited, and no other.
    void expectTheCloudHoldsTheCopy(service::Service& kept) const {
        std::set<std::string> copies;
        kept.withStore([&](service::Store& held) {
            const Json games = service::RowsForTests(held).allAccounts().at(token).value("cloudSaves", Json::object());
            for (const auto& [package, saves] : games.items())
                if (saves.contains("1")) copies.insert(saves["1"].value("fileMd5", ""));
        });
        EXPECT_EQ(copies, std::set<std::string>{digest}) << "the cloud holds the slot's save";
    }

    /// The digest of slot 1's save, as the cloud holds it once its copy has gone, and the account's token.
    std::string digest, token;
    /// The data folder of the next start.
    support::TempDir next;
};

class RecordsNotRead : public CopyLeftWaiting<std::tuple<SavesRoad, support::Answer>> {};

// A save whose copy met a proxy's page waits, and the settings that held it are lost. The next start, a process of its
// own, reads the cloud's records quietly, which would find the copy again, and that read meets each answer that a
// network may bring while the player starts a new game: the copy still goes in that run, in every variant, as the
// player opens the saves and the service answers him, with no save made, and the cloud holds the slot's save.
TEST_P(RecordsNotRead, TheWaitingCopyGoesInTheRunWhoseStartCouldNotReadThem) {
    const support::Answer answer = std::get<1>(GetParam());
    ASSERT_NO_FATAL_FAILURE(leaveTheCopyWaiting());
    fs::remove(next.path() / "settings.plist");
    service::Service later(nextService());
    constexpr const char* kRecords = "/cloudsave/getCloud";
    support::answerWith(later, kRecords, answer);
    ASSERT_TRUE(later.start());
    // The player rests at the story's menu a while after the start's reads, as the records are answered again. The
    // package menus' saves read no records, and there the next call of his that the service answers, the mail's,
    // sends the copy.
    const fs::path rested = support::ownPath() / "start-read.png";
    fs::remove(rested);
    const bool package = road().list == std::string_view("list_items");
    support::StartedGame game(
        road().variant, next.path(),
        fmt::format(
            "{}\nwait 60\nshot {}\nrest 2\n{}\n{}\nwait 120", toTheStoryMenu(), rested.string(),
            openTheSaves(std::nullopt),
            package ? "tap btn_youJian\nwait-for text \"Welcome to the March\"\nwait 30\nkey back\nwait 30" : ""),
        later.address());
    support::waitUntil([&] { return fs::exists(rested) || !game.running(); }, std::chrono::milliseconds(5));
    EXPECT_FALSE(later.received(kRecords).empty()) << "the start read the records";
    support::answerNormally(later, kRecords);
    const support::GameRun run = game.wait();
    ASSERT_TRUE(run.passed) << run.output;
    later.stop();
    expectTheCloudHoldsTheCopy(later);
}

INSTANTIATE_TEST_SUITE_P(Table, RecordsNotRead,
                         testing::Combine(testing::ValuesIn(kSavesRoads), testing::ValuesIn(support::kEveryAnswer)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).variant) + "_" +
                                    support::nameOf(std::get<1>(info.param));
                         });

/// How the settings that list a waiting copy are lost before the next start: `earlier` holds them as they stood before
/// the save whose copy waits.
struct SettingsLoss {
    const char* name;
    void (*lose)(const fs::path& settings, const std::string& earlier);
    /// What the next start shows first, which the player takes.
    const char* notice;
};

void PrintTo(const SettingsLoss& loss, std::ostream* out) {
    *out << loss.name;
}

const SettingsLoss kSettingsLosses[] = {
    {"Removed", [](const fs::path& settings, const std::string&) { fs::remove(settings); }, ""},
    // One digit of the list changed, which the settings' check finds.
    {"Damaged",
     [](const fs::path& settings, const std::string&) {
         std::string text = engine::FileUtils::readText(settings.string()).value_or("");
         const size_t value = text.find("<string>", text.find("<key>cloud_saves_waiting</key>"));
         ASSERT_NE(value, std::string::npos) << text;
         char& digit = text[value + std::string_view("<string>").size()];
         digit = digit == '1' ? '2' : '1';
         std::ofstream(settings, std::ios::trunc | std::ios::binary) << text;
     },
     "wait-for text \"settings.plist\"\ntap text OK"},
    // Settings brought from elsewhere, which kept a list of their own and never heard of this device's latest save.
    {"AnotherDevices",
     [](const fs::path& settings, const std::string& earlier) {
         std::ofstream(settings, std::ios::trunc | std::ios::binary) << earlier;
     },
     ""},
};

class LostSettings : public CopyLeftWaiting<std::tuple<SavesRoad, SettingsLoss>> {};

// A save whose copy met a proxy's page waits in the settings, and the settings are then lost, removed, damaged or
// replaced by another device's: the next start of the game, a new process on what the first left, finds the copy
// again from the slot and the cloud's records and sends it, in every variant, with no opening of the saves.
TEST_P(LostSettings, AWaitingCopyReachesTheCloudAtTheNextStart) {
    const SettingsLoss& loss = std::get<1>(GetParam());
    std::string earlier;
    ASSERT_NO_FATAL_FAILURE(leaveTheCopyWaiting(
        [&] { earlier = engine::FileUtils::readText((data.path() / "settings.plist").string()).value_or(""); }));
    loss.lose(next.path() / "settings.plist", earlier);
    const support::GameRun run =
        support::runGame(road().variant, next.path(), fmt::format("wait-for bglayer\n{}\nwait 120", loss.notice));
    EXPECT_TRUE(run.passed) << run.output;

    service::Service after(nextService());
    expectTheCloudHoldsTheCopy(after);
}

INSTANTIATE_TEST_SUITE_P(Table, LostSettings,
                         testing::Combine(testing::ValuesIn(kSavesRoads), testing::ValuesIn(kSettingsLosses)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).variant) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
