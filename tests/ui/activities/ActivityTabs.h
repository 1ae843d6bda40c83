#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/Director.h"
#include "platform/engine/text/Label.h"
#include "platform/widgets/Widgets.h"
#include "ui/activities/ActivityViewImplement.h"
#include "ui/activities/screen/ActivityControllerImplement.h"

/// The activity screen as its tabs' tests open it: over the running scene, on one tab of its bar.
namespace activity_tabs {

using View = ActivityViewImplement;

inline ActivityControllerImplement& controller() {
    return static_cast<ActivityControllerImplement&>(*ActivityController::getInstance());
}

inline View& view() {
    return static_cast<View&>(*controller().getView());
}

/// The labels of the running scene, toasts among them, that show the text.
inline int labelsShowing(const std::string& words, const engine::Node* node = nullptr) {
    if (!node) node = engine::Director::getInstance()->getRunningScene();
    const auto* label = dynamic_cast<const engine::Label*>(node);
    int count = label && label->getString() == words ? 1 : 0;
    for (const engine::Node* child : node->getChildren()) count += labelsShowing(words, child);
    return count;
}

/// The bar's button of a kind of tab; null while the bar does not offer it.
inline widgets::Button* tabButton(View::TabKind kind) {
    for (widgets::Widget* item : view().tabListView->getItems())
        if (auto* button = widgets::require<widgets::Button>(item, "tab_button");
            button->getTag() == static_cast<int>(kind))
            return button;
    return nullptr;
}

/// Opens the screen, lets `settle` bring its answers, and taps the tab where the bar offers it; false where it does
/// not.
inline bool open(View::TabKind kind, const std::function<void()>& settle) {
    controller().addParent(engine::Director::getInstance()->getRunningScene());
    controller().show(true);
    settle();
    widgets::Button* button = tabButton(kind);
    if (button) button->click();
    settle();
    return button != nullptr;
}

/// A reply filter that, in every second reply, gives each member of the answer another type: a number becomes a text,
/// a text a number, anything else null.
inline std::function<void(const std::string&, std::string&)> retypingEverySecondReply() {
    return [count = 0](const std::string&, std::string& body) mutable {
        if (++count % 2) return;
        auto reply = nlohmann::json::parse(body, nullptr, false);
        if (!reply.is_object()) return;
        for (auto& [key, value] : reply.items())
            value = value.is_number() ? nlohmann::json("x") : value.is_string() ? nlohmann::json(7) : nlohmann::json();
        body = reply.dump();
    };
}

}  // namespace activity_tabs
