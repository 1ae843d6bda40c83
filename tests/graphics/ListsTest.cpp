/*
 * Drives list, grid, animation and text controls with made-up pointer calls, then checks their
 * offsets, selection and reported codes. The list tests share a fixture whose screen records
 * message types in order of arrival, and whose factory puts a filled list into one fixed box on
 * that screen. Pointer positions share the box's coordinates, so each is chosen to fall inside or
 * outside it. The animation test needs no screen and stands apart from the fixture.
 */
#include <gmock/gmock.h>

#include "app/Screen.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/DFrameAnimation.h"
#include "graphics/controls/DTextField.h"
#include "graphics/controls/lists/DHorizontalListView.h"
#include "graphics/controls/lists/GridView.h"
#include "graphics/controls/lists/ListView.h"
#include "graphics/controls/lists/NewListView.h"
#include "support/SampleWorld.h"

namespace {

using testing::ElementsAre;

constexpr int kListId = 40;
// Left 20, top 100, width 200, height 120, so the point (30, 110) used below lies 10 pixels inside
// the top-left corner.
constexpr DRect kBox(20, 100, 200, 120);

struct ListeningScreen : Screen {
    ListeningScreen() : Screen(ScreenId{}) {}
    void onMessage(Message* message) override { heard.push_back(message->type); }
    std::vector<int> heard;
};

struct Shelved : GridColumnItem {
    void onPaint(DBufferGraphics*, int, int y, int, int) override { paintedAt = y; }
    void onMessage(int code, int, int, GridView*) override { heard.push_back(code); }
    std::vector<int> heard;
    int paintedAt = 0;
};

class Lists : public support::SampleWorld {
protected:
    template <class List, class... Extra>
    List* make(int rows, Extra... extra) {
        List* list = screen.addControl<List>(kBox, kListId, 1, extra...);
        list->CollumnInfo(0, nullptr, 100);
        for (int row = 0; row < rows; ++row) list->addElement();
        return list;
    }

    ListeningScreen screen;
};

TEST_F(Lists, EachDragsSpringsBackAndReportsToItsScreen) {
    CellList* lists[] = {make<ListView>(5), make<NewListView>(5, nullptr, nullptr, nullptr, nullptr),
                         make<DHorizontalListView>(5, nullptr, nullptr, false)};
    // The furthest resting offset is the content's length less the view's: rows 40 and 38 high in
    // a height of 120 give 80 and 70, and cells 85 wide in a width of 200 give 225.
    const int ends[] = {5 * 40 - 120, 5 * 38 - 120, 5 * 85 - 200};
    for (size_t i = 0; i < std::size(lists); ++i) {
        CellList& list = *lists[i];
        screen.heard.clear();
        list.pointerPressed(30, 110);
        list.RpointerPressed(30, 110);
        list.pointerClicked(30, 110);
        EXPECT_THAT(screen.heard, ElementsAre(kListId, kListId + 3, kListId + 4));

        // From (30, 110) the finger goes 330 left and 100 up, which passes the end on either axis,
        // so one drag serves all three lists.
        list.pointerPressDragged(-300, 10);
        EXPECT_GT(list.getScrollOffset(), ends[i]);
        EXPECT_FALSE(list.isSelectedEnabled()) << "the selected row has left the view";
        list.pointerReleased(-300, 10);
        EXPECT_EQ(list.getScrollOffset(), ends[i]);

        // From (-300, 10) this is 500 right and 380 down, more than the offsets of 225, 80 and 70,
        // so empty space lies under (30, 110).
        list.pointerPressDragged(200, 390);
        EXPECT_EQ(list.getSelectedItem(30, 110), CellList::kNone) << "pulled past the first row";
        list.pointerReleased(200, 390);
        EXPECT_EQ(list.getScrollOffset(), 0);
    }
}

TEST_F(Lists, PagesStayWithinTheRows) {
    NewListView* list = make<NewListView>(0, nullptr, nullptr, nullptr, nullptr);
    list->paging = true;
    list->addElement();
    // A single row of 38 does not fill the 120 of the view, so neither page call has anywhere to
    // go.
    list->showNextPage();
    list->showLastPage();
    EXPECT_EQ(list->getScrollOffset(), 0);

    for (int row = 0; row < 6; ++row) list->addElement();
    // Three whole rows of 38 fit into 120, so seven rows need three pages.
    EXPECT_EQ(list->pageCount, 3);
    list->showNextPage();
    EXPECT_EQ(list->getScrollOffset(), 3 * 38);
    list->showNextPage();
    // A full page further would be 6 * 38 = 228, but the last row must end at the view's bottom:
    // 266 - 120 = 146.
    EXPECT_EQ(list->getScrollOffset(), 7 * 38 - 120);
}

TEST_F(Lists, TheGridSnapsAndPointsAtWhatItDraws) {
    GridView* grid = make<GridView>(4);
    Shelved item;
    item.itemId = 7;
    grid->setColumnItem(1, 0, &item);
    grid->pointerPressed(30, 210);
    grid->pointerPressDragged(30, 80);
    grid->pointerReleased(30, 80);
    // The finger moved 130, from 210 to 80; the release settles the grid at 112.
    EXPECT_EQ(grid->getScrollOffset(), 112);

    DBufferGraphics graphics(1024, 1024);
    grid->onPaint(&graphics);
    EXPECT_EQ(grid->getItemRect(7).origin.y, item.paintedAt);

    grid->pointerClicked(30, 110);
    // Once disabled, the element ignores the second click but still reports the long press, hence
    // just two codes.
    grid->setEnable(grid->getSelectedIndex(), false);
    grid->pointerClicked(30, 110);
    grid->RpointerPressed(30, 110);
    EXPECT_THAT(item.heard, ElementsAre(CellItem::kChosen, CellItem::kLongPressed));
}

TEST_F(Lists, DisabledElementsMoveToTheEndAndKeepTheirNumber) {
    DHorizontalListView* list = make<DHorizontalListView>(3, nullptr, nullptr, false);
    list->setEnable(1, false);
    DBufferGraphics graphics(1024, 1024);
    list->onPaint(&graphics);
    // Cells are 85 wide, so 90 is in the second place. With element 1 moved to the end the order
    // is 0, 2, 1, and that place holds element 2.
    list->pointerPressed(kBox.x + 90, 110);
    EXPECT_EQ(list->getSelectedIndex(), 2);
}

TEST(FrameAnimation, ATenthOfASecondIsSixTicks) {
    for (const bool loop : {false, true}) {
        DFrameAnimation animation;
        for (int width = 1; width <= 3; ++width) animation.addImage(std::make_unique<QVImage>(width, 1));
        animation.setLoop(loop);
        animation.start();
        for (int tick = 0; tick < 18; ++tick) {
            // Ticks 0 to 5 show width 1, 6 to 11 width 2 and 12 to 17 width 3. After the
            // eighteenth update only the looping animation is still enabled.
            EXPECT_EQ(animation.getCurrentImage()->width, 1 + tick / 6);
            animation.updateFrame();
        }
        EXPECT_EQ(animation.isEnabled(), loop);
    }
}

TEST_F(Lists, TheTextFieldRefusesLeadingDigitsAndWhatDoesNotFit) {
    const engine::Ref<DTextField> field = DTextField::create("", "", 20);
    field->setLimitNum(6);
    // An insertion is taken whole or not at all, and the limit counts UTF-8 bytes. "a7" makes 2;
    // "青山" would make 8 and is refused; "青" makes 5; "bc" would make 7; "b" fills the limit of 6.
    for (const char* typed : {"7a", " a", "a7", "青山", "青", "bc", "b"}) field->insertText(typed);
    EXPECT_EQ(field->getString(), "a7青b");
}

}  // namespace
