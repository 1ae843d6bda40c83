#pragma once

class CommonFunc {
public:
    /// True when `seid` is a row of the special-effect table; any other is reported to analytics.
    static bool SeidOverRangeError(int seid, int actorId);
};
