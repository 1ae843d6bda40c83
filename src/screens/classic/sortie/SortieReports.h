#pragma once

class SortieRoster;

/// What analytics hear of a sortie.
namespace sortie_reports {

/// The short record for the second service.
void expedition(const SortieRoster& roster);
/// "dungeon_start", and "hero_details" for everybody but the lead general unless `withLead`.
void stageStart(const SortieRoster& roster, bool withLead = false);

// With "OPEN_SPECIAL_DATA": the army's special effects, and the items that give them or raise the spirit.
void checkSeidFromAllActor();
void checkSpiritFromAllActor();

}  // namespace sortie_reports
