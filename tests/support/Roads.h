#pragma once

/// What the tables of a request's answers hold before and after a road of the player's: the bag, and what the story
/// has done that a screen then offers.
namespace support {

/// The pieces of every goods in the bag.
int piecesHeld();

/// The daily task of a new scene of the story done, as the story's road would do it.
void reachANewScene();

}  // namespace support
