#pragma once

#include <string>

class CommonFunc {
public:
    /// True when `seid` is a row of the special-effect table; any other is reported to analytics.
    static bool SeidOverRangeError(int seid, int actorId);
    /// Reports an event of a challenge stage with the stage's script variables. `tag` tells the callers apart.
    static void challengeEvent(const std::string& name, int tag);
};
