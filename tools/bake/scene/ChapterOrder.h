#pragma once

#include <string>
#include <vector>

#include "../Source.h"

namespace bake {

/// A warning for each story whose `chapter` index is not its place among the chapters of the main line: from the
/// story of scene 0, each battle's victory goes on to the story that it names with `scene story:M`, or else to the
/// next number, until a story without a battle.
std::vector<std::string> chapterOrderWarnings(const std::vector<fs::path>& sceneFiles);

}  // namespace bake
