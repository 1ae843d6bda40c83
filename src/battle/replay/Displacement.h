#pragma once

#include "graphics/DPoint.h"

class HistoryActor;

/// Puts the general on the cell at once. No command does that, so the replay gets a walk in its place.
void displace(HistoryActor& general, DPoint cell);
