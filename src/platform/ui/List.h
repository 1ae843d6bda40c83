#pragma once

#include <map>

#include "platform/ui/Component.h"
#include "platform/widgets/scroll/Scroller.h"

namespace ui {

/// Items in a column, a row or a grid. A click on an item selects it and emits ClickItem with `item` and `index`.
class List : public Component, public widgets::Scroller {
public:
    enum class Selection { Single, Multiple, None };
    using ItemRenderer = std::function<void(int index, Object* item)>;
    /// Makes the item of that address; the default one for an empty address.
    using ItemFactory = std::function<Object*(const std::string& address)>;

    struct Arrangement {
        int lanes = 1;  ///< items side by side; 0 is as many as fit
        engine::Vec2 gap;
        float align = 0;  ///< the share of spare room before the items: across the list, and along a short row
    };

    List();

    void setArrangement(Arrangement arrangement) { arrangement_ = arrangement; }
    void setItemFactory(ItemFactory factory) { factory_ = std::move(factory); }

    // The pool

    Object* getFromPool(const std::string& address = {});
    void returnToPool(Object* item);
    template <class T = Component>
    T* addItemFromPool(const std::string& address = {}) {
        Object* item = getFromPool(address);
        addChild(item);
        return dynamic_cast<T*>(item);
    }
    void removeChildToPool(Object* item);
    void removeChildrenToPool();

    // Filling by count

    void setItemRenderer(ItemRenderer renderer) { renderer_ = std::move(renderer); }
    /// From now on only the items in view exist, all of the default item's size.
    void setVirtual() { makeVirtual(false); }
    void setVirtualAndLoop() { makeVirtual(true); }
    bool isVirtual() const { return virtual_; }
    /// Renders every item, or those in view.
    void setNumItems(int count);
    int getNumItems() const { return virtual_ ? count_ : numChildren(); }
    void refreshVirtualList() { setNumItems(getNumItems()); }
    /// These give -1, or null, for an item that is out of view.
    int childIndexToItemIndex(int childIndex) const { return indexOf(getChildAt(childIndex)); }
    int itemIndexToChildIndex(int index) const { return getChildIndex(getItem(index)); }
    Object* getItem(int index) const;
    int indexOf(const Object* item) const;

    // Selection

    void setSelectionMode(Selection mode) { mode_ = mode; }
    /// -1 selects nothing.
    void setSelectedIndex(int index);
    int getSelectedIndex() const;
    std::vector<int> getSelection() const;
    void addSelection(int index, bool scrollToIt = false);
    void removeSelection(int index) { mark(index, false); }
    void clearSelection();
    /// Keeps the controller's page and the selected index the same.
    void setSelectionController(Controller* controller);

    /// Scrolls as little as needed, or until the item comes first.
    void scrollToView(int index, bool animated = false, bool first = false);
    int getFirstChildInView();
    widgets::Scroller* getScrollPane() override { return this; }
    void visit(engine::Renderer& renderer, const engine::Transform& toWorld) override {
        visitScrolled(renderer, toWorld);
    }

protected:
    engine::Size arrange() override { return virtual_ ? arrangeVirtual() : arrangeReal(); }
    void onChildAdded(engine::Node* child) override;
    void onChildRemoved(engine::Node* child) override;
    void onChildClicked(Object* child) override;

private:
    /// Where the items stand across one arrangement, and how much narrower than their own width each is.
    struct Lines {
        std::vector<engine::Vec2> corners;
        float end = 0, squeeze = 0;
    };
    /// The lanes of the virtual list's items and the room across that they share.
    struct Across {
        int lanes = 1;
        float room = 0;
    };

    void makeVirtual(bool loops);
    engine::Size arrangeReal();
    engine::Size arrangeVirtual();
    Lines lineUp(const std::vector<Object*>& items, float room) const;
    Across virtualAcross() const;
    int lanesFor(engine::Size item, float room) const;
    /// What each of so many items side by side gives up to fit into the room, which is never more than the bar's.
    float squeezeFor(float item, int lanes, float room) const;
    float across(engine::Size size) const { return isHorizontal() ? size.height : size.width; }
    float acrossGap() const { return isHorizontal() ? arrangement_.gap.y : arrangement_.gap.x; }
    engine::Vec2 point(float alongList, float acrossList) const;
    float linePitch() const;
    /// Gives every item its own scale back, then shrinks them all alike when the list fits its items; the share kept.
    float fitItems(const std::vector<Object*>& items, float room);
    void render(int index, Object* item);
    void mark(int index, bool selected);

    Arrangement arrangement_;
    ItemFactory factory_;
    ItemRenderer renderer_;
    std::multimap<std::string, engine::Ref<Object>> pool_;
    std::map<const Object*, std::string> addresses_;  // of the items that are not the default one
    Selection mode_ = Selection::Single;
    Controller* controller_ = nullptr;
    std::vector<engine::Ref<Object>> selectedItems_;  // real items that are no buttons

    bool virtual_ = false, loops_ = false, arranging_ = false, stale_ = false;
    int count_ = 0;
    engine::Size itemSize_;
    std::map<int, engine::Ref<Object>> slots_;  // a looping list has several laps of slots
    std::vector<int> selectedIndices_;
};

}  // namespace ui
