/*
 * Builds the objects of a package from its markup and ties them to controllers. An element that
 * uses another item is first replaced by a merged copy; then make creates the object, prepare sets
 * what does not depend on its children, and finish connects what does. Conditions such as
 * "tab:0,2" are parsed once into Pages, whose callbacks run when the controller changes. Bad
 * references fail the element while it is being built, so they surface at loading and not at a
 * later page change.
 */
#include "platform/ui/PackageBuilder.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/ui/Ui.h"

namespace ui {
namespace {

using widgets::Element;
using widgets::split;

constexpr float kFramesPerSecond = 12;
constexpr size_t kMostCopies = 5000;
// The order matches the names that addTransition passes to choice, whose result is the index:
// "back" is 3, BackOut.
constexpr engine::Ease kEases[] = {engine::Ease::Linear,  engine::Ease::QuadIn,    engine::Ease::QuadOut,
                                   engine::Ease::BackOut, engine::Ease::BounceOut, engine::Ease::ElasticOut};
/// What an attribute is on the pages that no <on> speaks of, when the element does not say.
const widgets::Attributes kRestingLook = {{"text", ""},        {"src", ""},           {"icon", ""},
                                          {"tint", "white"},   {"opacity", "255"},    {"grayed", "false"},
                                          {"enabled", "true"}, {"selected", "false"}, {"color", "white"}};

std::string addressOf(const std::string& package, const std::string& item) {
    return item.starts_with("ui://") ? item : "ui://" + package + "/" + item;
}

/// Makes the items that an element of another package names independent of where it is used.
void qualify(Element& element, const std::string& package) {
    for (const char* name : {"use", "item"}) {
        if (element.has(name)) element.attributes[name] = addressOf(package, element.text(name));
    }
    for (Element& child : element.children) qualify(child, package);
}

/// "tab:0,2": some pages of the nearest controller of that name.
struct Pages {
    Controller* controller = nullptr;
    Component* owner = nullptr;
    std::vector<int> indices;

    Pages(Object& object, const Element& element, const std::string& text) {
        const auto parts = split(text, ':');
        // The search starts at the object itself, so its own controller hides one of the same name
        // further out. An outer one is found only if the object already has its parent. When the
        // loop ends with a controller, owner is the component that has it.
        for (engine::Node* node = &object; node && !controller; node = node->getParent()) {
            owner = dynamic_cast<Component*>(node);
            if (owner) controller = owner->getController(parts.front());
        }
        if (!controller) element.fail(fmt::format("there is no controller \"{}\"", parts.front()));
        // Without a colon there are no indices, and holds() is false on every page. That form
        // suits uses that need just the controller, such as a list's.
        if (parts.size() < 2) return;
        for (const auto& page : split(parts[1], ',')) {
            int index = controller->indexOf(page);
            // A page's name goes before its number. With the pages "home|shop|bag", "tab:bag,0"
            // gives the indices 2 and 0, as no page is called "0".
            for (int i = 0; index < 0 && i < controller->getPageCount(); ++i)
                index = std::to_string(i) == page ? i : -1;
            if (index < 0) element.fail(fmt::format("\"{}\" has no page \"{}\"", parts.front(), page));
            indices.push_back(index);
        }
    }

    bool holds() const { return std::ranges::count(indices, controller->getSelectedIndex()) > 0; }

    /// The controller keeps the object alive, unless it is the object's own.
    void watch(Object& object, std::function<void()> refresh) const {
        // Were the object to own the controller, a reference back to it from the callback would
        // form a cycle, and neither would ever be released.
        const engine::Ref<Object> kept = owner == &object ? nullptr : &object;
        controller->bind([kept, refresh = std::move(refresh)](int) { refresh(); });
    }
};

void addControllers(Component& component, const Element& element) {
    for (const Element& child : element.children) {
        if (child.tag != "controller") continue;
        auto pages = split(child.text("pages", "2"), '|');
        // A single entry is a count: "3" makes the pages "0", "1" and "2", and a missing attribute
        // makes two. "home|shop" gives the names themselves.
        if (pages.size() == 1) {
            pages.clear();
            for (int page = 0; page < static_cast<int>(child.number("pages", 2)); ++page)
                pages.push_back(std::to_string(page));
        }
        component.addController(child.text("name"), std::move(pages))
            .setSelectedIndex(static_cast<int>(child.number("selected")));
    }
}

void bindVisibility(Object& object, const Element& element) {
    std::vector<Pages> conditions;
    for (const auto& text : split(element.text("show"), ' ')) conditions.emplace_back(object, element, text);
    // Pages within one condition are alternatives, while the conditions must all hold: "tab:0,1
    // mode:2" shows the object on tab 0 or 1 as long as mode is at 2. Each controller's callback
    // checks the whole set, since any of them may have changed.
    for (const Pages& pages : conditions)
        pages.watch(object,
                    [&object, conditions] { object.setOffPage(!std::ranges::all_of(conditions, &Pages::holds)); });
}

void bindLooks(Object& object, const Element& element) {
    std::vector<std::pair<Pages, widgets::Attributes>> looks;
    Element resting{element.tag, element.place, {}, {}};
    for (const Element& child : element.children) {
        if (child.tag != "on") continue;
        widgets::Attributes changes;
        // Only attributes that some <on> changes go into the resting look, so a page change does
        // not reset the others. With the text "Buy" and an <on> that says "Sold" on page 1, page 1
        // shows "Sold" and going back to page 0 restores "Buy".
        for (const auto& [name, fallback] : kRestingLook) {
            if (!child.has(name)) continue;
            changes[name] = child.text(name);
            resting.attributes[name] = element.text(name, fallback);
        }
        if (child.has("color")) child.color("color");
        looks.emplace_back(Pages(object, child, child.text("page")), std::move(changes));
    }
    for (const auto& look : looks) {
        look.first.watch(object, [&object, resting, looks] {
            // Each refresh starts from the resting look and lays the matching changes over it in
            // the order of the markup, so a later <on> wins where two set the same attribute.
            Element now = resting;
            for (const auto& [pages, changes] : looks) {
                if (pages.holds()) now.overlay(changes);
            }
            widgets::Builder::restyle(object, now);
        });
    }
}

void prepareButton(Button& button, const Element& element) {
    // The names must stay in the order of Button::Mode. The default is an index too: the
    // comparison gives 1, "check", for a <check> and 0, "common", for the rest.
    button.setMode(
        static_cast<Button::Mode>(element.choice("mode", {"common", "check", "radio"}, element.tag == "check")));
    if (!element.has("goto")) return;
    const Pages pages(button, element, element.text("goto"));
    if (pages.indices.empty()) element.fail("goto needs a page");
    // With "tab:1,2" a click goes to page 1, the first, while the button looks selected on both
    // pages.
    button.setAction([pages] { pages.controller->setSelectedIndex(pages.indices.front()); });
    pages.watch(button, [&button, pages] { button.setSelected(pages.holds()); });
}

void prepareList(List& list, const Element& element, const std::string& package) {
    const char* lanes = list.getDirection() == widgets::Direction::Horizontal ? "rows" : "columns";
    const auto gap = element.numbers("gap");
    // "auto" becomes 0, which List takes as as many lanes as fit. A single gap number serves both
    // directions, as it is front and back at once. The index of align is halved into a share:
    // start 0, center 0.5, end 1.
    list.setArrangement({.lanes = element.text(lanes) == "auto" ? 0 : static_cast<int>(element.number(lanes, 1)),
                         .gap = gap.empty() ? engine::Vec2() : engine::Vec2(gap.front(), gap.back()),
                         .align = static_cast<float>(element.choice("align", {"start", "center", "end"})) / 2});
    list.setFitsItems(element.flag("fit", false));
    list.setSelectionMode(static_cast<List::Selection>(element.choice("select", {"single", "multiple", "none"})));
    const std::string standard = addressOf(package, element.text("item"));
    // The item is looked up now because the factory runs later, when the list needs an item; a
    // wrong name would otherwise show only then.
    if (element.has("item") && !findItem(standard).element) element.fail(fmt::format("there is no item {}", standard));
    // The list keeps this factory, so it is captured by plain reference. Its size is read at each
    // call, so items made after a resize get the new room.
    list.setItemFactory([&list, standard](const std::string& address) {
        return createItem(address.empty() ? standard : address, list.getContentSize());
    });
}

std::function<void(float)> setterOf(Object& target, const Element& tween) {
    enum Property { X, Y, Alpha, Scale, Rotation, Visible };
    const int property = tween.choice("prop", {"x", "y", "alpha", "scale", "rotation", "visible"}, Alpha);
    if (property == Alpha) return [&target](float value) { target.setAlpha(value); };
    if (property == Rotation) return [&target](float value) { target.setRotation(value); };
    if (property == Visible) return [&target](float value) { target.setVisible(value > 0); };
    // The resting place and scale are taken at the first use, since the code may have set them after loading.
    return [&target, property, rest = std::make_shared<std::optional<float>>()](float value) {
        if (!*rest)
            *rest = property == X ? target.getPositionX() : property == Y ? target.getPositionY() : target.getScale();
        if (property == X) target.setPositionX(**rest + value);
        if (property == Y) target.setPositionY(**rest + value);
        if (property == Scale) target.setScale(**rest * value);
    };
}

void addTransition(Component& component, const Element& element) {
    Transition& transition = component.addTransition(element.text("name"));
    for (const Element& step : element.children) {
        Transition::Track track{
            .start = step.number("at"),
            .seconds = step.number("time"),
            .from = step.number("from", step.number("to")),
            .to = step.number("to"),
            .ease = kEases[step.choice("ease", {"linear", "in", "out", "back", "bounce", "elastic"})],
            .apply = {},
            .label = step.text("label")};
        // A step of another tag keeps an empty apply and only marks a time at which the hook of
        // its label runs.
        if (step.tag == "tween") {
            Object* target = step.has("target") ? find(&component, step.text("target")) : &component;
            if (!target) step.fail(fmt::format("there is no child \"{}\"", step.text("target")));
            // The component holds its transitions, so a reference to itself would be a cycle.
            // Other targets are kept, as the setter has only a plain reference to them.
            const engine::Ref<Object> kept = target == &component ? nullptr : target;
            track.apply = [kept, set = setterOf(*target, step)](float value) { set(value); };
        }
        transition.addTrack(std::move(track));
    }
}

}  // namespace

// These elements describe the one around them: addControllers, bindLooks and addTransition read
// them from its children.
bool PackageBuilder::isNote(const Element& element) const {
    return element.tag == "controller" || element.tag == "on" || element.tag == "transition";
}

const Element& PackageBuilder::resolve(const Element& element) {
    if (!element.has("use")) return element;
    const Item item = findItem(addressOf(package_, element.text("use")));
    if (!item.element) element.fail(fmt::format("there is no item \"{}\"", element.text("use")));
    // An item that contains itself would be copied without end. The limit counts all copies of
    // this builder, not the depth of nesting.
    if (copies_.size() > kMostCopies) element.fail("an item uses itself");
    // A deque leaves references to its elements valid when it grows at the end. That matters
    // because element may itself be a copy in it, and the returned reference has to outlast later
    // calls.
    Element& copy = copies_.emplace_back(*item.element);
    qualify(copy, item.package);
    copy.place = element.place;
    // The name of the item in its package must not become the name of the object; the one given at
    // the place of use, if there is one, comes back with the overlay. Attributes given there win
    // over the item's, and its children follow the item's own.
    copy.attributes.erase("name");
    widgets::Attributes own = element.attributes;
    own.erase("use");
    copy.overlay(own);
    copy.children.insert(copy.children.end(), element.children.begin(), element.children.end());
    // The item may be a use of another one, so this goes on until no "use" is left.
    return resolve(copy);
}

engine::Node* PackageBuilder::make(const Element& element) {
    const std::string& tag = element.tag;
    if (tag == "button" || tag == "check") return Button::create();
    if (tag == "list") return engine::create<List>();
    if (tag == "loader") return Loader::create();
    if (tag == "scroll" || tag == "pages" || tag == "include")
        element.fail(fmt::format("<{}> is for layouts; a package scrolls with a <list>", tag));
    for (const char* container : {"component", "panel", "node", "row", "column", "grid", "stack"}) {
        if (tag == container) return Component::create();
    }
    engine::Node* node = tag == "group"  ? engine::create<Group>()
                         : tag == "clip" ? engine::create<MovieClip>()
                                         : Builder::make(element);
    if (auto* object = dynamic_cast<Object*>(node)) object->setPackaged(true);
    return node;
}

void PackageBuilder::prepare(Object& object, const Element& element) {
    // Controllers come first, since the goto of a button is resolved right after and may name one
    // of its own.
    if (auto* component = dynamic_cast<Component*>(&object)) addControllers(*component, element);
    if (auto* button = dynamic_cast<Button*>(&object)) prepareButton(*button, element);
    if (auto* list = dynamic_cast<List*>(&object)) prepareList(*list, element, package_);
    if (auto* clip = dynamic_cast<MovieClip*>(&object)) {
        std::vector<widgets::Picture> frames;
        // Without frames the list stays empty, and setFrames then leaves the picture as it is, so
        // a clip can also just spin. The pivot in the middle makes it turn on the spot.
        if (element.has("frames")) {
            for (const auto& name : split(element.text("frames"), '|')) frames.emplace_back(name);
        }
        clip->setFrames(std::move(frames), element.number("fps", kFramesPerSecond));
        clip->setSpin(element.number("spin"));
        clip->setPivot(0.5f, 0.5f);
    }
}

void PackageBuilder::finish(Object& object, const Element& element) {
    if (auto* component = dynamic_cast<Component*>(&object)) {
        // Only now are the children "title" and "icon" there to take these.
        if (element.has("text")) component->setText(widgets::captionOf(element.text("text")));
        if (element.has("icon")) component->setIcon(element.text("icon"));
        for (const Element& child : element.children) {
            if (child.tag == "transition") addTransition(*component, child);
        }
    }
    bindVisibility(object, element);
    bindLooks(object, element);
    if (auto* list = dynamic_cast<List*>(&object); list && element.has("controller")) {
        const Pages pages(object, element, element.text("controller"));
        // Pages looks at the list before its parents, so a controller of that name on the list
        // itself ends up here.
        if (pages.owner == list) element.fail("a list's controller belongs to the component around it");
        list->setSelectionController(pages.controller);
    }
}

}  // namespace ui
