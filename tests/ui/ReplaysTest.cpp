/*
 * Drives the replay upload popup and the replay list against the running game and checks what
 * reaches the service. The fixture starts a new game before each test; the tests then hand the
 * popup a record, tap or click its buttons, and count the requests the service received or look at
 * the action reported to the popup's callback.
 */
#include <gtest/gtest.h>

#include "service/Service.h"
#include "state/History.h"
#include "support/RunningGame.h"
#include "ui/account/cloud/ReplayAssistantController.h"
#include "ui/account/cloud/ReplayController.h"
#include "ui/account/cloud/ReplayUploadController.h"

namespace {

class Replays : public support::RunningGame {
protected:
    void SetUp() override {
        RunningGame::SetUp();
        startNewGame();
    }

    // The record must be set before the click, since the click carries no data of its own; the
    // list is opened only after the wait, so that the upload is already in it.
    void uploadAndList(const std::string& record) {
        popup.setUploadInfo(record, 0, 0, 7);
        popup.buttonClick(ReplayUploadController::kUpload);
        play("wait 120");
        ReplayController::getInstance()->show(true, ReplayController::kAny, ReplayController::kAny);
        play("wait-for listViewCell\n wait 60");
    }

    ReplayUploadController& popup = *ReplayUploadController::getInstance();
};

TEST_F(Replays, AnUploadIsSentOnceAndADamagedOneLeavesTheGameAlone) {
    history->SetMoney(77);
    uploadAndList("not a replay");
    shot("replays");
    // A second click on the same record must send nothing, so the count below stays at one.
    popup.buttonClick(ReplayUploadController::kUpload);
    play("wait 120\n tap listViewCell\n wait-for text cannot be played\n expect money 77");
    EXPECT_EQ(service().received("/uploadreplay").size(), 1u);
    EXPECT_FALSE(ReplayAssistantController::getInstance()->isShown());

    // A name that climbs out of its folder must not become a request to another endpoint; the
    // steps give such a request time to arrive before the check.
    ReplayController::getInstance()->sendHttpGetReplayFile("../getprofile");
    step(4);
    EXPECT_TRUE(service().received("/getprofile").empty());
}

TEST_F(Replays, EveryVictoryOffersSavingAgain) {
    std::string heard;
    popup.show(true, [&](const std::string& action) { heard = action; });
    popup.hideCunDang();
    play("wait 2\n expect not Button_bc\n key back");
    EXPECT_EQ(heard, ReplayUploadController::kContinue);

    // Hiding the save button lasts for one showing: after hideCunDang the next show must bring
    // Button_bc back.
    popup.show(true, [&](const std::string& action) { heard = action; });
    play("wait 2\n tap Button_bc");
    shot("victory-save");
    EXPECT_EQ(heard, ReplayUploadController::kSave);
    EXPECT_TRUE(popup.isShown());
}

TEST_F(Replays, TheVictoryPopupUploadsTheReplayOfItsOwnBattleOnly) {
    popup.setUploadInfo("a record", 0, 0, 3);
    popup.show(true, {});
    play("wait 2\n tap Button_sc\n wait 120\n key back\n wait 2");
    EXPECT_EQ(service().received("/uploadreplay").size(), 1u);

    // A battle that was not recorded hands over nothing.
    popup.show(true, {});
    play("wait 2\n expect not Button_sc\n expect Button_jx");
}

}  // namespace
