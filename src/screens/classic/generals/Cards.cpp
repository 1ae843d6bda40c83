/*
 * Provides helpers that load layouts and fill their widgets by name. The setters find their widget
 * through `widgets::require` below the given root, and `fillStrategy` builds on them to fill a
 * whole card.
 */
#include "screens/classic/generals/Cards.h"

#include <stdexcept>

#include "data/records/SkillAttr.h"
#include "screens/classic/generals/facts/GeneralFacts.h"

namespace cards {

// A missing layout ends in an exception, so callers never receive null.
widgets::Widget* load(const std::string& file) {
    widgets::Widget* layout = widgets::loadLayout(file);
    if (!layout) throw std::runtime_error("The layout " + file + " cannot be loaded");
    return layout;
}

widgets::Widget* loadPart(const std::string& file, std::string_view name) {
    // The part is cloned, so the caller gets a copy of its own, apart from the layout it was found
    // in.
    return widgets::require(load(file), name)->clone();
}

void setText(const engine::Node* root, std::string_view name, const std::string& text) {
    widgets::require(root, name)->setText(text);
}

void setText(const engine::Node* root, std::string_view name, int64_t number) {
    setText(root, name, std::to_string(number));
}

void setPicture(const engine::Node* root, std::string_view name, const std::string& file) {
    widgets::require(root, name)->setPicture(file);
}

void setVisible(const engine::Node* root, std::string_view name, bool visible) {
    widgets::require<engine::Node>(root, name)->setVisible(visible);
}

void setPercent(const engine::Node* root, std::string_view name, double percent) {
    widgets::require<widgets::LoadingBar>(root, name)->setPercent(static_cast<float>(percent));
}

// The action runs when the finger goes down, not when it lifts. The listener keeps it, so whatever
// it captures must live as long as the widget can be touched.
void onPress(widgets::Widget* widget, std::function<void()> action) {
    widget->addTouchEventListener([action = std::move(action)](widgets::Widget*, engine::TouchPhase phase) {
        if (phase == engine::TouchPhase::Began) action();
    });
}

// The widget names come in through `parts`, so cards from different layouts can share this code.
void fillStrategy(widgets::Widget* card, const StrategyParts& parts, const SkillAttr& skill,
                  const HistoryActor& general) {
    setPicture(card, parts.icon, generalFacts::strategyIcon(skill));
    setText(card, parts.name, skill.name);
    setText(card, parts.effect, skill.eff_txt);
    setText(card, parts.cost, skill.costFor(general));
    // Without a target text the widget is left as it is, and `parts.target` is not looked up.
    if (const std::string target = generalFacts::strategyTarget(skill); !target.empty())
        setText(card, parts.target, target);
    setText(card, parts.description, skill.info);
    setPicture(card, parts.hitArea, generalFacts::hitAreaPicture(skill.atkid));
    setPicture(card, parts.effectArea, generalFacts::effectAreaPicture(skill.mpid));
}

}  // namespace cards
