#pragma once

#include <map>

class HistoryActor;
namespace ui {
class List;
}

/// The suits (tao zhuang) that a general wears, as the hub and its inlay screen list them.
namespace suits {

/// Suit effect to the number of its pieces among the effects that the general's equipment grants.
std::map<int, int> worn(const HistoryActor& general);

/// One entry per worn suit, with a line for each bonus of each piece count; the bonuses that the worn pieces wake
/// stand out. An entry of several lines grows to hold them.
void fill(ui::List* list, const HistoryActor& general);

}  // namespace suits
