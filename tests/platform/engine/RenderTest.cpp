/*
 * Builds small scenes, runs them tick by tick and checks what was drawn. Most tests go through one
 * fixture: nodes are added to its scene, shoot() advances one tick and keeps the picture, and
 * shows() and count() then read that kept picture, so they need a shoot() after every change.
 * Points are given in world units with y upwards and turned into frame pixels before the look-up.
 * Where a pixel would not tell enough, tests read the last frame's vertices and commands instead.
 * The last test needs no scene and compares two bare renderers fed the same square in two ways.
 */
#include <cmath>
#include <cstring>
#include <fstream>

#include "platform/engine/actions/Actions.h"
#include "platform/engine/effects/ParticleSystem.h"
#include "platform/engine/render/Animation.h"
#include "platform/engine/render/SpriteFrameCache.h"
#include "platform/engine/scene/ClippingNode.h"
#include "platform/engine/scene/DrawNode.h"
#include "platform/engine/scene/Layer.h"
#include "platform/engine/scene/NineSlice.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/text/Label.h"
#include "support/EngineTest.h"
#include "support/Paths.h"

using namespace engine;
using namespace engine::color;

namespace {

class Render : public support::EngineTest {
protected:
    // The members are built before this body runs, so the temporary directory exists by now. From
    // here on a bare name such as "quarters.png" is looked up there, where the tests write their
    // pictures and lists.
    Render() { FileUtils::setResourceRoot(files.path()); }

    // Every shoot costs one tick, which counts in tests that reckon time: a step(30) followed by a
    // shoot shows the 31st tick. Without a picture, value() throws and the test fails, rather than
    // going on with an older shot.
    void shoot() {
        runtime.step();
        shot = runtime.capture().value();
    }

    // Leaves room for rounding in blending: each channel may be off by 2, and alpha is not
    // compared. The channels become int before the subtraction, so a darker pixel gives a negative
    // difference and does not wrap round.
    testing::AssertionResult shows(Vec2 worldPoint, Color3B wanted) {
        const Vec2 pixel = director.worldToFrame(worldPoint);
        const Color4B seen = shot.at(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
        if (std::max({std::abs(seen.r - wanted.r), std::abs(seen.g - wanted.g), std::abs(seen.b - wanted.b)}) <= 2) {
            return testing::AssertionSuccess();
        }
        // The plus signs make numbers of the channels, which would otherwise be printed as
        // characters.
        return testing::AssertionFailure() << "saw " << +seen.r << ' ' << +seen.g << ' ' << +seen.b;
    }

    // Exact, unlike shows(): a pixel whose colour is blended at an edge by even one shade is not
    // counted. Counts therefore suit flat rectangles, or lower bounds as for letters.
    int count(Color4B wanted) const {
        int found = 0;
        for (int y = 0; y < shot.height; ++y) {
            for (int x = 0; x < shot.width; ++x) found += shot.at(x, y) == wanted;
        }
        return found;
    }

    /// 30 by 30: red and green above, blue and nothing below.
    void writeQuarters() {
        Image image(30, 30);
        for (int y = 0; y < 30; ++y) {
            // Rows from 15 down stop at x = 15, so the lower right quarter is never written and
            // keeps what a new Image holds. Tests rely on that quarter being see-through.
            for (int x = 0; x < (y < 15 ? 30 : 15); ++x) image.set(x, y, y >= 15 ? kBlue : x < 15 ? kRed : kGreen);
        }
        // A failed assertion here leaves only this helper; the calling test goes on with the
        // failure noted.
        ASSERT_TRUE(image.savePng(files.path() / "quarters.png"));
    }

    support::TempDir files;
    Image shot;
};

// The sizes differ so that each layer sticks out beyond the one above it, and a row of points at y
// = 10 reads the order off. The blue child has a negative order, so it lies under its own parent
// (red at 10), yet it goes with the parent's order of 2 and so covers yellow at 53. Yellow and
// green share an order, and the later one wins at 57.
TEST_F(Render, DrawsByZOrderThenArrival) {
    Node* red = add(LayerColor::create(kRed, 50, 50), {}, 2);
    add(LayerColor::create(kGreen, 70, 70), {}, 1);
    add(LayerColor::create(kYellow, 60, 60), {}, 1);
    red->addChild(LayerColor::create(kBlue, 55, 20), -1);
    shoot();
    EXPECT_TRUE(shows({10, 10}, kRed));
    EXPECT_TRUE(shows({53, 10}, kBlue));
    EXPECT_TRUE(shows({57, 10}, kYellow));
    EXPECT_TRUE(shows({65, 10}, kGreen));

    red->setLocalZOrder(0);
    shoot();
    EXPECT_TRUE(shows({10, 10}, kYellow));
}

// The parent's 128 leaves the child alone until cascading is on. Then red is laid over blue at 128
// parts in 255: 128 of red, and 127 left of the blue. Added instead of laid over, the same red
// takes nothing from the blue, which stays at 255.
TEST_F(Render, OpacityCascadesOnlyWhenAskedAndAdditiveAdds) {
    add(LayerColor::create(kBlue));
    Node* parent = add(Node::create());
    Node* child = LayerColor::create(kRed);
    parent->addChild(child);
    parent->setOpacity(128);
    shoot();
    EXPECT_TRUE(shows({50, 50}, kRed));
    parent->setCascadeOpacityEnabled(true);
    shoot();
    EXPECT_TRUE(shows({50, 50}, {128, 0, 127}));
    child->setBlendMode(BlendMode::Additive);
    shoot();
    EXPECT_TRUE(shows({50, 50}, {128, 0, 255}));
}

// Three red strips side by side, each 30 wide. Grey weighs red at about 0.299, and 0.299 * 255
// gives 76. The second strip's own red never shows, since its program writes only the uniform.
// Source that does not compile must leave the node drawn as if it had no program.
TEST_F(Render, ProgramsGreyTakeUniformsAndSurviveBadSource) {
    add(LayerColor::create(kRed, 30, 100))->setShaderProgram(ShaderProgram::grayscale());
    auto* flat = ShaderProgram::create("uniform vec3 u_ink; void main() { gl_FragColor = vec4(u_ink, 1.0); }");
    flat->setUniform("u_ink", {0, 1, 0});
    add(LayerColor::create(kRed, 30, 100), {30, 0})->setShaderProgram(flat);
    add(LayerColor::create(kRed, 30, 100), {60, 0})->setShaderProgram(ShaderProgram::create("nonsense"));
    shoot();
    EXPECT_TRUE(shows({15, 50}, {76, 76, 76}));
    EXPECT_TRUE(shows({45, 50}, kGreen));
    EXPECT_TRUE(shows({75, 50}, kRed));
}

// The stencil covers 35 to 65 both ways, and its lower right quarter is empty. Before a threshold
// is set the whole square counts as stencil, so the inverted clip hides (58, 42) although the
// picture has nothing there.
TEST_F(Render, StencilsInvertRespectAlphaAndNest) {
    writeQuarters();
    Sprite* stencil = Sprite::create("quarters.png");
    stencil->setPosition(50, 50);
    ClippingNode* clip = add(ClippingNode::create(stencil));
    clip->addChild(LayerColor::create(kWhite));
    clip->setInverted(true);
    shoot();
    EXPECT_TRUE(shows({10, 10}, kWhite));
    EXPECT_TRUE(shows({58, 42}, kBlack));

    // From now on only the stencil's pixels above half alpha count, so the empty quarter drops out
    // of it and white shows at (58, 42).
    clip->setAlphaThreshold(0.5f);
    DrawNode* band = DrawNode::create();
    band->drawSolidRect({0, 50, 100, 10}, kGreen);
    // A clip within a clip must pass both. The band runs from y = 50 to 60: red shows at (10, 55),
    // outside the outer stencil, but not at (42, 55), which is in the band and also under the
    // stencil's red quarter, where the inverted outer clip hides everything.
    ClippingNode* inner = ClippingNode::create(band);
    inner->addChild(LayerColor::create(kRed));
    clip->addChild(inner);
    // Drawn after the clips and over a place that they hide, so it shows only if the stencil test
    // has ended with them.
    add(LayerColor::create(kBlue, 4, 4), {40, 40});
    shoot();
    EXPECT_TRUE(shows({58, 42}, kWhite));
    EXPECT_TRUE(shows({10, 55}, kRed));
    EXPECT_TRUE(shows({42, 55}, kBlack));
    EXPECT_TRUE(shows({42, 42}, kBlue));
}

// The world is drawn at two pixels a unit, 200 of the frame's 300 pixels wide, with the rest left
// as border. The 20 by 10 window must cut its child to 40 by 20 pixels. The green bar runs from
// -200 to 300 and would fill the borders too, 300 * 20 pixels, were the drawing not held to the
// world's 200.
TEST_F(Render, ClipsToBoundsInsideABorderedFrame) {
    director.setFrameSize({300, 200});
    Node* window = add(LayerColor::create({}, 20, 10), {10, 60});
    window->setClipsToBounds(true);
    window->addChild(LayerColor::create(kRed));
    add(LayerColor::create(kGreen, 500, 10), {-200, 0});
    shoot();
    EXPECT_EQ(count(kRed), 40 * 20);
    EXPECT_TRUE(shows({20, 65}, kRed));
    EXPECT_EQ(count(kGreen), 200 * 20);
}

TEST_F(Render, SpritesAreUprightFlipAndAnimateFromSheets) {
    writeQuarters();
    files.write("quarters.plist", R"(<plist><dict><key>frames</key><dict>
        <key>green</key><dict><key>frame</key><string>{{15,0},{15,15}}</string></dict>
        <key>turned</key><dict><key>frame</key><string>{{0,0},{15,30}}</string><key>rotated</key><true/></dict>
        </dict></dict></plist>)");
    EXPECT_EQ(Sprite::create("absent.png"), nullptr);
    Sprite* sprite = add(Sprite::create("quarters.png"), {50, 50});
    shoot();
    EXPECT_TRUE(shows({42, 58}, kRed));
    EXPECT_TRUE(shows({42, 42}, kBlue));
    // Flipping comes before turning, and a positive angle turns clockwise. Flipped, red is at the
    // upper right and green at the upper left; a quarter turn then brings red to the lower right
    // and green to the upper right.
    sprite->setFlippedX(true);
    sprite->setRotation(90);
    shoot();
    EXPECT_TRUE(shows({58, 42}, kRed));
    EXPECT_TRUE(shows({58, 58}, kGreen));

    auto* frames = SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("quarters.plist"));
    sprite->setRotation(0);
    // The first frame is the green quarter, 15 by 15 about (50, 50). The second is given as 15 by
    // 30 but lies on its side in the sheet, where it takes the upper half, red on the left and
    // green on the right. Stood up again, green is on top and red below. The flip still set does
    // not matter, as both frames have one colour across.
    sprite->runAction(
        act::animate({{frames->getSpriteFrameByName("green"), frames->getSpriteFrameByName("turned")}, 0.5f}));
    shoot();
    EXPECT_TRUE(shows({50, 46}, kGreen));
    // With the two shoots this makes 32 ticks, just past the half second that the first frame
    // lasts.
    runtime.step(30);
    shoot();
    EXPECT_TRUE(shows({50, 58}, kGreen));
    EXPECT_TRUE(shows({50, 42}, kRed));
}

// Both literals with zero bytes need the s suffix, since a plain C string would end at the first
// zero. The first is split before "ab" because those letters are hex digits too and would be read
// as part of the escape before them.
TEST_F(Render, AJpegIsMeasuredFromItsHeaderAndDecodedOnlyToBeShown) {
    using namespace std::string_literals;
    // An application segment, fill bytes and the frame header: 40 wide, 30 high; the picture itself is cut off.
    const std::string cut =
        "\xFF\xD8\xFF\xE0\x00\x04"
        "ab\xFF\xFF\xC0\x00\x0B\x08\x00\x1E\x00\x28\x01\x01\x11\x00"s;
    const Texture* measured = Texture::createWithEncoded(cut);
    ASSERT_NE(measured, nullptr);
    EXPECT_EQ(measured->getContentSize(), Size(40, 30));
    for (const std::string& noSize :
         {"\xFF\xD8\xFF\xDA\x00\x02"s, "\xFF\xD8\xFF\xC0\x00\x0B\x08\x00\x00\x00\x28\x01\x01\x11\x00"s,
          "\xFF\xD8\xFF\xE0\xFF\xF0"s, "\xFF\xD8"s}) {
        EXPECT_EQ(Texture::createWithEncoded(noSize), nullptr) << noSize.size();
    }

    // A size alone could come from the header, so this picture is also drawn. At 0.05 it measures
    // 135 by 60 units, which covers the middle of the world; anything but black there means that
    // the pixels were decoded.
    const auto logo = support::contentDir() / "GameResources" / "lantern" / "logo.jpg";
    std::ifstream file(logo, std::ios::binary);
    Texture* title = Texture::createWithEncoded({std::istreambuf_iterator<char>(file), {}});
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getContentSize(), Size(2700, 1200));
    Sprite* sprite = add(Sprite::createWithTexture(title), {50, 50});
    sprite->setScale(0.05f);
    shoot();
    const Vec2 middle = director.worldToFrame({50, 50});
    EXPECT_NE(shot.at(static_cast<int>(middle.x), static_cast<int>(middle.y)), Color4B(kBlack));
}

TEST_F(Render, NineSliceKeepsItsCorners) {
    writeQuarters();
    // The panel fills the world, from 0 to 100. Its upper left corner of 20 by 20 pixels keeps its
    // size, so the point 18 from the left and 12 from the top is the picture's own pixel (18, 12),
    // green. Stretched as a whole, the picture would show its pixel 5 there, which is red.
    NineSlice* panel = add(NineSlice::create("quarters.png", {20, 20, 5, 5}), {50, 50});
    panel->setContentSize({100, 100});
    shoot();
    EXPECT_TRUE(shows({12, 88}, kRed));
    EXPECT_TRUE(shows({18, 88}, kGreen));
    EXPECT_TRUE(shows({12, 82}, kBlue));
}

TEST_F(Render, RawTextureIsRenewedAndAScreenshotDoesNotPaintAgain) {
    // Counts its own draws and paints red at the first and green at each later one, so the colour
    // on the screen tells whether the texture was renewed.
    struct Canvas : Sprite {
        int paints = 0;
        void draw(Renderer& renderer, const Transform& toWorld) override {
            const Image pixels(40, 40, ++paints == 1 ? kRed : kGreen);
            // Takes a 20 by 20 corner out of a picture 40 wide; the last number is the distance
            // from one row to the next, so the width of the source goes there and not that of the
            // texture.
            getTexture()->updatePixels(pixels.pixels.data(), 20, 20, 40);
            Sprite::draw(renderer, toWorld);
        }
    };
    Canvas* canvas = add(create<Canvas>(), {50, 50});
    canvas->setTexture(Texture::createWithPixels(nullptr, 20, 20));
    shoot();
    EXPECT_TRUE(shows({50, 50}, kRed));
    runtime.step(3);
    shoot();
    EXPECT_TRUE(shows({50, 50}, kGreen));
    // One tick for each shoot and three between them: 1 + 3 + 1. A capture that drew the scene
    // again would raise the count.
    EXPECT_EQ(canvas->paints, 5);
}

TEST_F(Render, LabelsPaintChineseWithAnOutlineInsideTheirBox) {
    Label* label = add(Label::create("三国", 30), {50, 50});
    label->setTextColor(kYellow);
    label->enableOutline(kRed, 1);
    shoot();
    const int letters = count(kYellow);
    EXPECT_GT(letters, 500);
    EXPECT_GT(count(kRed), 500);
    // Blacking out the label's own box must hide every yellow pixel; any that is left was painted
    // outside the box that the label reports.
    const Rect box = label->getBoundingBox();
    add(LayerColor::create(kBlack, box.size.width, box.size.height), box.origin);
    shoot();
    EXPECT_EQ(count(kYellow), 0);
}

TEST_F(Render, ParticlesFlyAndAFinishedEmitterLeaves) {
    std::string keys;
    // Only the first pair names its type. The list takes its element type from that one, and the
    // others are converted to it.
    for (const auto& [key, value] :
         {std::pair{"maxParticles", 30}, {"duration", 1}, {"angle", 270}, {"speed", 60}, {"startSize", 6}}) {
        keys += fmt::format("<key>{}</key><integer>{}</integer>", key, value);
    }
    files.write("rain.plist", "<plist><dict>" + keys + "</dict></plist>");
    EXPECT_EQ(ParticleSystem::create("absent.plist"), nullptr);
    // Angle 270 points down. At 60 units a second the earliest particle has come some 31 units by
    // the 31st tick, from 90 to about 59, so 70 lies in the stream and 40 is still ahead of it.
    add(ParticleSystem::create("rain.plist"), {50, 90})->setAutoRemoveOnFinish(true);
    runtime.step(30);
    shoot();
    EXPECT_TRUE(shows({50, 70}, kWhite));
    EXPECT_TRUE(shows({50, 40}, kBlack));
    // The emitter stops after one second, and its last particles still have to die before it
    // leaves. This brings the total to 126 ticks, a little over two seconds.
    runtime.step(95);
    EXPECT_EQ(scene->getChildrenCount(), 0);
}

TEST_F(Render, AParticleDrawsOnlyWhatItsPictureShowsAndAClearNodeDrawsNothing) {
    // A drop: a streak two pixels wide in a square of sixteen.
    Image streak(16, 16);
    for (int y = 0; y < streak.height; ++y) {
        streak.set(7, y, kWhite);
        streak.set(8, y, kWhite);
    }
    ASSERT_TRUE(streak.savePng(files.path() / "streak.png"));
    files.write("drop.plist",
                "<plist><dict><key>texture</key><string>streak.png</string><key>maxParticles</key>"
                "<integer>1</integer><key>life</key><integer>1</integer><key>startSize</key>"
                "<integer>16</integer></dict></plist>");
    add(ParticleSystem::create("drop.plist"), {50, 50});
    // The first drop comes at the end of a life.
    runtime.step(70);
    // The box around every vertex of the last frame, in world units. It starts from no box at all,
    // because an empty Rect would draw the origin into every result. The frame is fetched anew at
    // each call, so call it after the step that is meant.
    const auto box = [&] {
        const auto& vertices = director.getLastFrame().vertices();
        std::optional<Rect> around;
        for (const Vertex& vertex : vertices) {
            const Rect point(vertex.position.x, vertex.position.y, 0, 0);
            around = around ? Rect(std::min(around->minX(), point.minX()), std::min(around->minY(), point.minY()),
                                   std::max(around->maxX(), point.maxX()) - std::min(around->minX(), point.minX()),
                                   std::max(around->maxY(), point.maxY()) - std::min(around->minY(), point.minY()))
                            : point;
        }
        return around.value_or(Rect());
    };
    // The streak with a pixel of the picture on either side, for the filtering: a quarter of the square.
    EXPECT_EQ(box(), Rect(48, 42, 4, 16));
    shoot();
    EXPECT_TRUE(shows({50, 50}, kWhite));
    EXPECT_TRUE(shows({45, 50}, kBlack));

    // Nor does a node faded out paint anything.
    add(LayerColor::create(kRed, 100, 100))->setOpacity(0);
    runtime.step();
    EXPECT_EQ(box(), Rect(48, 42, 4, 16));
    EXPECT_EQ(director.getLastFrame().commands().size(), 1U);
}

TEST_F(Render, ACompositeSkyLooksAsItsParticlesDoInOneSquareThatChangesOnlyAtItsSteps) {
    // A soft puff, white fading out from its middle, over a grey ground.
    Image puff(32, 32);
    for (int y = 0; y < puff.height; ++y) {
        for (int x = 0; x < puff.width; ++x) {
            // Distance from the middle, measured at the pixel's centre, as a share of the radius.
            // In the corners it reaches about 1.37, so 1 - off is negative there; it is held at 0
            // before the cast, since a negative float has no defined value as a uint8_t.
            const float off = std::hypot(x + 0.5f - 16, y + 0.5f - 16) / 16;
            puff.set(x, y, Color4B(255, 255, 255, static_cast<uint8_t>(255 * std::max(1 - off, 0.0f))));
        }
    }
    ASSERT_TRUE(puff.savePng(files.path() / "puff.png"));
    const std::string clouds =
        "<key>texture</key><string>puff.png</string><key>maxParticles</key><integer>12</integer>"
        "<key>life</key><integer>4</integer><key>speed</key><integer>10</integer><key>startSize</key>"
        "<integer>60</integer><key>xVariance</key><integer>40</integer><key>yVariance</key><integer>40</integer>"
        "<key>startAlpha</key><real>0.4</real><key>endAlpha</key><integer>0</integer><key>additive</key><true/>";
    files.write("each.plist", "<plist><dict>" + clouds + "</dict></plist>");
    files.write("composite.plist", "<plist><dict>" + clouds +
                                       "<key>composite</key><integer>2</integer><key>stepsPerSecond</key>"
                                       "<integer>10</integer></dict></plist>");
    add(LayerColor::create(Color4B(90, 90, 90, 255)));
    // Runs one sky on its own and gives back its picture. The sky is removed before the next
    // begins, but the grey ground stays, so two pictures differ only by their skies.
    const auto skyAfter = [&](const char* file, int ticks) {
        ParticleSystem* sky = add(ParticleSystem::create(file), {50, 50});
        runtime.step(ticks);
        shoot();
        sky->removeFromParent();
        return shot;
    };
    // Three seconds: ticks that make whole steps, where both have moved alike.
    const Image each = skyAfter("each.plist", 180);
    // Has to be read before the next sky runs, which replaces the last frame. It serves only the
    // message of a later check.
    const size_t commands = director.getLastFrame().commands().size();
    const Image composite = skyAfter("composite.plist", 180);
    int lit = 0, worst = 0;
    for (int y = 0; y < each.height; ++y) {
        for (int x = 0; x < each.width; ++x) {
            const Color4B a = each.at(x, y), b = composite.at(x, y);
            lit += a.r > 95;
            worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        }
    }
    // Guards the comparison: two skies without a visible cloud would both be plain grey and agree
    // perfectly. Lit means more than five shades above the ground's 90.
    EXPECT_GT(lit, each.width * each.height / 4) << "the clouds hardly show";
    // A cloud born between two steps comes at the second: a few shades of a hundred.
    EXPECT_LE(worst, 6);

    // The ground and one picture, however many clouds: each pixel is painted once by the sky, and only where a cloud
    // is, in squares that do not overlap.
    ParticleSystem* sky = add(ParticleSystem::create("composite.plist"), {50, 50});
    runtime.step(180);
    const auto& frame = director.getLastFrame();
    ASSERT_EQ(frame.commands().size(), 2U) << "each cloud drew itself, in " << commands - 1 << " commands";
    const auto& vertices = frame.vertices();
    float area = 0;
    // The sky's command is the last, so every vertex from its first one on is its own. Six
    // vertices make a square, and the first and third are opposite corners, whose differences
    // multiply to its area. Squares painting the world more than once over would add up to more
    // than 100 * 100.
    for (int quad = frame.commands()[1].firstVertex; quad + 6 <= static_cast<int>(vertices.size()); quad += 6)
        area += std::abs((vertices[quad + 2].position.x - vertices[quad].position.x) *
                         (vertices[quad + 2].position.y - vertices[quad].position.y));
    EXPECT_LE(area, 100 * 100);
    Texture* picture = frame.commands()[1].texture.get();
    const unsigned revision = picture->getRevision();
    // Between its steps the sky stays as it was, and a frame shows nothing new.
    runtime.step();
    EXPECT_EQ(director.getLastFrame().commands()[1].texture->getRevision(), revision);
    // Ten steps a second are one in six ticks, so any six ticks in a row hold one.
    runtime.step(6);
    EXPECT_GT(director.getLastFrame().commands()[1].texture->getRevision(), revision);
    EXPECT_GT(sky->getParticleCount(), 6);
}

// drawQuad is held to what drawTriangles makes of the same corners, for each kind of paint,
// including clear ones, where both must agree on whether anything is added. A change to how one of
// them skips, maps or groups its input has to be made in the other too.
TEST(Renderer, LaysAQuadAsTheTwoTrianglesOfItsCorners) {
    // A turned, stretched and moved node, so that every sum of the mapping counts.
    const Transform toWorld{{0.8f, 0.6f}, {-1.2f, 1.6f}, {33.3f, -7.1f}};
    const Rect rect(1.5f, 2.25f, 10.1f, 3.7f);
    const std::array<Vec2, 4> uv{Vec2(0.1f, 0.9f), Vec2(0.7f, 0.9f), Vec2(0.7f, 0.2f), Vec2(0.1f, 0.2f)};
    const auto vertexAt = [](Vec2 position, Vec2 coordinate) { return Vertex{position, coordinate}; };
    const std::array corners{vertexAt(rect.origin, uv[0]), vertexAt({rect.maxX(), rect.minY()}, uv[1]),
                             vertexAt({rect.maxX(), rect.maxY()}, uv[2]), vertexAt({rect.minX(), rect.maxY()}, uv[3])};
    // The order of a square's six vertices: both triangles start at corner 0 and share the
    // diagonal to corner 2.
    const std::array triangles{corners[0], corners[1], corners[2], corners[0], corners[2], corners[3]};
    struct Case {
        const char* name;
        Paint paint;
        bool markingStencil = false;
    };
    const Case cases[] = {
        {"plain", {}},
        {"tinted and translucent", {.tint = Color4B(200, 100, 50, 128)}},
        {"clear", {.tint = Color4B(255, 255, 255, 0)}},
        {"clear and replacing", {.tint = Color4B(255, 255, 255, 0), .blend = BlendMode::Opaque}},
        {"clear with a program", {.tint = Color4B(10, 20, 30, 0), .program = ShaderProgram::grayscale()}},
        {"clear and marking a stencil", {.tint = Color4B(255, 255, 255, 0)}, true},
        {"added", {.tint = Color4B(255, 255, 255, 77), .blend = BlendMode::Additive}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Renderer quad, pair;
        for (Renderer* renderer : {&quad, &pair}) {
            // What came before shares its command, as another node of the same paint would.
            renderer->drawQuad({}, {}, Rect(0, 0, 1, 1));
            if (c.markingStencil) renderer->beginStencil(0.5f, false);
        }
        quad.drawQuad(c.paint, toWorld, rect, uv);
        pair.drawTriangles(c.paint, toWorld, triangles);
        ASSERT_EQ(quad.vertices().size(), pair.vertices().size());
        // Compared byte for byte, so even the last bit of a float counts and both ways must round
        // alike. The sizes are asserted equal first, because the length is taken from one side and
        // read from both.
        EXPECT_EQ(std::memcmp(quad.vertices().data(), pair.vertices().data(), quad.vertices().size() * sizeof(Vertex)),
                  0);
        // Mapped as the node's transform maps a point.
        for (size_t i = 6; i < quad.vertices().size(); ++i)
            EXPECT_TRUE(quad.vertices()[i].position == toWorld.apply(triangles[i - 6].position)) << i;
        ASSERT_EQ(quad.commands().size(), pair.commands().size());
        for (size_t i = 0; i < quad.commands().size(); ++i) {
            const Renderer::Command &a = quad.commands()[i], &b = pair.commands()[i];
            // The first vertex and the count are compared as well, so both must also join the
            // square to the command before it, or begin a new one, in the same cases.
            EXPECT_EQ(std::tuple(a.kind, a.texture.get(), a.program.get(), a.blend, a.firstVertex, a.vertexCount),
                      std::tuple(b.kind, b.texture.get(), b.program.get(), b.blend, b.firstVertex, b.vertexCount));
        }
    }
}

}  // namespace
