#include <gmock/gmock.h>

#include <array>
#include <cstdlib>
#include <span>

#include "platform/engine/actions/Actions.h"
#include "platform/engine/backend/ShownFrame.h"
#include "platform/engine/effects/ParticleSystem.h"
#include "platform/engine/scene/Layer.h"
#include "platform/engine/scene/Sprite.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/text/Label.h"
#include "support/EngineTest.h"
#include "support/Paths.h"

using namespace engine;
using namespace engine::color;

namespace {

class StillFrames : public support::EngineTest {
protected:
    FrameLayout layout() const {
        return {director.getFrameSize(), director.getViewport(), director.getWinSize(),
                static_cast<float>(director.getTotalFrames()) * Director::kTickSeconds};
    }

    /// One tick; whether its frame would change what the window shows, which it then shows.
    bool tickChanges() {
        runtime.step();
        const bool changed = shown.wouldChange(director.getLastFrame(), layout());
        shown.remember(director.getLastFrame(), layout());
        return changed;
    }

    ShownFrame shown;
    Image red{4, 4, kRed}, green{4, 4, kGreen};
};

TEST_F(StillFrames, AStillSceneIsDrawnOnceAndEveryChangeAgain) {
    LayerColor* ground = add(LayerColor::create(kBlue, 50, 50));
    Sprite* canvas = add(Sprite::createWithTexture(Texture::createWithPixels(red.pixels.data(), 4, 4)), {70, 70});
    Label* label = add(Label::create("one", 12), {20, 80});
    EXPECT_TRUE(tickChanges());
    EXPECT_FALSE(tickChanges());
    EXPECT_FALSE(tickChanges());

    ground->setPositionX(1);
    EXPECT_TRUE(tickChanges());
    EXPECT_FALSE(tickChanges());
    label->setString("two");
    EXPECT_TRUE(tickChanges());
    EXPECT_FALSE(tickChanges());

    // The frame buffer of the hand-drawn screens hands over its pixels every tick, mostly the same ones.
    canvas->getTexture()->updatePixelsLater(red.pixels.data(), 4, 4);
    EXPECT_FALSE(tickChanges());
    canvas->getTexture()->updatePixelsLater(green.pixels.data(), 4, 4);
    EXPECT_TRUE(tickChanges());
    canvas->getTexture()->updatePixels(green.pixels.data(), 4, 4);
    EXPECT_FALSE(tickChanges());

    auto* ink = ShaderProgram::create("uniform vec3 u_ink; void main() { gl_FragColor = vec4(u_ink, 1.0); }");
    ink->setUniform("u_ink", {0, 1, 0});
    ground->setShaderProgram(ink);
    EXPECT_TRUE(tickChanges());
    ink->setUniform("u_ink", {0, 1, 0});
    EXPECT_FALSE(tickChanges());
    ink->setUniform("u_ink", {1, 0, 0});
    EXPECT_TRUE(tickChanges());
    ground->setShaderProgram(
        ShaderProgram::create("uniform float u_time; void main() { gl_FragColor = vec4(fract(u_time)); }"));
    tickChanges();
    EXPECT_TRUE(tickChanges());
    ground->setShaderProgram(nullptr);
    tickChanges();

    // What moves is drawn every tick while it moves.
    canvas->runAction(act::moveBy(10 * Director::kTickSeconds, {10, 0}));
    int moving = 0;
    for (int tick = 0; tick < 20; ++tick) moving += tickChanges();
    EXPECT_GE(moving, 9);
    EXPECT_LE(moving, 11);

    director.setFrameSize({300, 200});
    EXPECT_TRUE(tickChanges());
    EXPECT_FALSE(tickChanges());
    shown.forget();
    EXPECT_TRUE(tickChanges());
}

TEST_F(StillFrames, AChangeOfAFewPixelsDamagesOnlyTheirPlace) {
    // The frame buffer of the hand-drawn screens, 50 by 40 pixels, drawn twice its size.
    Image frame(50, 40, kRed);
    Texture* pixels = Texture::createWithPixels(frame.pixels.data(), frame.width, frame.height);
    Sprite* screen = add(Sprite::createWithTexture(pixels), {50, 50});
    screen->setScale(2);
    EXPECT_TRUE(tickChanges());
    EXPECT_FALSE(shown.getDamage());
    const Rect box = screen->getBoundingBox();
    const auto pixelAt = [&](int x, int y) { return Rect(box.minX() + 2 * x, box.maxY() - 2 * (y + 1), 2, 2); };
    const auto expectDamage = [&](const Rect& expected) {
        ASSERT_TRUE(shown.getDamage());
        EXPECT_NEAR(shown.getDamage()->minX(), expected.minX(), 0.01);
        EXPECT_NEAR(shown.getDamage()->minY(), expected.minY(), 0.01);
        EXPECT_NEAR(shown.getDamage()->maxX(), expected.maxX(), 0.01);
        EXPECT_NEAR(shown.getDamage()->maxY(), expected.maxY(), 0.01);
    };

    // A lantern's glow of one pixel, then of two apart: the box around them, and the picture's own change with it.
    frame.set(45, 3, kGreen);
    pixels->updatePixelsLater(frame.pixels.data(), frame.width, frame.height);
    EXPECT_TRUE(tickChanges());
    expectDamage(pixelAt(45, 3));
    EXPECT_EQ(pixels->getShownChange(), Rect());
    frame.set(40, 10, kGreen);
    frame.set(47, 12, kBlue);
    pixels->updatePixelsLater(frame.pixels.data(), frame.width, frame.height);
    EXPECT_TRUE(tickChanges());
    const Rect from = pixelAt(40, 10), to = pixelAt(47, 12);
    expectDamage(Rect(from.minX(), to.minY(), to.maxX() - from.minX(), from.maxY() - to.minY()));
    pixels->updatePixelsLater(frame.pixels.data(), frame.width, frame.height);
    EXPECT_FALSE(tickChanges());

    // What moves damages where it was and where it is.
    LayerColor* spark = add(LayerColor::create(kBlue, 4, 4), {10, 10});
    tickChanges();
    spark->setPositionX(20);
    EXPECT_TRUE(tickChanges());
    expectDamage(Rect(10, 10, 14, 4));

    // Beneath flat colour that covers it whole, a change shows nowhere; beneath a faint one, it shows.
    LayerColor* cover = add(LayerColor::create(kBlue, 100, 100));
    tickChanges();
    frame.set(20, 20, kBlue);
    pixels->updatePixelsLater(frame.pixels.data(), frame.width, frame.height);
    EXPECT_TRUE(tickChanges());
    EXPECT_EQ(shown.getDamage(), Rect());
    cover->setOpacity(128);
    tickChanges();
    frame.set(20, 20, kRed);
    pixels->updatePixelsLater(frame.pixels.data(), frame.width, frame.height);
    EXPECT_TRUE(tickChanges());
    expectDamage(pixelAt(20, 20));
    cover->removeFromParent();
    tickChanges();

    // A new size of the picture is all of it, as is another layout.
    Image larger(60, 40, kRed);
    pixels->updatePixels(larger.pixels.data(), larger.width, larger.height);
    EXPECT_TRUE(tickChanges());
    expectDamage(screen->getBoundingBox());
    director.setFrameSize({300, 200});
    EXPECT_TRUE(tickChanges());
    EXPECT_FALSE(shown.getDamage());
}

TEST_F(StillFrames, APictureToldWherePixelsWereWrittenComparesThoseAlone) {
    // As the frame buffer of the hand-drawn screens, which names the places of its figures and texts, far apart.
    Image frame(12, 4, kBlue);
    const Ref<Texture> pixels = Texture::createWithPixels(frame.pixels.data(), frame.width, frame.height);
    const std::array places{Rect(0, 0, 2, 2), Rect(9, 2, 2, 2)};
    const auto handOver = [&](std::span<const Rect> written) {
        pixels->takeShownChange();
        pixels->updatePixelsLater(frame.pixels.data(), frame.width, frame.height, written);
        pixels->copyPending();
        return pixels->getShownChange();
    };
    frame.set(0, 0, kRed);
    frame.set(9, 2, kRed);
    // A pixel outside both places is not looked at, though it lies in the box around them.
    frame.set(11, 0, kGreen);
    EXPECT_EQ(handOver(places), Rect(0, 0, 10, 3));
    frame.set(1, 1, kGreen);
    EXPECT_EQ(handOver({}), Rect());
    EXPECT_EQ(handOver(std::span(places).first(1)), Rect(1, 1, 1, 1));
    // The calls before a copy add up their places; one that names none may have changed anything.
    frame.set(10, 3, kGreen);
    pixels->updatePixelsLater(frame.pixels.data(), frame.width, frame.height, std::span(places).last(1));
    EXPECT_EQ(handOver({}), Rect(10, 3, 1, 1));
    pixels->updatePixelsLater(frame.pixels.data(), frame.width, frame.height);
    EXPECT_EQ(handOver(places), Rect(11, 0, 1, 1));
    // A new size is taken whole.
    Image larger(14, 4, kBlue);
    pixels->takeShownChange();
    pixels->updatePixelsLater(larger.pixels.data(), larger.width, larger.height, std::span<const Rect>());
    pixels->copyPending();
    EXPECT_EQ(pixels->getShownChange(), Rect(0, 0, 14, 4));
    // A picture that is not shown, as with no window, gathers the places of call after call: its copy takes every
    // change that they named, the first and the last.
    Image wide(40, 4, kBlue);
    const Ref<Texture> unshown = Texture::createWithPixels(wide.pixels.data(), wide.width, wide.height);
    unshown->takeShownChange();
    wide.set(0, 0, kRed);
    wide.set(39, 3, kRed);
    for (int y = 0; y < wide.height; ++y)
        for (int x = 0; x < wide.width; ++x) {
            const std::array place{Rect(x, y, 1, 1)};
            unshown->updatePixelsLater(wide.pixels.data(), wide.width, wide.height, place);
        }
    unshown->copyPending();
    EXPECT_EQ(unshown->getShownChange(), Rect(0, 0, 40, 4));
}

TEST_F(StillFrames, DropsThatFallOutOrComeInDamageOnlyTheirOwnPlaces) {
    // Flat squares, which go into one command as a rain's drops do.
    std::vector<LayerColor*> drops;
    for (int i = 0; i < 4; ++i) drops.push_back(add(LayerColor::create(kWhite, 2, 6), {10.0f + 25 * i, 80}));
    EXPECT_TRUE(tickChanges());
    const auto pieces = [&] { return shown.getDamagePieces(); };

    // Two fall: the damage is where each was and is, not the box around both.
    drops[0]->setPositionY(76);
    drops[3]->setPositionY(74);
    EXPECT_TRUE(tickChanges());
    EXPECT_THAT(pieces(), testing::UnorderedElementsAre(Rect(10, 80, 2, 6), Rect(85, 80, 2, 6), Rect(10, 76, 2, 6),
                                                        Rect(85, 74, 2, 6)));
    EXPECT_EQ(shown.getDamage(), Rect(10, 74, 77, 12));

    // One falls out of the command and one comes in: neither draws the frame whole.
    drops[1]->removeFromParent();
    EXPECT_TRUE(tickChanges());
    EXPECT_EQ(shown.getDamage(), Rect(35, 80, 2, 6));
    add(LayerColor::create(kWhite, 2, 6), {50, 40});
    EXPECT_TRUE(tickChanges());
    EXPECT_EQ(shown.getDamage(), Rect(50, 40, 2, 6));
    EXPECT_FALSE(tickChanges());
}

/// A window on the display that draws nowhere, of so many pixels, over a world of so many units.
class OffscreenWindow : public testing::Test {
protected:
    OffscreenWindow(float worldWidth, float worldHeight, int width, int height)
        : runtime({.headless = false, .frameWidth = width, .frameHeight = height}) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        director.setDesignResolutionSize(worldWidth, worldHeight, ResolutionPolicy::ShowAll);
        scene = Scene::create();
        director.runWithScene(scene);
    }

    Runtime runtime;
    Director& director = *Director::getInstance();
    Scene* scene = nullptr;
};

/// A square window of 200 pixels over a world of 100 units.
class WindowFrames : public OffscreenWindow {
protected:
    WindowFrames() : OffscreenWindow(100, 100, 200, 200) {}

    /// A picture of 50 by 50 pixels over the whole world, as the frame of a hand-drawn screen.
    Sprite* addGround(const Image& frame) {
        Sprite* ground =
            Sprite::createWithTexture(Texture::createWithPixels(frame.pixels.data(), frame.width, frame.height));
        ground->setScale(2);
        ground->setPosition({50, 50});
        scene->addChild(ground);
        return ground;
    }

    /// How many bytes of the window's own picture differ from what the last frame draws whole; -1 without either.
    int differingFromAWholeFrame() {
        const std::optional<Image> kept = runtime.captureShown(), fresh = runtime.capture();
        if (!kept || !fresh || kept->pixels.size() != fresh->pixels.size()) return -1;
        int differing = 0;
        for (size_t i = 0; i < kept->pixels.size(); ++i) differing += std::abs(kept->pixels[i] - fresh->pixels[i]) > 2;
        return differing;
    }
};

TEST_F(WindowFrames, AWindowDrawsOnlyTheTicksThatChangeItsPicture) {
    LayerColor* box = LayerColor::create(kRed, 20, 20);
    scene->addChild(box);
    // A screenshot opens the window.
    ASSERT_TRUE(runtime.capture());
    runtime.step(30);
    EXPECT_EQ(runtime.getFramesShown(), 1U);

    box->runAction(act::moveBy(10 * Director::kTickSeconds, {30, 0}));
    runtime.step(30);
    EXPECT_GE(runtime.getFramesShown(), 10U);
    EXPECT_LE(runtime.getFramesShown(), 12U);

    const uint64_t shown = runtime.getFramesShown();
    runtime.windowExposed();
    runtime.step(5);
    EXPECT_EQ(runtime.getFramesShown(), shown + 1);
}

// A window's run ends with the tick that quits: it draws no picture of that tick, nor waits for the next one's time.
TEST_F(WindowFrames, ARunThatQuitsDrawsNothingMoreAndEndsAtOnce) {
    LayerColor* box = LayerColor::create(kRed, 20, 20);
    scene->addChild(box);
    ASSERT_TRUE(runtime.capture());
    uint64_t shownAtTheQuit = 0;
    scene->scheduleOnce(
        [&](float) {
            // What a picture after the quit would show.
            box->setPosition(40, 40);
            shownAtTheQuit = runtime.getFramesShown();
            runtime.quit(3);
        },
        3 * Director::kTickSeconds, "quit");
    EXPECT_EQ(runtime.run(), 3);
    EXPECT_EQ(runtime.getFramesShown(), shownAtTheQuit);
}

TEST_F(WindowFrames, ASmallChangeIsDrawnOnlyWhereItShowsAndTheWindowKeepsTheRest) {
    scene->addChild(LayerColor::create(kBlue, 100, 100));
    // The left half of a picture, twice its size, with a label over it.
    Image frame(40, 20, kRed);
    Texture* pixels = Texture::createWithPixels(frame.pixels.data(), frame.width, frame.height);
    Sprite* screen = Sprite::createWithTexture(pixels, Rect(0, 0, 20, 20));
    screen->setScale(2);
    screen->setPosition({50, 50});
    scene->addChild(screen);
    scene->addChild(Label::create("glow", 12));
    for (int i = 0; i < 6; ++i) {
        Label* mark = Label::create(std::string(1, static_cast<char>('a' + i)), 8);
        mark->setPosition({15.0f * i + 10, 90});
        scene->addChild(mark);
    }
    ASSERT_TRUE(runtime.capture());
    runtime.step();
    const uint64_t whole = 200 * 200;
    EXPECT_EQ(runtime.getFramesShown(), 1U);
    EXPECT_EQ(runtime.getPixelsShown(), whole);

    // Pixels that change in the half that is not drawn change nothing on the screen: no frame is drawn.
    frame.set(30, 5, kGreen);
    pixels->updatePixelsLater(frame.pixels.data(), frame.width, frame.height);
    runtime.step(3);
    EXPECT_EQ(runtime.getFramesShown(), 1U);

    // A lantern's glow of a pixel that shows costs about its own pixels, four of the window's and a margin, and the
    // draw of what shows there, the picture, opaque and so hiding the ground, and of none of the labels.
    const uint64_t draws = runtime.getDrawsShown();
    EXPECT_GE(draws, 9U);
    frame.set(10, 5, kGreen);
    pixels->updatePixelsLater(frame.pixels.data(), frame.width, frame.height);
    runtime.step(3);
    EXPECT_EQ(runtime.getFramesShown(), 2U);
    EXPECT_LE(runtime.getPixelsShown() - whole, 100U);
    EXPECT_EQ(runtime.getDrawsShown() - draws, 1U);

    // Nor beneath a picture opaque throughout that covers it, as a screen's backdrop covers the camp.
    Sprite* backdrop = Sprite::createWithTexture(Texture::createWithImage(Image(8, 8, kWhite)));
    backdrop->setScale(100.0f / 8);
    backdrop->setPosition({50, 50});
    scene->addChild(backdrop);
    runtime.step();
    const uint64_t covered = runtime.getFramesShown();
    frame.set(12, 5, kBlue);
    pixels->updatePixelsLater(frame.pixels.data(), frame.width, frame.height);
    runtime.step(3);
    EXPECT_EQ(runtime.getFramesShown(), covered);
    backdrop->removeFromParent();

    // Many small changes later, the window shows what a whole frame draws.
    LayerColor* spark = LayerColor::create(kWhite, 6, 6);
    scene->addChild(spark);
    spark->runAction(act::moveBy(20 * Director::kTickSeconds, {60, 30}));
    for (int tick = 0; tick < 24; ++tick) {
        frame.set(tick % 20, tick / 2, tick % 2 ? kGreen : kWhite);
        pixels->updatePixelsLater(frame.pixels.data(), frame.width, frame.height);
        runtime.step();
    }
    EXPECT_EQ(differingFromAWholeFrame(), 0);
}

TEST_F(WindowFrames, AFrameThatStartsClearHidesWhatLiesBeneathOnceItIsPaintedOverWhole) {
    Sprite* backdrop = Sprite::createWithTexture(Texture::createWithImage(Image(8, 8, kBlue)));
    backdrop->setScale(100.0f / 8);
    backdrop->setPosition({50, 50});
    scene->addChild(backdrop);
    // As the frame of a hand-drawn screen: clear when the window first shows it, then painted.
    Image frame(50, 50);
    Texture* pixels = addGround(frame)->getTexture();
    ASSERT_TRUE(runtime.capture());
    runtime.step();
    EXPECT_FALSE(pixels->isOpaque());

    const auto paint = [&](int x, int y, Color4B color) {
        frame.set(x, y, color);
        pixels->updatePixelsLater(frame.pixels.data(), frame.width, frame.height);
        runtime.step();
    };
    frame = Image(50, 50, kGreen);
    frame.set(10, 10, Color4B());
    pixels->updatePixelsLater(frame.pixels.data(), frame.width, frame.height);
    runtime.step();
    EXPECT_FALSE(pixels->isOpaque());
    paint(10, 10, kRed);
    EXPECT_TRUE(pixels->isOpaque());

    // A change of a pixel paints only the frame there, in the cell of the window's pixels that holds its four, and
    // not the backdrop beneath it too.
    const double painted = runtime.getPixelsPainted();
    paint(30, 30, kYellow);
    EXPECT_EQ(runtime.getPixelsPainted() - painted, 8 * 8);
    paint(20, 20, Color4B(0, 0, 0, 100));
    EXPECT_FALSE(pixels->isOpaque());
    paint(20, 20, kGreen);
    EXPECT_TRUE(pixels->isOpaque());
    EXPECT_EQ(differingFromAWholeFrame(), 0);
}

TEST_F(WindowFrames, AGloomOverAFrameIsDrawnAsADarkerFrameWhereNothingBeneathItForbids) {
    Image frame(50, 50, kGreen);
    Sprite* ground = addGround(frame);
    Texture* pixels = ground->getTexture();
    scene->addChild(LayerColor::create(Color4B(0, 0, 0, 70), 100, 100));
    const auto paint = [&](int x, int y, Color4B color) {
        frame.set(x, y, color);
        pixels->updatePixelsLater(frame.pixels.data(), frame.width, frame.height);
        runtime.step();
    };
    // What the window shows at a pixel of the frame: its green, of which the gloom keeps 185 parts in 255.
    const auto greenAt = [&](int x, int y) {
        const std::optional<Image> kept = runtime.captureShown();
        return kept ? kept->at(x, y).g : -1;
    };
    ASSERT_TRUE(runtime.capture());
    runtime.step();
    paint(5, 5, kBlue);

    // A change of a pixel paints the frame in its cell, and not the gloom over it too.
    const double painted = runtime.getPixelsPainted();
    paint(30, 30, kYellow);
    EXPECT_EQ(runtime.getPixelsPainted() - painted, 8 * 8);
    EXPECT_NEAR(greenAt(100, 100), 185, 1);
    EXPECT_NEAR(greenAt(61, 61), 185, 1);

    // Under a picture that multiplies what is beneath it, the gloom is laid as it is.
    LayerColor* dusk = LayerColor::create(Color4B(128, 128, 128, 255), 10, 10);
    dusk->setBlendMode(BlendMode::Multiply);
    dusk->setPosition({20, 20});
    ground->addChild(dusk);
    runtime.step();
    paint(30, 30, kGreen);
    EXPECT_NEAR(greenAt(100, 100), 128 * 185 / 255, 2);
    EXPECT_NEAR(greenAt(10, 10), 185, 1);
    EXPECT_EQ(differingFromAWholeFrame(), 0);
}

TEST_F(WindowFrames, AChangeBeyondTheWorldsEdgesDrawsNothing) {
    LayerColor* drop = LayerColor::create(kWhite, 4, 4);
    drop->setPosition({30, 120});
    scene->addChild(drop);
    ASSERT_TRUE(runtime.capture());
    runtime.step();
    const uint64_t shown = runtime.getFramesShown(), pixels = runtime.getPixelsShown();

    // Above the top, as a drop of rain before it falls in: no pixel of the window changes.
    drop->runAction(act::moveBy(10 * Director::kTickSeconds, {20, 10}));
    runtime.step(12);
    EXPECT_EQ(runtime.getFramesShown(), shown);
    EXPECT_EQ(runtime.getPixelsShown(), pixels);
}

TEST_F(WindowFrames, ARainIsDrawnOnlyAroundItsDropsAndTheWindowKeepsTheRest) {
    const support::TempDir files;
    FileUtils::setResourceRoot(files.path());
    // Each drop a streak two pixels wide in a square of sixteen.
    Image streak(16, 16);
    for (int y = 0; y < streak.height; ++y) {
        streak.set(7, y, kWhite);
        streak.set(8, y, kWhite);
    }
    ASSERT_TRUE(streak.savePng(files.path() / "streak.png"));
    std::string keys = "<key>texture</key><string>streak.png</string>";
    for (const auto& [key, value] : {std::pair{"maxParticles", 12},
                                     {"life", 1},
                                     {"angle", 275},
                                     {"speed", 80},
                                     {"startSize", 12},
                                     {"xVariance", 45}}) {
        keys += fmt::format("<key>{}</key><integer>{}</integer>", key, value);
    }
    files.write("rain.plist", "<plist><dict>" + keys + "</dict></plist>");

    // A backdrop under the ground, opaque and new in a pixel or two every tick as a battle's frame, under a gloom,
    // under the drops.
    Sprite* backdrop = Sprite::createWithTexture(Texture::createWithImage(Image(8, 8, kBlue)));
    backdrop->setScale(100.0f / 8);
    backdrop->setPosition({50, 50});
    scene->addChild(backdrop);
    Image frame(50, 50, kGreen);
    Texture* pixels = addGround(frame)->getTexture();
    const auto stepWithTheGroundAlive = [&](int ticks) {
        for (int tick = 0; tick < ticks; ++tick) {
            frame.set(tick % 50, 20, tick % 2 ? kGreen : kYellow);
            pixels->updatePixelsLater(frame.pixels.data(), frame.width, frame.height);
            runtime.step();
        }
    };
    scene->addChild(LayerColor::create(Color4B(0, 0, 0, 70), 100, 100));
    ParticleSystem* rain = ParticleSystem::create("rain.plist");
    ASSERT_NE(rain, nullptr);
    rain->setBlendMode(BlendMode::Additive);
    rain->setPosition({50, 100});
    scene->addChild(rain);
    ASSERT_TRUE(runtime.capture());
    stepWithTheGroundAlive(90);

    const uint64_t shown = runtime.getFramesShown();
    const double painted = runtime.getPixelsPainted();
    stepWithTheGroundAlive(30);
    EXPECT_EQ(runtime.getFramesShown(), shown + 30);
    // Drawn whole, each frame would paint the backdrop, the ground and the gloom over all of the 200 by 200 pixels,
    // three screens, and the drops; around the drops alone, and there neither the black it starts from nor the
    // backdrop, which the ground hides, it paints less than half a screen.
    EXPECT_LT((runtime.getPixelsPainted() - painted) / 30, 200 * 200 / 2);

    EXPECT_EQ(differingFromAWholeFrame(), 0);
}

/// A window of 1024 by 768 whose world, worked out from the window's shape as the battle's is, is a hair taller than
/// the 480 units that its pictures cover.
class FourThirdsWindowFrames : public OffscreenWindow {
protected:
    FourThirdsWindowFrames() : OffscreenWindow(640, 480.00006f, 1024, 768) {}
};

TEST_F(FourThirdsWindowFrames, AFrameChangedWholeIsDrawnWithoutWhatItsGroundHidesOrItsGloomAsALayer) {
    // A backdrop, the opaque frame of a battle over the whole world, its gloom, and a sky over all that changes
    // every tick.
    Sprite* backdrop = Sprite::createWithTexture(Texture::createWithImage(Image(8, 8, kBlue)));
    backdrop->setScale(80);
    backdrop->setPosition({320, 240});
    scene->addChild(backdrop);
    Sprite* ground = Sprite::createWithTexture(Texture::createWithImage(Image(64, 48, kGreen)));
    ground->setScale(10);
    ground->setPosition({320, 240});
    scene->addChild(ground);
    scene->addChild(LayerColor::create(Color4B(0, 0, 0, 70), 640, 480));
    LayerColor* sky = LayerColor::create(Color4B(8, 8, 8, 255), 640, 480);
    sky->setBlendMode(BlendMode::Additive);
    scene->addChild(sky);
    ASSERT_TRUE(runtime.capture());
    runtime.step();

    const double painted = runtime.getPixelsPainted();
    const uint64_t shown = runtime.getFramesShown();
    for (int tick = 1; tick <= 10; ++tick) {
        sky->setColor(Color3B(8 + tick % 2, 8, 8));
        runtime.step();
    }
    ASSERT_EQ(runtime.getFramesShown(), shown + 10);
    // The frame and the sky: not the black that a frame starts from, nor the backdrop, nor the gloom over it all.
    EXPECT_NEAR((runtime.getPixelsPainted() - painted) / 10 / (1024 * 768), 2, 0.05);
    const std::optional<Image> kept = runtime.captureShown();
    ASSERT_TRUE(kept);
    EXPECT_NEAR(kept->at(500, 400).g, 255 * 185 / 255 + 8, 2);
}

}  // namespace
