#pragma once

#include <span>
#include <string>
#include <string_view>

/// The rolling XOR key of the file container.
class SecretKey {
public:
    void setSecretKey(std::string_view bytes);

    /// Folds the data into a key whose length, from minLength to maxLength, follows from the data's.
    void computeSecretKey(int minLength, int maxLength, std::string_view data);

    /// Combines one byte with the key and moves on. An evolving key changes after every full pass.
    char doSecret(char byte, bool evolve);
    /// Combines each byte in turn, as the form above does one by one, a stretch of the key at a time.
    void doSecret(std::span<char> bytes, bool evolve);

    void resetToDefault();

    int getSecretLength() const { return static_cast<int>(key.size()); }
    const std::string& getSecretKey() const { return key; }

private:
    void secretChange();

    std::string key;
    std::string defaultKey;
    std::size_t passes = 0;
    std::size_t position = 0;
};
