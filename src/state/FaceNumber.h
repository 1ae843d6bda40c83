#pragma once

#include <string>

// Face pictures are numbered from a general's face id: its `faceId`, or the `face_id` of its row of the general table,
// which the loader already lowered by one.

/// With bust portraits the pictures follow the ids one to one; without, the first eight pictures are the lead
/// general's moods, and the ids below 0 name them.
int faceNumber(int faceId);

/// The older numbering, whatever the edition: the hand-drawn talk box keeps its own pictures.
int classicFaceNumber(int faceId);

/// "Face/<number>.png", as layouts and packages load it.
std::string facePicture(int faceId);
