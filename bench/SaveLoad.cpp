/*
 * Times a crowded battle's round trip through a save: the live history goes into a parser, out as
 * encrypted bytes, through `CheckedSave` and back into the live history. The battle is built once,
 * before the timed loop, so each later round saves what the round before restored.
 */
#include <benchmark/benchmark.h>
#include <json/value.h>

#include "Guarded.h"
#include "core/JsonAccess.h"
#include "platform/engine/system/MainThread.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/save/CheckedSave.h"
#include "state/save/DHistoryParser.h"
#include "support/SampleWorld.h"

namespace {

constexpr int kGenerals = 200;

/// The sample's first battle, with its generals repeated until the field holds `kGenerals`.
class CrowdedBattle : public support::SampleWorld {
public:
    CrowdedBattle() {
        setConstant("MAX_ENEMY_ARMY_NUM", kGenerals);
        Json::Value rows = ChessData::loadFileJsonValue("json/dic_hero.json");
        // `sample` keeps the first row count while `rows` grows: with 30 rows, row 30 copies row 0
        // and takes `hid` 31.
        for (Json::ArrayIndex id = rows.size(), sample = id; id < kGenerals; ++id) {
            rows[id] = Json::Value(rows[id % sample]);
            rows[id]["hid"] = id + 1;
        }
        setTable("dic_hero", js::dump(rows));

        history->InitHistory();
        history->game_state = GameState::Battle;
        history->bg_id = 1;
        history->GenerateMapArray(0);
        for (HistoryActor& general : history->actors) {
            // Own side until `battle_own` is full, then enemy; the test comes before each add.
            general.side = general.colorSide = history->battle_own.full() ? Side::Enemy : Side::Own;
            // Row by row, a tile for each id: on a map 20 wide, id 45 stands at x 5, y 2.
            general.x = general.actorId % history->map_width;
            general.y = general.actorId / history->map_width;
            history->sideList(general.side).add(&general);
        }
        engine::MainThread::waitForBackgroundWork();
    }

    void TestBody() override {}
};

/// Everything from the running game to the bytes of the file and back; only the disk is left out.
void SaveLoad(benchmark::State& state) {
    CrowdedBattle battle;
    for (auto _ : state) {
        DHistoryParser parser;
        history->getHistory(&parser);
        auto save = CheckedSave::fromFile(parser.encryptData().value_or(""), "the crowded battle");
        if (save) save->restore();
        // The count also catches a restore that ran but lost generals.
        if (!save || std::ssize(history->battleActors()) != kGenerals) {
            state.SkipWithError("the battle did not come back");
            break;
        }
    }
}

QV_BENCHMARK(SaveLoad)->Unit(benchmark::kMillisecond);

}  // namespace
