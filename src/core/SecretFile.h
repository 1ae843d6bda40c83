#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/SecretKey.h"

/// The scrambled "BGT1" container around saves, settings files and packed resources:
///
///     magic(4) code(4) total size(4) check(1) key length(1) file key(16-32) length(4) scrambled length(4) payload
///
/// It keeps casual eyes out and detects damage; it is no cipher.
class SecretFile {
public:
    /// The only header code there is. It selects the container key of the settings.
    static constexpr int kStandardCode = 1;

    SecretFile() { setCodeSecret(kStandardCode); }

    /// False for an unknown code.
    bool setCodeSecret(int code);

    std::string encryptData(std::string_view payload);

    /// Nothing for a container that is damaged, cut short or made with another code.
    std::optional<std::string> decryptData(std::string_view container);

private:
    void resetKeys();
    char maskKeyLength(char length);
    std::string maskFileKey(std::string_view key);
    /// Scrambles and unscrambles alike, starting from fresh keys.
    std::string mask(std::string_view bytes, bool evolve);

    SecretKey baseKey;
    SecretKey fileKey;
    int headerCode = 0;
};
