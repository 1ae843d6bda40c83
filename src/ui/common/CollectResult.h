#pragma once

/// One line of a goods list. The id is a goods id or an item id, as the receiver says.
struct CollectResult {
    static constexpr int kEmpty = -1;

    int id = kEmpty;
    int num = 0;

    bool operator==(const CollectResult&) const = default;
};
