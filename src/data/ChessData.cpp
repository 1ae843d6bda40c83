/*
 * Creates and destroys the database where OnlineReplies is complete, as its unique_ptr needs.
 */
#include "data/ChessData.h"

#include "data/OnlineReplies.h"

ChessData::ChessData() : replies(std::make_unique<OnlineReplies>()) {
    atkSe.resize(kRangePatterns);
    mpSe.resize(kRangePatterns);
    killTxt.resize(kKillTextSlots);
}

ChessData::~ChessData() = default;
