/*
 * Checks how TIArrayAsVector makes room and who deletes its pointers, by storing items that raise
 * a counter in the test when they are destroyed.
 */
#include "framework/containers.h"

#include <gtest/gtest.h>
#include <memory>

namespace {
// Counts its deletions.
struct Item {
    explicit Item(int& deleted) : deleted(deleted) {}
    ~Item() { ++deleted; }
    int& deleted;
};
} // namespace

TEST(TIArrayAsVector, GrowsByItsStepOrRefuses) {
    int deleted = 0;
    TIArrayAsVector<Item> fixed(2, 0, 0);
    EXPECT_EQ(fixed.Add(new Item(deleted)), 1);
    EXPECT_EQ(fixed.Add(new Item(deleted)), 1);
    // A refused item stays with the caller, so the unique_ptr deletes it; had the array taken it,
    // it would be deleted twice.
    auto refused = std::make_unique<Item>(deleted);
    EXPECT_EQ(fixed.Add(refused.get()), 0);
    EXPECT_EQ(fixed.GetItemsInContainer(), 2);

    TIArrayAsVector<Item> growing(2, 0, 64);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(growing.Add(new Item(deleted)), 1);
    // The third item finds both places full and adds one whole step: 2 + 64 = 66.
    EXPECT_EQ(growing.ArraySize(), 66);
}

TEST(TIArrayAsVector, OwnershipDecidesWhatLeavingItemsBecome) {
    int deleted = 0;
    {
        TIArrayAsVector<Item> owning(2, 0, 64);
        Item* kept = new Item(deleted);
        owning.Add(new Item(deleted));
        owning.AddAt(kept, 0);
        EXPECT_EQ(owning[0], kept);
        EXPECT_EQ(owning.Detach(0), 1) << "detaching does not delete unless asked";
        EXPECT_EQ(deleted, 0);
        delete kept;
        EXPECT_EQ(owning.Detach(5, TShouldDelete::Delete), 0);
        owning.Add(new Item(deleted));
        EXPECT_EQ(owning.Detach(0, TShouldDelete::Delete), 1);
        EXPECT_EQ(deleted, 2);
    } // the last item goes with the owning array
    EXPECT_EQ(deleted, 3);

    Item borrowed(deleted);
    TIArrayAsVector<Item> borrowing(2, 0, 64);
    // The borrowed item lives on the stack, so ownership must be off before Flush or the
    // destructor could delete it.
    borrowing.OwnsElements(0);
    borrowing.Add(&borrowed);
    borrowing.Flush();
    EXPECT_TRUE(borrowing.IsEmpty());
    EXPECT_EQ(deleted, 3);
}
