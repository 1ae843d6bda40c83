// The big map between the chapters is a map of the Tiled editor: a layer of terrain tiles, a hidden layer of the cells
// that nobody walks on, and object groups of the cities, the general's start and the decorations. Its text gives the
// grid in the letters of the battle maps, and after it the rest, in cells.
#include <fmt/format.h>
#include <zlib.h>

#include <algorithm>
#include <pugixml.hpp>
#include <sstream>

#include "../Steps.h"
#include "../art/Studio.h"
#include "TerrainGrid.h"
#include "platform/engine/system/Base64.h"

namespace bake {
namespace {

// The tileset is written under this name and every map refers to it by the same name, so the two
// have to stay together.
constexpr const char* kTileset = "bigmap_tiles.png";
// The maps find a tile by counting along rows of this length, so writeTmx and paintTiles both have
// to use it.
constexpr int kTilesetColumns = 5;

// Position and size are in cells. Zero columns mark a point, which addGroup writes without a size.
struct Area {
    std::string name;
    int column, row, columns = 0, rows = 0;
};

// What the text of a big map says: walls holds the legend's letters that block the way, and
// compressed chooses how the layers are encoded, csv unless the text says otherwise.
struct BigMap {
    Grid grid;
    std::string walls;
    bool compressed = false;
    std::vector<Area> cities, actors, clouds, water;
};

/// The tileset holds one tile a terrain of the legend, in the order of their ids.
std::vector<Terrain> tilesOf(const Legend& legend) {
    std::vector<Terrain> tiles;
    for (const auto& [letter, terrain] : legend) tiles.push_back(terrain);
    // The legend is walked by letter, but a tile's place in the tileset follows from its id.
    std::ranges::sort(tiles, {}, &Terrain::id);
    return tiles;
}

// A missing word and one that is no number end in the same error. Words are counted from 1 there,
// the leading keyword included. A fraction is cut off.
int numberIn(const std::vector<std::string>& parts, size_t index, const std::string& place) {
    try {
        return int(toNumber(parts.at(index)));
    } catch (const std::exception&) {
        throw BakeError(place, fmt::format("word {} should be a number of cells", index + 1));
    }
}

// Sorts the lines into rows of the grid and lines of words, which may stand in any order. A line
// with a space inside it is one of words, so a keyword standing alone is read as a row.
BigMap readBigMap(const fs::path& file, const Legend& legend) {
    BigMap map;
    std::vector<SourceLine> rows;
    for (SourceLine line : readRows(file)) {
        // A row of cells keeps what stands around its letters, which the grid names; a line of words does not.
        if (trimmed(line.text).find(' ') == std::string::npos) {
            rows.push_back(std::move(line));
            continue;
        }
        line.text = trimmed(line.text);
        const auto parts = words(line.text);
        const std::string& what = parts.front();
        // The column stands at word index first: 2 when a name comes before it, 1 when none does.
        // The line "cloud mist 3 4 2 1" has 2 + 4 words and gives an area at column 3, row 4, two
        // cells wide and one high. A city has 2 + 2 words, an actor 1 + 2.
        const auto area = [&](size_t first, bool sized) {
            if (parts.size() != first + (sized ? 4 : 2)) throw BakeError(line.place, "this line has the wrong length");
            return Area{first == 2 ? parts[1] : "", numberIn(parts, first, line.place),
                        numberIn(parts, first + 1, line.place), sized ? numberIn(parts, first + 2, line.place) : 0,
                        sized ? numberIn(parts, first + 3, line.place) : 0};
        };
        // A walls or encoding line with the wrong number of words, or an encoding other than these
        // two, falls through to the last error.
        if (what == "walls" && parts.size() == 2)
            map.walls = parts[1];
        else if (what == "encoding" && parts.size() == 2 && (parts[1] == "zlib" || parts[1] == "csv"))
            map.compressed = parts[1] == "zlib";
        else if (what == "city")
            map.cities.push_back(area(2, false));
        else if (what == "actor")
            map.actors.push_back(area(1, false));
        else if (what == "cloud")
            map.clouds.push_back(area(2, true));
        else if (what == "water")
            map.water.push_back(area(2, true));
        else
            throw BakeError(line.place, "expected walls, encoding, city, actor, cloud or water");
    }
    map.grid = readGrid(rows, file.string(), legend);
    // The letters are checked here, where the file can be named, because writeTmx looks each of
    // them up with at, which throws for an unknown one.
    for (const char letter : map.walls)
        if (!legend.contains(letter))
            throw BakeError(file.string(), fmt::format("wall '{}' is not in the legend", letter));
    return map;
}

// Writes the tile numbers in one of the two forms that Tiled reads. Six tiles in 3 columns become
// the lines "1,2,3," and "4,5,6" as csv: each row but the last ends in a comma.
std::string layerData(const std::vector<uint32_t>& tiles, int columns, bool compressed) {
    if (!compressed) {
        std::string csv = "\n";
        for (size_t i = 0; i < tiles.size(); ++i)
            csv += fmt::format("{}{}", tiles[i], i + 1 == tiles.size() ? "\n" : (i + 1) % columns ? "," : ",\n");
        return csv;
    }
    std::string bytes;
    // The compressed form takes each number as four bytes, the lowest first: 5 becomes 05 00 00
    // 00.
    for (const uint32_t tile : tiles)
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(char(tile >> shift & 0xff));
    // This is the most that the packed bytes can need. compress2 replaces it with the length
    // really used, and the vector is cut to that before the encoding.
    uLongf size = compressBound(uLong(bytes.size()));
    std::vector<uint8_t> packed(size);
    if (compress2(packed.data(), &size, reinterpret_cast<const Bytef*>(bytes.data()), uLong(bytes.size()), 9) != Z_OK)
        throw std::runtime_error("zlib failed");
    packed.resize(size);
    return engine::base64Encode(packed);
}

// Builds the map file in the order of its parts: the tileset, the two tile layers, then the object
// groups.
Bytes writeTmx(const BigMap& map, const Legend& legend) {
    const std::vector<Terrain> tiles = tilesOf(legend);
    // Numbers start at 1, the tileset's firstgid, because 0 is an empty cell. With the ids 10, 20
    // and 30, terrain 20 is tile 2. The search succeeds for terrains of the legend that tiles was
    // made from.
    const auto tileOf = [&](const Terrain& terrain) {
        return uint32_t(std::ranges::find(tiles, terrain.id, &Terrain::id) - tiles.begin()) + 1;
    };
    const int columns = map.grid.width(), rows = map.grid.height();
    std::vector<uint32_t> ground, walls;
    for (const auto& row : map.grid.rows)
        for (const Terrain& terrain : row) {
            ground.push_back(tileOf(terrain));
            // Cells keep their terrain and not their letter, so the comparison is by id, and
            // another letter with the same id blocks as well.
            const bool wall =
                std::ranges::any_of(map.walls, [&](char letter) { return legend.at(letter).id == terrain.id; });
            // The wall layer repeats the terrain's tile where nobody walks and is empty elsewhere.
            walls.push_back(wall ? tileOf(terrain) : 0);
        }

    pugi::xml_document document;
    pugi::xml_node root = document.append_child("map");
    for (const auto& [key, value] :
         {std::pair{"version", "1.9"}, {"orientation", "orthogonal"}, {"renderorder", "right-down"}})
        root.append_attribute(key) = value;
    root.append_attribute("width") = columns;
    root.append_attribute("height") = rows;
    root.append_attribute("tilewidth") = kCell;
    root.append_attribute("tileheight") = kCell;
    root.append_attribute("infinite") = 0;

    pugi::xml_node tileset = root.append_child("tileset");
    tileset.append_attribute("firstgid") = 1;
    tileset.append_attribute("name") = "terrain";
    tileset.append_attribute("tilewidth") = kCell;
    tileset.append_attribute("tileheight") = kCell;
    tileset.append_attribute("tilecount") = int(tiles.size());
    tileset.append_attribute("columns") = kTilesetColumns;
    pugi::xml_node image = tileset.append_child("image");
    image.append_attribute("source") = kTileset;
    image.append_attribute("width") = kTilesetColumns * kCell;
    // The number of rows is rounded up: 12 tiles in 5 columns take (12 + 4) / 5 = 3. It has to
    // match the picture that paintTiles makes.
    image.append_attribute("height") = int((tiles.size() + kTilesetColumns - 1) / kTilesetColumns) * kCell;

    // Layers and object groups share this count, so ground is 1, wallLayer 2 and cityLayer 3.
    int id = 1;
    const auto addLayer = [&](const char* name, const std::vector<uint32_t>& data, bool visible) {
        pugi::xml_node layer = root.append_child("layer");
        layer.append_attribute("id") = id++;
        layer.append_attribute("name") = name;
        layer.append_attribute("width") = columns;
        layer.append_attribute("height") = rows;
        // A layer without this attribute is visible, so it is written only to hide one.
        if (!visible) layer.append_attribute("visible") = 0;
        pugi::xml_node content = layer.append_child("data");
        // These attributes have to agree with what layerData returns for the same flag.
        content.append_attribute("encoding") = map.compressed ? "base64" : "csv";
        if (map.compressed) content.append_attribute("compression") = "zlib";
        content.text() = layerData(data, columns, map.compressed).c_str();
    };
    addLayer("ground", ground, true);
    addLayer("wallLayer", walls, false);

    // Objects have a count of their own that runs on through all the groups, so no two objects
    // share an id.
    int objectId = 1;
    // A point stands at the middle of its cell, but the general's at the top of his: the map's reader takes the cell
    // below the point he is given.
    const auto addGroup = [&](const char* name, const std::vector<Area>& areas, bool atTop) {
        pugi::xml_node group = root.append_child("objectgroup");
        group.append_attribute("id") = id++;
        group.append_attribute("name") = name;
        for (const Area& area : areas) {
            pugi::xml_node object = group.append_child("object");
            object.append_attribute("id") = objectId++;
            if (!area.name.empty()) object.append_attribute("name") = area.name.c_str();
            const bool point = area.columns == 0;
            // A point in column 3 stands at 3 * kCell + kCell / 2, while an area starts at the
            // left edge of its cell.
            object.append_attribute("x") = area.column * kCell + (point ? kCell / 2 : 0);
            object.append_attribute("y") = area.row * kCell + (point && !atTop ? kCell / 2 : 0);
            if (point) {
                object.append_child("point");
                continue;
            }
            object.append_attribute("width") = area.columns * kCell;
            object.append_attribute("height") = area.rows * kCell;
        }
    };
    addGroup("cityLayer", map.cities, false);
    addGroup("actorLayer", map.actors, true);
    addGroup("cloudLayer", map.clouds, false);
    addGroup("waterLayer", map.water, false);

    std::ostringstream text;
    document.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
    return text.str();
}

// Paints each terrain as a cell surrounded by its own kind, since a tile may be laid beside any
// other and has just one look.
Picture paintTiles(const Studio& studio, const std::vector<Terrain>& tiles) {
    const auto text = [](int number) { return std::to_string(number); };
    const int rows = int(tiles.size() + kTilesetColumns - 1) / kTilesetColumns;
    Picture tileset(kTilesetColumns * kCell, rows * kCell);
    for (size_t i = 0; i < tiles.size(); ++i) {
        Picture tile = studio.paint({{kBaseTemplate, {{"w", text(kCell)}, {"h", text(kCell)}}}});
        const std::string& kind = tiles[i].name;
        // The passes go over the same tile in order. The cell's picture starts kOverhang outside
        // the tile, so that its middle lands on the tile exactly.
        for (int pass = 0; pass < kPasses; ++pass)
            tile.draw(studio.paint({{kCellTemplate,
                                     {{"w", text(kCell + 2 * kOverhang)},
                                      {"h", text(kCell + 2 * kOverhang)},
                                      {"pass", text(pass)},
                                      {"look", "0"},
                                      {"kind", kind},
                                      {"north", kind},
                                      {"east", kind},
                                      {"south", kind},
                                      {"west", kind}}}}),
                      -kOverhang, -kOverhang);
        // Tile 7 goes to column 7 % 5 = 2 and row 7 / 5 = 1, the place where the map expects it.
        tileset.paste(tile, int(i) % kTilesetColumns * kCell, int(i) / kTilesetColumns * kCell);
    }
    return tileset;
}

}  // namespace

void planBigMaps(Plan& plan) {
    const auto files = filesUnder(plan.sample.source / "bigmap", ".txt");
    if (files.empty()) return;
    // The legend is that of the battle maps, and it is needed only once there is a big map.
    const Legend legend = readLegend(plan, plan.sample.source / "maps" / "legend.txt");
    // Every text gives a map of its own, written while planning; the tileset after the loop is
    // made once for all of them.
    for (const auto& file : files)
        plan.addBytes(file.string(), plan.sample.output(file.stem().string() + ".tmx"),
                      writeTmx(readBigMap(file, legend), legend));

    const std::vector<Terrain> tiles = tilesOf(legend);
    std::string names = fmt::format("{} {}", kBaseTemplate, kCellTemplate);
    // The names follow the order of the tiles, so exchanging two ids changes the fingerprint even
    // though the names stay the same. The grids are left out: editing a big map does not touch the
    // tileset.
    for (const Terrain& terrain : tiles) names.append(" ").append(terrain.name);
    const auto studio = plan.studio();
    plan.add({(plan.sample.source / "maps" / "legend.txt").string(),
              {plan.sample.output(kTileset)},
              studio->fingerprint(names).add(names),
              [studio, tiles] { return std::vector{paintTiles(*studio, tiles).encode(kTileset)}; }});
}

}  // namespace bake
