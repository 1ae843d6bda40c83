/*
 * Collects helpers for text, for printing the node tree, for packed saves and for pictures. A save
 * is compressed, prefixed with its plain length, encrypted into a container and written as Base64;
 * unpacking undoes these steps in the opposite order, whether the text comes from the caller or
 * from a file. A step that fails on that path ends it with an empty optional. Pictures go through
 * the texture cache, so the file is read and decoded only when the cache lacks its path.
 */
#include "core/QvUtils.h"

#include <algorithm>
#include <iostream>
#include <random>

#include "core/ChessFile.h"
#include "core/Compression.h"
#include "core/DMemoryReader.h"
#include "core/DMemoryWriter.h"
#include "core/SecretFile.h"
#include "platform/engine/render/TextureCache.h"
#include "platform/engine/scene/Node.h"
#include "platform/engine/system/Base64.h"

namespace qv_utils {
namespace {

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

template <class... Pieces>
void printLine(int depth, const Pieces&... pieces) {
    printTab(depth);
    (std::cout << ... << pieces) << std::endl;
}

}  // namespace

std::string& ltrim(std::string& text) {
    // In blank text nothing is found, and erasing up to npos empties it.
    return text.erase(0, text.find_first_not_of(kWhiteSpace));
}
std::string& rtrim(std::string& text) {
    // In blank text npos + 1 wraps to 0, so the whole text is erased.
    return text.erase(text.find_last_not_of(kWhiteSpace) + 1);
}
std::string& trim(std::string& text) {
    return ltrim(rtrim(text));
}

// "a,,b," gives "a", "" and "b": the loop ends once nothing is left after the last delimiter.
void split(std::string_view text, char delimiter, std::vector<std::string>& pieces) {
    while (!text.empty()) {
        const std::string_view piece = text.substr(0, text.find(delimiter));
        pieces.emplace_back(piece);
        // The last piece may have no delimiter after it, and one more than its size would then
        // pass the end; min prevents that.
        text.remove_prefix(std::min(piece.size() + 1, text.size()));
    }
}

std::vector<std::string> split(std::string_view text, char delimiter) {
    std::vector<std::string> pieces;
    split(text, delimiter, pieces);
    return pieces;
}

std::map<std::string, std::string> parseHttpHeadString(std::string_view block) {
    std::map<std::string, std::string> headers;
    for (const std::string& line : split(block, '\n')) {
        auto pieces = split(line, ':');
        // Trimming also drops the '\r' that a line split at '\n' keeps. A name with nothing at all
        // after its colon gives one piece and is skipped.
        if (pieces.size() == 2) headers.emplace(trim(pieces[0]), trim(pieces[1]));
    }
    return headers;
}

std::string string_replace_all(std::string text, std::string_view from, std::string_view to) {
    // An empty pattern matches everywhere, so the loop would never end.
    if (from.empty()) return text;
    // The search goes on behind the inserted text, so replacing "a" with "aa" ends too.
    for (auto at = text.find(from); at != text.npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

std::string string_replace_first(std::string text, std::string_view from, std::string_view to) {
    const auto at = text.find(from);
    if (!from.empty() && at != text.npos) text.replace(at, from.size(), to);
    return text;
}

void printTab(int count) {
    // A negative count would turn into a huge unsigned length.
    std::cout << std::string(std::max(count, 0), '\t');
}

// The node must not be null; printNode tests that before it calls.
void printNodeInfo(engine::Node* node, int depth) {
    printLine(depth, "名字:", node->getName());
    printLine(depth, "坐标 x:", node->getPositionX(), "y:", node->getPositionY());
    printLine(depth, "锚点 x:", node->getAnchorPoint().x, "y:", node->getAnchorPoint().y);
    printLine(depth, "尺寸 宽:", node->getContentSize().width, "高:", node->getContentSize().height);
    std::cout << std::endl;
}

void printNode(engine::Node* node, int depth) {
    // A hidden node hides its whole subtree from the dump, even children that are visible
    // themselves.
    if (!node || !node->isVisible()) return;
    printLine(depth, "Node ", node, " begin");
    printNodeInfo(node, depth);
    printLine(depth, "Children Info:");
    for (engine::Node* child : node->getChildren()) printNode(child, depth + 1);
    printLine(depth, "Node ", node, " end");
}

std::string getExecutablePath() {
    return {};
}

std::string convertPathFormatToUnixStyle(std::string path) {
    std::ranges::replace(path, '\\', '/');
    return path;
}

int random(int low, int high) {
    // The generator is seeded afresh for each call, so no state is kept between calls. When high
    // is below low the result is low: random(5, 3) gives 5.
    std::random_device device("/dev/urandom");
    std::mt19937 generator(device());
    return std::uniform_int_distribution<int>(low, std::max(low, high))(generator);
}

std::optional<std::string> save_sav_file(std::string_view data) {
    const auto block = z7CompressData(data);
    if (!block) return std::nullopt;
    DMemoryWriter payload;
    // The length of the plain bytes goes first because unpackSavText hands it to the decompressor.
    payload.writeInt(static_cast<std::int32_t>(data.size()));
    payload.writeBytes(*block);
    return engine::base64Encode(SecretFile().encryptData(payload.bytes()));
}

std::optional<std::string> unpackSavText(std::string text) {
    // Keeps only what precedes the first zero byte. Without one, find gives npos and min turns
    // that into the size, so nothing is erased.
    text.erase(std::min(text.find('\0'), text.size()));
    // Form decoding on the way turns the plus signs into blanks.
    std::ranges::replace(text, ' ', '+');
    const auto container = engine::base64Decode(text);
    if (!container) return std::nullopt;
    const auto payload = SecretFile().decryptData(std::string(container->begin(), container->end()));
    if (!payload) return std::nullopt;

    DMemoryReader reader(*payload);
    int length = 0;
    if (!reader.tryReadInt(length)) return std::nullopt;
    // Reading the length has moved the index on; the compressed block is everything from there.
    return z7DecompressData(std::string_view(*payload).substr(reader.getIndex()), length, "a packed text");
}

std::optional<std::string> load_sav_file(std::string_view name) {
    auto text = ChessDirectReadFile(name);
    return text ? unpackSavText(std::move(*text)) : std::nullopt;
}

engine::Texture* loadEncryptTexture(const std::string& path) {
    auto* cache = engine::TextureCache::getInstance();
    if (auto* cached = cache->getTextureForKey(path)) return cached;

    const auto file = ChessFile::readResource(path);
    auto image = file ? engine::Image::decode(file->data(), file->size()) : std::nullopt;
    // A file that cannot be read or decoded adds nothing to the cache, so the next call tries
    // again.
    return image ? cache->addImage(std::move(*image), path) : nullptr;
}

}  // namespace qv_utils
