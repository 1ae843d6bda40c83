/*
 * Builds small tile maps as text, loads them through TiledMap and checks the tiles, layers,
 * objects and drawn pixels, then loads two big sample maps and compares their drawing with the
 * editor's own renderer. Small maps start as a Parts value, which mapText turns into map text and
 * the fixture's read loads against a temporary folder holding the tileset picture. Drawing tests
 * put the map in a scene, run that scene through the Director, step the Runtime once and read the
 * captured frame. In each test a Runtime is alive before the first map is loaded.
 */
#include "platform/engine/tiled/TiledMap.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/engine/Director.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/scene/Scene.h"
#include "platform/engine/system/Base64.h"
#include "platform/engine/system/FileUtils.h"
#include "support/Paths.h"

using namespace engine;

namespace {

/// A 3 by 2 map of 8-pixel tiles over a tileset of four tiles in two rows, with one object group.
constexpr const char* kTemplate = R"(<?xml version="1.0"?>
<map orientation="{orientation}" width="3" height="2" tilewidth="8" tileheight="8" infinite="{infinite}">
 {tileset}
 <layer name="ground" width="3" height="2"><data {data}</data></layer>
 <layer name="walls" width="3" height="2" visible="0"><data encoding="csv">4,0,0,0,0,2</data></layer>
 <objectgroup name="cities">
  <object id="1" name="Tarn" type="town" x="4" y="4"><point/></object>
  <object id="2" name="Cloud" x="0" y="0" width="16" height="8">
   <properties><property name="speed" value="3"/><property name="note">long text</property></properties>
  </object>
 </objectgroup>
</map>)";
// Ids 1 to 4 run left to right, then down: 2 is the top right tile and 3 the bottom left.
constexpr const char* kTileset = R"(<tileset firstgid="1" tilewidth="8" tileheight="8" tilecount="4" columns="2">
  <image source="tiles.png" width="16" height="16"/></tileset>)";
// The last entry is tile 2 with its top bit set, the format's mark for a tile mirrored left to
// right. In decimal, as the CSV and XML forms write it, it is 2147483650.
constexpr uint32_t kGround[] = {1, 2, 3, 4, 1, 0x80000002};

// The defaults give a valid map apart from data, which each test must set. The template leaves its
// data tag open, so data has to hold any attributes, then the closing bracket, then the tiles.
struct Parts {
    std::string orientation = "orthogonal", infinite = "0", tileset = kTileset, data;
};

// The template is parsed as a format string, so a literal brace added to it would have to be
// doubled. Braces within the inserted parts are left alone.
std::string mapText(const Parts& parts) {
    return fmt::format(fmt::runtime(kTemplate), fmt::arg("orientation", parts.orientation),
                       fmt::arg("infinite", parts.infinite), fmt::arg("tileset", parts.tileset),
                       fmt::arg("data", parts.data));
}

// Writes each tile as four bytes, lowest first, whatever the machine's own byte order: 0x80000002
// becomes 02 00 00 80.
std::string littleEndian(std::span<const uint32_t> tiles) {
    std::string bytes;
    for (const uint32_t tile : tiles)
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>(tile >> shift & 0xff));
    return bytes;
}

/// zlib's own stream, or a gzip file.
std::string packed(const std::string& bytes, bool gzip) {
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer in place of its own.
    deflateInit2(&stream, 9, Z_DEFLATED, MAX_WBITS + (gzip ? 16 : 0), 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the worst-case size for this stream, so it must follow the init call.
    // With that much room a single deflate with Z_FINISH completes the stream.
    std::string out(deflateBound(&stream, bytes.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    // Cuts the buffer from the worst case to the bytes written; left longer, the trailing zeros
    // would go into the base64 text.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// An empty compression leaves the attribute out altogether, which is how the format says the bytes
// are unpacked.
std::string base64Data(const std::string& bytes, const char* compression) {
    return fmt::format(R"(encoding="base64"{}>{})",
                       *compression ? fmt::format(R"( compression="{}")", compression) : "",
                       base64Encode(std::string_view(bytes)));
}

class TiledMapTest : public testing::Test {
protected:
    // Paints the picture so that a pixel's colour tells its tile and its half: red is 200 in the
    // left column of tiles and 40 in the right, green likewise for top and bottom row, and blue is
    // 90 in the left half of each tile and 160 in the right. The members are built before this
    // body runs, so the folder already exists.
    TiledMapTest() {
        Image tiles(16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                tiles.set(x, y, Color4B(x < 8 ? 200 : 40, y < 8 ? 200 : 40, x % 8 < 4 ? 90 : 160, 255));
        EXPECT_TRUE(tiles.savePng((folder.path() / "tiles.png").string()));
    }

    // Gives null when the map is refused, so callers check before use. The folder is passed
    // because the map text names its picture only as tiles.png.
    TiledMap* read(const Parts& parts) { return TiledMap::createFromText(mapText(parts), folder.path().string()); }

    // Three tiles of 8 by two of 8, so the small map fills the frame exactly.
    Runtime runtime{{.frameWidth = 24, .frameHeight = 16}};
    support::TempDir folder;
};

TEST_F(TiledMapTest, EveryEncodingGivesTheSameTiles) {
    const std::string bytes = littleEndian(kGround);
    const struct {
        const char* name;
        std::string data;
    } encodings[] = {
        {"csv", R"(encoding="csv">
1,2,3,
4,1,2147483650
)"},
        {"xml",
         R"(><tile gid="1"/><tile gid="2"/><tile gid="3"/><tile gid="4"/><tile gid="1"/><tile gid="2147483650"/>)"},
        {"base64", base64Data(bytes, "")},
        {"zlib", base64Data(packed(bytes, false), "zlib")},
        {"gzip", base64Data(packed(bytes, true), "gzip")},
    };
    // All five forms hold the tiles of kGround, so one set of expectations serves them all.
    for (const auto& [name, data] : encodings) {
        SCOPED_TRACE(name);
        TiledMap* map = read({.data = data});
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->getMapSize(), Size(3, 2));
        EXPECT_EQ(map->getTileSize(), Size(8, 8));
        EXPECT_EQ(map->getContentSize(), Size(24, 16));
        const TiledLayer* ground = map->getLayer("ground");
        ASSERT_NE(ground, nullptr);
        EXPECT_TRUE(ground->isVisible());
        EXPECT_EQ(ground->getTileAt(0, 0), 1u);
        EXPECT_EQ(ground->getTileAt(2, 0), 3u);
        EXPECT_EQ(ground->getTileAt(0, 1), 4u);
        EXPECT_EQ(ground->getTileAt(2, 1), 2u) << "the flip bits are no part of the id";
        // Column 3 is one past the row's end. Without a check on the column, row 0 times 3 plus 3
        // would land on the next row's tile 4 instead of 0.
        EXPECT_EQ(ground->getTileAt(3, 0), 0u);
        EXPECT_EQ(ground->getTileAt(0, -1), 0u);
    }
}

TEST_F(TiledMapTest, LayersAndObjectsByName) {
    TiledMap* map = read({.data = R"(encoding="csv">1,1,1,1,1,1)"});
    ASSERT_NE(map, nullptr);
    const TiledLayer* walls = map->getLayer("walls");
    ASSERT_NE(walls, nullptr);
    EXPECT_FALSE(walls->isVisible());
    EXPECT_TRUE(walls->hasTileAt(0, 0));
    EXPECT_FALSE(walls->hasTileAt(1, 0));
    // The last of the six entries: row 1 times 3 columns plus column 2 is index 5.
    EXPECT_EQ(walls->getTileAt(2, 1), 2u);
    // Layers and object groups are looked up apart, so a name of one kind is not found among the
    // other.
    EXPECT_EQ(map->getLayer("cities"), nullptr);
    EXPECT_EQ(map->getObjectGroup("ground"), nullptr);

    const TiledObjectGroup* cities = map->getObjectGroup("cities");
    ASSERT_NE(cities, nullptr);
    ASSERT_EQ(cities->objects.size(), 2u);
    // y goes up from the bottom edge, to the bottom of an object's box.
    const TiledObject& tarn = cities->objects[0];
    EXPECT_EQ(tarn.name, "Tarn");
    EXPECT_EQ(tarn.type, "town");
    EXPECT_EQ(tarn.x, 4);
    // The map is 16 high and the file counts y down from the top: 16 - 4 = 12.
    EXPECT_EQ(tarn.y, 12);
    const TiledObject* cloud = cities->find("Cloud");
    ASSERT_NE(cloud, nullptr);
    // A box also loses its height: 16 - 0 - 8 = 8.
    EXPECT_EQ(cloud->y, 8);
    EXPECT_EQ(cloud->width, 16);
    EXPECT_EQ(cloud->height, 8);
    EXPECT_EQ(cloud->property("speed"), "3");
    // This value is the property element's text, where speed has a value attribute; both read the
    // same way.
    EXPECT_EQ(cloud->property("note"), "long text");
    EXPECT_EQ(cloud->property("colour", "white"), "white");
    EXPECT_EQ(cities->find("Nowhere"), nullptr);
}

TEST_F(TiledMapTest, WhatCannotBeReadGivesNoMap) {
    const std::string csv = R"(encoding="csv">1,1,1,1,1,1)";
    const std::string twoTilesets = std::string(kTileset) + R"(<tileset firstgid="5" source="more.tsx"/>)";
    const std::string missingPicture = R"(<tileset firstgid="1" tilewidth="8" tileheight="8" tilecount="4" columns="2">
        <image source="none.png"/></tileset>)";
    const std::string tooManyTiles = R"(<tileset firstgid="1" tilewidth="8" tileheight="8" tilecount="9" columns="3">
        <image source="tiles.png"/></tileset>)";
    // Whatever a case does not name keeps its valid default. The tile lists hold five, seven, an
    // id past the tileset's four, and a letter; nine tiles in three columns would need a picture
    // 24 pixels square, and this one is 16.
    const Parts cases[] = {
        {.orientation = "isometric", .data = csv},
        {.infinite = "1", .data = csv},
        {.tileset = "", .data = csv},
        {.tileset = twoTilesets, .data = csv},
        {.tileset = missingPicture, .data = csv},
        {.tileset = tooManyTiles, .data = csv},
        {.data = R"(encoding="csv">1,1,1,1,1)"},
        {.data = R"(encoding="csv">1,1,1,1,1,1,1)"},
        {.data = R"(encoding="csv">1,1,1,1,1,5)"},
        {.data = R"(encoding="csv">1,1,x,1,1,1)"},
        {.data = R"(encoding="hex">010101)"},
        {.data = base64Data(littleEndian(kGround), "zstd")},
        {.data = base64Data("not packed at all, and long enough", "zlib")},
        {.data = base64Data(packed(littleEndian(kGround), false).substr(0, 12), "zlib")},
        {.data = R"(encoding="base64">AQAAAA=)"},
    };
    for (const Parts& parts : cases) {
        SCOPED_TRACE(parts.data + parts.tileset + parts.orientation + parts.infinite);
        EXPECT_EQ(read(parts), nullptr);
    }
    EXPECT_EQ(TiledMap::createFromText("<map", folder.path().string()), nullptr);
    EXPECT_EQ(TiledMap::create((folder.path() / "absent.tmx").string()), nullptr);
}

TEST_F(TiledMapTest, TilesAreDrawnWhereTheFileHasThemAndMirrored) {
    Director& director = *Director::getInstance();
    // The design size equals the frame, so one map unit is one pixel and the points below can be
    // worked out from tile positions.
    director.setDesignResolutionSize(24, 16, ResolutionPolicy::ShowAll);
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    TiledMap* map = read({.data = R"(encoding="csv">1,2,3,4,0,2147483650)"});
    ASSERT_NE(map, nullptr);
    scene->addChild(map);
    runtime.step();
    const std::optional<Image> shot = runtime.capture();
    ASSERT_TRUE(shot);
    // Tile 1 is the tileset's top left (red and green), 4 its bottom right; the frame's top row is the map's. The left
    // half of each tile is less blue.
    EXPECT_EQ(shot->at(2, 2), Color4B(200, 200, 90, 255));
    // x 13 is column 1, five pixels in, so the right half of tile 2.
    EXPECT_EQ(shot->at(13, 2), Color4B(40, 200, 160, 255));
    EXPECT_EQ(shot->at(2, 10), Color4B(40, 40, 90, 255));
    EXPECT_EQ(shot->at(12, 12), Color4B(0, 0, 0, 255)) << "an empty place shows what lies below";
    // Tile 2 mirrored across.
    EXPECT_EQ(shot->at(17, 12), Color4B(40, 200, 160, 255));
    // Six pixels into the tile, where tile 2 unmirrored would have blue 160. The hidden walls
    // layer holds a plain tile 2 in this same place, so drawing it would fail here too.
    EXPECT_EQ(shot->at(22, 12), Color4B(40, 200, 90, 255));
}

/// The editor's own renderer and the engine draw the sample's big maps alike, to rounding.
constexpr int kTolerance = 2;
// The parameter is the map's file name within the sample's folder.
class SampleMap : public testing::TestWithParam<const char*> {};

TEST_P(SampleMap, LooksAsTheEditorsRendererDrawsIt) {
    const std::filesystem::path file = support::contentDir() / "GameResources" / "lantern" / GetParam();
    const support::TempDir folder;
    const std::string theirs = (folder.path() / "theirs.png").string();

    Size size;
    std::string hidden;
    {
        // The frame size must be known before the drawing Runtime is made, so this one only loads
        // the map to measure it. The block ends its life before the second is built, and just the
        // size and the option text are carried out.
        Runtime probe;
        TiledMap* map = TiledMap::create(file.string());
        ASSERT_NE(map, nullptr);
        size = map->getContentSize();
        // The editor's renderer would draw objects as well, so each group is hidden by name and
        // the picture holds tile layers alone.
        for (const TiledObjectGroup& group : map->getObjectGroups())
            hidden += fmt::format(" --hide-layer '{}'", group.name);
    }
    // The offscreen platform lets the Qt tool run without a display. The tool must be on the path:
    // if it is missing the test fails, it is not skipped.
    const std::string command =
        fmt::format("QT_QPA_PLATFORM=offscreen tmxrasterizer --no-smoothing{} '{}' '{}' 2>/dev/null", hidden,
                    file.string(), theirs);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::optional<Image> expected = Image::load(theirs);
    ASSERT_TRUE(expected);

    const int width = static_cast<int>(size.width), height = static_cast<int>(size.height);
    Runtime runtime{{.frameWidth = width, .frameHeight = height}};
    Director& director = *Director::getInstance();
    director.setDesignResolutionSize(size.width, size.height, ResolutionPolicy::ShowAll);
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    scene->addChild(TiledMap::create(file.string()));
    runtime.step();
    const std::optional<Image> shot = runtime.capture();
    ASSERT_TRUE(shot);
    // Both sizes must agree before the loop, which reads the two pictures at the same coordinates.
    ASSERT_EQ(expected->width, width);
    ASSERT_EQ(expected->height, height);
    // The frame lies over black; the editor's picture keeps what little transparency the tiles have.
    const auto overBlack = [](Color4B colour) {
        return Color4B(colour.r * colour.a / 255, colour.g * colour.a / 255, colour.b * colour.a / 255, 255);
    };
    int differing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Color4B mine = shot->at(x, y), editors = overBlack(expected->at(x, y));
            // Takes the channel that is furthest off and adds one if it exceeds the tolerance: a
            // difference of 2 passes, 3 counts.
            differing += std::max({std::abs(mine.r - editors.r), std::abs(mine.g - editors.g),
                                   std::abs(mine.b - editors.b)}) > kTolerance;
        }
    EXPECT_EQ(differing, 0) << "of " << width * height << " pixels";
}

/// The big map takes a city's cell from its point, and the general's from his point less a row, counting rows from the
/// bottom; the wall layer counts them from the top.
TEST_P(SampleMap, CitiesAndTheGeneralStandOnOpenGround) {
    const Runtime runtime;
    const TiledMap* map = TiledMap::create((support::contentDir() / "GameResources" / "lantern" / GetParam()).string());
    ASSERT_NE(map, nullptr);
    const TiledLayer* walls = map->getLayer("wallLayer");
    ASSERT_NE(walls, nullptr);
    EXPECT_FALSE(walls->isVisible());
    const Size tile = map->getTileSize();
    const int rows = static_cast<int>(map->getMapSize().height);
    // Turns the row over for the wall layer: with 20 rows, row 0 from the bottom is its row 19. A
    // row outside the map counts as not open.
    const auto isOpen = [&](int column, int rowFromBottom) {
        return rowFromBottom >= 0 && rowFromBottom < rows && !walls->hasTileAt(column, rows - 1 - rowFromBottom);
    };
    // The groups are used below without another check, so a missing one has to stop the test here.
    for (const char* group : {"cityLayer", "actorLayer", "cloudLayer", "waterLayer"})
        ASSERT_NE(map->getObjectGroup(group), nullptr) << group;

    const auto& cities = map->getObjectGroup("cityLayer")->objects;
    EXPECT_GE(cities.size(), 3u);
    for (const TiledObject& city : cities) {
        // Whole-number division finds the cell: with tiles 16 wide, x 35 is column 2.
        const int column = static_cast<int>(city.x) / static_cast<int>(tile.width);
        EXPECT_TRUE(isOpen(column, static_cast<int>(city.y) / static_cast<int>(tile.height))) << city.name;
    }
    const auto& actors = map->getObjectGroup("actorLayer")->objects;
    ASSERT_EQ(actors.size(), 1u);
    const int column = static_cast<int>(actors[0].x) / static_cast<int>(tile.width);
    // With tiles 16 high, y 35 is row 2, less one gives row 1. A point in the bottom row gives -1,
    // which isOpen refuses.
    EXPECT_TRUE(isOpen(column, static_cast<int>(actors[0].y) / static_cast<int>(tile.height) - 1));
}

// Runs both SampleMap tests once for each file.
INSTANTIATE_TEST_SUITE_P(BigMaps, SampleMap, testing::Values("gostir.tmx", "test2.tmx"));

}  // namespace
