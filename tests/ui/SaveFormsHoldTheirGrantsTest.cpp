#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>

#include "data/ChessData.h"
#include "service/GameSecrets.h"
#include "service/Service.h"
#include "service/Store.h"
#include "support/GameProcess.h"
#include "support/Paths.h"
#include "support/Roads.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"
#include "support/SavedGrants.h"
#include "support/ServiceHolds.h"

// Each form of save that a player makes and loads himself, by the save and load screens of his variant: a receipt
// fetched by the variant's Collect All, the game closed with the receipt saved in that form or not, the device's
// records of it kept or removed, and the next start, a process of its own, loads what he saved, fetches again and saves
// in slot 1. That save holds the receipt's goods once, and the service owes and holds nothing for the game; before the
// next start it holds the receipt only while no save holds its goods.

namespace {

namespace fs = std::filesystem;

/// Elixirs, by gold id, that the service owes the account.
constexpr int kElixirs = 22, kOwedUnits = 2;

std::string steps(const char* name) {
    return "include " + (support::sourceDir() / "tests/play/steps" / name).string();
}

/// Slot 1 loaded from the older titles' Load Game, answering its question yes, up to the story's menu.
constexpr const char* kOlderSlotOne = R"(
    wait 60
    tap text No.1
    wait 40
    tap text OK
    wait-for Button_bc
    wait 30)";

/// The running game sent up as the account's one cloud save by the package save list's cloud panel, which closes the
/// list.
constexpr const char* kUpToTheCloud = R"(tap btn_baoCun
    wait-for list_items
    wait 20
    tap btn_cloud
    wait-for btn_save
    wait 20
    tap btn_save
    wait-for view_erJi
    tap view_erJi/btn_queDing
    wait-for text "Uploaded."
    wait-for not node list_items
    wait 20)";

/// The account's one cloud save loaded by the cloud panel of the package title's Load, up to the story's menu.
constexpr const char* kDownFromTheCloud = R"(wait-for btn_loadFile
    wait 60
    if "login_notice" tap n18
    wait 10
    tap btn_loadFile
    wait-for list_items
    wait 40
    tap btn_cloud
    wait-for btn_save
    wait 20
    tap btn_save
    wait-for view_erJi
    tap view_erJi/btn_queDing
    wait-for btn_baoCun
    wait 30)";

/// The running game sent up as the account's one cloud save by the older save slots' cloud panel, and both closed.
constexpr const char* kUpToTheOlderCloud = R"(tap Button_bc
    wait-for text "Empty slot"
    wait 60
    tap btnCloudFile
    wait-for text_Info
    wait 20
    tap btnSave
    wait 40
    tap text OK
    wait-for text "Uploaded."
    wait 20
    key back
    wait 5
    key back
    wait 60)";

/// The older title's Load Game, its slots shown.
const std::string kOlderLoadGame = "wait-for Button_dqjd\nwait 30\nuntil \"text No.1\" " + steps("title-load.play");

/// The account's one cloud save loaded by the cloud panel of the older slots, up to the story's menu.
constexpr const char* kDownFromTheOlderCloud = R"(
    wait 60
    tap btnCloudFile
    wait-for text_Info
    wait 20
    tap btnLoad
    wait 40
    tap text OK
    wait-for Button_bc
    wait 30)";

/// A form of save: a variant's save screen, reached from the story's menu, and its load from the next start's title.
struct SaveForm {
    const char* name;
    const char* variant;
    /// The story's menu, once it shows its save.
    const char* menu;
    /// What the variant's menus fetch what the service owes by.
    const char* collect;
    std::string save;
    std::string load;
    /// Whether the story's menu is reached by the player's taps, as the oldest variant's first story asks.
    bool tappedToTheMenu = false;
    /// Where the save is no slot's of the device: the next start's save in slot 1, whose goods are counted.
    std::string slotOne = "";
    /// What the account holds before the first save: the older store is the one of an account whose cloud keeps no
    /// copies of the slots.
    void (*prepare)(service::Store&) = nullptr;
};

void keepsNoCopiesOfTheSlots(service::Store& store) {
    service::RowsForTests(store).accounts()[qvData->playerToken]["cloudSlots"] = false;
}

void PrintTo(const SaveForm& form, std::ostream* out) {
    *out << form.name;
}

const SaveForm kSaveForms[] = {
    // The package menus' save and load lists, of the device's newer store.
    {"Package", "modern", "wait-for btn_baoCun\nwait 30", support::kRechargeCollectAll, steps("save-slot-one.play"),
     steps("load-slot-one.play") + "\nwait 30"},
    // The one cloud save of the account, sent up and brought back by the package lists' cloud panel.
    {"PackageCloud", "modern", "wait-for btn_baoCun\nwait 30", support::kRechargeCollectAll, kUpToTheCloud,
     kDownFromTheCloud, false, steps("save-slot-one.play")},
    // The older menus' save slots and the older title's Load Game.
    {"Older", "classic", "wait-for Button_bc\nwait 30", support::kOffersCollectAll, steps("save-slot-one-classic.play"),
     kOlderLoadGame + kOlderSlotOne},
    // The same, in the older store of an account whose cloud keeps no copies of the slots, and its one cloud save.
    {"OlderStore", "classic", "wait-for Button_bc\nwait 30", support::kOffersCollectAll,
     steps("save-slot-one-classic.play"), kOlderLoadGame + kOlderSlotOne, false, "", keepsNoCopiesOfTheSlots},
    {"OlderCloud", "classic", "wait-for Button_bc\nwait 30", support::kOffersCollectAll, kUpToTheOlderCloud,
     kOlderLoadGame + kDownFromTheOlderCloud, false, steps("save-slot-one-classic.play"), keepsNoCopiesOfTheSlots},
    // The same slots, loaded from the oldest's hand-drawn title by its control.
    {"Oldest", "oldest", "wait-for Button_bc\nwait 30", support::kOffersCollectAll, steps("save-slot-one-classic.play"),
     std::string("wait-for screen LogoScreen\nwait 60\ntap-control 10\nwait-for text No.1") + kOlderSlotOne, true},
};

/// Whether the run that fetched saved the game after the receipt, before it was closed.
enum class Closed { Unsaved, Saved };

/// What becomes of the device's own records of the receipts before the next start.
enum class DeviceFiles { Kept, Removed };

/// How the run that fetched ended, and what became of the device's records after it: a receipt that no save holds
/// must come once whatever the device kept, and one that a save holds, which the service has heard of, once.
struct Fate {
    const char* name;
    Closed closed;
    DeviceFiles files;
};

void PrintTo(const Fate& fate, std::ostream* out) {
    *out << fate.name;
}

const Fate kFates[] = {
    {"Unsaved_Kept", Closed::Unsaved, DeviceFiles::Kept},
    {"Unsaved_Removed", Closed::Unsaved, DeviceFiles::Removed},
    {"Saved_Kept", Closed::Saved, DeviceFiles::Kept},
};

class SaveFormsHoldTheirGrants : public support::RunningGame,
                                 public testing::WithParamInterface<std::tuple<SaveForm, Fate>> {
public:
    SaveFormsHoldTheirGrants() : RunningGame(Setup{.variant = std::get<0>(GetParam()).variant}) {}
};

TEST_P(SaveFormsHoldTheirGrants, TheNextStartHoldsEachGoodOnce) {
    const auto& [form, fate] = GetParam();
    if (form.tappedToTheMenu)
        play(steps("story-menu.play"));
    else
        reachTheStoryMenu();
    if (form.prepare) service().withStore(form.prepare);
    play(form.menu);
    play(form.save);
    const int saved = support::piecesHeld();

    service().withStore([](service::Store& store) {
        service::RowsForTests(store).accounts()[qvData->playerToken]["owedGoods"][std::to_string(kElixirs)] =
            kOwedUnits;
    });
    play(form.collect);
    const int brought = support::piecesHeld() - saved;
    ASSERT_GT(brought, 0) << "the receipt reached the bag";
    if (fate.closed == Closed::Saved) play(form.save + "\nwait 60");
    shot("fetched");
    // The word that the game has the goods goes once a save that the player can load holds them, never before.
    EXPECT_EQ(support::heldForTheGame(service()).receipts, fate.closed == Closed::Saved ? 0 : 1)
        << "the service holds the receipt while no save holds its goods";

    const int64_t gold = support::serviceGold(service());
    service().stop();
    const support::TempDir next;
    fs::copy(data.path(), next.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    if (fate.files == DeviceFiles::Removed)
        for (const char* file : {"owed_receipts.json", "settings.plist"}) fs::remove(next.path() / file);

    const support::GameRun run =
        support::runGame(form.variant, next.path(),
                         fmt::format("{}\nwait 200\n{}\nexpect gold {}\n{}\nwait 60", form.load, form.collect, gold,
                                     form.slotOne.empty() ? form.save : form.slotOne));
    ASSERT_TRUE(run.passed) << run.output;

    EXPECT_EQ(support::piecesInSlotOne(next.path(), data.path()), saved + brought) << "the receipt's goods, once";
    service::Service after(service::Config{.dataFolder = next.path() / "service",
                                           .resources = support::contentDir(form.variant),
                                           .secrets = service::gameSecrets()});
    EXPECT_EQ(support::stillOwed(after), 0) << "the service owes nothing more";
    EXPECT_EQ(support::heldForTheGame(after).receipts, 0) << "the service has heard that a save holds the goods";
    EXPECT_EQ(support::serviceGold(after), gold);
}

INSTANTIATE_TEST_SUITE_P(Forms, SaveFormsHoldTheirGrants,
                         testing::Combine(testing::ValuesIn(kSaveForms), testing::ValuesIn(kFates)),
                         [](const auto& info) {
                             return fmt::format("{}_{}", std::get<0>(info.param).name, std::get<1>(info.param).name);
                         });

}  // namespace
