#pragma once

#include <span>

/// Draws a row of the video-bonus table and gives its goods to the army.
class RandomBonus {
public:
    static constexpr int kNoBonus = -1;

    /// The whole bonus. In a battle the player is told.
    static void showAndSetRandomBonus();

    static int getRandomBonusID();
    /// The weights are percentages; what they leave of 100 is the chance of no bonus.
    static int getRandomID(std::span<const int> weights);
    /// False for a row outside the item table.
    static bool setGoodGot(int goodIndex);
    static void displayGoodGotByRichlabel(int goodIndex);
};
