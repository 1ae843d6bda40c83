#pragma once

#include <functional>

#include "screens/classic/equipment/rules/ScreenGeneration.h"

/// Tells only whether the service answered.
void requestMallInfo(std::function<void(bool reached)> done);
/// Refreshes the purchase ledger in the background. Only the newer screens heed the reply's status.
void requestPayRecord(ScreenGeneration generation);
