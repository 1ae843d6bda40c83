#include "state/FaceNumber.h"

#include <fmt/format.h>

#include "data/ModConst.h"

namespace {

// Ids -4 to -1 and 0 share the lead's pictures 1 to 4; the other generals start after his eight.
constexpr int kLeadMoodOffset = 5, kAfterLeadMoods = 8;

}  // namespace

int classicFaceNumber(int faceId) {
    if (faceId == 0) return 1;
    return faceId < 0 ? faceId + kLeadMoodOffset : faceId + kAfterLeadMoods;
}

int faceNumber(int faceId) {
    return modConst->EDITION_BUST_PORTRAITS ? faceId + 1 : classicFaceNumber(faceId);
}

std::string facePicture(int faceId) {
    return fmt::format("Face/{}.png", faceNumber(faceId));
}
