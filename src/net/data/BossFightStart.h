#pragma once

#include "net/HttpManager.h"

/// Tells the service that a world boss's battle begins on that stage (0-based scene) and difficulty, which the battle's
/// report then names. `done` hears the answer; nothing is sent, and nothing heard, without a login.
void postBossFightStart(int bossId, int scene, int difficulty, HttpManager::JsonCallback done);
