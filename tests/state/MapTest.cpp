/*
 * Checks how the game reads and shows its maps: unpacking the story map archive, building the
 * terrain grid, judging land, moving the view, changing the weather and reading pictures. The
 * archive tests decode bytes built in memory, while the Maps tests put files into the sample world
 * and act on the shared history. Pictures are read at their first showing, so whether a test puts
 * a file before or after that access decides what it proves.
 */
#include "state/RunningGame.h"

#include "app/Chess.h"
#include "battle/MapElem.h"
#include "graphics/ChessViewTool.h"
#include "graphics/QVImage.h"
#include "platform/engine/base/Geometry.h"
#include "platform/engine/system/Log.h"

using namespace support::sample;
using namespace std::string_literals;
using testing::ElementsAre;

namespace {

using Maps = RunningGame;

/// An archive of one entry, whose literal codes stand for themselves.
std::string archive(const std::string& packed, uint32_t length, uint32_t offset = 284) {
    // The code table starts at byte 16 and takes 256 bytes, and the one entry's three big-endian
    // words take 12 more, so the packed bytes start at 16 + 256 + 12 = 284, the default offset.
    std::string file(16, '\0');
    for (int code = 0; code < 256; ++code) file += static_cast<char>(code);
    for (const uint32_t word : {static_cast<uint32_t>(packed.size()), length, offset})
        for (int shift = 24; shift >= 0; shift -= 8) file += static_cast<char>(word >> shift);
    return file + packed;
}

TEST(StoryMapArchive, UnpacksLiteralsAndOverlappingCopies) {
    // Bits 00 and 01 give the literals 0 and 1. Then 11111110 00000011 is 254 + 3 = 257, a copy
    // from 257 - 256 = 1 byte back, and 00 gives the shortest length, 3, so the copy reads bytes
    // that it has just written.
    EXPECT_THAT(History::decodeLS(archive("\x1F\xE0\x30", 5), 0).value(), ElementsAre(0, 1, 1, 1, 1));
    EXPECT_THAT(History::decodeLS(archive("ab", 2), 0).value(), ElementsAre('a', 'b'));
}

TEST(StoryMapArchive, RefusesDamagedEntries) {
    EXPECT_FALSE(History::decodeLS(archive("ab", 2), 1)) << "no such entry";
    EXPECT_FALSE(History::decodeLS(archive("ab", 2, 285), 0)) << "past the end";
    EXPECT_FALSE(History::decodeLS(archive("ab", 30000), 0)) << "too long";
    EXPECT_FALSE(History::decodeLS(archive("\x1F\xE0\x30", 50), 0)) << "runs out of bits";
    // The code 257 asks for one byte back while nothing is written yet. The s suffix keeps the
    // zero byte, at which a plain C string would end.
    EXPECT_FALSE(History::decodeLS(archive("\xFE\x03\x00"s, 5), 0)) << "copies from before the start";
    EXPECT_FALSE(History::decodeLS(archive(std::string(40, '\xFF'), 5), 0)) << "endless number";
}

TEST_F(Maps, OpenStoryCellOpensOnlyTheNeighboursVisitedBeforeIt) {
    std::string entry(20016, '\xFF');
    // After 16 bytes the entry holds 20000, two for each of 100 * 100 cells, so this clears the
    // second byte of cell 5 * 100 + 5, at (5, 5).
    entry[16 + 2 * 505 + 1] = 0;
    putFile("Pmap.e5", archive(entry, entry.size()));
    history->GenerateRMapArray(30);
    history->GenerateRMapArray(45);
    EXPECT_EQ(history->rmap_id, 0);

    std::string around;
    for (int y = 4; y <= 6; ++y)
        for (int x = 4; x <= 6; ++x) around += history->rmap.get(x, y) == History::kRMapObstacle ? '.' : '#';
    // Three cells a row, with a dot for an obstacle: y 4 is all obstacle, y 5 is open at x 6
    // alone, and y 6 is open at all three.
    EXPECT_EQ(around, ".....####");
}

TEST_F(Maps, BadTerrainFileHaltsPlayAndKeepsTheGrid) {
    putFile("terrainJson/terrainMap_1.json", R"({"map_width": 3, "map_height": 2, "map_value": [[0,0,0],[0,0,2]]})");
    // A number below zero falls back to file 1, and 70 below reads file 71. The 2 at the end of
    // the second row is the forest at (2, 1) that must outlast each bad file.
    history->GenerateMapArray(-3);
    for (const char* content :
         {"", "{broken", R"({"map_width": 0, "map_height": 4})", R"({"map_width": 99999, "map_height": 99999})",
          R"({"map_width": 3, "map_height": 2, "map_value": [[0,0,0]]})",
          R"({"map_width": 3, "map_height": 2, "map_value": [[0,0,0],[0,0]]})"}) {
        putFile("terrainJson/terrainMap_71.json", content);
        // A bad file clears the flag, so it is raised again for each content; otherwise only the
        // first would be tested.
        Chess::getInstance()->isDataValid = true;
        history->GenerateMapArray(70);
        EXPECT_FALSE(Chess::getInstance()->isDataValid) << content;
        EXPECT_EQ(history->getLandId(2, 1), kForest);
    }
}

TEST_F(Maps, LandOutsideTheTableOrTheMapIsImpassable) {
    makePlain(4, 2);
    history->cur_actor = place(kAren, Side::Own, 1, 0);
    EXPECT_TRUE(history->CheckLineCanMove(2, 9));
    EXPECT_FALSE(history->CheckLineCanMove(-2, 0));
    history->map.set(3, 0, 200);
    EXPECT_FALSE(history->CheckLineCanMove(2, 0));

    // Land 5000 has no column in the walking table: it blocks and its cost is 0, while the forest
    // beside it takes its cost from the table.
    history->map_elems.push_back(std::make_unique<MapElem>(0, 1, 0, 5000, -1));
    history->map_elems.push_back(std::make_unique<MapElem>(1, 1, 0, kForest, -1));
    EXPECT_TRUE(history->HasElem(0, 1, kFootman));
    EXPECT_EQ(history->getBarrierMoveSpend(kFootman, 0, 1), 0);
    EXPECT_FALSE(history->HasElem(1, 1, kFootman));
    EXPECT_EQ(history->getBarrierMoveSpend(kRider, 1, 1), qvData->dicJobWalk[kRider][kForest]);
}

TEST_F(Maps, OccupiedCellYieldsToTheNearestFreeOne) {
    makePlain(3, 3);
    HistoryActor* occupant = place(kGrask, Side::Enemy, 1, 1);
    history->map.set(2, 1, kWall);
    uint16_t x = 1, y = 1;
    history->FindNearestBlackPos(history->actor(kAren), x, y);
    EXPECT_THAT((std::array{x, y}), ElementsAre(0, 1));

    modConst->EDITION_DISPLACE_OCCUPANT = 1;
    // Only x is put back, as y is still 1. Now the newcomer keeps the cell and the occupant moves
    // to (0, 1) instead.
    x = 1;
    history->FindNearestBlackPos(history->actor(kAren), x, y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(occupant->x, 0);

    engine::Vec2 far;
    history->generateMostFarPos(occupant, {0, 1}, far);
    EXPECT_THAT((std::array{far.x, far.y}), ElementsAre(2, 0));
}

TEST_F(Maps, ViewFollowsACellWithinTheMap) {
    const int width = ChessViewTool::getInstance()->getScreenWidth();
    makePlain(100, 2);
    history->CenterPos(50, 1);
    EXPECT_EQ(history->view_x, 50 * 48 + 24 - width / 2);
    EXPECT_EQ(history->view_y, 0);
    history->CenterPos(99, 1);
    EXPECT_EQ(history->view_x, 4800 - width);
    // The view moves just far enough to leave one cell beside the target: column 9 at the left
    // edge for 10, and the end of column 61 at the right edge for 60.
    history->CheckPos(10, 0);
    EXPECT_EQ(history->view_x, 9 * 48);
    history->CheckPos(60, 0);
    EXPECT_EQ(history->view_x, 62 * 48 - width);
}

TEST_F(Maps, WeatherKeepsToItsCycleAndAnEclipseStays) {
    history->air_type = 3;
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        history->changeAir(-1, true);
        seen.insert(history->air);
    }
    EXPECT_THAT(seen, ElementsAre(Weather::Clear, Weather::Cloudy, Weather::Snow));
    history->air = Weather::Eclipse;
    history->changeAir(Weather::Rain, true);
    EXPECT_EQ(history->air, Weather::Eclipse);
}

/// A picture of that width, as a PPM file, which the loaders know by its content.
std::string picture(int width) {
    return "P6 " + std::to_string(width) + " 3 255\n" + std::string(width * 9, '\x80');
}

TEST_F(Maps, UnitSheetFallsBackOnEarlierFormsAndYieldsToASkin) {
    modConst->UNITS_SUPPORT_PNG = 1;
    putFile("img/UnitS/700_1_mov.png", picture(7));
    HistoryActor& aren = *history->actor(kAren);
    aren.unitImageId = 410;
    aren.initialJobId = 0;
    aren.jobId = 2;
    ASSERT_EQ(history->getBattleActorImageId(kAren), 6410);
    history->LoadBattleActorImage(kAren);
    putFile("img/UnitS/410_2_mov.png", picture(2));  // a sheet is read when it is first shown
    // The address falls back to 410_2, the only sheet of number 410 put here, while the picture
    // stays under the general's key, 6410.
    EXPECT_EQ(history->getBattleActorImageAddress(kAren), "UnitS/410_2");
    ASSERT_TRUE(history->unit_mov_images[6410]);
    EXPECT_EQ(history->unit_mov_images[6410]->width, 2);

    history->actorskin_list.push_back({kAren, 700, 1});
    history->LoadBattleActorImage(kAren);
    EXPECT_EQ(history->unit_mov_images[6410]->width, 7);
    history->removeBattleActorImageEx(history->unit_mov_images, kAren);
    EXPECT_FALSE(history->unit_mov_images[6410]);

    aren.faceId = aren.rImageId = 50000;
    EXPECT_FALSE(history->GetFaceImage(kAren, true));
    EXPECT_FALSE(history->GetBustImage(kAren, 3));
}

// The pictures that any game may show are read when first asked for, from the file as it is then, and stay.
TEST_F(Maps, PicturesThatAnyGameMayShowAreReadWhenFirstAskedForAndStay) {
    // Shared pictures outlive InitHistory, so a reload is needed for their slots to start unread.
    reload();
    history->InitHistory();
    putFile("img/time/1.png", picture(5));
    putFile("img/time/2.png", "no picture");
    const QVImage* first = history->time_images[0];
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width, 5);
    EXPECT_FALSE(history->time_images[1]);
    EXPECT_TRUE(history->time_images.isFree(1)) << "a picture that did not read is not read again";

    putFile("img/time/1.png", picture(6));
    history->InitHistory();
    EXPECT_EQ(history->time_images[0], first);
}

// A general's story sprites and face wait for their first showing too; a missing sprite gives the stand-in with
// a warning then, as it would have when the general came.
TEST_F(Maps, StorySpritesAndFacesAreReadWhenFirstShown) {
    modConst->PMAPOBJ_SUPPORT_PNG = 1;
    std::vector<std::string> warnings;
    engine::log::setListener([&warnings](engine::log::Level level, const std::string& line) {
        if (level == engine::log::Level::Warning) warnings.push_back(line);
    });
    HistoryActor& aren = *history->actor(kAren);
    aren.rImageId = 400;
    history->LoadBattleActorImage(kAren);
    // Number 400 stands for the files 2 * 400 + 1 = 801 and 802. The slot is taken now, but
    // nothing is read, so there is no warning yet.
    EXPECT_FALSE(history->pmapobj_images_a.isFree(400));
    EXPECT_TRUE(warnings.empty());
    putFile("img/Pmapobj/801.png", picture(4));
    ASSERT_TRUE(history->pmapobj_images_a[400]);
    EXPECT_EQ(history->pmapobj_images_a[400]->width, 4);
    const QVImage* away = history->pmapobj_images_b[400];
    ASSERT_TRUE(away) << "the stand-in for the missing 802";
    EXPECT_EQ(away->width, CreateGlobalImageFile("MissingDefaults/Pmapobj/Rf.png")->width);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], testing::HasSubstr("Rf.png"));

    // Out of the story they are freed, and read again when the story shows them.
    history->unloadStorySprites();
    EXPECT_FALSE(history->pmapobj_images_a.isFree(400));
    putFile("img/Pmapobj/801.png", picture(3));
    ASSERT_TRUE(history->pmapobj_images_a[400]);
    EXPECT_EQ(history->pmapobj_images_a[400]->width, 3);
    EXPECT_TRUE(history->pmapobj_images_b[400]);
    engine::log::setListener({});
    EXPECT_EQ(warnings.size(), 2u);
}

}  // namespace
