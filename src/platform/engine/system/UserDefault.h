#pragma once

#include <string>

namespace engine {

/// Small named settings that outlive the run, kept in the writable directory. Every change is written at once.
/// Main thread only.
class UserDefault {
public:
    static bool getBool(const std::string& key, bool fallback = false);
    static int getInt(const std::string& key, int fallback = 0);
    static double getDouble(const std::string& key, double fallback = 0);
    static std::string getString(const std::string& key, const std::string& fallback = {});

    /// False when the file could not be written; the value then lasts for this run.
    static bool setBool(const std::string& key, bool value);
    static bool setInt(const std::string& key, int value);
    static bool setDouble(const std::string& key, double value);
    static bool setString(const std::string& key, const std::string& value);
    static bool remove(const std::string& key);

    /// Reads the file anew at the next use.
    static void reload();
};

}  // namespace engine
