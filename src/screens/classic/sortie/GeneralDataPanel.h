#pragma once

#include <string>

namespace widgets {
class Widget;
}
class HistoryActor;

/// Fills the sortie layout's data panel with one general.
void setShowActorData(widgets::Widget* layout, HistoryActor& general);

/// One of the five abilities: "260/200" while a buff or a plague changes it, else the ability alone.
std::string abilityText(HistoryActor& general, int index);
/// The movement, with "+2" or "-2" for each step of its buff.
std::string movementText(const HistoryActor& general);
