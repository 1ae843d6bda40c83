#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Node;
class Texture;
}  // namespace engine

namespace qv_utils {

/// Remove ASCII white space in place.
std::string& ltrim(std::string& text);
std::string& rtrim(std::string& text);
std::string& trim(std::string& text);

/// Empty pieces are kept, except after a delimiter that ends the text. The first form appends.
void split(std::string_view text, char delimiter, std::vector<std::string>& pieces);
std::vector<std::string> split(std::string_view text, char delimiter);

/// Lines with a colon inside their value are skipped; the first line with a key wins.
std::map<std::string, std::string> parseHttpHeadString(std::string_view block);

std::string string_replace_all(std::string text, std::string_view from, std::string_view to);
std::string string_replace_first(std::string text, std::string_view from, std::string_view to);

/// Dump the visible node tree to the standard output.
void printTab(int count);
void printNodeInfo(engine::Node* node, int depth);
void printNode(engine::Node* node, int depth);

/// Empty: a phone application has none.
std::string getExecutablePath();
std::string convertPathFormatToUnixStyle(std::string path);

/// From low to high inclusive, independent of the game's own generator.
int random(int low, int high);

/// Packs bytes for upload: Base64 of a container that holds their length and their LZMA block.
std::optional<std::string> save_sav_file(std::string_view data);
/// The reverse, from the text.
std::optional<std::string> unpackSavText(std::string text);
/// The reverse, from a file that holds the text.
std::optional<std::string> load_sav_file(std::string_view name);

/// The cached texture of a picture file, which is a container while resources are encrypted; or null.
engine::Texture* loadEncryptTexture(const std::string& path);

}  // namespace qv_utils
