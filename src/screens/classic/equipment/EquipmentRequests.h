#pragma once

#include <functional>

#include "screens/classic/equipment/rules/ScreenGeneration.h"

struct FormReply;

/// Hands on the service's reply, whatever its status.
void requestMallInfo(std::function<void(const FormReply& reply)> done);
/// Refreshes the purchase ledger in the background. Only the newer screens heed the reply's status.
void requestPayRecord(ScreenGeneration generation);
