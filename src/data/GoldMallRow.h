#pragma once

struct GoldMall;

/// The first row of the gold mall that sells the goods of a gold id; null when none does.
const GoldMall* goldMallRow(int goldId);
