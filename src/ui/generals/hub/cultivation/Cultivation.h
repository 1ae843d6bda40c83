#pragma once

#include "data/tables/TrainingMission.h"

class HistoryActor;

/// What the pages of the cultivation screen share.
namespace cultivation {

/// The general's entry of the training-mission table, found by his name in the hero-info table; null without one.
const TrainingMission::MissionHero* missionEntryOf(const HistoryActor& general);

}  // namespace cultivation
