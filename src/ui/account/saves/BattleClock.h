#pragma once

/// Keeps the time played in a battle right across saves and loads.
namespace battle_clock {

/// Notes the time of a save or load without counting anything.
void stamp();
void settleForSave();
void settleForLoad();
/// When a cloud copy arrives: counts up to the last stamp, for a battle that was never saved.
void settleForDownload();

}  // namespace battle_clock
