#pragma once

/// Which of `History::mark_images` fills a bar.
enum BarTile : int { kLoweredTile = 1, kMpTile, kHpTile, kAbilityTile, kRaisedTile, kExpTile };
