/*
 * Walks a tree of finished elements and creates the scene nodes they describe. build loads the
 * sprite sheets, gets a node for the root, and lets grow recurse through the children, configuring
 * each node as it goes. Alongside the nodes, grow returns a tree of boxes that point back at
 * elements and nodes, and arrangeBoxes takes sizes and positions from it once all nodes exist.
 * Subclasses can redirect elements in resolve, add kinds of nodes in make, and hook into grow
 * through prepare and finish.
 */
#include "platform/widgets/markup/Builder.h"

#include <fmt/format.h>

#include "platform/engine/effects/ParticleSystem.h"
#include "platform/engine/render/SpriteFrameCache.h"
#include "platform/engine/scene/Sprite.h"
#include "platform/widgets/WebView.h"
#include "platform/widgets/Widgets.h"

namespace widgets {
namespace {

using engine::Node;

// The root has depth 0, so 64 levels below it are accepted. The limit is needed because resolve
// may lead back to an element that is already being built, which would otherwise recurse without
// end.
constexpr int kDeepestNesting = 64;
constexpr float kInputPadding = 8;
constexpr float kCheckCaptionGap = 10;

// Gives creators with different result types one signature, so that their addresses fit into a
// single table.
template <class T>
Node* makeOne() {
    return engine::create<T>();
}

// Tags that share Panel still differ later on, because the box keeps the element with its tag.
// Tags that need an attribute in order to be created at all are handled in make before this table
// is searched.
constexpr std::pair<std::string_view, Node* (*)()> kMakers[] = {
    {"panel", makeOne<Panel>},     {"node", makeOne<Panel>},
    {"graph", makeOne<Panel>},     {"row", makeOne<Panel>},
    {"column", makeOne<Panel>},    {"grid", makeOne<Panel>},
    {"stack", makeOne<Panel>},     {"space", makeOne<Panel>},
    {"image", makeOne<ImageView>}, {"text", makeOne<Text>},
    {"rich", makeOne<RichText>},   {"input", makeOne<TextField>},
    {"editbox", makeOne<EditBox>}, {"button", makeOne<Button>},
    {"check", makeOne<CheckBox>},  {"bar", makeOne<LoadingBar>},
    {"slider", makeOne<Slider>},   {"list", makeOne<ListView>},
    {"pages", makeOne<PageView>},  {"scroll", makeOne<ScrollView>},
    {"web", makeOne<WebView>},     {"sprite", makeOne<engine::Sprite>}};

/// A container that only places its children.
bool isScaffolding(const Element& element) {
    const auto& tag = element.tag;
    // Other tags get a node in any case, even without attributes.
    if (tag != "row" && tag != "column" && tag != "grid" && tag != "stack" && tag != "space") return false;
    // Each of these needs a node to act on. A row with only a gap stays without one, while a row
    // with a name gets one. An attribute that is present but empty counts as absent here.
    for (const char* name : {"name", "src", "bg", "show", "visible", "clip", "touch", "opacity", "scale"}) {
        if (!element.text(name).empty()) return false;
    }
    return true;
}

engine::TextStyle textStyleOf(const Element& element) {
    engine::TextStyle style;
    style.size = element.number("font", style.size);
    style.color = element.color("color", style.color);
    style.bold = element.flag("bold");
    style.outlineColor = element.color("outline");
    // The width follows from the alpha: a fully transparent outline gives 0, any other gives 1.
    style.outlineWidth = style.outlineColor.a > 0 ? 1 : 0;
    return style;
}

// Applies to every kind of node, including a root handed to build. Absent attributes reset the
// name, tag, order, visibility and rotation to their defaults, whereas clipping and scale keep
// what the node already has.
void configureNode(Node& node, const Element& element) {
    node.setName(element.text("name"));
    node.setTag(static_cast<int>(element.number("tag", Node::kNoTag)));
    node.setLocalZOrder(static_cast<int>(element.number("z")));
    node.setVisible(element.flag("visible", true));
    node.setRotation(element.number("rotation"));
    node.setClipsToBounds(element.flag("clip", node.clipsToBounds()));
    // One number serves both axes: "2" scales by 2 and 2, "2 1" by 2 and 1.
    if (const auto scale = element.numbers("scale"); !scale.empty()) node.setScale(scale.front(), scale.back());
}

void configureSprite(engine::Sprite& sprite, const Element& element) {
    const std::string name = element.text("src", element.text("icon"));
    // A frame from a loaded sheet takes precedence over a texture file of the same name.
    if (auto* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
        sprite.setSpriteFrame(frame);
    else if (!name.empty())
        sprite.setTexture(name);
    // Comes after the frame or texture, so that this size is the one that stays.
    sprite.setContentSize(Picture(name).size());
    sprite.setFlippedX(element.text("flip") == "x");
    sprite.setColor(element.color("tint", engine::color::kWhite).rgb());
    sprite.setOpacity(static_cast<int>(element.number("opacity", static_cast<float>(sprite.getOpacity()))));
}

void configureText(Text& text, const Element& element) {
    text.setStyle(textStyleOf(element));
    // The position among the options is cast straight to the enum, so both must keep the same
    // order. The same holds for the other casts of a choice in this file.
    text.setTextHorizontalAlignment(
        static_cast<engine::TextHAlignment>(element.choice("align", {"left", "center", "right"})));
    // The mere presence of "wrap" moves the default from the centre to the top, whatever its
    // value.
    text.setTextVerticalAlignment(static_cast<engine::TextVAlignment>(
        element.choice("valign", {"top", "center", "bottom"}, element.has("wrap") ? 0 : 1)));
    // Text fields arrive here as texts too and take the input attributes on top of the text ones.
    auto* field = dynamic_cast<TextField*>(&text);
    if (!field) return;
    field->setPadding(kInputPadding);
    field->setPlaceHolder(captionOf(element.text("hint")));
    field->setPlaceHolderColor(element.color("hintColor", engine::color::kGray));
    field->setMaxLength(static_cast<int>(element.number("max")));
    field->setPasswordEnabled(element.flag("password"));
    if (element.flag("numeric")) field->setInputMode(TextField::InputMode::Numeric);
}

void configureFace(ButtonFace& face, const Element& element) {
    face.getTitleLabel()->setStyle(textStyleOf(element));
    face.loadTexturePressed(element.text("pressed"));
    face.loadTextureDisabled(element.text("disabled"));
    face.loadTextureSelected(element.text("on"));
    face.setIconAbove(element.flag("stacked"));
    face.setTab(element.flag("tab"));
    // Asked for first, because the getter would give 0 for an absent attribute and replace the
    // face's own zoom.
    if (element.has("zoom")) face.setZoomScale(element.number("zoom"));
    face.setDefault(element.flag("default"));
}

void configureBar(LoadingBar& bar, const Element& element) {
    bar.loadTexture(element.text("bar"));
    if (element.flag("reverse")) bar.setDirection(LoadingBar::Direction::Right);
    // The limits go in before the value, so that the value meets the final range.
    bar.setMin(element.number("min"));
    bar.setMax(element.number("max", static_cast<float>(bar.getMax())));
    bar.setValue(element.number("value"));
    bar.setTitleKind(
        static_cast<LoadingBar::Title>(element.choice("format", {"value/max", "percent", "value", "none"})));
    if (auto* slider = dynamic_cast<Slider*>(&bar)) slider->loadGrip(element.text("grip"));
}

void configureScroller(Scroller& scroller, const Element& element) {
    // The fallback is the scroller's present direction, so each kind keeps its own unless the
    // element says otherwise.
    scroller.setDirection(static_cast<Direction>(
        element.choice("direction", {"vertical", "horizontal", "both"}, static_cast<int>(scroller.getDirection()))));
    scroller.setBounceEnabled(element.flag("bounce", true));
    scroller.setScrollBarEnabled(element.flag("scrollbar", element.tag != "pages"));
    scroller.setTouchEffect(element.flag("drag", true));
    scroller.setFitsItems(element.flag("fit", false));
    if (auto* list = dynamic_cast<ListView*>(&scroller)) {
        list->setItemsMargin(element.number("gap"));
        list->setGravity(static_cast<ListView::Gravity>(element.choice("align", {"start", "center", "end"})));
    }
}

}  // namespace

// Uses `root` as it is when given, and make is not called for it. Elements returned by resolve
// must stay alive until arrangeBoxes is done, since the boxes only hold their addresses.
Node* Builder::build(const Element& element, engine::Size room, Node* root, std::optional<engine::Size> size) {
    const Element& resolved = resolve(element);
    // Sheets come first, because sprites look up their frames by name while they are being
    // configured.
    for (const auto& sheet : split(resolved.text("sheets"), ' '))
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    // The root gets a node even if it is a bare row, since isScaffolding is only asked about
    // children.
    const Box box = grow(resolved, nullptr, root ? root : make(resolved), 0);
    arrangeBoxes(box, room, size ? &*size : nullptr);
    return box.node;
}

Node* Builder::make(const Element& element) {
    if (element.tag == "include") {
        Layout* nested = loadLayout(element.text("file"));
        // Turns a null result into an error that names the place of the including element.
        if (!nested) element.fail(fmt::format("cannot include \"{}\"", element.text("file")));
        return nested;
    }
    if (element.tag == "particle") {
        auto* particles = engine::ParticleSystem::create(element.text("file"));
        if (!particles) element.fail(fmt::format("cannot read the particles of \"{}\"", element.text("file")));
        return particles;
    }
    for (const auto& [tag, maker] : kMakers) {
        if (tag == element.tag) return maker();
    }
    // Does not return, so every path through make either gives a node or throws.
    element.fail(fmt::format("<{}> cannot stand here", element.tag));
}

// A null node means a container that only places its children. Those children are added to the
// nearest ancestor that has a node, while the boxes keep the full nesting: for a text in a bare
// row in a panel, the text's node is a child of the panel but its box is a child of the row's box.
Box Builder::grow(const Element& element, Node* parent, Node* node, int depth) {
    if (depth > kDeepestNesting) element.fail("an element contains itself");
    Box box{&element, node, {}};
    auto* widget = dynamic_cast<Widget*>(node);
    if (node) configureNode(*node, element);
    if (node && parent) parent->addChild(node);
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) configureSprite(*sprite, element);
    if (widget) {
        configure(*widget, element);
        prepare(*widget, element);
    }

    // The direct children of a list or of pages are its items, so even a bare row gets a node
    // there.
    const bool holdsItems = element.tag == "list" || element.tag == "pages";
    for (const Element& source : element.children) {
        // Asked about the element as written, before resolve replaces it.
        if (isNote(source)) continue;
        const Element& child = resolve(source);
        Node* made = isScaffolding(child) && !holdsItems ? nullptr : make(child);
        box.children.push_back(grow(child, node ? node : parent, made, depth + 1));
    }
    // Runs after the children but before finish, which therefore finds the bar with its range and
    // value set.
    if (auto* bar = dynamic_cast<LoadingBar*>(node)) configureBar(*bar, element);
    if (widget) finish(*widget, element);
    return box;
}

// Common attributes come first, then those of the concrete type, and restyle last. Touch, fill,
// aspect and cover fall back on the widget's present state; slice, flip and data are reset when
// absent.
void Builder::configure(Widget& widget, const Element& element) {
    widget.setTouchEnabled(element.flag("touch", widget.isTouchEnabled()));
    widget.setFill(element.color("bg", widget.getFill()));
    widget.setSlice(element.number("slice"));
    widget.setKeepsAspect(element.flag("aspect", widget.keepsAspect()));
    // The present state doubles as the fallback position: false is "none", true is "screen".
    widget.setCoversScreen(element.choice("cover", {"none", "screen"}, widget.coversScreen()) == 1);
    const int flip = element.choice("flip", {"none", "x", "y"});
    widget.setFlippedX(flip == 1);
    widget.setFlippedY(flip == 2);
    widget.setCustomText(element.text("data"));
    // The same attribute is kept as text and as a number. atoll reads the leading digits, so
    // "12ab" gives 12 and "ab" gives 0.
    widget.setData(std::atoll(element.text("data").c_str()));
    if (auto* text = dynamic_cast<Text*>(&widget)) configureText(*text, element);
    if (Scroller* scroller = widget.getScrollPane()) configureScroller(*scroller, element);
    auto* face = dynamic_cast<ButtonFace*>(&widget);
    if (face) configureFace(*face, element);
    restyle(widget, element);
    // Must follow restyle, which sets the caption that is measured here. With a height of 30 and a
    // caption 50 wide, the width is max(30 + 50, 60) + 10 = 90; a caption 12 wide gives max(42,
    // 60) + 10 = 70.
    if (face && element.tag == "check" && element.has("text")) {
        const float side = element.number("h", widget.getHeight());
        widget.setSize(std::max(side + face->getTitleLabel()->getTextSize().width, 2 * side) + kCheckCaptionGap, side);
    }
}

// Touches only what the element names, so a set of a few attributes leaves the rest of the widget
// alone. That is why each getter is guarded by has instead of relying on its fallback.
void Builder::restyle(Widget& widget, const Element& element) {
    auto* face = dynamic_cast<ButtonFace*>(&widget);
    // A loader shows its source as the icon, other widgets as the picture. If a loader has both
    // "src" and "icon", the icon is set last and stays.
    if (element.has("src") && element.tag == "loader") widget.setIcon(element.text("src"));
    if (element.has("src") && element.tag != "loader") widget.setPicture(element.text("src"));
    if (element.has("icon")) widget.setIcon(element.text("icon"));
    if (element.has("text")) widget.setText(captionOf(element.text("text")));
    if (element.has("tint")) widget.setColor(element.color("tint").rgb());
    if (element.has("opacity")) widget.setOpacity(static_cast<int>(element.number("opacity")));
    if (element.has("grayed")) widget.setGrayed(element.flag("grayed"));
    if (element.has("enabled")) widget.setEnabled(element.flag("enabled"));
    if (element.has("selected") && face) face->setSelected(element.flag("selected"));
    if (!element.has("color")) return;
    // A face takes only the colour's red, green and blue, whereas a text takes the alpha as well.
    if (face) face->setTitleColor(element.color("color").rgb());
    if (auto* text = dynamic_cast<Text*>(&widget)) text->setTextColor(element.color("color"));
}

}  // namespace widgets
