/*
 * Looks a key up in the running game's own dictionary first, then in the one all games share, and
 * at last gives the key back as the text. The dictionaries are read on first need and kept in
 * function-local statics.
 */
#include "app/Localization.h"

#include "core/ChessFile.h"
#include "data/FunctionConst.h"
#include "data/GameHallConst.h"
#include "platform/engine/system/Plist.h"

namespace {

using engine::Plist;

Plist readDictionary(ResourceKind kind) {
    return Plist::load(ChessFile::getResourcePath("strings.xml", false, kind));
}

/// The game's own texts; null while it is not known which game that is.
const Plist* ownDictionary() {
    if (gameHallConst && gameHallConst->EnableGameHallMode) {
        if (!gameHallConst->moduleStarted) return nullptr;
        static const Plist module = readDictionary(kGameResource);
        return &module;
    }
    if (!funConst) return nullptr;
    static const Plist game = readDictionary(kGameResource);
    return &game;
}

}  // namespace

std::string LL(std::string_view key) {
    if (const Plist* own = ownDictionary(); own && own->has(key)) return (*own)[key].text;

    static Plist shared;
    // The read is repeated as long as the result is empty, so a lookup that comes before the file
    // can be found does not leave the shared texts missing for good.
    if (shared.empty()) shared = readDictionary(kGlobalResource);
    return shared.has(key) ? shared[key].text : std::string(key);
}
