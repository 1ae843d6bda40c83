/*
 * Turns scene text into the bytes of a scene file and has the game's own `ScriptHandler` decode
 * them, so tests work on commands as the game reads them. `assemble` is the common first step:
 * `command` and `runScript` pass its bytes to a handler of their own, while `putStory` and
 * `putBattle` install them as files.
 */
#include "support/Scenes.h"

#include <stdexcept>

#include "bake/scene/SceneAssembler.h"
#include "core/DMemoryReader.h"
#include "core/DMemoryWriter.h"
#include "script/ScriptHandler.h"
#include "support/Paths.h"
#include "support/SampleWorld.h"

namespace support {
namespace {

void load(ScriptHandler& handler, std::string_view text) {
    if (!handler.DecodeScenes(assemble(text), true)) throw std::runtime_error("the game cannot decode the scene");
    handler.SetScriptList(0);
}

}  // namespace

std::string assemble(std::string_view text) {
    // The names are read from the sample's tables once, at the first call, and kept for the rest
    // of the process.
    static const bake::SceneNames names(sourceDir() / "assets/sample/json");
    return bake::assembleScene(text, "test.scene", names).bytes;
}

std::unique_ptr<Script> command(std::string_view text) {
    ScriptHandler handler;
    load(handler, text);
    // The first command is the note that opens every section.
    return std::move(handler.list->at(1));
}

// Counts the calls that report the script as still busy; the one that ends it is not counted, so
// busy, busy, done gives 2. More than 10000 busy ticks throws, and a script that waits for ever
// cannot hang the test.
int runScript(std::string_view text) {
    constexpr int kMostTicks = 10000;
    ScriptHandler handler;
    load(handler, text);
    int ticks = 0;
    while (handler.RunScript())
        if (++ticks > kMostTicks) throw std::runtime_error("the script does not end");
    return ticks;
}

// The first 16 bits of the record choose the class of the new command, and `setScript` reads the
// rest. Bytes left over count as a failure too, since they mean that writing and reading disagree.
std::unique_ptr<Script> replayed(Script& command) {
    DMemoryWriter record;
    command.saveScript(&record);
    DMemoryReader reader(record.bytes());
    int16_t code = -1;
    reader.tryRead(code);
    auto rebuilt = ScriptHandler::getScriptByCmd(code);
    return rebuilt && rebuilt->setScript(&reader) && reader.remaining() == 0 ? std::move(rebuilt) : nullptr;
}

// Puts the file in place without a `reload`, so pointers into the records stay valid.
void SampleWorld::putStory(int scene, std::string_view text) {
    putFile(ScriptHandler::sceneFileName('R', scene), assemble(text));
}

void SampleWorld::putBattle(int scene, std::string_view text) {
    putFile(ScriptHandler::sceneFileName('S', scene), assemble(text));
}

}  // namespace support
