#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace service {

using Json = nlohmann::json;

/// What the service remembers: one JSON document, and files for what is too big for it.
class Store {
public:
    explicit Store(std::filesystem::path folder);

    /// Each feature keeps what isn't tied to an account under a key of its own.
    Json& document() { return document_; }
    /// Token to account. Each feature keeps its data there under a key of its own.
    Json& accounts() { return document_["accounts"]; }

    /// Writes the document if it has changed.
    [[nodiscard]] bool commit();
    /// Forgets the changes since the last commit, as when a call is refused halfway.
    void rollback() { document_ = committed_; }

    // Any text can be a key.
    [[nodiscard]] bool putBlob(const std::string& key, const std::string& bytes) const;
    std::optional<std::string> blob(const std::string& key) const;
    void removeBlob(const std::string& key) const;

private:
    std::filesystem::path blobFile(const std::string& key) const;

    std::filesystem::path folder_;
    Json document_;
    Json committed_;
};

std::optional<std::string> readFile(const std::filesystem::path& file);

/// One line; broken UTF-8 is replaced.
std::string toText(const Json& value);

}  // namespace service
