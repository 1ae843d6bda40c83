#include <gmock/gmock.h>

#include "app/ScreenId.h"
#include "data/ModConst.h"
#include "platform/engine/backend/WindowPointer.h"
#include "platform/engine/input/LongPress.h"
#include "screens/classic/generals/ActorInfoController_yv.h"
#include "support/BattleStage.h"
#include "support/SampleWorld.h"
#include "support/WindowEvents.h"

namespace {

using namespace support::window;

struct Case {
    const char* variant;
    /// The old dialog that the battle paints itself, in place of the layout's details.
    bool handDrawn;
};

void PrintTo(const Case& held, std::ostream* out) {
    *out << held.variant << (held.handDrawn ? " with the hand-drawn details" : "");
}

/// A battle of the variant that waits for the player's first choice, with Ilvane on the field, and the window's mouse.
class HeldPress : public support::BattleStage, public testing::WithParamInterface<Case> {
protected:
    HeldPress() : BattleStage(GetParam().variant) {}
    void SetUp() override {
        BattleStage::SetUp();
        openBattle();
        place(support::sample::kIlvane, Side::Own, 3, 3);
        modConst->IS_SUPPORT_STUNT_INFO = GetParam().handDrawn ? 1 : 0;
        step(2);
    }

    void deliver(const SDL_Event& event) { pointer.deliver(event, runtime()); }
    bool detailsShow() {
        return GetParam().handDrawn ? chess().getScreenByID(ScreenId::ActorInfoWithStunt) != nullptr
                                    : ActorInfoController_yv::getInstance()->isViewVisible();
    }

    engine::WindowPointer pointer;
};

// A finger held on a general opens its details; a window switcher then takes the focus and the pointer, and the button
// is let go there: SDL reports the focus lost and nothing more. The battle holds that press no longer: no right press
// comes of it, the logo of a finger resting on the screen never shows, and the click after the player's return, which
// SDL reports by its release alone, releases nothing. The next hold opens the details again.
TEST_P(HeldPress, EndsWhenTheWindowLosesSightOfIt) {
    const DPoint cell = middleOf(3, 3);
    const engine::Vec2 general = pixelAt(cell.x, cell.y);
    const auto hold = [&] {
        deliver(down(general));
        // A hand never rests quite still.
        for (int tick = 0; tick <= engine::LongPress::kTicks; ++tick) {
            deliver(motion(general + engine::Vec2(static_cast<float>(tick % 3), 0)));
            step();
        }
    };
    hold();
    ASSERT_TRUE(detailsShow());

    deliver(changed(SDL_WINDOWEVENT_FOCUS_LOST));
    step(14'000);
    EXPECT_EQ(chess().getScreenByID(ScreenId::SeeLogo), nullptr);
    EXPECT_FALSE(chess().rightPressed);
    EXPECT_FALSE(chess().pointerDown);

    deliver(changed(SDL_WINDOWEVENT_FOCUS_GAINED));
    deliver(motion(general));
    deliver(up(general));
    step(2);
    EXPECT_EQ(chess().getScreenByID(ScreenId::SeeLogo), nullptr);
    EXPECT_FALSE(pointer.isHeld(engine::MouseButton::Left));

    if (GetParam().handDrawn) chess().removeScreen(chess().getScreenByID(ScreenId::ActorInfoWithStunt), true);
    ActorInfoController_yv::getInstance()->show(false);
    step(2);
    ASSERT_FALSE(detailsShow());
    hold();
    deliver(up(general));
    EXPECT_TRUE(detailsShow());
}

INSTANTIATE_TEST_SUITE_P(Variants, HeldPress,
                         testing::Values(Case{"classic", false}, Case{"oldest", false}, Case{"modern", false},
                                         Case{"newest", false}, Case{"classic", true}, Case{"modern", true}),
                         [](const testing::TestParamInfo<Case>& held) {
                             return std::string(held.param.variant) + (held.param.handDrawn ? "HandDrawn" : "");
                         });

}  // namespace
