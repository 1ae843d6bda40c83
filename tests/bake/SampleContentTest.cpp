// The baked sample, read with the game's own readers.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>
#include <string>

#include "bake/art/Picture.h"
#include "bake/maps/StoryArchive.h"
#include "data/FunctionConst.h"
#include "data/GameHallConst.h"
#include "graphics/DPixelFont.h"
#include "graphics/QVImage.h"
#include "platform/engine/render/TextureCache.h"
#include "platform/engine/system/FileUtils.h"
#include "state/History.h"
#include "support/Paths.h"

namespace {

// Checks files of a finished bake by decoding them and probing a few glyphs, cells or pixels.
// Tests that need raw bytes get them through content and pass them to a decoder. The encrypted
// picture test instead sets the engine's resource paths, then the game's instances, before it
// loads by file name.
std::string content(const std::string& name) {
    return bake::readFile(support::contentDir() / "GameResources" / name);
}

// Unsigned bytes, as decodeLS yields them, so a whole entry compares at once; a result without a
// value equals none.
std::vector<uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// Every slot's file is baked, and every baked pixel font is a slot's: a line of game.fonts and a row of kFontFiles
// are one font.
TEST(SampleContentTest, EveryPixelFontHasLatinAndChinese) {
    std::set<std::string> baked, loaded;
    for (const auto& entry :
         std::filesystem::directory_iterator(support::contentDir() / "GameResources/globalres/fonts"))
        if (entry.path().extension() == ".bin") baked.insert(entry.path().filename().string());
    for (const auto& [slot, number] : kFontFiles) loaded.insert(fmt::format("kq{}.bin", number));
    // Comparing sets fails on a stray baked file as well as on a missing one; slots that share a
    // number count once.
    EXPECT_EQ(baked, loaded);
    for (const auto& [slot, number] : kFontFiles) {
        DPixelFont font;
        ASSERT_TRUE(font.parse(content(fmt::format("globalres/fonts/kq{}.bin", number)))) << number;
        for (const char16_t code : {u'A', u'é', u'灯', u'，'}) {
            const auto* glyph = font.findGlyphItem(code);
            ASSERT_NE(glyph, nullptr) << number;
            // A glyph may be found and still be blank: a bitmap of zero bytes alone gives npos.
            EXPECT_NE(glyph->bitmap.find_first_not_of('\0'), std::string::npos) << number;
        }
        EXPECT_EQ(font.findGlyphItem(u'灯')->width, font.width);
    }
}

TEST(SampleContentTest, StoryArchiveEntriesUnpackAgain) {
    std::string noise(300, '\0'), stripes;
    std::ranges::generate(noise, std::mt19937());
    // In the 200 bytes from i = 1000, i / 100 is 10 at first, so bytes 0 to 9 are 255 and the rest
    // alternate 0 and 1.
    for (int i = 0; i < 20016; ++i) stripes += char(i % 200 < i / 100 ? 255 : i % 2);

    const std::string archive = bake::storyArchive({noise, stripes});
    // The bound is 5004 bytes for both entries together, so stripes stored unpacked would fail.
    EXPECT_LT(archive.size(), stripes.size() / 4);
    EXPECT_EQ(History::decodeLS(archive, 0), bytesOf(noise));
    EXPECT_EQ(History::decodeLS(archive, 1), bytesOf(stripes));

    const auto hall = History::decodeLS(content("lantern/Pmap.e5"), 0).value();
    // After 16 bytes come rows of 100 two-byte cells, of which the second byte is read: cell(59,
    // 59) is byte 16 + 5959 * 2 + 1 = 11935.
    const auto cell = [&](int column, int row) { return hall.at(16 + (row * 100 + column) * 2 + 1); };
    EXPECT_EQ(cell(59, 59), 255);
    EXPECT_NE(cell(30, 30), 255);
}

TEST(SampleContentTest, EncryptedPicturesReachBothTheFrameBufferAndSprites) {
    engine::FileUtils::setResourceRoot(support::contentDir("modern"));
    engine::FileUtils::addSearchPath("GameResources");
    GameHallConst::initInstance();
    FunctionConst::initInstance();
    // With this switch off, the loads below would prove nothing about encrypted pictures.
    ASSERT_TRUE(funConst->EncryptResource);

    EXPECT_NE(QVImage::CreateByFileName("img/Face/1.png", 0, 0), nullptr);
    const auto* texture = engine::TextureCache::getInstance()->addImage("lantern/img/Face/1.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 120);
}

TEST(SampleContentTest, UnitSheetsHaveTheFramesThatTheBattleDraws) {
    const std::tuple<const char*, int, int> kinds[] = {{"mov", 48, 11}, {"atk", 64, 12}, {"spc", 48, 5}};
    for (int image = 1; image <= 6; ++image)
        for (int side = 1; side <= 3; ++side)
            for (const auto& [kind, size, frames] : kinds) {
                const std::string name = fmt::format("lantern/img/UnitS/{}_{}_{}.bmp", image, side, kind);
                const auto sheet = bake::Picture::decode(content(name));
                // Frames stack downwards, so a mov sheet is 48 by 528; a wrong size stops the test
                // before any frame is probed.
                ASSERT_EQ(std::pair(sheet.width(), sheet.height()), std::pair(size, size * frames)) << name;
                // The corner pixel serves as background: for mov's frame 1 the probe is at (24,
                // 80), and a match means nothing is drawn there.
                for (int frame = 0; frame < frames; ++frame)
                    EXPECT_NE(sheet.pixel(size / 2, frame * size + size * 2 / 3), sheet.pixel(0, 0)) << name << frame;
            }
}

// The counter's piece that the mall and the treasure hunt's market stand their goods on: sky at a quarter, in a brass
// frame, so that the ground beneath shows through it.
TEST(SampleContentTest, TheCounterPieceIsAFaintTintInABrassFrame) {
    const auto piece = bake::Picture::decode(content("globalres/MissingDefaults/ShoppingMall/bg_6.png"));
    ASSERT_EQ(std::pair(piece.width(), piece.height()), std::pair(300, 40));
    // Red is the top byte, blue bits 8 to 15 and alpha the lowest byte, so the middle's alpha may
    // be 56 to 72.
    const std::uint32_t middle = piece.pixel(150, 20), edge = piece.pixel(2, 20);
    EXPECT_NEAR(int(middle & 0xff), 64, 8) << std::hex << middle;
    EXPECT_GT(int(middle >> 8 & 0xff), int(middle >> 24)) << "bluer than red: " << std::hex << middle;
    EXPECT_EQ(edge & 0xff, 0xffu) << std::hex << edge;
    EXPECT_GT(int(edge >> 24), int(edge >> 8 & 0xff)) << "brass, redder than blue: " << std::hex << edge;
}

}  // namespace
