#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/widgets/Panel.h"

namespace widgets {

/// The root of a loaded layout file. docs/layouts.md describes the files.
class Layout : public Panel {
public:
    explicit Layout(std::string file) : file_(std::move(file)) {}
    const std::string& getFile() const { return file_; }

protected:
    Widget* duplicate() const override { return engine::create<Layout>(file_); }

private:
    std::string file_;
};

/// Null, and logged with file and line, when the file is missing or malformed. A size replaces the file's own.
Layout* loadLayout(const std::string& file, std::optional<engine::Size> size = {});

/// Where "@key" captions come from. Without one they are read from "strings.xml".
void setTranslator(std::string (*translate)(std::string_view key));

/// The node of that name at any depth below `root`; "a/b" looks for b below a. Null when there is none.
engine::Node* findNode(const engine::Node* root, std::string_view path);
[[noreturn]] void throwMissing(const engine::Node* root, std::string_view path);

/// Null also when the node is of another kind, or `root` is null.
template <class T = Widget>
T* find(const engine::Node* root, std::string_view path) {
    return dynamic_cast<T*>(findNode(root, path));
}

/// Stops with the file and the name instead of giving null.
template <class T = Widget>
T* require(const engine::Node* root, std::string_view path) {
    T* node = find<T>(root, path);
    if (!node) throwMissing(root, path);
    return node;
}

}  // namespace widgets
