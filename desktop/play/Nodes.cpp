#include "play/Nodes.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/engine/Director.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/text/Label.h"
#include "platform/widgets/Button.h"
#include "play/Step.h"

namespace play {
namespace {

using engine::Node;

constexpr size_t kMostDescribed = 60;

void collectBelow(const Node& parent, std::vector<Node*>& nodes) {
    for (Node* child : parent.getChildren()) {
        if (!child->isVisible()) continue;
        nodes.push_back(child);
        collectBelow(*child, nodes);
    }
}

std::vector<Node*> matchesBelow(const std::vector<Node*>& parents, std::string_view segment) {
    const size_t bracket = segment.find('[');
    std::vector<Node*> nodes;
    for (const Node* parent : parents) collectBelow(*parent, nodes);
    std::erase_if(nodes, [name = segment.substr(0, bracket)](const Node* node) { return node->getName() != name; });
    if (bracket == segment.npos) return nodes;
    const size_t index = std::strtoul(std::string(segment.substr(bracket + 1)).c_str(), nullptr, 10);
    return index < nodes.size() ? std::vector{nodes[index]} : std::vector<Node*>();
}

std::string_view textOf(const Node& node) {
    const auto* label = dynamic_cast<const engine::Label*>(&node);
    return label ? std::string_view(label->getString()) : std::string_view();
}

/// The node's box in the screenshot's pixels, y downwards.
engine::Rect frameBox(const Node& node) {
    const engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 corner = director->worldToFrame(node.convertToWorldSpace({}));
    const engine::Vec2 across = director->worldToFrame(node.convertToWorldSpace(node.getContentSize().center() * 2));
    const float left = std::min(corner.x, across.x), top = std::min(corner.y, across.y);
    return {left, top, std::max(corner.x, across.x) - left, std::max(corner.y, across.y) - top};
}

std::string unlessFound(const Node* node) {
    return node ? "" : "the screen shows " + describeScene();
}

constexpr Condition kConditions[] = {
    {"node",
     [](const Arguments& args) {
         Node* node = findNode(args.word(0));
         if (node && args.size() > 2 && args.word(1) == "text") node = findText(args.from(2).joined(), node);
         return unlessFound(node);
     }},
    {"text", [](const Arguments& args) { return unlessFound(findText(args.joined())); }},
    {"inside",
     [](const Arguments& args) -> std::string {
         const Node* node = findNode(args.word(0));
         if (!node) return unlessFound(nullptr);
         const Node* outer = args.size() > 1 ? findNode(args.word(1)) : nullptr;
         if (args.size() > 1 && !outer) return unlessFound(nullptr);
         const engine::Rect box = frameBox(*node);
         const engine::Size frame = engine::Director::getInstance()->getFrameSize();
         const engine::Rect room = outer ? frameBox(*outer) : engine::Rect(0, 0, frame.width, frame.height);
         if (box.minX() >= room.minX() && box.minY() >= room.minY() && box.maxX() <= room.maxX() &&
             box.maxY() <= room.maxY())
             return "";
         const std::string spans =
             fmt::format("it spans {:.0f},{:.0f} to {:.0f},{:.0f}", box.minX(), box.minY(), box.maxX(), box.maxY());
         if (!outer) return fmt::format("{} of a screen of {:.0f}x{:.0f}", spans, frame.width, frame.height);
         return fmt::format("{}, beyond {}'s {:.0f},{:.0f} to {:.0f},{:.0f}", spans, args.word(1), room.minX(),
                            room.minY(), room.maxX(), room.maxY());
     }},
    {"checked",
     [](const Arguments& args) -> std::string {
         const auto* box = dynamic_cast<const widgets::CheckBox*>(findNode(args.word(0)));
         if (!box) return unlessFound(nullptr);
         return box->isSelected() ? "" : "it is not ticked";
     }},
    {"window",
     [](const Arguments& args) -> std::string {
         if (args.word(0) != "frame") throw StepFailure("the window's condition is \"window frame\"");
         engine::Runtime* runtime = engine::Runtime::current();
         const std::optional<engine::Image> shown = runtime ? runtime->captureShown() : std::nullopt;
         const std::optional<engine::Image> whole = shown ? runtime->capture() : std::nullopt;
         if (!shown || !whole) return "the window has shown no frame";
         if (shown->pixels.size() != whole->pixels.size()) return "the window holds a frame of another size";
         size_t differing = 0;
         for (size_t pixel = 0; pixel < shown->pixels.size(); pixel += 4) {
             // Blending in two passes may round a channel another way.
             differing += !std::equal(&shown->pixels[pixel], &shown->pixels[pixel] + 4, &whole->pixels[pixel],
                                      [](int a, int b) { return std::abs(a - b) <= 2; });
         }
         return differing == 0 ? "" : fmt::format("{} of its pixels are not those of the frame drawn whole", differing);
     }},
};

}  // namespace

std::vector<Node*> visibleNodes() {
    std::vector<Node*> nodes;
    if (const Node* scene = engine::Director::getInstance()->getRunningScene()) collectBelow(*scene, nodes);
    return nodes;
}

Node* findNode(std::string_view path) {
    Node* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    std::vector<Node*> matches{scene};
    while (!path.empty()) {
        const std::string_view segment = path.substr(0, path.find('/'));
        matches = matchesBelow(matches, segment);
        path.remove_prefix(std::min(segment.size() + 1, path.size()));
    }
    return matches.empty() ? nullptr : matches.back();
}

Node* findText(std::string_view text, Node* within) {
    Node* exact = nullptr;
    Node* holding = nullptr;
    std::vector<Node*> below{within};
    if (within) collectBelow(*within, below);
    for (Node* node : within ? below : visibleNodes()) {
        if (textOf(*node) == text) exact = node;
        if (textOf(*node).find(text) != text.npos) holding = node;
    }
    return exact ? exact : holding;
}

engine::Vec2 pixelOf(const Node& node) {
    return engine::Director::getInstance()->worldToFrame(node.getTouchableCenter());
}

std::string describeScene() {
    std::vector<std::string> seen;
    for (const Node* node : visibleNodes()) {
        if (!node->getName().empty()) seen.push_back(node->getName());
        if (!textOf(*node).empty()) seen.push_back(fmt::format("\"{}\"", textOf(*node)));
    }
    if (seen.empty()) return "no named node";
    return fmt::format(
        "{}", fmt::join(seen.end() - static_cast<ptrdiff_t>(std::min(seen.size(), kMostDescribed)), seen.end(), " "));
}

std::span<const Condition> nodeConditions() {
    return kConditions;
}

}  // namespace play
