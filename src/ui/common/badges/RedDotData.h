#pragma once

enum RedDotType { eRedDotNone = 0, eRedDotNormal = 1, eRedDotWithNum = 2 };

/// The state of a badge.
struct RedDotData {
    int type = eRedDotNone;  ///< A RedDotType; any other value is a plain dot.
    int num = -1;

    bool operator==(const RedDotData&) const = default;
};
