#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>

namespace service {
class Store;
}

/// The account that the service keeps for the device, and where a variant shows its gold, for the tests that start
/// the game again on the same data folder.
namespace support {

/// Where a variant shows the gold of the account, opened from the first story's menu; the hall, which opens no camp,
/// has none.
struct Purse {
    const char* variant;
    const char* opening = nullptr;
    const char* node = nullptr;
};

inline constexpr Purse kPurses[] = {
    {"classic", "wait 1", "Text_qian"},
    {"oldest", "wait 1", "Text_qian"},
    {"modern", "tap btn_beiBao", "view_yuanBao/text_yuanBaoShu"},
    {"newest", "tap btn_beiBao", "view_yuanBao/text_yuanBaoShu"},
};

void PrintTo(const Purse& purse, std::ostream* out);

/// The hall, which keeps no account id of the device: its login names the device by its own.
inline constexpr Purse kHall{"hall"};

/// The steps of a first start that ends once its login is done: at the title, or at the hall's first screen.
std::string toTheLogin(const Purse& purse);

/// From the launch, by the title and the first story's talks, to its menu, and the purse open there, which shows
/// `gold`; in the hall, its first screen.
std::string toThePurse(const Purse& purse, int64_t gold);

/// What the service keeps of the device and its account.
struct Records {
    size_t accounts = 0;
    /// The account of the device's visitor, its number and its gold.
    std::string token, number;
    int64_t gold = 0;
    /// The id that the service gave the device, and the device that it names.
    std::string id, deviceOfId;
    /// The accounts that name the device as theirs.
    size_t ofTheDevice = 0;
};

Records recordsOf(service::Store& store, const std::string& device);

/// The whole file, empty when there is none.
std::string readFile(const std::filesystem::path& file);

/// The files that a folder holds set aside under `name`.
size_t setAside(const std::filesystem::path& folder, const std::string& name);

}  // namespace support
