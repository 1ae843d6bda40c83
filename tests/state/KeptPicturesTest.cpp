#include "core/ChessFile.h"
#include "data/ModConst.h"
#include "graphics/QVImage.h"
#include "platform/engine/system/MainThread.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/history/KeptPictures.h"
#include "state/history/UnitSheets.h"
#include "support/SampleWorld.h"

using namespace support::sample;

namespace {

constexpr Pixel kMark = Pixel::opaque(1, 2, 3);

class KeptPictures : public support::SampleWorld {
protected:
    /// Loads a new game with the general's sheet, as a load does it while it holds the old game's pictures, and marks
    /// the sheet. Whether the mark of the sheet before was on it: a picture read again from its file has none.
    bool keptTheMark(bool holding) {
        std::optional<kept_pictures::Holding> held;
        if (holding) held.emplace();
        history->InitHistory();
        history->LoadBattleActorImage(kAren);
        return sheetKeptTheMark();
    }

    /// Once the pictures being read have come, whether Aren's walking sheet bears the mark, which it then gets.
    static bool sheetKeptTheMark() {
        engine::MainThread::waitForBackgroundWork();
        QVImage* sheet = history->unit_mov_images[history->getBattleActorImageId(kAren)];
        if (!sheet) return false;
        const bool marked = sheet->row(0)[0] == kMark;
        sheet->row(0)[0] = kMark;
        return marked;
    }

    /// The file of Aren's walking sheet.
    static std::string sheetFile() {
        return "img/" + history->getBattleActorImageAddress(kAren) + "_mov" +
               (modConst->UNITS_SUPPORT_PNG != 0 ? ".png" : ".bmp");
    }
};

TEST_F(KeptPictures, ALoadTakesUpTheOldGamesPicturesWhileTheirFilesAreAsTheyWere) {
    EXPECT_FALSE(keptTheMark(false));
    EXPECT_TRUE(keptTheMark(true));
    EXPECT_FALSE(keptTheMark(false)) << "a new game reads its pictures";

    // The same bytes from another file, as a patch in front of the game's files gives them.
    const std::string sheet = sheetFile();
    putFile(sheet, ChessReadFile(sheet).value());
    EXPECT_FALSE(keptTheMark(true)) << "read from the patch";
    EXPECT_TRUE(keptTheMark(true));
    putFile(sheet, ChessReadFile(sheet).value() + "changed");
    EXPECT_FALSE(keptTheMark(true)) << "the file changed since";
}

// The sortie refreshes the walking sheet of each general it offers: a sheet whose file is as it was stays, and one
// whose file changed, or a general who now wears a skin, is read again.
TEST_F(KeptPictures, ARefreshReadsASheetAgainOnlyWhenItsFileOrTheGeneralsSheetChanged) {
    history->InitHistory();
    const auto refreshedKeptTheMark = [] {
        unit_sheets::refresh(history->unit_mov_images, kAren, "mov");
        return sheetKeptTheMark();
    };
    EXPECT_FALSE(refreshedKeptTheMark());
    EXPECT_TRUE(refreshedKeptTheMark());
    EXPECT_TRUE(refreshedKeptTheMark());

    const std::string sheet = sheetFile();
    putFile(sheet, ChessReadFile(sheet).value() + "changed");
    EXPECT_FALSE(refreshedKeptTheMark()) << "the file changed since";
    EXPECT_TRUE(refreshedKeptTheMark());

    history->actorskin_list.push_back({static_cast<int16_t>(kAren), 401, 1, 0});
    EXPECT_FALSE(refreshedKeptTheMark()) << "the skin's sheet";
    EXPECT_TRUE(refreshedKeptTheMark());
}

/// The scene's picture and the faces of a battle's generals, as a save of the same battle brings them back.
TEST_F(KeptPictures, ALoadKeepsTheScenePictureAndTheFacesWhileTheirFilesAreAsTheyWere) {
    history->InitHistory();
    history->game_state = GameState::Battle;
    history->bg_id = 1;
    history->GenerateMapArray(0);
    HistoryActor& aren = *history->actor(kAren);
    aren.side = aren.colorSide = Side::Own;
    history->battle_own.add(&aren);
    ASSERT_TRUE(history->SaveHistory(1));

    const int face = history->getFaceNumber(kAren);
    const auto pictures = [face] { return std::array{history->map_image.get(), history->face_images[face]}; };
    // Marks both pictures and loads the save again: which of them kept their marks.
    const auto keptMarks = [&] {
        for (QVImage* picture : pictures()) picture->row(0)[0] = kMark;
        EXPECT_TRUE(history->LoadHistory(1));
        engine::MainThread::waitForBackgroundWork();
        std::array<bool, 2> kept{};
        for (int i = 0; i < 2; ++i) kept[i] = pictures()[i] && pictures()[i]->row(0)[0] == kMark;
        return kept;
    };
    ASSERT_TRUE(history->LoadHistory(1));
    ASSERT_TRUE(pictures()[0] && pictures()[1]);
    EXPECT_EQ(keptMarks(), (std::array{true, true}));

    const std::string scene = modConst->IS_SUPPORT_JPG != 0 ? "img/HM/1.jpg" : "img/HM/1.bmp";
    putFile(scene, ChessReadFile(scene).value() + "changed");
    EXPECT_EQ(keptMarks(), (std::array{false, true})) << "the scene's file changed since";
    history->releaseMapImages();
    history->map_image = CreateGlobalImage("Logo/7");
    EXPECT_EQ(keptMarks(), (std::array{false, true})) << "another picture took the scene's place";
}

}  // namespace
