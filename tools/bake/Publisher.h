#pragma once

#include <mutex>

#include "Variant.h"

namespace bake {

/// Keeps the output folder in step with a plan. Its ledger remembers what each file was made from, so that only
/// changed files are made again and files whose source is gone are removed. Variants share files by hard links.
/// What is made waits beside the output until `finish`, so that a bake that fails leaves the output as it was.
class Publisher {
public:
    /// `tool` stands for the baker itself: another baker makes everything again.
    Publisher(fs::path out, Fingerprint tool);

    /// Runs the job unless its files are up to date in all of `variants`. Safe to call from several threads.
    void publish(const Job& job, const std::vector<const Variant*>& variants);
    /// Puts what was made in place, removes what was not published and stores the ledger.
    void finish();
    /// Throws away what was made, leaving the output and its ledger untouched.
    void discard();

    /// The outputs that were made anew.
    const std::set<std::string>& made() const { return made_; }

private:
    fs::path out_, staging_;
    Fingerprint tool_;
    std::map<std::string, std::string> before_, now_;
    std::set<std::string> made_;
    std::vector<std::string> staged_;  ///< paths below the output that wait in the staging folder
    std::mutex mutex_;
};

/// The bytes inside the game's encrypted container.
Bytes encrypted(const Bytes& plain);

}  // namespace bake
