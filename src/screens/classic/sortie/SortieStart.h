#pragma once

class SortieRoster;

/// Sends the party into battle, with what a tower or world-boss battle needs first. False, with nothing changed, when
/// the way back from a tower could not be saved.
bool startSortie(const SortieRoster& roster, int bossId);
