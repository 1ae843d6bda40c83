#pragma once

namespace widgets {
class Widget;
}
struct StageStartInfo;

/// Shows the one panel of "rewardDetail" that fits the stage's limits, and fills it.
void fillRewardDetail(widgets::Widget* detail, const StageStartInfo& info);

/// Fills the question whether to buy a rewarded start.
void fillRewardConfirm(widgets::Widget* confirm, const StageStartInfo& info);
