#pragma once

#include <fmt/format.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "battle/BattleReplay.h"
#include "battle/BattleScreen.h"
#include "core/ChessFile.h"
#include "core/SecretFile.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "platform/engine/system/FileUtils.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "support/RunningGame.h"
#include "support/SampleWorld.h"
#include "support/Scenes.h"

/// The running game in a battle that the test has written.
class ScriptedBattle : public support::RunningGame {
protected:
    using RunningGame::RunningGame;

    /// The usual two ways for a battle to end.
    static constexpr std::string_view kEndings = R"(
        section
            victory
            bonus money=300 item1=steel-sword
            end
        section
            defeat
            lose
            end
        list "After"
        )";

    void SetUp() override {
        RunningGame::SetUp();
        engine::FileUtils::addSearchPath(scenes.path().string(), true);
        putScene('R', 1, "background floor=41\n menu\n list\n if battle-chosen {\n menu no\n }");
    }

    /// The battle of scene 0 that `enlist` writes.
    static std::string battleScene(std::string_view opening, std::string_view events, std::string_view endings) {
        return fmt::format("list\n{}\nopen-battle\nlist\n{}\n{}", opening, events, endings);
    }

    /// Sealed as the variant's own files are, where its resources are encrypted.
    void putScene(char kind, int scene, std::string_view text) {
        const std::string bytes = support::assemble(text);
        scenes.write(funConst->GamePath + "/" + ScriptHandler::sceneFileName(kind, scene),
                     ChessFile::resourcesAreEncrypted() ? SecretFile().encryptData(bytes) : bytes);
        engine::FileUtils::purgeCachedEntries();
    }

    /// A new game whose army, rows of the general table, goes into a battle with those two lists.
    void begin(const std::vector<int>& army, std::string_view opening, std::string_view events = {}) {
        enlist(army, opening, events);
        march();
    }

    /// The new game of `begin`, before the battle: the test may outfit the army.
    void enlist(const std::vector<int>& army, std::string_view opening, std::string_view events = {},
                std::string_view endings = kEndings) {
        putScene('S', 0, battleScene(opening, events, endings));
        startNewGame();
        history->setSetting(Setting::ManualPaging, 0);
        for (const int row : army) {
            history->ArmyCome(row, 0, false);
            history->AddBattleOwn(row);
        }
    }

    void march() {
        chess().battleMode = false;
        chess().open<BattleScreen>();
        play("wait-for awaits orders");
    }

    /// Gives the general a new row of the special-effect table. It holds from the next new game on.
    void giveEffect(int row, int type, NumberList values) {
        auto& effect = qvData->dicSeid[++lastEffect];
        effect.seid = lastEffect;
        effect.type = type;
        effect.special_effe = std::move(values);
        qvData->dicHero.find(row)->seid.push_back(lastEffect);
    }

    void endPhase() { player().include((support::sourceDir() / "tests/play/steps/end-phase.play").string()); }

    /// Who stands where with how many HP.
    static std::string field() {
        std::string text;
        for (const HistoryActor* unit : history->battleActors())
            if (unit->battleState == Presence::OnField)
                text += fmt::format("{} at {} {} with {}\n", unit->actorId, unit->x, unit->y, unit->GetCurHp());
        return text;
    }

    /// Plays the record of the battle back from its start, and gives what `seen` tells of the field as the playback
    /// leaves it.
    std::string playedBack(const std::function<std::string()>& seen = field) {
        // The last command of a record only ends its playback, in the tick of the one before it: a pause in between
        // shows the field as the record leaves it.
        replay.saveScript(support::command("wait 10"));
        replay.saveScript(support::command("give elixir show=no"));
        if (!replay.startReplay(replay.stopSaveReplay())) {
            ADD_FAILURE() << "the replay does not start";
            return {};
        }
        std::string watched;
        for (int tick = 0; tick < kPlaybackTicks && replay.mode == BattleReplay::Mode::Playing; ++tick) {
            watched = seen();
            step();
        }
        EXPECT_EQ(replay.mode, BattleReplay::Mode::Off) << "the replay never ends";
        return watched;
    }

    static HistoryActor& general(int row) { return *history->actor(row); }
    static BattleControler& controller() { return *BattleControler::getInstance(); }

private:
    static constexpr int kPlaybackTicks = 20000;

    support::TempDir scenes;
    int lastEffect = 100;
};
