/*
 * Checks the owning and borrowing lists, the vector, the array and the run queue through small
 * cases. Where lifetime matters, units append to one shared string as they run and die, so a
 * single comparison covers both the order and the number of deletions.
 */
#include <functional>

#include <gtest/gtest.h>

#include "core/DArray.h"
#include "core/DList.h"
#include "core/DThreadRun.h"
#include "core/DVector.h"

namespace {

/// Writes its letter when it runs, and its capital when it is deleted.
struct Unit : DRunnable {
    Unit(std::string& events, char name, bool deleteAfterRun = true)
        : DRunnable(deleteAfterRun), log(events), letter(name) {}
    ~Unit() override { log += static_cast<char>(std::toupper(letter)); }

    void run() override {
        log += letter;
        if (then) then();
    }

    // Held by reference and written in the destructor, so the string must be declared before
    // whatever owns the units.
    std::string& log;
    char letter;
    std::function<void()> then;
};

}  // namespace

TEST(DList, OnlyAnOwningListDeletes) {
    std::string log;
    {
        DList<Unit, Holding::Owned> owner;
        DList<Unit> borrower;
        for (const char letter : {'a', 'b', 'c'}) {
            borrower.insertElementAt(owner.addElement(std::make_unique<Unit>(log, letter)), 0);
        }
        // Inserting at 0 reversed the borrower to c, b, a, so its first is the owner's third.
        EXPECT_EQ(borrower.removeElementAt(0), owner.elementAt(2));
        EXPECT_EQ(owner.elementAt(3), nullptr);
        EXPECT_EQ(owner.elementAt(-1), nullptr);
        EXPECT_EQ(owner.removeElement(owner.elementAt(1)), nullptr);
        owner.removeAllElements();
        for (const char letter : {'d', 'e'}) owner.addElement(std::make_unique<Unit>(log, letter));
    }
    // Removal gives B, clearing runs from the back (C, A), and the owner's destructor runs from
    // the front (D, E).
    EXPECT_EQ(log, "BCADE");
}

TEST(DVector, IgnoresWhatItDoesNotHold) {
    DVector<int> values;
    for (const int value : {4, 5, 4}) values.addElement(value);
    values.removeElement(9);
    // Only the first 4 goes, leaving 5, 4.
    values.removeElement(4);
    EXPECT_EQ(values.popup(), 4);
    EXPECT_EQ(values.popup(), 5);
    values.popup();
    EXPECT_EQ(values.size(), 0);
}

TEST(DArray, CopiesNoMoreThanFits) {
    const int source[] = {1, 2, 3, 4};
    DArray<int> values(3);
    values.copyFrom(source, 4);
    values.AddOneSize();
    std::vector<int> out(5, 9);
    values.copyTo(out.data(), 5, 3);
    // The negative offset counts as 0, so 1, 2 land at the front.
    values.copyTo(out.data(), 2, -2);
    EXPECT_EQ(out, (std::vector{1, 2, 9, 1, 2}));
    EXPECT_TRUE(values.contains(0));
    // The added 0 sits at index 3, outside the first three.
    EXPECT_FALSE(values.contains(0, 3));
}

TEST(DThreadRun, RunsLateArrivalsInTheSamePass) {
    std::string log;
    DThreadRun queue;
    auto first = std::make_unique<Unit>(log, 'a');
    first->then = [&] { queue.addRunnable(std::make_unique<Unit>(log, 'c')); };
    Unit kept(log, 'b', false);
    queue.addRunnable(std::move(first));
    queue.addRunnable(&kept);
    queue.runList();
    // No B: `kept` is not the queue's to delete and dies after this comparison.
    EXPECT_EQ(log, "aAbcC");
}
