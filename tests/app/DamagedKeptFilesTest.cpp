#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <tuple>

#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "core/SecretFile.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"
#include "screens/classic/store/StoreInfoScreen.h"
#include "screens/classic/store/StoreRules.h"
#include "support/RunningGame.h"

namespace {

/// Where the game reads a kept file.
enum class Reader {
    AtStart,
    /// The store's list of level gifts, which offers the gift of every treasure only once the story has been cleared.
    LevelGifts,
};

/// A small file that the game keeps, as it writes it sound, read as the game starts or logs in unless its reader says
/// otherwise; and what the player hears he can do when it is damaged.
struct KeptFile {
    const char* name;
    const char* sound;
    const char* whatToDo;
    Reader reader = Reader::AtStart;
};

constexpr KeptFile kFiles[] = {
    {"setting_flag.dat", "[{\"setting_flag0\":1,\"setting_flag1\":0}]\n", "settings_file_damaged"},
    {"custom_name.dat", "[{\"actor_id\":1,\"firstName\":\"\",\"lastName\":\"\",\"name\":\"Ada\"}]\n",
     "custom_names_damaged"},
    {"banner.dat", "[{\"bannerUrl\":\"\",\"bannerVersion\":0}]\n", "banner_file_damaged"},
    {"exchange_gift.dat", "[{\"giftID\":2,\"state\":1}]", "exchange_gift_file_damaged"},
    {"game_config.dat", "{\"display\":true}", "game_config_file_damaged"},
    {"pay_record.dat", "{\"md5\":\"0\",\"record\":\"{}\"}", "pay_record_file_damaged"},
    {"fake_phone_num", "13800000000", "visitor_record_lost"},
    {"user_info.dat", "[{\"stage_clear\":1}]\n", "user_info_file_damaged", Reader::LevelGifts},
};

/// How the bytes of a sound file are damaged between two runs.
enum class Damage { ByteFlipped, CutShort, RandomBytes, Emptied };

constexpr Damage kDamages[] = {Damage::ByteFlipped, Damage::CutShort, Damage::RandomBytes, Damage::Emptied};

const char* nameOf(Damage damage) {
    switch (damage) {
        case Damage::ByteFlipped: return "ByteFlipped";
        case Damage::CutShort: return "CutShort";
        case Damage::RandomBytes: return "RandomBytes";
        case Damage::Emptied: return "Emptied";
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
    }
    return bytes;
}

/// The variants that keep the files plain, and in the encrypted container.
constexpr const char* kVariants[] = {"classic", "modern"};

void PrintTo(const KeptFile& file, std::ostream* out) {
    *out << file.name;
}

class DamagedKeptFiles : public support::RunningGame,
                         public testing::WithParamInterface<std::tuple<KeptFile, Damage, const char*>> {
protected:
    DamagedKeptFiles() : RunningGame(Setup{.variant = std::get<2>(GetParam()), .launch = false}) {}
    static const KeptFile& file() { return std::get<0>(GetParam()); }

    void reachTheReader() {
        if (file().reader != Reader::LevelGifts) return;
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

// Each file, in the form that its variant keeps it in and damaged in every way, is named in the one notice with what
// the player can do, and set aside with its bytes as they were: a damaged file is never read as a missing one, which
// the game would write over.
TEST_P(DamagedKeptFiles, IsNamedAndSetAsideInEveryForm) {
    const bool packed = std::string(std::get<2>(GetParam())) == "modern";
    const std::string bytes =
        damaged(packed ? SecretFile().encryptData(file().sound) : file().sound, std::get<1>(GetParam()));
    data.write(file().name, bytes);
    launch();
    reachTheReader();
    const std::string told = checkedFormat(LL("device_file_damaged"), file().name, LL(file().whatToDo));
    play("wait-for text \"" + told + "\"\nwait 10");
    shot(std::string("kept-") + file().name + "-" + nameOf(std::get<1>(GetParam())));
    std::ifstream kept(data.path() / (std::string(file().name) + ".damaged"), std::ios::binary);
    EXPECT_TRUE(kept.is_open()) << "set aside";
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), bytes) << "what support can read";
    play("tap text OK\nwait 30\nexpect not text \"" + told + "\"");
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedKeptFiles,
                         testing::Combine(testing::ValuesIn(kFiles), testing::ValuesIn(kDamages),
                                          testing::ValuesIn(kVariants)),
                         [](const auto& info) {
                             std::string name = std::get<0>(info.param).name;
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name + "_" + nameOf(std::get<1>(info.param)) + "_" + std::get<2>(info.param);
                         });

}  // namespace
