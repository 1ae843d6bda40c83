/*
 * Reports calls at two levels: note writes an info line the first time it meets a name, while
 * screen warns and prompts on every call.
 */
#include "unbuilt/Unbuilt.h"

#include <set>
#include <string>

#include "app/Localization.h"
#include "platform/engine/system/Log.h"
#include "ui/common/GlobalPrompt.h"

namespace unbuilt {

void note(std::string_view operation) {
    static std::set<std::string> noted;
    // emplace copies the name, and its second is true on first insertion alone: two calls with
    // "PopGift::refreshPopGift" log one line.
    if (noted.emplace(operation).second) engine::log::info("not written yet: {}", operation);
}

void screen(std::string_view name) {
    engine::log::warn("not available: {}", name);
    GlobalPrompt::showGlobalPrompt(LL("not_available"));
}

}  // namespace unbuilt
