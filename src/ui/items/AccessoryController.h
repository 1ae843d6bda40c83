#pragma once

#include <string>

#include "platform/engine/base/Ref.h"
#include "ui/common/KeyBackDelegate.h"

namespace engine {
class Node;
}
class AccessoryView;
class HistoryActor;
class HistoryGood;

/// The detail view of one owned item, which every screen that shows an item opens through `HistoryGood::WeaponDetail`.
/// Opened to modify a piece of equipment, it also fills its enchant slots. It lives for the whole run.
class AccessoryController final : public KeyBackDelegate {
public:
    static constexpr int kZOrder = 999999;

    static AccessoryController* getInstance();
    AccessoryController();
    ~AccessoryController();

    /// Does nothing while the view has a parent.
    void addParent(engine::Node* parent);
    void show(bool visible);
    bool isShown() const { return shown_; }
    /// An empty name or icon path means the item's own.
    void setHistoryGood(HistoryGood* good, const std::string& name, const std::string& iconPath);
    /// Null for an item that nobody wears.
    void setHistoryActor(HistoryActor* actor);
    void setModify(bool modify);
    bool popView() override;

    AccessoryView& view() const { return *view_; }

private:
    engine::Ref<AccessoryView> view_;
    bool shown_ = false;
};
