#pragma once

#include <functional>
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

    /// `hear` is told of the file each time it is read and found damaged, cut short, emptied, of other bytes or not
    /// matching its check, and of one found so before it listened: the values are then none, and the next change
    /// writes a new file in its place, unless `hear` has moved it aside. A change made before anyone heard of a damaged
    /// file waits until someone has, so that the damaged bytes are there to be moved aside.
    static void onDamaged(std::function<void(const std::string& file)> hear);
};

}  // namespace engine
