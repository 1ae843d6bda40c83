#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "../Source.h"

namespace bake {

/// The scenes of the main line in the order that the player meets them: from the story of scene 0, each battle's
/// victory goes on to the story of the scene that the last `scene story:M` or `scene battle:M` of its list after the
/// victory names (outside every block, where one stands so), or else to the next number, and a story without a battle
/// to the one that its `scene story:M` outside every block names, until a story that leads nowhere so, or one met
/// before.
std::vector<int> storyRoad(const std::vector<fs::path>& sceneFiles);

/// Warnings of the roads from the story of scene 0: a step back to a scene that they have passed, from which no road
/// reaches an ending; a road that stops without one; a chapter (a story with a caption, or with a stage row of type 1)
/// that no road reaches; and a story whose `chapter` index is not its place among the chapters of the main line: from
/// the story of scene 0, along the road of `storyRoad`. `stageTypes` has the "type" of each scene's stage row; the
/// stories' ways are walked with `sceneEnd` as `storyWays` has it.
std::vector<std::string> chapterOrderWarnings(const std::vector<fs::path>& sceneFiles,
                                              const std::map<int, int>& stageTypes, bool sceneEnd = false);

/// Throws BakeError where a scene leads to a scene that has no file: a `scene story:N` or `scene battle:N`, a story
/// that goes on to its battle (when it ends, or on the sortie), and a battle of the story (a stage row of type 1)
/// without its story, or whose victory goes on to a story that is missing. `stageTypes` has the "type" of each scene's
/// stage row; the stories' ways are walked with `sceneEnd` as `storyWays` has it.
void requireRoads(const std::vector<fs::path>& sceneFiles, const std::map<int, int>& stageTypes, bool sceneEnd = false);

/// The scenes whose stories some road from the story of each scene of `firsts` reaches, those first among them: by
/// every `scene` line of either kind, a story's way into its battle and a chapter's victory, as the roads from the
/// first scene are followed.
std::set<int> storiesReachedFrom(const std::vector<fs::path>& sceneFiles, const std::map<int, int>& stageTypes,
                                 const std::vector<int>& firsts);

/// Throws BakeError at the "type" of a stage row (`table`, dic_gk) whose kind the road that reaches its scene cannot
/// play: the game gives a scene the menu of its row's kind, so a chapter of the road from the first scene needs a
/// chapter's or a plain stage's row, and a scene of the challenges' road from `challengeStart` a challenge's.
void requireStageKinds(const std::vector<fs::path>& sceneFiles, const fs::path& table,
                       std::optional<int> challengeStart);

}  // namespace bake
