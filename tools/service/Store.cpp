#include "service/Store.h"

#include <fstream>
#include <iterator>

#include "service/Digests.h"

namespace fs = std::filesystem;

namespace service {
namespace {

constexpr const char* kDocumentName = "state.json";

bool replaceFile(const fs::path& file, const std::string& bytes) {
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    const fs::path temporary = fs::path(file) += ".tmp";
    std::ofstream stream(temporary, std::ios::binary);
    stream << bytes;
    stream.close();
    if (stream) fs::rename(temporary, file, error);
    return stream && !error;
}

}  // namespace

std::optional<std::string> readFile(const fs::path& file) {
    std::error_code ignored;
    if (!fs::is_regular_file(file, ignored)) return std::nullopt;
    std::ifstream stream(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), {});
}

std::string toText(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Store::Store(fs::path folder)
    : folder_(std::move(folder)),
      document_(Json::parse(readFile(folder_ / kDocumentName).value_or(""), nullptr, false)) {
    if (!document_.is_object()) document_ = Json::object();
    if (!accounts().is_object()) accounts() = Json::object();
    committed_ = document_;
}

bool Store::commit() {
    if (document_ == committed_) return true;
    const bool written = replaceFile(folder_ / kDocumentName, toText(document_));
    if (written)
        committed_ = document_;
    else
        document_ = committed_;
    return written;
}

fs::path Store::blobFile(const std::string& key) const {
    return folder_ / "blobs" / sha256(key);
}

bool Store::putBlob(const std::string& key, const std::string& bytes) const {
    return replaceFile(blobFile(key), bytes);
}

std::optional<std::string> Store::blob(const std::string& key) const {
    return readFile(blobFile(key));
}

void Store::removeBlob(const std::string& key) const {
    std::error_code ignored;
    fs::remove(blobFile(key), ignored);
}

}  // namespace service
