#pragma once

#include <functional>
#include <vector>

#include "platform/ui/Ui.h"
#include "ui/common/PanelBack.h"
#include "ui/generals/details/HeroFilter.h"

class HistoryActor;

/// The page that chooses the nation, the order and the key of a list of generals, as the general screens share it. It
/// edits copies of the choices in force and puts them in force only when they list somebody; else it says so and keeps
/// the old ones. Back closes it as its cancelling button does.
class HeroFilterPopup {
public:
    using Applied = std::function<void(std::vector<HistoryActor*> listed)>;

    /// Binds the popup's parts under the screen's tag, starting from `filter`, which its confirming button changes; the
    /// screen binds it each time it shows it.
    void bind(ui::Component* popup, widgets::Tag tag, HeroFilter& filter, Applied onApplied,
              std::function<void()> onClosed);

private:
    HeroFilter pending_, remembered_;
    PanelBack back_;
};
