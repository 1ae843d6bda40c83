#include "platform/engine/input/EventDispatcher.h"
#include "platform/engine/scene/Menu.h"
#include "platform/engine/system/Clock.h"
#include "platform/engine/text/TextField.h"
#include "platform/engine/text/Utf8.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class Input : public support::EngineTest {
protected:
    /// Notes its letter when a touch begins, and in upper case when it ends.
    TouchListener* listen(Node* node, char letter) {
        auto* listener = TouchListener::create();
        listener->onTouchBegan = [this, letter](Touch&) { return heard += letter, true; };
        listener->onTouchEnded = [this, letter](Touch&) { heard += static_cast<char>(std::toupper(letter)); };
        node->addEventListener(listener);
        return listener;
    }

    EventDispatcher& dispatcher = *EventDispatcher::getInstance();
    std::string heard;
};

TEST_F(Input, TouchesGoFrontToBackAndSwallowingCanBeDecidedLate) {
    Node* front = add(Node::create(), {}, 1);
    Node* behind = Node::create();
    front->addChild(behind, -1);
    listen(add(Node::create()), 'c');
    listen(front, 'a');
    TouchListener* gate = listen(behind, 'b');
    gate->onTouchBegan = [&](Touch& touch) {
        gate->setSwallowTouches(touch.getLocationInView().y < 50);
        return true;
    };
    tap({10, 10});
    EXPECT_EQ(std::exchange(heard, ""), "acABC");
    tap({10, 90});
    EXPECT_EQ(heard, "aAB");
}

TEST_F(Input, ListenersChangeInsideADispatchAndADisabledDispatcherIsSilent) {
    CustomListener* second = nullptr;
    CustomListener* first = dispatcher.addCustomEventListener("news", [&](EventCustom* event) {
        dispatcher.removeEventListener(first);
        dispatcher.removeEventListener(second);
        dispatcher.addCustomEventListener("news", [&](EventCustom*) { heard += '3'; });
        heard += *static_cast<char*>(event->getUserData());
    });
    second = dispatcher.addCustomEventListener("news", [&](EventCustom*) { heard += '2'; });
    char payload = '1';
    dispatcher.dispatchCustomEvent("news", &payload);
    dispatcher.dispatchCustomEvent("other");
    dispatcher.dispatchCustomEvent("news");
    EXPECT_EQ(heard, "13");

    listen(scene, 'a');
    dispatcher.setEnabled(false);
    dispatcher.dispatchCustomEvent("news");
    tap({5, 5});
    EXPECT_EQ(heard, "13");
}

TEST_F(Input, AMenuItemFiresOnlyWhenTheFingerLiftsOnIt) {
    MenuItemImage* item = MenuItemImage::create("", "", [&](Node* sender) {
        heard += '!';
        sender->getParent()->removeFromParent();
    });
    item->setContentSize({20, 20});
    scene->addChild(Menu::create({item}));
    touch(TouchPhase::Began, {50, 50});
    touch(TouchPhase::Moved, {90, 50});
    touch(TouchPhase::Ended, {90, 50});
    touch(TouchPhase::Began, {50, 50});
    runtime.enterBackground();
    runtime.enterForeground();
    touch(TouchPhase::Ended, {50, 50});
    EXPECT_EQ(heard, "");
    tap(item->getTouchableCenter());
    tap({50, 50});
    EXPECT_EQ(heard, "!");
}

// A double tap on a button that opens a screen opens it once: its second tap does not also press what the new screen
// has under the finger, and the tap after it is heard again. A tap elsewhere, a later one, or a double tap that opened
// nothing is heard.
TEST_F(Input, TheTapThatOpensAScreenIsNotAlsoATapOnIt) {
    enum class Opens { Never, OnThePress, OnTheRelease, AfterTheGap };
    struct Case {
        const char* what;
        Opens opens;
        int gapTicks;  ///< Between the first tap and the second.
        Vec2 second;
        bool keyBetween;
        int tapsHeard;  ///< Of the three: the first, and twice at the second point.
    };
    const Case cases[] = {
        {"a double tap", Opens::OnTheRelease, 2, {52, 51}, false, 2},
        {"a tap elsewhere", Opens::OnTheRelease, 2, {90, 10}, false, 3},
        {"a later tap", Opens::OnTheRelease, Clock::kTicksPerSecond, {50, 50}, false, 3},
        {"a double tap that opened nothing", Opens::Never, 0, {50, 50}, false, 3},
        {"a screen that opens on the press", Opens::OnThePress, 0, {50, 50}, false, 2},
        {"a screen that a reply opens just after the release", Opens::AfterTheGap, 1, {50, 50}, false, 2},
        {"a screen that a slower reply opens a few ticks after the release", Opens::AfterTheGap, 4, {50, 50}, false, 2},
        {"a key between the taps", Opens::OnTheRelease, 0, {50, 50}, true, 3},
        {"a key before a reply's screen", Opens::AfterTheGap, 0, {50, 50}, true, 3},
    };
    TouchListener* opener = listen(scene, 'a');
    for (const Case& c : cases) {
        // The first tap opens the screen, at the moment that the case gives.
        bool opening = true;
        const auto open = [&](Opens when) {
            if (c.opens == when && std::exchange(opening, false)) dispatcher.noteScreenOpened();
        };
        opener->onTouchBegan = [&](Touch&) {
            heard += 'a';
            open(Opens::OnThePress);
            return true;
        };
        opener->onTouchEnded = [&](Touch&) {
            heard += 'A';
            open(Opens::OnTheRelease);
        };
        runtime.step(Clock::kTicksPerSecond);
        heard.clear();
        tap({50, 50});
        if (c.keyBetween) dispatcher.dispatchKey(KeyCode::Back, true);
        runtime.step(c.gapTicks);
        open(Opens::AfterTheGap);
        tap(c.second);
        tap(c.second);
        std::string wanted;
        for (int tap = 0; tap < c.tapsHeard; ++tap) wanted += "aA";
        EXPECT_EQ(heard, wanted) << c.what;
    }
}

// An engine that ends, as a run's does, takes its taps with it: the first screen and tap of the next one in the same
// process make no double tap with the last tap before the end.
TEST_F(Input, AnEngineStartedAgainRemembersNoTapOfTheOneBefore) {
    listen(scene, 'a');
    tap({50, 50});
    director.reset();
    director.setDesignResolutionSize(100, 100, ResolutionPolicy::ShowAll);
    scene = Scene::create();
    director.runWithScene(scene);
    runtime.step();
    listen(scene, 'b');
    dispatcher.noteScreenOpened();
    tap({50, 50});
    EXPECT_EQ(heard, "aAbB");
}

TEST_F(Input, AnAttachedFieldTakesTheKeyboardByWholeCharacters) {
    auto* keys = KeyboardListener::create();
    keys->onKeyPressed = [&](KeyCode key, Event&) { heard += key == KeyCode::Back ? '<' : '?'; };
    scene->addEventListener(keys);
    TextField* field = add(TextField::create("Name"));
    field->setMaxLength(3);
    field->onInsert = [](std::string_view text) { return text != "#"; };
    runtime.text("early");
    ASSERT_TRUE(field->attachWithIME());
    runtime.text("#");
    runtime.text("a赵子龙");
    runtime.key(KeyCode::Backspace, true);
    runtime.key(KeyCode::Enter, true);
    runtime.key(KeyCode::Back, true);
    EXPECT_EQ(field->getString(), "a赵");
    EXPECT_EQ(heard, "<");

    // Back while typing ends the typing and reaches the screens too: no keyboard stands here to put away first.
    ASSERT_TRUE(field->attachWithIME());
    runtime.key(KeyCode::Back, true);
    EXPECT_EQ(TextField::getAttached(), nullptr);
    EXPECT_EQ(heard, "<<");

    field->attachWithIME();
    field->removeFromParent();
    EXPECT_EQ(TextField::getAttached(), nullptr);
}

TEST(Text, WrapsBetweenWordsAndChineseCharacters) {
    const std::pair<const char*, const char*> cases[] = {
        {"one two three", "one two|three|"},    {"天下大势分久必合", "天下大势|分久必合|"},
        {"天下大势，分久", "天下大|势，分久|"}, {"a\n\nb", "a||b|"},
        {"00000000000", "0000000|0000|"},       {"", ""},
    };
    for (const auto& [text, wanted] : cases) {
        const TextLayout layout = TextLayout::of(text, {.size = 20}, 85);
        std::string lines;
        for (const auto& line : layout.lines) lines += line.text + '|';
        EXPECT_EQ(lines, wanted);
        EXPECT_LE(layout.size.width, 85);
    }
    EXPECT_EQ(utf8::decode("a\xE4\xB8z\xC0\x80\xF0\x9F\x98\x80"), U"a\uFFFDz\uFFFD\U0001F600");
}

}  // namespace
