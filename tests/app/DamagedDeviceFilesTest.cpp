#include <ostream>
#include <string>
#include <tuple>

#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "support/RunningGame.h"

namespace {

/// A file that the game keeps on the device, damaged on the disk before the game starts, and what the player is told
/// he can do about it.
struct DamagedFile {
    const char* name;
    const char* bytes;
    const char* whatToDo;
};

constexpr DamagedFile kFiles[] = {
    {"achievement.db", "\x5a\x5a\x5a\x5a not a store", "achievements_store_damaged"},
    {"account_id.dat", "\x7f\x01 no id", "account_id_damaged"},
    {"fake_phone_num", "13\x7f\x01", "visitor_record_lost"},
};

void PrintTo(const DamagedFile& file, std::ostream* out) {
    *out << file.name;
}

class DamagedDeviceFiles : public support::RunningGame,
                           public testing::WithParamInterface<std::tuple<DamagedFile, std::pair<int, int>>> {
protected:
    DamagedDeviceFiles()
        : RunningGame(Setup{
              .width = std::get<1>(GetParam()).first, .height = std::get<1>(GetParam()).second, .launch = false}) {}
    static const DamagedFile& file() { return std::get<0>(GetParam()); }
};

// Each file damaged before the start is named in the notice over the title, with what the player can do, once; and the
// game goes on online.
TEST_P(DamagedDeviceFiles, IsToldByItsNameWithWhatThePlayerCanDo) {
    data.write(file().name, file().bytes);
    launch();
    const std::string told = checkedFormat(LL("device_file_damaged"), file().name, LL(file().whatToDo));
    play("wait-for text \"" + told + "\"\nwait 10");
    shot(std::string("damaged-") + file().name);
    play("tap text OK\nwait 30\nexpect not text \"" + told + "\"\nexpect not text \"" + LL("yididenglu") + "\"");
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedDeviceFiles,
                         testing::Combine(testing::ValuesIn(kFiles),
                                          testing::Values(std::pair(1350, 600), std::pair(1024, 768))),
                         [](const auto& info) {
                             std::string name = std::get<0>(info.param).name;
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name + "_" + std::to_string(std::get<1>(info.param).first);
                         });

}  // namespace
