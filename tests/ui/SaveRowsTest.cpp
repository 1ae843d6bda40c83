/*
 * Checks the package save screen in two ways: that its list reads a save only when the row comes
 * into view, and that a game sent to the cloud can be loaded once the device's save files are
 * gone. Both tests start from a cloud story with known scene, level and money, and reach the
 * screen through GameSave, opened for saving or for loading.
 */
#include <filesystem>

#include "app/Localization.h"
#include "data/ChessData.h"
#include "net/HttpManager.h"
#include "platform/ui/Ui.h"
#include "service/Service.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "support/RunningGame.h"
#include "ui/account/cloud/StoreManager.h"
#include "ui/account/saves/GameSave.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kToken = "rows";
// The two sums differ so that a load which changed nothing would be noticed.
constexpr int kSavedMoney = 2468, kLaterMoney = 13;

/// The package save screen, whose hundred rows are read as they scroll into view.
class SaveRows : public support::RunningGame {
protected:
    SaveRows() : RunningGame("modern") {}

    void SetUp() override {
        RunningGame::SetUp();
        startCloudStory(kToken, {.scene = "Tarn Ford", .level = 4, .money = kSavedMoney});
        StoreManager::getInstance()->getPermission({});
        step(5);
        player().setPatience(300);
    }

    void open(LOADSAVETYPE type) {
        GameSave::getInstance()->setShowTypeAndShow(type);
        step(5);
    }
    // Both saving and loading ask a question first, so the tap on the target is followed by one on
    // the confirming text.
    void confirm(const std::string& target) {
        play("tap " + target + "\nwait 40\ntap text \"" + LL("queding") + "\"\nwait 10");
    }
    ui::List& rows() { return *ui::require<ui::List>(GameSave::getInstance()->component(), "list_items"); }
    std::string textOfRow(int index) {
        // Rows count from 0 and slots from 1, so slot 70 is row 69. The row is scrolled into view
        // and given two steps to fill before its text is read.
        rows().scrollToView(index, false, true);
        step(2);
        return ui::require(rows().getItem(index), "text_name")->getText();
    }

    /// Every save file of the data folder.
    int removeSaveFiles() {
        // Paths are gathered before anything is removed, because whether a directory iterator
        // still visits files deleted during its walk is unspecified.
        std::vector<fs::path> saves;
        for (const fs::directory_entry& file : fs::recursive_directory_iterator(data.path()))
            if (file.path().extension() == ".LM") saves.push_back(file.path());
        for (const fs::path& file : saves) fs::remove(file);
        return static_cast<int>(saves.size());
    }
};

TEST_F(SaveRows, OnlyTheRowsInViewAreRead) {
    open(GAMELOAD);
    EXPECT_LT(rows().numChildren(), 20);

    // Written after the list opened: a row read at the opening stays empty, a row far below is read when it comes.
    ASSERT_TRUE(history->SaveHistory(2));
    ASSERT_TRUE(history->SaveHistory(70));
    EXPECT_EQ(textOfRow(69), "Tarn Ford Dawn");
    shot("save_rows_far");
    EXPECT_EQ(textOfRow(1), LL("weishiyongjilu"));

    // Opening the list again reads its rows afresh, so slot 2 now shows its save.
    open(GAMELOAD);
    EXPECT_EQ(textOfRow(1), "Tarn Ford Dawn");
}

TEST_F(SaveRows, TheCloudGivesBackTheGameAfterTheLocalFilesAreGone) {
    ASSERT_TRUE(history->SaveHistory(SaveSlot::Auto));
    open(GAMESAVE);
    play("tap btn_cloud\nwait-for btn_save");
    confirm("btn_save");
    play("wait-for text \"" + LL("shangchuanchenggong") + "\"");

    ASSERT_GT(removeSaveFiles(), 0);
    // Money and level move away from the saved 2468 and 4, so only the cloud's copy can bring them
    // back.
    history->SetMoney(kLaterMoney);
    history->actor(0)->SetActorLv(9);
    step(200);
    open(GAMELOAD);
    play("tap btn_cloud\nwait-for btn_save\nexpect text LV.4");
    confirm("btn_save");
    EXPECT_EQ(history->GetMoney(), kSavedMoney);
    EXPECT_EQ(history->actor(0)->GetActorLv(), 4);
}

}  // namespace
