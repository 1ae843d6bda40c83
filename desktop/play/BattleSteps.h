/*
 * Declares functions of two fixed shapes, so that the tables of steps and conditions can list them
 * directly.
 */
#pragma once

#include "play/Step.h"

/// The steps and conditions of the hand-drawn screens and the battle map. GameSteps.cpp names them.
namespace play::battle {

// A step acts at once or throws StepFailure if the game is not in a state for it.
void tapPoint(Player& player, const Arguments& args);
void tapControl(Player& player, const Arguments& args);
void choose(Player& player, const Arguments& args);
void tapCell(Player& player, const Arguments& args);
void holdCell(Player& player, const Arguments& args);
void hoverCell(Player& player, const Arguments& args);
void tapGround(Player& player, const Arguments& args);
void tapGeneral(Player& player, const Arguments& args);
void tapAction(Player& player, const Arguments& args);
void autoPlay(Player& player, const Arguments& args);
void printField(Player& player, const Arguments& args);

// A condition returns an empty string when it holds, otherwise what was seen instead; those about
// a general throw StepFailure if he is not found.
std::string standsAt(const Arguments& args);
std::string hasHp(const Arguments& args);
std::string hasMp(const Arguments& args);
std::string isHurt(const Arguments& args);
std::string hasActed(const Arguments& args);
std::string isOnField(const Arguments& args);
std::string wasMissed(const Arguments& args);
std::string showsOutcome(const Arguments& args);
std::string isInState(const Arguments& args);
std::string waitsFor(const Arguments& args);
std::string says(const Arguments& args);

}  // namespace play::battle
