#pragma once

#include <functional>

class ServiceReply;
class SortieRoster;

/// Sends the party into battle, with what a tower or world-boss battle needs first. False, with nothing changed, when
/// the way back from a tower could not be saved.
bool startSortie(const SortieRoster& roster, int bossId);

/// A world-boss battle counts only once the service has taken its start, which the battle's report names: asks it for
/// the boss, the stage and the difficulty that the boss's screen chose. `done` hears the answer, or that none can come.
void askBossFightStart(std::function<void(const ServiceReply& reply)> done);
