#pragma once

#include <string>

/// The folders in which resources are looked for. What was downloaded goes in front of what was packaged.
namespace search_paths {

void addGameHall();
/// A game's replacements of shared resources.
void addSharedOfGame(const std::string& gamePath);
void addShared();
void addGame(const std::string& gamePath);
/// Also forgets where files were found before. Without a game, only the folders that all games share.
void addPatches(const std::string& gamePath);

}  // namespace search_paths
