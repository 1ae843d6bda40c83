#pragma once

class BattleControler;
class HistoryActor;

/// Opens the dialogue box with what the general says as it falls. False when it has nothing to say.
bool sayRetreatLine(BattleControler& controller, const HistoryActor& general);
