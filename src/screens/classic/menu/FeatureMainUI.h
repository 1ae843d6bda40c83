#pragma once

/// A screen that the main interface opens again when the one on top of it closes.
enum class FeatureMainUI { Mall = 1, Recharge = 2, Backpack = 3, Training = 9, Vip = 10 };
