#pragma once

#include "support/BattleStage.h"

namespace bench {

/// The running game of the benchmarks. A process starts the game once, so the battle's benchmarks and the screens'
/// share it, in the variant that has the newer screens.
class Game : public support::BattleStage {
public:
    static Game& get();

    using BattleStage::chess;
    using BattleStage::openBattle;
    using BattleStage::paint;
    using BattleStage::place;
    using BattleStage::play;
    using BattleStage::reachTheStoryMenu;
    using BattleStage::screen;
    using BattleStage::service;
    using BattleStage::startNewGame;
    using BattleStage::step;

private:
    Game();
    void TestBody() override {}
};

}  // namespace bench
