#include "platform/engine/scene/Node.h"
#include "play/Nodes.h"
#include "scenes/RedeScreen.h"
#include "support/RunningGame.h"
#include "support/ScreenBoxes.h"

namespace {

class CountSlider : public support::RunningGame {
protected:
    CountSlider() : RunningGame("modern") {}
};

// The count that a buy pane's slider shows stands beside its bar, where the knob never covers it, wherever it is
// dragged; the mall's exchange pane counts with the same slider.
TEST_F(CountSlider, TheCountStandsBesideTheBar) {
    startNewGame();
    chess().open<RedeScreen>();
    play(
        "until \"awaits choice\" if \"awaits talk\" tap 675 300\nchoose 1\n"
        "until \"awaits menu\" if \"awaits talk\" tap 675 300\nwait 30\n"
        "tap btn_shangCheng\nwait-for view_shangChengUI\nwait 20\ntap text \"Healing Herb\"\nwait 10\n"
        "drag view_shuLiangTiaoZheng/slider_gouMaiShuLiang 0 0\nwait 5");
    engine::Node* bar = play::findNode("view_shuLiangTiaoZheng/slider_gouMaiShuLiang");
    const engine::Node* count = play::findNode("view_shuLiangTiaoZheng/slider_gouMaiShuLiang/title");
    ASSERT_TRUE(bar && count);
    ASSERT_TRUE(play::findText("50/99", bar));
    EXPECT_FALSE(support::screenBoxOf(count).intersectsRect(support::screenBoxOf(bar)));
}

}  // namespace
