/*
 * Connects the filter page to a screen's HeroFilter: clicks on nation, direction and key alter
 * only pending_, and the confirming button tries that choice with sortCharactor before writing it
 * to the screen's filter. Cancelling writes back remembered_, the values found when the page was
 * bound.
 */
#include "ui/generals/details/HeroFilterPopup.h"

#include <stdexcept>

#include "data/ChessData.h"
#include "ui/common/GlobalPrompt.h"

namespace {

constexpr float kEmptyFilterSeconds = 2;
constexpr const char* kEmptyFilter = "没有获得当前势力的武将，请重新筛选！";

// Throws on a missing part, so a page that does not match the code fails while it is being bound,
// not at a later click.
ui::Object* part(ui::Object* parent, std::string_view name) {
    ui::Object* found = parent->getChild<ui::Object>(name);
    if (!found) throw std::runtime_error("The filter page " + parent->getName() + " has no " + std::string(name));
    return found;
}

ui::List* listPart(ui::Object* parent, std::string_view name) {
    auto* list = dynamic_cast<ui::List*>(part(parent, name));
    if (!list) throw std::runtime_error("The filter page's " + std::string(name) + " is no list");
    return list;
}

// Removes the listener under the same tag first; otherwise binding the page again would run an
// action twice per click.
void onClick(ui::Object* widget, widgets::Tag tag, std::function<void()> action) {
    widget->removeClickListener(tag);
    widget->addClickListener([action = std::move(action)](ui::Event&) { action(); }, tag);
}

}  // namespace

// The click actions keep a reference to filter and the pointer to this popup object, so both must
// outlive them.
void HeroFilterPopup::bind(ui::Component* popup, widgets::Tag tag, HeroFilter& filter, Applied onApplied,
                           std::function<void()> onClosed) {
    remembered_ = filter;
    pending_ = filter;

    ui::List* nations = listPart(popup, "n2");
    nations->removeChildrenToPool();
    for (int row = 0; row < qvData->dicNation.size(); ++row) {
        ui::Object* entry = nations->addItemFromPool();
        const std::string flag = "img/Nation/" + std::to_string(qvData->dicNation[row].img_id) + ".png";
        part(entry, "n0")->setIcon(flag);
        part(entry, "n1")->setIcon(flag);
        onClick(entry, tag, [this, row] { pending_.nation = row; });
    }
    // The row index serves as the nation number, which is why the entries keep the table's order.
    // A nation beyond the list selects nothing.
    nations->setSelectedIndex(pending_.nation < nations->numChildren() ? pending_.nation : -1);

    ui::List* directions = listPart(popup, "n5");
    onClick(part(directions, "highToLow"), tag, [this] { pending_.direction = HeroFilter::kHighToLow; });
    onClick(part(directions, "lowToHigh"), tag, [this] { pending_.direction = HeroFilter::kLowToHigh; });
    directions->setSelectedIndex(pending_.direction);

    ui::List* keys = listPart(popup, "n6");
    // Bound by position: the third entry sets key 2, so the page has to list the keys in enum
    // order. Further entries get no action.
    for (int key = 0; key < HeroFilter::kKeys && key < keys->numChildren(); ++key)
        onClick(keys->getChildAt<ui::Object>(key), tag, [this, key] { pending_.key = key; });
    keys->setSelectedIndex(pending_.key);

    onClick(part(popup, "n9"), tag, [this, &filter, onApplied, onClosed] {
        std::vector<HistoryActor*> listed = sortCharactor(pending_);
        // An empty result leaves the page open and filter unchanged, so the player can choose
        // again.
        if (listed.empty()) {
            GlobalPrompt::showGlobalPrompt(
                kEmptyFilter, [] {}, kEmptyFilterSeconds);
            return;
        }
        // Written before onApplied runs, so the screen already finds the new choice in its filter.
        filter = pending_;
        onApplied(std::move(listed));
        onClosed();
    });
    // Shared by the cancelling button and back, so the two cannot drift apart.
    const auto cancel = [this, &filter, onClosed] {
        filter = remembered_;
        onClosed();
    };
    onClick(part(popup, "n8"), tag, cancel);
    back_.watch(popup, cancel);
}
