#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>

struct HeCheng;

/// One forge: the report to the service, and, once the service has accepted it, what it does to the holdings. The
/// service answers only whether it accepts; what a forge yields follows from the recipe.
namespace forging {

/// Materials times the count, one element for each entry of the recipe.
nlohmann::json forgeRequest(const HeCheng& recipe, int times);

/// Sends the report and calls `done` with whether the service accepted it. The wait shows meanwhile and always ends,
/// whether an answer comes or not; without one, `done` is called with false. A refusal tells the player why, in the
/// service's words where it gave any (`online::sayRefused`).
void sendForge(const HeCheng& recipe, int times, std::function<void(bool accepted)> done);

/// Takes the materials, the last instances of the store room first, each giving back the jades set into it; adds the
/// products and the co-products; records the tasks and reports to analytics.
void applyForge(const HeCheng& recipe, int times);

}  // namespace forging
