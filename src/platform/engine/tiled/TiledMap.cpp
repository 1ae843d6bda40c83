/*
 * Turns the XML of a tiled map into a node with its layers and object groups. TiledMap::create
 * reads the file and createFromText runs a TmxReader over the text. The reader goes in a fixed
 * order, sizes, tileset, then the parts as they stand in the file, because layers are checked
 * against the tileset and objects need the map's height. The helpers in front decode a layer's
 * tile ids. What cannot be read is thrown as TmxError, which createFromText logs and turns into
 * null.
 */
#include "platform/engine/tiled/TiledMap.h"

#include <fmt/format.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <pugixml.hpp>
#include <stdexcept>

#include "platform/engine/render/TextureCache.h"
#include "platform/engine/system/Base64.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"

namespace engine {
namespace {

/// Larger maps are taken for damage rather than read.
constexpr int64_t kMostPlaces = 1 << 22;

// The one exception that createFromText catches; others pass on to the caller. The message is
// logged behind "The map ... cannot be read:" and should be worded to follow it.
struct TmxError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A missing attribute and one that is no number both read as 0, so they are refused like a zero or
// negative one.
int positive(const pugi::xml_node& node, const char* attribute) {
    const int value = node.attribute(attribute).as_int(0);
    if (value <= 0) throw TmxError(fmt::format("<{}> needs a positive {}", node.name(), attribute));
    return value;
}

// An owner without properties gives an empty map. Of two properties with the same name, the later
// wins.
std::map<std::string, std::string, std::less<>> propertiesOf(const pugi::xml_node& owner) {
    std::map<std::string, std::string, std::less<>> properties;
    for (const pugi::xml_node property : owner.child("properties").children("property")) {
        const pugi::xml_attribute value = property.attribute("value");
        // A value can stand in the attribute or, failing that, as text inside the element.
        properties[property.attribute("name").as_string()] = value ? value.as_string() : property.text().as_string();
    }
    return properties;
}

// Any run of commas and white space separates two ids, so an empty place between commas adds
// nothing; the caller finds such gaps by the count.
std::vector<uint32_t> fromCsv(std::string_view text, size_t places) {
    std::vector<uint32_t> tiles;
    tiles.reserve(places);
    const char* next = text.data();
    const char* const end = text.data() + text.size();
    while (next != end) {
        while (next != end && (*next == ',' || std::isspace(static_cast<unsigned char>(*next)))) ++next;
        if (next == end) break;
        uint32_t tile = 0;
        // Refuses signs, letters and numbers beyond 32 bits. In "12x" the 12 is taken and the next
        // round fails at the "x".
        const auto [after, problem] = std::from_chars(next, end, tile);
        if (problem != std::errc()) throw TmxError("the CSV data holds something that is no tile id");
        tiles.push_back(tile);
        next = after;
    }
    return tiles;
}

// Unpacks to exactly `size` bytes, which the caller knows from the map's size. The buffer never
// grows, so data that would unpack to more fails instead of taking more memory.
Bytes inflated(const Bytes& packed, size_t size) {
    Bytes plain(size);
    z_stream stream{};
    // 32 more window bits take zlib and gzip alike.
    if (inflateInit2(&stream, MAX_WBITS + 32) != Z_OK) throw TmxError("zlib would not start");
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = plain.data();
    stream.avail_out = static_cast<uInt>(plain.size());
    // Z_FINISH asks for everything in one call, which works because the whole input and the whole
    // output space are there from the start.
    const int status = inflate(&stream, Z_FINISH);
    const size_t produced = plain.size() - stream.avail_out;
    // Frees zlib's state before the check below can throw.
    inflateEnd(&stream);
    // Too much data ends with another status, as the output space runs out; too little ends well
    // but leaves `produced` short.
    if (status != Z_STREAM_END || produced != size)
        throw TmxError("the compressed data is damaged or of the wrong size");
    return plain;
}

std::vector<uint32_t> fromBase64(std::string_view text, std::string_view compression, size_t places) {
    // The text in the element usually has line breaks and indentation around it, which are no part
    // of the base64 data.
    std::string_view trimmed = text;
    while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.front()))) trimmed.remove_prefix(1);
    while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.back()))) trimmed.remove_suffix(1);
    std::optional<Bytes> bytes = base64Decode(trimmed);
    if (!bytes) throw TmxError("the base64 data is damaged");
    if (compression == "zlib" || compression == "gzip")
        bytes = inflated(*bytes, places * 4);
    else if (!compression.empty())
        throw TmxError(fmt::format("layers compressed with {} cannot be read", compression));
    // Compressed data already has its exact size here. For plain data this finds only a broken
    // last id; readLayer compares the count.
    if (bytes->size() % 4 != 0) throw TmxError("the base64 data is not a whole number of tile ids");
    std::vector<uint32_t> tiles(bytes->size() / 4);
    for (size_t i = 0; i < tiles.size(); ++i) {
        const uint8_t* at = bytes->data() + 4 * i;
        // Ids are little-endian in the file and put together byte by byte, so the host's byte
        // order does not matter: 05 00 00 80 gives 0x80000005, tile 5 flipped across.
        tiles[i] = uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
    }
    return tiles;
}

}  // namespace

/// Builds a map from its file, or throws TmxError.
class TmxReader {
public:
    // Holds the map by reference, so the map must outlive the reader.
    TmxReader(TiledMap& map, std::string folder) : map_(map), folder_(std::move(folder)) {}

    void read(std::string_view text) {
        pugi::xml_document document;
        const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
        if (!parsed) throw TmxError(fmt::format("it is no XML ({} at byte {})", parsed.description(), parsed.offset));
        const pugi::xml_node root = document.child("map");
        if (!root) throw TmxError("it has no <map>");
        if (std::string_view(root.attribute("orientation").as_string()) != "orthogonal")
            throw TmxError("only orthogonal maps can be read");
        if (root.attribute("infinite").as_int(0) != 0) throw TmxError("infinite maps cannot be read");
        columns_ = positive(root, "width");
        rows_ = positive(root, "height");
        // Multiplied in 64 bits, since two large int sides could overflow before the comparison.
        // 2048 by 2048 is just allowed.
        if (int64_t(columns_) * rows_ > kMostPlaces) throw TmxError("the map is too large");
        map_.mapSize_ = Size(static_cast<float>(columns_), static_cast<float>(rows_));
        map_.tileSize_ =
            Size(static_cast<float>(positive(root, "tilewidth")), static_cast<float>(positive(root, "tileheight")));
        map_.setAnchorPoint({0, 0});
        // Must be set before the object groups are read, as they turn y over by this height.
        map_.setContentSize(
            Size(map_.mapSize_.width * map_.tileSize_.width, map_.mapSize_.height * map_.tileSize_.height));

        readTileset(root);
        int zOrder = 0;
        for (const pugi::xml_node part : root.children()) {
            const std::string_view kind = part.name();
            // Layers get 0, 1, 2 and so on in file order, so later ones lie on top. Object groups
            // take no number, and other elements are passed over.
            if (kind == "layer") readLayer(part, zOrder++);
            if (kind == "objectgroup") readObjectGroup(part);
        }
    }

private:
    void readTileset(const pugi::xml_node& root) {
        const auto tilesets = root.children("tileset");
        const auto count = std::distance(tilesets.begin(), tilesets.end());
        if (count != 1) throw TmxError(fmt::format("a map needs one tileset, and this one has {}", count));
        pugi::xml_node tileset = root.child("tileset");
        // Read before `tileset` is pointed at an external file, because the first id belongs to
        // the map's own element.
        tileset_.firstTile = tileset.attribute("firstgid").as_uint(1);
        // Declared out here because `tileset` is only a handle into its document and is still used
        // after the block below.
        pugi::xml_document external;
        std::string pictureFolder = folder_;
        if (const pugi::xml_attribute source = tileset.attribute("source")) {
            const std::string file = inFolder(folder_, source.as_string());
            const std::optional<std::string> text = FileUtils::readText(file);
            if (!text) throw TmxError(fmt::format("its tileset {} is missing", file));
            if (!external.load_buffer(text->data(), text->size()) || !external.child("tileset"))
                throw TmxError(fmt::format("its tileset {} is no tileset", file));
            tileset = external.child("tileset");
            // A picture named in an external tileset is looked up from that tileset's folder, not
            // from the map's.
            pictureFolder = std::filesystem::path(file).parent_path().string();
        }
        tileset_.tileWidth = positive(tileset, "tilewidth");
        tileset_.tileHeight = positive(tileset, "tileheight");
        // Negative values become 0, so the divisors below stay positive.
        tileset_.spacing = std::max(0, tileset.attribute("spacing").as_int(0));
        tileset_.margin = std::max(0, tileset.attribute("margin").as_int(0));

        const pugi::xml_node image = tileset.child("image");
        if (!image) throw TmxError("its tileset has no picture: a collection of single pictures cannot be read");
        const std::string picture = inFolder(pictureFolder, image.attribute("source").as_string());
        tileset_.picture = TextureCache::getInstance()->addImage(picture);
        if (!tileset_.picture) throw TmxError(fmt::format("its tileset picture {} is missing or unreadable", picture));
        // Tiles are drawn pixel for pixel, and smoothing would bleed the neighbours' edges into them.
        tileset_.picture->setSmooth(false);

        const int pictureWidth = tileset_.picture->getPixelsWide(), pictureHeight = tileset_.picture->getPixelsHigh();
        // n tiles need 2 * margin + n * width + (n - 1) * spacing pixels, solved here for n. A
        // picture 70 wide with margin 1, spacing 2 and 16-pixel tiles gives 70 / 18 = 3; a fourth
        // tile would need 72.
        const int fitAcross =
            (pictureWidth - 2 * tileset_.margin + tileset_.spacing) / (tileset_.tileWidth + tileset_.spacing);
        const int fitDown =
            (pictureHeight - 2 * tileset_.margin + tileset_.spacing) / (tileset_.tileHeight + tileset_.spacing);
        // The file's own numbers come first, and the picture's measure fills in for missing ones.
        tileset_.columns = tileset.attribute("columns").as_int(fitAcross);
        tileset_.tileCount = tileset.attribute("tilecount").as_int(fitAcross * fitDown);
        // Keeps each tile's rectangle within the picture and columns above zero. Fewer columns
        // than would fit are allowed. A margin too large for the picture can make fitDown
        // negative, which counts as no row.
        if (tileset_.columns <= 0 || tileset_.columns > fitAcross || tileset_.tileCount <= 0 ||
            tileset_.tileCount > tileset_.columns * std::max(fitDown, 0))
            throw TmxError(fmt::format("its tileset picture {} is too small for its tiles", picture));
    }

    void readLayer(const pugi::xml_node& layer, int zOrder) {
        const std::string name = layer.attribute("name").as_string();
        // A layer that leaves out its size is taken to have the map's.
        if (layer.attribute("width").as_int(columns_) != columns_ || layer.attribute("height").as_int(rows_) != rows_)
            throw TmxError(fmt::format("layer {} is not of the map's size", name));
        const pugi::xml_node data = layer.child("data");
        if (!data) throw TmxError(fmt::format("layer {} has no data", name));
        const size_t places = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
        const std::string_view encoding = data.attribute("encoding").as_string();
        std::vector<uint32_t> tiles;
        if (encoding == "csv") {
            tiles = fromCsv(data.text().as_string(), places);
        } else if (encoding == "base64") {
            tiles = fromBase64(data.text().as_string(), data.attribute("compression").as_string(), places);
        } else if (encoding.empty()) {
            // Without an encoding each place is an element of its own, and one without a gid is
            // empty.
            for (const pugi::xml_node tile : data.children("tile")) tiles.push_back(tile.attribute("gid").as_uint(0));
        } else {
            throw TmxError(fmt::format("layer {} is in the unknown encoding {}", name, encoding));
        }
        // TiledLayer finds a place by row * columns + column without looking at the vector's size,
        // so a short list must not get past this point.
        if (tiles.size() != places)
            throw TmxError(fmt::format("layer {} has {} tiles for {} places", name, tiles.size(), places));
        for (const uint32_t stored : tiles) {
            // The flip bits are cleared for the test only; the layer receives the ids with them.
            const uint32_t tile = stored & ~TiledLayer::kFlipBits;
            if (tile != 0 && !tileset_.holds(tile))
                throw TmxError(fmt::format("layer {} names tile {}, which its tileset lacks", name, tile));
        }

        auto* node = create<TiledLayer>(name, columns_, rows_, std::move(tiles), tileset_);
        node->setVisible(layer.attribute("visible").as_int(1) != 0);
        // Clamped first, then rounded by adding a half: 0.5 gives 127.5 + 0.5 = 128. A missing
        // opacity is full.
        node->setOpacity(static_cast<int>(std::clamp(layer.attribute("opacity").as_float(1), 0.0f, 1.0f) * 255 + 0.5f));
        map_.addChild(node, zOrder);
        map_.layers_.push_back(node);
    }

    void readObjectGroup(const pugi::xml_node& group) {
        TiledObjectGroup& objects = map_.objectGroups_.emplace_back();
        objects.name = group.attribute("name").as_string();
        objects.visible = group.attribute("visible").as_int(1) != 0;
        objects.properties = propertiesOf(group);
        const float mapHeight = map_.getContentSize().height;
        for (const pugi::xml_node element : group.children("object")) {
            TiledObject& object = objects.objects.emplace_back();
            object.name = element.attribute("name").as_string();
            // Takes "class" where the file has it and "type" otherwise.
            object.type = element.attribute(element.attribute("class") ? "class" : "type").as_string();
            object.x = element.attribute("x").as_float(0);
            object.width = element.attribute("width").as_float(0);
            object.height = element.attribute("height").as_float(0);
            // The file counts y down from the top edge, to the top of the box; a tile placed as an object stands on
            // its y.
            const float down = element.attribute("y").as_float(0);
            // In a map 320 high, a box 32 high at y 100 gets 320 - 100 - 32 = 188, its bottom
            // edge; a tile object at the same y gets 220.
            object.y = element.attribute("gid") ? mapHeight - down : mapHeight - down - object.height;
            object.properties = propertiesOf(element);
        }
    }

    // Finds a file named relative to the file that mentions it: "../tiles.png" in "maps/town"
    // becomes "maps/tiles.png". An absolute name, or any name when there is no folder, is returned
    // as it is. A missing source attribute arrives as an empty name and throws.
    static std::string inFolder(const std::string& folder, const std::string& name) {
        if (name.empty()) throw TmxError("a file name is empty");
        if (folder.empty() || std::filesystem::path(name).is_absolute()) return name;
        return (std::filesystem::path(folder) / name).lexically_normal().string();
    }

    TiledMap& map_;
    std::string folder_;
    int columns_ = 0, rows_ = 0;
    TiledTileset tileset_;
};

// Passes on the file's folder, from which tileset and picture names are resolved, and its name for
// the log. Null if the file is missing or cannot be read as a map.
TiledMap* TiledMap::create(const std::string& file) {
    const std::optional<std::string> text = FileUtils::readText(file);
    if (!text) {
        log::warn("The map {} is missing", file);
        return nullptr;
    }
    return createFromText(*text, std::filesystem::path(file).parent_path().string(), file);
}

// `origin` is used only in the warning. The map is filled step by step, so after an error it may
// be half built, and null is returned in its place.
TiledMap* TiledMap::createFromText(std::string_view tmx, const std::string& folder, const std::string& origin) {
    auto* map = engine::create<TiledMap>();
    try {
        TmxReader(*map, folder).read(tmx);
    } catch (const TmxError& error) {
        log::warn("The map {} cannot be read: {}", origin, error.what());
        return nullptr;
    }
    return map;
}

// Null if there is none; of several layers with the same name, the first in the file.
TiledLayer* TiledMap::getLayer(std::string_view name) const {
    const auto found = std::ranges::find(layers_, name, &TiledLayer::getName);
    return found == layers_.end() ? nullptr : *found;
}

// Points at the map's own entry, so it must not be used after the map is gone. The first of
// several groups with the same name is found.
const TiledObjectGroup* TiledMap::getObjectGroup(std::string_view name) const {
    const auto found = std::ranges::find(objectGroups_, name, &TiledObjectGroup::name);
    return found == objectGroups_.end() ? nullptr : &*found;
}

}  // namespace engine
