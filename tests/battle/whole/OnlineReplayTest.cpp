// A battle's replay through the replay service: uploaded, listed, watched and left.
#include "battle/BattleReplay.h"
#include "battle/whole/ScriptedBattle.h"
#include "service/Service.h"
#include "ui/account/cloud/ReplayAssistantController.h"
#include "ui/account/cloud/ReplayController.h"
#include "ui/account/cloud/ReplayUploadController.h"

using namespace support::sample;

namespace {

using OnlineReplay = ScriptedBattle;

// Fifteen rounds leave the battle well short of its limit when the test stops in round 2, so there
// is still a game in progress to come back to.
constexpr std::string_view kSkirmish = R"(
    background map=1
    battle rounds=15 enemyLeader=grask ownLeader=aren-holt
    place 0 6 5
    place 1 5 4
    enemies {
        unit grask 19 7 ai=hold
        unit raider1 9 5
    })";

TEST_F(OnlineReplay, AnUploadedReplayIsListedPlaysPausesAndGivesTheGameBack) {
    begin({kAren, kBrisa}, kSkirmish);
    // Aren's wait puts an order of the player's own into the record, before the phase is ended.
    play("tap-general aren-holt\ntap-general aren-holt\ntap-action wait\nwait-for awaits orders");
    endPhase();
    play("wait-for round 2\nwait-for awaits orders");
    const std::string record = replay.stopSaveReplay();
    // Set only after the record is taken, so the playback cannot bring this sum about: finding
    // 4321 at the end shows that the player's own game came back.
    history->SetMoney(4321);

    ReplayUploadController& popup = *ReplayUploadController::getInstance();
    popup.setUploadInfo(record, 0, 0, 2);
    popup.buttonClick(ReplayUploadController::kUpload);
    play("wait 60");
    ReplayController::getInstance()->show(true, ReplayController::kAny, ReplayController::kAny);
    play("wait-for listViewCell\nwait 60");
    shot("replay-list");
    play("tap listViewCell\nwait-for zan_ting\nexpect screen BattleScreen");
    // The two buttons take each other's place, so each one's absence is checked along with the
    // other's presence.
    play("tap zan_ting\nwait 2\nexpect kai_shi\nexpect not zan_ting");
    EXPECT_TRUE(replay.paused);
    shot("replay-paused");
    play("tap kai_shi\nwait 2\nexpect zan_ting\ntap guan_bi\nwait 10");
    EXPECT_EQ(replay.mode, BattleReplay::Mode::Off);
    // Round 2, awaiting orders, is where the battle stood when its record was taken.
    play("wait-for awaits orders\nexpect round 2\nexpect money 4321\nexpect not zan_ting");
}

}  // namespace
