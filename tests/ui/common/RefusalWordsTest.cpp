#include <json/value.h>

#include <nlohmann/json.hpp>

#include <string>

#include "core/JsonAccess.h"
#include "net/FormPost.h"
#include "screens/classic/menu/MenuActions.h"
#include "service/Service.h"
#include "state/History.h"
#include "support/RunningGame.h"
#include "ui/events/leaderboards/RankController.h"

namespace {

class RefusalWords : public support::RunningGame {};

// Every shape in which the services give their reasons reads the same way, and a refusal without one reads the
// screen's own word, or the game's, never nothing.
TEST_F(RefusalWords, EveryShapeOfAReasonIsReadAndNoneIsEmpty) {
    const struct {
        const char* reply;
        const char* words;
    } cases[] = {
        {R"({"status": -1, "message": "Closed today."})", "Closed today."},
        {R"({"status": -1, "message": {"err_msg": "Too soon."}})", "Too soon."},
        {R"({"status": -1, "message": {"err_message": "Sold out."}})", "Sold out."},
        {R"({"code": 0, "msg": "Not yours."})", "Not yours."},
        {R"({"status": 0, "err_msg": "Not open."})", "Not open."},
        {R"({"status": -1, "message": {"cardList": []}})", "The fallback."},
        {R"({"status": -1, "message": ""})", "The fallback."},
        {R"([])", "The fallback."},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.reply);
        Json::Value reply;
        ASSERT_TRUE(js::parse(one.reply, reply));
        EXPECT_EQ(online::refusalWords(reply, "The fallback."), one.words);
        EXPECT_EQ(online::refusalWords(nlohmann::json::parse(one.reply), "The fallback."), one.words);
    }
    EXPECT_EQ(online::refusalWords(Json::Value()), "Network error.");
}

// The older boards' name question, refused without a reason, says that the name was not taken rather than an empty
// word; with the service's reason, that reason.
TEST_F(RefusalWords, ARefusedNameSaysSoWithOrWithoutAReason) {
    startNewGame();
    history->leaderboardName.clear();
    bool withReason = false;
    for (const char* path : {"/ranksys/setUserInfo", "/setUserInfo"})
        service().setHandler(path, [&withReason](service::Call&) {
            return service::Reply(withReason ? service::Json{{"status", -1}, {"message", "That name is taken."}}
                                             : service::Json{{"status", -1}});
        });
    menu::attachAndShow<RankController>();
    play(
        "wait-for Panel_2\nwait 60\ntap Panel_2/Image_2\ntype Ada\ntap Panel_2/Button_1\n"
        "wait-for text \"The name was not taken.\"\nexpect Panel_2\nwait 300");
    withReason = true;
    play("tap Panel_2/Button_1\nwait-for text \"That name is taken.\"");
}

}  // namespace
