/*
 * Loads layout files into node trees, turns "@key" captions into text and looks nodes up by path.
 * loadLayout parses the markup and lets a Builder fill a fresh Layout; a MarkupError on the way
 * ends as a log line and null. The caption source is a single function pointer, so setting it
 * affects every later caption.
 */
#include "platform/widgets/Layout.h"

#include <fmt/format.h>

#include <set>

#include "platform/engine/Director.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/Plist.h"
#include "platform/widgets/markup/Builder.h"
#include "platform/widgets/markup/Markup.h"

namespace widgets {
namespace {

/// Without the game's own dictionary, as in a preview, a caption comes from the strings.xml of the search paths.
std::string fromStringsFile(std::string_view key) {
    static std::vector<std::string> readFrom;
    static engine::Plist strings;
    // Read again when the search paths change, and also on each call while no strings were found.
    if (const auto folders = engine::FileUtils::getSearchPaths(); folders != readFrom || strings.empty()) {
        readFrom = folders;
        strings = {};
        for (const auto& folder : folders) {
            const std::string file = folder + (folder.ends_with('/') ? "" : "/") + "strings.xml";
            if (engine::FileUtils::isFileExist(file)) strings.members.merge(engine::Plist::load(file).members);
        }
    }
    if (strings.has(key)) return strings[key].text;
    engine::log::warn("There is no string \"{}\"", key);
    return std::string(key);
}

std::string (*translator)(std::string_view) = fromStringsFile;

}  // namespace

void setTranslator(std::string (*translate)(std::string_view)) {
    translator = translate ? translate : fromStringsFile;
}

std::string captionOf(const std::string& value) {
    // "@ok" asks the translator for "ok"; a lone "@" is too short to hold a key and stays as it
    // is.
    return value.size() > 1 && value.starts_with('@') ? translator(std::string_view(value).substr(1)) : value;
}

Layout* loadLayout(const std::string& file, std::optional<engine::Size> size) {
    static std::set<std::string> loading;
    // The name stays in the set while its own build runs, so a nested load of the same file stops
    // here instead of recursing without end.
    if (!loading.insert(file).second) {
        engine::log::error("{}: the layout includes itself", file);
        return nullptr;
    }
    auto* layout = engine::create<Layout>(file);
    try {
        const auto root = loadMarkup(file);
        Builder().build(*root, engine::Director::getInstance()->getVisibleSize(), layout, size);
    } catch (const MarkupError& error) {
        engine::log::error("{}", error.what());
        layout = nullptr;
    }
    // Reached after a MarkupError too; otherwise the next load would be taken for a nested one.
    loading.erase(file);
    return layout;
}

engine::Node* findNode(const engine::Node* root, std::string_view path) {
    if (!root) return nullptr;
    const size_t slash = path.find('/');
    engine::Node* node = root->findDescendant(path.substr(0, slash));
    // For "a/b/c" the node "a" is looked up first and "b/c" below it; if "a" is missing, the next
    // call returns null.
    return slash == path.npos ? node : findNode(node, path.substr(slash + 1));
}

void throwMissing(const engine::Node* root, std::string_view path) {
    std::string file = root ? root->getName() : "a layout that did not load";
    // The nearest Layout, at the root or above it, names the file for the message.
    for (const engine::Node* node = root; node; node = node->getParent()) {
        if (const auto* layout = dynamic_cast<const Layout*>(node)) {
            file = layout->getFile();
            break;
        }
    }
    throw MarkupError(file, fmt::format("\"{}\" is {}", path, findNode(root, path) ? "of another kind" : "missing"));
}

}  // namespace widgets
