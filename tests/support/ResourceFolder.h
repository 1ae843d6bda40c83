#pragma once

#include <string>
#include <string_view>

#include "data/FunctionConst.h"
#include "data/GameHallConst.h"
#include "platform/engine/system/FileUtils.h"
#include "support/Paths.h"

namespace support {

/// An installation with no files yet, whose game folder is "Game1" and whose writable directory is "saves/".
struct ResourceFolder {
    ResourceFolder() {
        engine::FileUtils::setResourceRoot(dir.path().string());
        engine::FileUtils::setWritablePath((dir.path() / "saves").string());
        game.GamePath = "Game1";
        game.PackageName = "pkg";
        funConst = &game;
        gameHallConst = &hall;
    }

    ~ResourceFolder() {
        funConst = nullptr;
        gameHallConst = nullptr;
    }

    /// Installs a file, which the next look-up finds as it would one that the game wrote.
    std::string write(const std::string& name, std::string_view content) const {
        std::string path = dir.write(name, content);
        engine::FileUtils::purgeCachedEntries();
        return path;
    }

    TempDir dir;
    FunctionConst game;
    GameHallConst hall;
};

}  // namespace support
