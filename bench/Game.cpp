/*
 * Creates the game at the first get(), its constructor running SetUp.
 */
#include "Game.h"

namespace bench {

Game::Game() : BattleStage("modern") {
    SetUp();
}

Game& Game::get() {
    static Game game;
    return game;
}

}  // namespace bench
