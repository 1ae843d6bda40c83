/*
 * Builds the order in which resource folders are searched. Packaged folders are appended and rank
 * in the order of the calls; downloaded ones are put in front, so a later call outranks an earlier
 * one.
 */
#include "app/SearchPaths.h"

#include <initializer_list>

#include "platform/engine/system/FileUtils.h"

using engine::FileUtils;

namespace search_paths {
namespace {

using Folders = std::initializer_list<const char*>;

constexpr const char* kPackaged = "GameResources/";

void append(const std::string& root, Folders folders) {
    // Root and folder are joined as they stand, so one of them must bring the slash:
    // "GameResources/" and "GameHall" give "GameResources/GameHall".
    for (const char* folder : folders) FileUtils::addSearchPath(root + folder);
}

/// The last one is searched first.
void prepend(const std::string& root, Folders folders) {
    for (const char* folder : folders) FileUtils::addSearchPath(root + folder, true);
}

}  // namespace

void addGameHall() {
    append(kPackaged, {"GameHall", "globalres/GameHall", ""});
    // By the reversed order "gamehall/globalres/general_ui" is searched first of these and
    // "gamehall/" last.
    prepend(FileUtils::getWritablePath() + "gamehall/",
            {"gamehall/", "", "gamehall/banners/", "gamehall/icons/", "gamehall/globalres",
             "gamehall/globalres/GameHall", "gamehall/globalres/shequ", "gamehall/globalres/general_ui"});
}

void addSharedOfGame(const std::string& gamePath) {
    append(kPackaged + gamePath, {"/globalres/", "/globalres/general_ui"});
}

void addShared() {
    append(kPackaged, {"globalres/general_ui", "globalres/", "globalres/BigMap_gostir"});
}

void addGame(const std::string& gamePath) {
    append(kPackaged + gamePath, {"", "/img/", "/img/newgift/", "/img/PopGift/"});
}

void addPatches(const std::string& gamePath) {
    // A file already found in the package would otherwise still be taken from there, despite a
    // newer one in the patches.
    FileUtils::purgeCachedEntries();
    const std::string patches = FileUtils::getWritablePath() + "patch_dir/GameResources/";
    prepend(patches, {""});
    if (!gamePath.empty()) {
        prepend(patches + gamePath, {"", "/img", "/img/newgift/", "/img/PopGift/", "/globalres/shequ",
                                     "/globalres/general_ui/", "/globalres/GameHall/", "/globalres/"});
    }
    // Added last, so these come before the game's own patch folders; the bare patch root, added
    // first, comes after them.
    prepend(patches, {"globalres/shequ", "globalres/general_ui"});
}

}  // namespace search_paths
