#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// What a baked game holds, below the folder that holds its "GameResources": the feature table, and in the game's own
/// folder that the table names ("GamePath"), the files that its start reads first. Without them the start shows a
/// title without its logo, saves that read as damaged and a new game that stops at its first scene. The hall asks it
/// of a module's folder before the folder becomes the module and before each start; the local service of the folder
/// that it is to serve.
namespace baked_game {

inline constexpr std::string_view kFeatureFile = "GameResources/function.txt";

/// Within the game's own folder: the edition's constants, the generals that every save names, the first story scene
/// and the title's picture.
inline constexpr std::string_view kKeyFiles[] = {"json/const.json", "json/dic_hero.json", "Scenes/R_00.eex_new",
                                                 "logo.jpg"};

/// Within "GameResources/globalres", shared by every game: the strings, the theme, and the layouts and pictures of the
/// title and the login, which the start reads before any screen can tell the player anything. Every variant reads
/// them; the bake stops on sources that make none of them, and the game's start names those that its folder lacks.
inline constexpr std::string_view kSharedFolder = "GameResources/globalres/";
inline constexpr std::string_view kSharedStartFiles[] = {"strings.xml",     "Theme.csb", "ty_DengLuZhuJieMian.csb",
                                                         "ty_DengLu.csb",   "rBg.png",   "notice.png",
                                                         "ui/progress1.png"};

/// Whether a file with bytes lies at this path below the folder.
using Holds = std::function<bool(const std::string& path)>;

/// The game's own folder below the folder ("GameResources/" and the name, with a '/'), as the feature table names it;
/// null when the text is no table or names no plain folder.
std::optional<std::string> gameFolder(std::string_view featureText);

/// The first thing that the folder lacks of a baked game, in words that name its path below the folder; empty when it
/// holds one. `featureText` is its feature table, null when that is missing.
std::string lacks(const std::optional<std::string>& featureText, const Holds& holds);

/// Everything that the start needs and the folder lacks, the shared files and the game's own, each by its path below
/// the folder; empty when the start finds all it reads first.
std::vector<std::string> lacksForTheStart(const std::optional<std::string>& featureText, const Holds& holds);

}  // namespace baked_game
