#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "service/features/GameHall.h"

#include "service/Digests.h"
#include "service/Ledger.h"
#include "service/Routes.h"

namespace service {
namespace {

namespace fs = std::filesystem;

constexpr int kAvailableForDownload = 1;
constexpr int kStatusNewPackage = 100, kStatusUpToDate = 101;
constexpr int kPackageVersion = 1;
constexpr std::string_view kPackagePath = "/modules/";
constexpr std::string_view kPackageFolder = "packages", kPackageSuffix = ".zip";

/// The modules that the hall offers: the folders of the baked variant's "modules/".
std::vector<std::string> modules(const Config& config) {
    std::vector<std::string> found;
    std::error_code missing;
    for (const auto& folder : fs::directory_iterator(config.resources / "modules", missing))
        if (folder.is_directory()) found.push_back(folder.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
}

Json moduleEntry(const Call& call, const std::string& package) {
    Json features =
        Json::parse(readFile(call.config.resources / "modules" / package / "GameResources/function.txt").value_or("{}"),
                    nullptr, false);
    const std::string name = features.is_object() ? features.value("GameName", package) : package;
    return {{"gamePackage", package},
            {"gameName", name},
            {"gameType", "1"},
            {"iconFile", "hall/icon_" + features.value("GamePath", std::string("module")) + ".png"},
            {"isDownload", kAvailableForDownload},
            {"message", ""}};
}

Json moduleList(const Call& call) {
    Json list = Json::array();
    for (const std::string& package : modules(call.config)) list.push_back(moduleEntry(call, package));
    return list;
}

std::string phoneOf(const Call& call) {
    const std::optional<OtherAccount> found = call.peekAccount(call.field("appToken"));
    return found ? shownText(*found, kPhone.member, "") : std::string();
}

Reply gameList(Call& call) {
    return Json{{"code", 1}, {"telNo", phoneOf(call)}, {"gameList", moduleList(call)}};
}

Reply hallSettings(Call& call) {
    Json banners = Json::array();
    for (const Json& entry : moduleList(call)) {
        const std::string icon = entry["iconFile"];
        banners.push_back(
            {{"gamePackage", entry["gamePackage"]}, {"bannerFile", "hall/banner_" + icon.substr(icon.find('_') + 1)}});
    }
    return Json{{"code", 1}, {"gameList", moduleList(call)}, {"bannerList", banners}};
}

Reply gameLogin(Call& call) {
    call.checkFormCode("qvid", Call::Salt::Plain);
    const auto& listed = modules(call.config);
    if (!call.peekAccount(call.field("appToken")) ||
        std::find(listed.begin(), listed.end(), call.field("gamePackage")) == listed.end())
        return Json{{"code", 0}};
    return Json{{"code", 1}, {"telNo", phoneOf(call)}};
}

/// A module's folder as a zip archive, made once into a file of the data folder and read from there: a module runs to
/// hundreds of MB, which the service holds no copy of, however many download it.
struct Package {
    fs::path file;
    uintmax_t size = 0;
    std::string sha256;
};

/// How the packages are made, beside what they are made of: a package made another way is made again.
constexpr std::string_view kPackedAs = "stored";

/// What tells one state of a module's folder from another: each file's path, size and time of change. A package keeps
/// it as its comment.
std::string folderState(const fs::path& folder) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files.push_back(fmt::format("{} {} {}", entry.path().lexically_relative(folder).generic_string(),
                                        entry.file_size(), entry.last_write_time().time_since_epoch().count()));
    std::sort(files.begin(), files.end());
    std::string listed(kPackedAs);
    for (const std::string& file : files) listed += "\n" + file;
    return sha256(listed);
}

/// The package that lies in the file, read whole for its digest; none where it cannot be read.
std::optional<Package> readPackage(const fs::path& file) {
    std::error_code error;
    const int read = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    Package package{file, fs::file_size(file, error), read >= 0 ? sha256OfFile(read) : std::string()};
    if (read >= 0) ::close(read);
    if (error || package.sha256.empty()) return std::nullopt;
    return package;
}

/// The package that an earlier start made of the folder as it stands now, which a start of the service on the same
/// data folder keeps, where each start packed the modules again; none where it was made of the folder as it stood
/// before, or does not read as a whole archive.
std::optional<Package> keptPackage(const fs::path& file, const std::string& state) {
    zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, nullptr);
    if (!archive) return std::nullopt;
    const char* comment = zip_get_archive_comment(archive, nullptr, ZIP_FL_ENC_RAW);
    const bool same = comment && state == comment;
    zip_discard(archive);
    return same ? readPackage(file) : std::nullopt;
}

const Package& package(const Config& config, const std::string& name) {
    static std::mutex mutex;
    static std::map<std::pair<fs::path, fs::path>, Package> made;
    const fs::path folder = config.resources / "modules" / name;
    const fs::path file = config.dataFolder / kPackageFolder / (name + std::string(kPackageSuffix));
    const std::lock_guard lock(mutex);
    if (const auto known = made.find({folder, file}); known != made.end()) return known->second;
    const std::string state = folderState(folder);
    if (auto kept = keptPackage(file, state)) return made[{folder, file}] = std::move(*kept);

    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    int opened = 0;
    // libzip writes the archive beside its place and renames it there as it closes, so that a download that reads an
    // older one goes on reading it whole.
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &opened);
    if (!archive) throw Refusal(kServerError, "cannot make the package");
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const std::string inside = entry.path().lexically_relative(folder).generic_string();
        zip_source_t* source = zip_source_file(archive, entry.path().c_str(), 0, -1);
        const zip_int64_t index = source ? zip_file_add(archive, inside.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            zip_source_free(source);
            zip_discard(archive);
            throw Refusal(kServerError, "cannot pack " + inside);
        }
        // Pictures and sounds are packed already; storing keeps a test's download quick.
        zip_set_file_compression(archive, index, ZIP_CM_STORE, 0);
    }
    zip_set_archive_comment(archive, state.data(), static_cast<zip_uint16_t>(state.size()));
    if (zip_close(archive) != 0) throw Refusal(kServerError, "cannot write the package");
    std::optional<Package> package = readPackage(file);
    if (!package) throw Refusal(kServerError, "cannot read the package");
    return made[{folder, file}] = std::move(*package);
}

Reply checkUpdate(Call& call) {
    const std::string name = call.field("package_name");
    const auto& listed = modules(call.config);
    if (std::find(listed.begin(), listed.end(), name) == listed.end()) return Json{{"status", kStatusUpToDate}};
    const Package& made = package(call.config, name);
    return Json{{"status", kStatusNewPackage},
                {"patch_version", kPackageVersion},
                {"file_2", std::string(kPackagePath) + name + ".zip"},
                {"size_2", made.size},
                {"sha256_2", made.sha256}};
}

Reply download(Call& call) {
    std::string name = call.path.substr(kPackagePath.size());
    if (!name.ends_with(".zip")) throw Refusal(kNotFound, "no such package");
    name.resize(name.size() - 4);
    const auto& listed = modules(call.config);
    if (std::find(listed.begin(), listed.end(), name) == listed.end()) throw Refusal(kNotFound, "no such package");
    // A place among the downloads is an account's: a token that the service never gave out gets none.
    call.account();
    const Package& made = package(call.config, name);
    return packageReply(call, made.file, made.sha256);
}

Reply userInfo(Call& call) {
    const Account& account = call.account();
    return Json{
        {"code", 1}, {"telNoHash", md5(call.token())}, {"idVerified", heldRecord(account, kIdVerified) == true}};
}

/// The first byte of the package that the download asks for: a range from a byte on to the end ("bytes=N-"), under
/// the package's own tag where the request names one ("If-Range"), so that the part of a package that has changed
/// since is answered with the whole new one. 0, the whole, for any other request, and for a range that the package
/// does not reach.
size_t firstAsked(const Call& call, uintmax_t size, const std::string& tag) {
    const std::string range = call.header("range"), tie = call.header("if-range");
    if (!tie.empty() && tie != "\"" + tag + "\"") return 0;
    constexpr std::string_view kFrom = "bytes=";
    if (!range.starts_with(kFrom) || !range.ends_with('-')) return 0;
    const std::string_view digits = std::string_view(range).substr(kFrom.size(), range.size() - kFrom.size() - 1);
    uintmax_t first = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), first);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || first >= size) return 0;
    return static_cast<size_t>(first);
}

}  // namespace

Reply packageReply(const Call& call, const fs::path& file, const std::string& sha256) {
    std::FILE* opened = std::fopen(file.c_str(), "rb");
    if (!opened) throw Refusal(kServerError, "cannot read the package");
    Reply reply = Reply::fromFile(std::shared_ptr<std::FILE>(opened, &std::fclose));
    reply.tag = sha256;
    std::error_code unread;
    reply.from = firstAsked(call, fs::file_size(file, unread), sha256);
    if (reply.from > 0) reply.status = kPartialContent;
    return reply;
}

void removeHalfMadePackages(const fs::path& dataFolder) {
    std::error_code missing;
    for (const auto& entry : fs::directory_iterator(dataFolder / kPackageFolder, missing)) {
        std::error_code ignored;
        if (!entry.is_regular_file(ignored) || entry.path().filename().string().ends_with(kPackageSuffix)) continue;
        fs::remove(entry.path(), ignored);
    }
}

void makePackages(const Config& config) {
    for (const std::string& name : modules(config)) package(config, name);
}

void addGameHall(Routes& routes) {
    routes.add(RouteKind::GamesOwn, "/getgamelist", gameList);
    routes.add(RouteKind::GamesOwn, "/getgamemallinfo", hallSettings);
    routes.add(RouteKind::GamesOwn, "/gamelogin", gameLogin);
    routes.add(RouteKind::GamesOwn, "/checkupdate", checkUpdate);
    routes.add(RouteKind::GamesOwn, std::string(kPackagePath), download);
    routes.add(RouteKind::GamesOwn, "/2019/getUserInfo", userInfo);
}

}  // namespace service
