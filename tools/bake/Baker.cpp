/*
 * Turns the sources under the assets folder into each variant's game files, and returns at once
 * when a stamp shows that nothing changed. bakeAll lets the steps fill a Plan with jobs, loads the
 * variants, checks the plan as a whole and then hands the jobs to a Publisher on a few threads.
 * Errors found by those checks end the run before a Publisher exists; errors of the jobs are
 * collected and make it discard its work. The stamp is removed first and written last, so a run
 * that fails in between leaves none.
 */
#include "Baker.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <nlohmann/json.hpp>
#include <thread>

#include "Publisher.h"
#include "Steps.h"
#include "core/BakedGame.h"

namespace bake {
namespace {

// The order matters where two steps name the same output: Plan::add keeps the first maker and
// warns about the second.
constexpr void (*kSteps[])(Plan&) = {
    planFonts,      planPlainFiles, planTables,  planLayouts, planStrings, planArt,
    planBattleMaps, planStoryMaps,  planBigMaps, planSounds,  planScenes,
};

constexpr const char* kOwnProgram = "/proc/self/exe";
constexpr const char* kStampFile = "sources.stamp";
constexpr unsigned kMaxThreads = 4;

/// Changes whenever any source, the baker or the container key is touched; costs no reading.
std::string sourcesStamp(const fs::path& assets, const Bytes& keyProbe) {
    auto files = filesUnder(assets);
    files.emplace_back(kOwnProgram);
    Fingerprint stamp;
    for (const auto& file : files)
        stamp.add(fmt::format("{} {} {}", file.string(), fs::file_size(file),
                              fs::last_write_time(file).time_since_epoch().count()));
    return stamp.add(keyProbe).text();
}

/// Notices a variant's tree that was deleted by hand.
std::string treesStamp(const fs::path& out) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(out))
        if (fs::exists(entry.path() / "GameResources")) names.insert(entry.path().filename());
    return fmt::format(" {}", fmt::join(names, " "));
}

template <class Work>
void inParallel(std::size_t count, const Work& work) {
    // The threads share this counter, so each index is taken once. It is declared before them
    // because their destructors join, and it must outlive that. An exception leaving work would
    // end the program, so work has to catch its own.
    std::atomic<std::size_t> next = 0;
    std::vector<std::jthread> threads;
    // hardware_concurrency may report 0 when it cannot tell; the clamp then still starts one
    // thread.
    for (unsigned i = 0; i < std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads); ++i)
        threads.emplace_back([&] {
            for (std::size_t index = next++; index < count; index = next++) work(index);
        });
}

/// The files that the game's start reads first, as the game's own check names them, which the sources must make: a
/// game without one ends as it starts.
std::vector<std::string> lackedAtTheStart(const Plan& plan, const std::vector<Variant>& variants) {
    constexpr std::string_view kRoot = "GameResources/";
    const std::string featureText = nlohmann::json{{"GamePath", plan.sample.target}}.dump();
    const auto made = [&](const std::string& path) {
        const std::string output = path.substr(kRoot.size());
        const auto settles = [&](const Variant& variant) { return variant.settings.contains(output); };
        // all_of holds for an empty list, hence the separate test: without variants, only the plan
        // can make a file.
        return plan.makes(output) || (!variants.empty() && std::ranges::all_of(variants, settles));
    };
    std::vector<std::string> errors;
    for (const std::string& path : baked_game::lacksForTheStart(featureText, made)) {
        const std::string output = path.substr(kRoot.size());
        // The slash keeps a folder whose name merely begins like the shared target from counting
        // as shared.
        const Tree& tree = output.starts_with(plan.shared.target + "/") ? plan.shared : plan.sample;
        errors.push_back(
            fmt::format("{}: nothing here makes {}, which the game reads as it starts, and without which "
                        "it ends at once: add the source that makes it, as the sample has one",
                        tree.source.string(), output.substr(tree.target.size() + 1)));
    }
    return errors;
}

void publishAll(const Plan& plan, Publisher& publisher, const std::vector<Variant>& variants, BakeResult& result) {
    std::vector<const Variant*> everyVariant;
    for (const Variant& variant : variants) {
        everyVariant.push_back(&variant);
        for (const auto& setting : variant.settings) {
            const Bytes& text = setting.second;
            const Job job{variant.name, {setting.first}, Fingerprint().add(text), [&] { return std::vector{text}; }};
            publisher.publish(job, {&variant});
        }
    }

    // Each job writes only its own slot, so the threads need no lock here, and errors come out in
    // the order of the jobs, whichever ends first.
    std::vector<std::string> failures(plan.jobs().size());
    inParallel(failures.size(), [&](std::size_t i) {
        try {
            publisher.publish(plan.jobs()[i], everyVariant);
        } catch (const std::exception& error) {
            failures[i] = plan.jobs()[i].place + ": " + error.what();
        }
    });
    std::erase(failures, "");
    // Only equal neighbours are merged: a, a, b, a becomes a, b, a.
    failures.erase(std::unique(failures.begin(), failures.end()), failures.end());
    result.errors = failures;
    if (!failures.empty()) return publisher.discard();
    publisher.finish();
    result.made = publisher.made();
}

}  // namespace

BakeResult bakeAll(const fs::path& assets, const fs::path& out) {
    BakeResult result;
    try {
        const Bytes keyProbe = encrypted("the same text under another key gives other bytes");
        const std::string stamp = sourcesStamp(assets, keyProbe);
        if (fs::exists(out / kStampFile) && readFile(out / kStampFile) == stamp + treesStamp(out)) return result;
        fs::remove(out / kStampFile);

        Plan plan(assets);
        plan.out = out;
        for (const auto step : kSteps) step(plan);
        const auto variants = loadVariants(plan);
        // Taken after the steps, since Plan::add appends warnings as jobs come in.
        result.warnings = plan.warnings;

        result.errors = lackedAtTheStart(plan, variants);
        std::ranges::move(brokenReferences(plan), std::back_inserter(result.errors));
        if (!result.errors.empty()) return result;
        Publisher publisher(out, Fingerprint().add(readFile(kOwnProgram)).add(keyProbe));
        publishAll(plan, publisher, variants, result);
        // The trees are listed again because publishing may have added some. The stamp dates from
        // before the sources were read, so an edit made during the bake no longer matches it and
        // the next run bakes again.
        if (result.errors.empty()) writeFile(out / kStampFile, stamp + treesStamp(out));
    } catch (const std::exception& error) {
        result.errors.emplace_back(error.what());
    }
    return result;
}

}  // namespace bake
