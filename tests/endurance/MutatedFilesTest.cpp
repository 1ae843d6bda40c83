#include <gmock/gmock.h>

#include "Mutator.h"
#include "app/Chess.h"
#include "battle/BattleReplay.h"
#include "core/ChessFile.h"
#include "core/Compression.h"
#include "core/DMemoryReader.h"
#include "core/DMemoryWriter.h"
#include "core/SecretFile.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/DPixelFont.h"
#include "graphics/QVImage.h"
#include "platform/engine/render/Image.h"
#include "platform/engine/system/MainThread.h"
#include "script/ScriptHandler.h"
#include "state/History.h"
#include "state/save/CheckedSave.h"
#include "state/save/DHistoryParser.h"
#include "support/BattleWorld.h"
#include "support/Scenes.h"

// Every file the game reads from its folders or receives is damaged here, over and over, and must be used or refused;
// a crash, a hang or a sanitizer report fails the test. The damage goes inside the container and the compression too,
// since damage to the outside alone only ever meets the check byte.

using namespace support::sample;
using endurance::mutationCount;
using endurance::Mutator;

namespace {

constexpr int kCompressedHeaderBytes = 8;  // version, unpacked length
constexpr int kReplayHeaderBytes = 32;
/// How long a damaged list or record may run before the test moves on: a hang shows as CTest's time-out.
constexpr int kMostTicksOfAList = 600, kMostReplaySteps = 1000;
/// The entries read from each damaged story map archive.
constexpr int kMapEntries = 4;

std::string packSave(int version, std::string_view body) {
    DMemoryWriter file;
    file.writeInt(version);
    file.writeInt(static_cast<int>(body.size()));
    file.writeBytes(z7CompressData(body).value_or(std::string(body)));
    return SecretFile().encryptData(file.bytes());
}

class MutatedFiles : public support::BattleWorld {
protected:
    MutatedFiles() {
        Chess::getInstance();
        field({"..T...", ".nn~..", "......", "...WF.", "......", "......"});
        HistoryActor& aren = place(kAren, Side::Own, 1, 2);
        aren.weapon.init(kDawnbrand, 3);
        aren.addBuffSeidStack(ACTOR_BUFF::Brand, 2);
        place(kReeve, Side::Friend, 2, 3);
        place(kGrask, Side::Enemy, 4, 4);
        teach(place(kRaider, Side::Enemy, 5, 5), {kEmber, kMend});
        history->getItem(kHerb + 1, 3);
        history->SetCurRound(3);
    }
    ~MutatedFiles() override { Chess::destroyInstance(); }

    static std::string resource(std::string_view name, int kind = kGameResource) {
        auto file = ChessReadFile(name, false, kind);
        EXPECT_TRUE(file) << name;
        return file.value_or("");
    }
};

TEST_F(MutatedFiles, SavesAreLoadedOrRefused) {
    ASSERT_TRUE(history->SaveHistory(1));
    const auto container = ChessDirectReadFile(DHistoryParser::slotFileName(1, false), true);
    ASSERT_TRUE(container);
    const auto data = SecretFile().decryptData(*container);
    ASSERT_TRUE(data && data->size() > kCompressedHeaderBytes);
    const int version = bytesToInt(*data, 0);
    const auto body = z7DecompressData(data->substr(kCompressedHeaderBytes), bytesToInt(*data, 4));
    ASSERT_TRUE(body);

    Mutator mutate(1);
    int loaded = 0;
    const int count = mutationCount(300);
    for (int i = 0; i < count; ++i) {
        std::string file;
        switch (i % 4) {
            case 0: file = mutate.bytes(*container); break;
            case 1: file = SecretFile().encryptData(mutate.bytes(*data)); break;
            case 2:
                file = SecretFile().encryptData(data->substr(0, kCompressedHeaderBytes) +
                                                mutate.bytes(data->substr(kCompressedHeaderBytes)));
                break;
            default: file = packSave(version, mutate.bytes(*body)); break;
        }
        auto save = CheckedSave::fromFile(file, "a damaged save");
        if (!save) continue;
        ++loaded;
        save->restore();
        history->updateGoodEffect();
        (void)history->SaveHistory(2);
    }
    EXPECT_GT(loaded, 0) << "some damage inside the body is harmless and must still load";
    RecordProperty("loaded", loaded);
}

TEST_F(MutatedFiles, ScenesAreDecodedOrRefused) {
    const std::string story = resource(ScriptHandler::sceneFileName('R', 1));
    const std::string battle = resource(ScriptHandler::sceneFileName('S', 1));
    Mutator mutate(2);
    const int count = mutationCount(400);
    int ran = 0;
    for (int i = 0; i < count; ++i) {
        ScriptHandler handler;
        const bool isStory = i % 2 == 1;
        if (!handler.DecodeScenes(mutate.bytes(isStory ? story : battle), true) || isStory) continue;
        // A battle's lists run here without their screen, as a replay's commands do.
        for (int list = 0; list < std::ssize(handler.lists); ++list) {
            handler.SetScriptList(list);
            for (int tick = 0; tick < kMostTicksOfAList && handler.RunScript(); ++tick) {
            }
        }
        ++ran;
    }
    RecordProperty("ran", ran);
    // About one damaged battle in six still decodes, and the damage follows the seed: a dose of this size that runs
    // none means that the decoder refuses too much, and the lists went untried.
    constexpr int kDoseWithSurvivors = 50;
    if (count >= kDoseWithSurvivors) {
        EXPECT_GT(ran, 0) << "no damaged battle scene was decoded, so no list ran";
    }
}

TEST_F(MutatedFiles, ReplaysArePlayedOrRefused) {
    replay.startSaveReplay();
    for (const char* command : {"give elixir show=no", "purse 40", "give elixir show=no"})
        replay.saveScript(support::command(command));
    const std::string good = replay.transReplayToData();
    ASSERT_GT(good.size(), static_cast<size_t>(kReplayHeaderBytes));
    const int snapshotBytes = bytesToInt(good, 8);

    Mutator mutate(3);
    const int count = mutationCount(300);
    for (int i = 0; i < count; ++i) {
        const std::string header = good.substr(0, kReplayHeaderBytes);
        const std::string snapshot = good.substr(kReplayHeaderBytes, snapshotBytes);
        const std::string commands = good.substr(kReplayHeaderBytes + snapshotBytes);
        // In turn: the whole record, the save that it starts from, the commands after that.
        std::string data;
        switch (i % 3) {
            case 0: data = mutate.bytes(good); break;
            case 1: data = header + mutate.bytes(snapshot) + commands; break;
            default: data = header + snapshot + mutate.bytes(commands); break;
        }

        replay.resetReplay();
        if (!replay.loadReplay(data)) continue;
        ScriptHandler().initReplayScript();
        for (int steps = 0; replay.getScript(false) && steps < kMostReplaySteps; ++steps) replay.getScript(true);
        const int length = bytesToInt(data, 8);
        if (length <= 0 || length > std::ssize(data) - kReplayHeaderBytes) continue;
        if (auto save = CheckedSave::fromSnapshot(data.substr(kReplayHeaderBytes, length), "a damaged replay"))
            save->restore();
    }
    replay.resetReplay();
    replay.mode = BattleReplay::Mode::Off;
}

TEST_F(MutatedFiles, StoryMapsAreUnpackedOrRefused) {
    const std::string archive = resource("Pmap.e5");
    Mutator mutate(4);
    const int count = mutationCount(300);
    for (int i = 0; i < count; ++i) {
        const std::string damaged = mutate.bytes(archive);
        for (int entry = 0; entry < kMapEntries; ++entry) (void)History::decodeLS(damaged, entry);
    }
    putFile("Pmap.e5", mutate.bytes(archive));
    history->rmap_id = -1;
    history->GenerateRMapArray(1);
}

TEST_F(MutatedFiles, FontsAreReadOrRefusedAndDrawSafely) {
    const std::string original = resource("fonts/kq12.bin", kGlobalResource);
    DBufferGraphics graphics(200, 40);
    Mutator mutate(5);
    const int count = mutationCount(300);
    for (int i = 0; i < count; ++i) {
        DPixelFont font;
        (void)font.parse(mutate.bytes(original));
        graphics.setFont(&font);
        graphics.setColor_RGB(0xFFFFFF);
        graphics.drawString("Aren holds the ford 中", 2, 2);
        graphics.drawString_frame("[c=1]ok", 190, 30);
        (void)graphics.getStringWidth("width");
    }
}

TEST_F(MutatedFiles, BitmapsAreDecodedOrRefused) {
    const std::string original = resource("ui/front.bmp", kGlobalResource);
    ASSERT_FALSE(original.empty());
    DBufferGraphics graphics(120, 120);
    Mutator mutate(6);
    const int count = mutationCount(300);
    for (int i = 0; i < count; ++i) {
        const std::string damaged = mutate.bytes(original);
        const auto decoded = engine::Image::decode(damaged.data(), damaged.size());
        if (!decoded) continue;
        const ImagePtr image = QVImage::DecodeEngineImage(*decoded);
        if (image) graphics.drawImage(image.get(), 3, 3);
    }
}

/// Tables are JSON: the damage keeps the text readable and changes what it holds.
class MutatedTables : public support::SampleWorld {};

TEST_F(MutatedTables, TablesAreUsedOrRefused) {
    const char* const tables[] = {"dic_hero",      "dic_item", "dic_skill",   "dic_job", "dic_seid",
                                  "dic_job_class", "dic_buff", "map_terrain", "const"};
    Mutator mutate(7);
    const int count = mutationCount(42);
    for (int i = 0; i < count; ++i) {
        const std::string table = tables[i % std::size(tables)];
        const auto text = ChessReadFile("json/" + table + ".json");
        ASSERT_TRUE(text) << table;
        const auto json = nlohmann::json::parse(*text, nullptr, false);
        ASSERT_FALSE(json.is_discarded()) << table;
        setTable(table, mutate.json(json).dump());
        if (history->InitHistory()) history->updateGoodEffect();
        // The pictures that a new game preloads come back through the main loop, which this test must turn.
        engine::MainThread::waitForBackgroundWork();
        engine::MainThread::drain();
        putFile("json/" + table + ".json", *text);
    }
}

}  // namespace
