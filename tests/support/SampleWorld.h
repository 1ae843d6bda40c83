#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "data/ChessData.h"
#include "data/ModConst.h"
#include "support/Paths.h"

namespace support {

/// Rows of the sample's tables, counted from 0; docs/world.md has the rest.
namespace sample {
enum General { kAren, kBrisa, kCorwen, kIlvane, kMaeli, kDunmarr, kTovik, kSefa, kReeve, kGrask = 11, kRaider = 15 };
enum Job { kFootman = 0, kRider = 3, kBowman = 6, kScholar = 9, kNovice = 12, kBrigand = 15 };
enum Item {
    kIronSword = 0,
    kAshSpear = 2,
    kDawnbrand = 10,
    kLeatherMail = 12,
    kWardensPlate = 16,
    kWardensShield,
    kSpurs,
    kLantern,
    kHerb,
    kElixir,
    kStormCharm = 26,
    kSunPear = 28,
    kEmberJade = 33,
    kTideJade,
    kIronOre
};
enum Skill { kEmber = 0, kGale = 3, kMend = 5, kMoonveil = 12, kSecondWind, kThunderclap };
enum Terrain { kPlain = 0, kForest = 2, kHill = 4, kRiver = 13, kWall = 15, kFort = 19 };
}  // namespace sample

/// The game as start-up leaves it, without a screen: an empty writable folder, the baked content on the search paths,
/// a fixed seed, and the global records with every table loaded. No game is running until `history->InitHistory()`.
class SampleWorld : public testing::Test {
protected:
    explicit SampleWorld(std::string_view variant = "classic");
    ~SampleWorld() override;

    /// Hides or adds a file of the game's folder, such as "json/dic_hero.json". An empty one counts as missing.
    void putFile(const std::string& name, std::string_view content);
    /// Assembles scene text (docs/scenes.md) and installs it as the story or the battle of that scene.
    void putStory(int scene, std::string_view text);
    void putBattle(int scene, std::string_view text);

    /// Makes `qvData`, `modConst` and `history` anew, as a restart would; the writable folder stays. Pointers into the
    /// old ones dangle, here and in the three below.
    void reload();

    /// Replaces or adds "json/<table>.json", and reloads.
    void setTable(const std::string& table, std::string_view json);
    /// Appends one row, given as a JSON object, and reloads.
    void addRow(const std::string& table, std::string_view json);
    /// Sets a key of "const.json", and reloads. For a constant that no loader reads, assigning to `modConst` does.
    void setConstant(const std::string& key, int value);

    TempDir writable;

private:
    struct Configuration;
    struct Records;

    TempDir overrides_;
    std::unique_ptr<Configuration> configuration_;
    std::unique_ptr<Records> records_;
};

}  // namespace support
