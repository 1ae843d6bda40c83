#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>

#include "Source.h"

namespace bake {

class Studio;

/// One half of assets/ and the folder of GameResources that it fills.
struct Tree {
    fs::path source;
    std::string target;

    /// The path in GameResources of a name of this tree. A leading "/" names the root of GameResources.
    std::string output(const std::string& name) const {
        return name.starts_with('/') ? name.substr(1) : target + "/" + name;
    }
};

/// Makes one or more files. It runs, on any thread, only when `inputs` has changed since the last bake.
struct Job {
    std::string place;
    std::vector<std::string> outputs;
    Fingerprint inputs;
    std::function<std::vector<Bytes>()> make;
};

/// Something a source refers to, which must exist once everything is planned.
struct Reference {
    enum class Kind { File, String, Id };
    Kind kind;
    std::string name;   ///< file name as the game asks for it, string key, or "table.field"
    std::string value;  ///< for Kind::Id
    std::string place;
};

/// What the steps of the baker fill in: every file to make and every reference to check.
class Plan {
public:
    explicit Plan(const fs::path& assets);

    fs::path assets;
    Tree shared;  ///< assets/shared -> "globalres"
    Tree sample;  ///< assets/sample -> the game's own folder ("GamePath")
    std::set<std::string> stringKeys;
    std::set<std::string> sheetFrames;
    std::vector<Reference> references;
    std::vector<std::string> warnings;
    /// The folder baked into, where a step may keep what its checks found for the next bake; empty keeps nothing.
    fs::path out;

    std::vector<Tree> trees() const { return {shared, sample}; }
    const std::vector<Job>& jobs() const { return jobs_; }
    std::shared_ptr<const Studio> studio() const { return studio_; }
    bool makes(const std::string& output) const { return makers_.contains(output); }

    /// A file that an earlier job already makes stays that job's, with a warning.
    void add(Job job);
    void addBytes(const std::string& place, const std::string& output, Bytes bytes);

    void requireFile(const std::string& name, const std::string& place);
    void requireString(const std::string& key, const std::string& place);
    /// `column` is "table.field", as in "dic_job.jobid".
    void requireId(const std::string& column, long long id, const std::string& place);

private:
    std::shared_ptr<const Studio> studio_;
    std::vector<Job> jobs_;
    std::map<std::string, std::string> makers_;
};

}  // namespace bake
