#pragma once

#include "platform/widgets/scroll/ScrollView.h"

namespace widgets {

/// Lines up its child widgets. A click on a touch-enabled item, or inside one, emits ClickItem.
class ListView : public ScrollView {
public:
    /// Across the direction of the list: Start is the left or the top.
    enum class Gravity { Start, Center, End };

    static ListView* create() { return engine::create<ListView>(); }

    void pushBackCustomItem(Widget* item) { addChild(item); }
    void insertCustomItem(Widget* item, int index) { addChildAt(item, index); }
    void setItemModel(Widget* model) { model_ = model; }
    /// Appends a clone of the model.
    Widget* pushBackDefaultItem();
    void removeItem(int index) { removeChild(getItem(index)); }
    void removeLastItem() { removeItem(numChildren() - 1); }
    void removeAllItems() { removeAllChildren(); }
    /// Null outside the list.
    Widget* getItem(int index) const { return getChildAt(index); }
    std::vector<Widget*> getItems() const { return getWidgets(); }
    int getIndex(const Widget* item) const { return getChildIndex(item); }
    /// The item clicked last, or -1.
    int getCurSelectedIndex() const { return selected_; }

    void setItemsMargin(float margin) { margin_ = margin; }
    float getItemsMargin() const { return margin_; }
    void setGravity(Gravity gravity) { gravity_ = gravity; }
    /// The items are otherwise placed before the next paint or scroll.
    void forceDoLayout() { arrange(); }
    /// Brings the item to the start of the view, as far as the list scrolls.
    void scrollToItem(int index, float seconds = 0);

protected:
    Widget* duplicate() const override { return copyListTo(create()); }
    ListView* copyListTo(ListView* copy) const;
    engine::Size arrange() override;
    float contentLift() const override { return 0; }
    void onChildClicked(Widget* child) override;

private:
    engine::Ref<Widget> model_;
    float margin_ = 0;
    Gravity gravity_ = Gravity::Start;
    int selected_ = -1;
};

/// Shows one page at a time and emits Changed when it has turned to another.
class PageView : public ListView {
public:
    PageView();
    static PageView* create() { return engine::create<PageView>(); }

    void addPage(Widget* page) { addChild(page); }
    void insertPage(Widget* page, int index) { addChildAt(page, index); }
    void removeAllPages();
    int getCurrentPageIndex() const { return page_; }
    /// These ignore a page that does not exist. The first jumps, silently.
    void setCurrentPageIndex(int index);
    void scrollToPage(int index);

protected:
    Widget* duplicate() const override { return copyListTo(create()); }
    engine::Size arrange() override;
    std::optional<engine::Vec2> restingPlace(engine::Vec2 dragged) override;

private:
    engine::Vec2 turnTo(int index);

    int page_ = 0;
};

}  // namespace widgets
