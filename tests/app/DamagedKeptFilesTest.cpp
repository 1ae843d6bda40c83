#include <fmt/format.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "core/JsonAccess.h"
#include "core/SecretFile.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"
#include "net/data/TaskFile.h"
#include "platform/engine/system/FileUtils.h"
#include "screens/classic/store/StoreInfoScreen.h"
#include "screens/classic/store/StoreRules.h"
#include "screens/classic/store/dialogs/TreasureInfoScreen.h"
#include "support/EveryValue.h"
#include "support/Paths.h"
#include "support/RunningGame.h"
#include "ui/account/saves/SlotActions.h"
#include "ui/account/settings/HelpScreen.h"
#include "ui/account/title/TitleActions.h"
#include "ui/challenge/DifficultyFile.h"

using namespace std::string_view_literals;

namespace {

/// Where the game reads a kept file, by the player's road in the variant of the case.
enum class Reader {
    /// As the game starts or logs in: the notice shows over the title.
    AtStart,
    /// The store's list of level gifts, which offers the gift of every treasure only once the story has been cleared.
    LevelGifts,
    /// The treasure codex, which fills the cells of the treasures that the story's end took.
    TreasureCodex,
    /// The activities of the story's menu, with the group buy's claims and the orders of the activities' shop.
    Activities,
    /// A stage of the challenges, with the difficulty that the player chose.
    Challenge,
    /// A new game from the title, as the activities that the service runs reach the daily tasks' progress.
    NewGame,
    /// A save of a slot, which keeps the daily tasks' progress beside it.
    SavingASlot,
    /// A load of a saved slot, which brings back the tasks' progress kept beside it: the file is damaged after the
    /// save, which clears away the older layout's files.
    LoadingASlot,
    /// The help screen, with the news and games that the service sent last.
    Help,
};

/// The form that a case keeps the file in: as the game writes every small file of its own folder, which is the
/// encrypted container where the variant packs its resources; or plain, as some files are in every variant.
enum class Form { Plain, Packed };

/// A small file that the game keeps, as it writes it sound, where it reads it, and what the player hears he can do
/// when it is damaged; and the variants whose roads reach it in each form, none where it is never kept in it.
struct KeptFile {
    const char* name;
    std::string_view sound;
    const char* whatToDo;
    Reader reader = Reader::AtStart;
    const char* plainIn = "classic";
    const char* packedIn = "modern";
    /// Words that the notice must not hold, where they would send the player for what comes back by itself.
    const char* notSaid = nullptr;
};

/// A file of the daily tasks as the game writes it, Base64 of its JSON and a digest, here one of another account: each
/// damage breaks the form itself, which no account's digest mends.
constexpr const char* kTaskFile = "W10KOzAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAw";
/// The difficulty that the player chose for a stage, which the game keeps with a digest of its own.
constexpr const char* kDifficulties = "[{\"diffid\":2,\"gkid\":1,\"gpid\":1}]";
/// A claim time of the group buy as the game writes it: the moment as the zone's clock shows it, padded with zeros.
constexpr std::string_view kClaimTime =
    "2026-12-30 20:15:42\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"sv;

/// Of a file that the game keeps plain in every variant.
constexpr const char* kPlainOnly = nullptr;

constexpr KeptFile kFiles[] = {
    // The store of small settings that every part of the game keeps beside its own files.
    {"settings.plist",
     "<?xml version=\"1.0\"?>\n<plist>\n\t<dict>\n\t\t<key>isAgreeProtocol</key>\n\t\t<string>1</string>\n\t</dict>\n"
     "</plist>\n",
     "device_settings_damaged", Reader::AtStart, "classic", kPlainOnly},
    {"setting_flag.dat", "[{\"setting_flag0\":1,\"setting_flag1\":0}]\n", "settings_file_damaged"},
    {"custom_name.dat", "[{\"actor_id\":1,\"firstName\":\"\",\"lastName\":\"\",\"name\":\"Ada\"}]\n",
     "custom_names_damaged"},
    {"banner.dat", "[{\"bannerUrl\":\"\",\"bannerVersion\":0}]\n", "banner_file_damaged"},
    {"exchange_gift.dat", "[{\"giftID\":2,\"state\":1}]", "exchange_gift_file_damaged"},
    {"game_config.dat", "{\"display\":true}", "game_config_file_damaged"},
    {"account_id.dat", "4200000000000017", "account_id_damaged", Reader::AtStart, "classic", kPlainOnly},
    {"fake_phone_num", "13800000000\0"sv, "visitor_record_lost"},
    {"pay_record.dat", "{\"md5\":\"0\",\"record\":\"{}\"}", "pay_record_file_damaged"},
    {"failrecord.info", "[{\"buyid\":1001,\"payid\":\"P1\"}]", "pay_record_damaged"},
    // An open order of a visitor that has not logged in, its check over its order, goods and owner.
    {"payments_to_confirm.json",
     "[{\"check\":\"237af93b6937ee1dbfae39752de95ad67d31d7c8b62c91eb60303101eaf486df\",\"goldId\":1001,\"owner\":\"\","
     "\"payid\":\"P1\"}]",
     "pay_record_damaged", Reader::AtStart, "classic", kPlainOnly},
    {"bbs.json", "[{\"content\":\"\",\"isChoose\":1,\"time\":\"\"}]", "notice_choice_damaged"},
    {"dic_ownhero.json", "[{\"hid\":1,\"name\":\"Ada\",\"surname\":\"Reeve\"}]\n", "own_hero_name_damaged"},
    {"user_info.dat", "[{\"stage_clear\":1}]\n", "user_info_file_damaged", Reader::LevelGifts},
    {"gameclearance_good.dat", "[{\"good_id\":10}]\n", "clearance_file_damaged", Reader::TreasureCodex},
    // Only the classic menu's activities show the group buy, and no variant of the sample packs its files.
    {"gcpt.dat", kClaimTime, "claim_time_damaged", Reader::Activities, "classic", kPlainOnly},
    {"gybt.dat", kClaimTime, "claim_time_damaged", Reader::Activities, "classic", kPlainOnly},
    // Its goods come by themselves once the service is heard: the notice sends the player to nobody for them.
    {"owed_receipts.json", "[{\"goldId\":1001,\"units\":1}]", "owed_receipts_damaged", Reader::AtStart, "modern",
     kPlainOnly, "support"},
    // An exchange gift that a visitor was granted, its check over the gift and its owner.
    {"gift_completions.json",
     "[{\"check\":\"f3c930da8b750575b149fc0b324db5912c370aae8331835bcb99cc4ce63e0e36\",\"giftId\":1,\"owner\":\"\"}]",
     "gift_completions_damaged", Reader::AtStart, "modern", kPlainOnly},
    {"activity_orders.json", "[{\"buyer\":0,\"goldId\":1001,\"orderNo\":\"A1\"}]", "activity_orders_damaged",
     Reader::Activities, "modern", kPlainOnly},
    {"_diff", kDifficulties, "difficulty_file_damaged", Reader::Challenge, "modern", kPlainOnly},
    {"com.example.lanternmarch_task.txt", kTaskFile, "task_progress_damaged", Reader::NewGame, "newest", kPlainOnly},
    // A new game clears the older layout's progress unread: a save reads it, to keep it beside the slot.
    {taskfile::kLegacyProgress, kTaskFile, "task_progress_damaged", Reader::SavingASlot, "classic", kPlainOnly},
    {"com.example.lanternmarch_taskInfo", kTaskFile, "task_archive_damaged", Reader::SavingASlot, "classic",
     kPlainOnly},
    {taskfile::kLegacyArchive, kTaskFile, "task_archive_damaged", Reader::LoadingASlot, "classic", kPlainOnly},
    {"dynamic.dat", "[{\"title\":\"News\"}]", "news_file_damaged", Reader::Help},
    {"assist_game.dat", "[{\"name\":\"Game\"}]", "assist_games_file_damaged", Reader::Help},
};

/// How the bytes of a sound file are damaged between two runs.
enum class Damage {
    ByteFlipped,
    CutShort,
    RandomBytes,
    Emptied,
    /// No damage: the number of those above, where a new one goes, which `kDamages` then holds.
    Count
};

constexpr auto kDamages = support::everyValue<Damage>();

const char* nameOf(Damage damage) {
    switch (damage) {
        case Damage::ByteFlipped: return "ByteFlipped";
        case Damage::CutShort: return "CutShort";
        case Damage::RandomBytes: return "RandomBytes";
        case Damage::Emptied: return "Emptied";
        case Damage::Count: break;
    }
    return "";
}

std::string damaged(std::string bytes, Damage damage) {
    switch (damage) {
        // The first byte opens the document, or the container's mark.
        case Damage::ByteFlipped: bytes[0] = static_cast<char>(bytes[0] ^ 0x5a); return bytes;
        case Damage::CutShort: return bytes.substr(0, bytes.size() / 2);
        case Damage::RandomBytes: {
            std::string noise;
            for (uint32_t x = 7; noise.size() < 48;) noise += static_cast<char>((x = x * 1103515245 + 12345) >> 16);
            return noise;
        }
        case Damage::Emptied: return {};
        case Damage::Count: break;
    }
    return bytes;
}

/// A file in one of the forms that it is kept in, damaged in one way.
struct Case {
    const KeptFile* file;
    Form form;
    Damage damage;

    const char* variant() const { return form == Form::Packed ? file->packedIn : file->plainIn; }
};

std::vector<Case> everyCase() {
    std::vector<Case> cases;
    for (const KeptFile& file : kFiles)
        for (const Form form : {Form::Plain, Form::Packed})
            for (const Damage damage : kDamages)
                if (form == Form::Plain || file.packedIn) cases.push_back({&file, form, damage});
    return cases;
}

void PrintTo(const Case& tried, std::ostream* out) {
    *out << tried.file->name << " " << nameOf(tried.damage) << " in " << tried.variant();
}

class DamagedKeptFiles : public support::RunningGame, public testing::WithParamInterface<Case> {
protected:
    DamagedKeptFiles() : RunningGame(Setup{.variant = GetParam().variant(), .launch = false}) {}
    static const KeptFile& file() { return *GetParam().file; }
    static std::string variant() { return GetParam().variant(); }

    /// The file as the game writes it, damaged as the case says: in its container for the packed form. A file read
    /// as the game starts is damaged before it, any other once the game runs, as late as its reader allows.
    std::string damagedFile() {
        std::string sound(file().sound);
        if (file().reader == Reader::Challenge) {
            Json::Value records;
            js::parse(sound, records);
            EXPECT_TRUE(challenge::difficulty_file::fwriteDifficult(records));
            sound = engine::FileUtils::readText(challenge::difficulty_file::path()).value_or("");
        }
        return damaged(GetParam().form == Form::Packed ? SecretFile().encryptData(sound) : sound, GetParam().damage);
    }

    /// Damages the file and takes the player's road to its reader; gives the bytes that the file was left with.
    std::string damageAndReachTheReader() {
        if (file().reader == Reader::AtStart) {
            const std::string bytes = damagedFile();
            data.write(file().name, bytes);
            launch();
            return bytes;
        }
        launch();
        if (file().reader == Reader::LoadingASlot) {
            reachTheStoryMenu();
            EXPECT_TRUE(saves::saveToSlot(kSlot));
        }
        const std::string bytes = damagedFile();
        data.write(file().name, bytes);
        reachTheReader();
        return bytes;
    }

    void reachTheReader() {
        switch (file().reader) {
            case Reader::AtStart: return;
            case Reader::LevelGifts: return openTheLevelGifts();
            case Reader::TreasureCodex:
                startNewGame();
                modConst->EDITION_OPEN_TREASURY = 1;
                chess().open<TreasureInfoScreen>();
                return;
            case Reader::Activities:
                return play(toTheStoryMenu() + (variant() == "classic" ? "tap Button_py_0\n" : "tap btn_huoDong\n"));
            case Reader::Challenge:
                return play(toTheStoryMenu() +
                            "tap btn_tiaoZhanGuanQia\nwait-for n48\nwait 30\ntap n48/n8\n"
                            "wait-for n24\nwait 20\ntap n24 text \"Ember Gauntlet\"\n");
            case Reader::NewGame: return play(newGame());
            case Reader::SavingASlot:
                reachTheStoryMenu();
                saves::saveToSlot(kSlot);
                return;
            case Reader::LoadingASlot:
                title::openSlotList();
                return play("wait-for text No.2\nwait 60\ntap text No.2\nwait 40\nif \"text OK\" tap text OK");
            case Reader::Help: chess().open<HelpScreen>(); return;
        }
    }

    static constexpr int kSlot = 2;

    static std::string newGame() {
        return "include " + (support::sourceDir() / "tests/play/steps/new-game.play").string() + "\n";
    }

    /// From the title through the first story, its choice taken and its talks read, to the variant's menu.
    static std::string toTheStoryMenu() {
        return newGame() + fmt::format(
                               "until \"awaits choice\" if \"awaits talk\" tap 675 300\nchoose 1\n"
                               "until \"{}\" if \"awaits talk\" tap 675 300\nwait 30\n",
                               variant() == "classic" ? "awaits menu" : "btn_zhuXianJuQing");
    }

    void openTheLevelGifts() {
        startNewGame();
        // A store without a gold mall lists the free gifts of its catalogue, and the first is one of every treasure.
        modConst->hasGoldMallTable = 0;
        modConst->SECRET_SHOP_ENABLE = 0;
        for (const QvGoodItem& goods : store::catalogue().items) {
            if (!goods.isFree()) continue;
            qvData->dicItem.find(goods.goodIndex)->ueid = ItemKind::AllTreasures2;
            break;
        }
        chess().open<StoreInfoScreen>(StoreInfoScreen::kMallTab, false);
    }
};

// Each file, in each form that the game keeps it in and damaged in every way, is named in the one notice with what
// the player can do, and set aside with its bytes as they were: a damaged file is never read as a missing one, which
// the game would write over.
TEST_P(DamagedKeptFiles, IsNamedAndSetAsideInEveryForm) {
    const std::string bytes = damageAndReachTheReader();
    const std::string told = checkedFormat(LL("device_file_damaged"), file().name, LL(file().whatToDo));
    play("wait-for text \"" + told + "\"\nwait 10");
    if (file().notSaid) {
        EXPECT_EQ(told.find(file().notSaid), std::string::npos) << told;
    }
    shot(std::string("kept-") + file().name + "-" + nameOf(GetParam().damage));
    std::ifstream kept(data.path() / (std::string(file().name) + ".damaged"), std::ios::binary);
    EXPECT_TRUE(kept.is_open()) << "set aside";
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), bytes) << "what support can read";
    play("tap text OK\nwait 30\nexpect not text \"" + told + "\"");
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedKeptFiles, testing::ValuesIn(everyCase()), [](const auto& info) {
    std::string name = info.param.file->name;
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return name + "_" + nameOf(info.param.damage) + "_" + info.param.variant();
});

}  // namespace
