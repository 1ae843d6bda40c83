/*
 * Checks that a face id leads to the same picture number from the id itself, from the general and
 * from its table row. Each case writes one id to both places, then compares the routes.
 */
#include "state/FaceNumber.h"

#include "state/RunningGame.h"
#include "ui/battle/UITools.h"

namespace {

using namespace support::sample;

class FaceNumberTest : public RunningGame {};

TEST_F(FaceNumberTest, BothEditionsNumberTheSameFromTheGeneralAndFromItsRow) {
    struct Case {
        int bust, faceId, number;
    };
    // With bust 0, negative ids count from 5 (-4 gives 1) and positive ids add 8; with bust 1 the
    // number is id + 1.
    constexpr Case kCases[] = {
        {0, -4, 1}, {0, -1, 4}, {0, 0, 1}, {0, 1, 9}, {0, 12, 20}, {1, -1, 0}, {1, 0, 1}, {1, 1, 2}, {1, 12, 13},
    };
    HistoryActor* general = history->actor(kBrisa);
    for (const Case& c : kCases) {
        modConst->EDITION_BUST_PORTRAITS = c.bust;
        general->faceId = c.faceId;
        // In 16 unsigned bits -4 becomes 65532, which must still give picture 1.
        qvData->dicHero.find(kBrisa)->face_id = static_cast<uint16_t>(c.faceId);
        const std::string picture = "Face/" + std::to_string(c.number) + ".png";
        EXPECT_EQ(faceNumber(c.faceId), c.number) << c.bust << " " << c.faceId;
        EXPECT_EQ(history->getFaceNumber(kBrisa), c.number) << c.bust << " " << c.faceId;
        EXPECT_EQ(UITools::getFaceByHero(general), picture);
        EXPECT_EQ(UITools::getFaceByRow(kBrisa), picture);
    }
    EXPECT_EQ(history->getFaceNumber(-1), -1);
    // The talk box keeps the older pictures in either edition.
    EXPECT_EQ(classicFaceNumber(1), 9);
}

}  // namespace
