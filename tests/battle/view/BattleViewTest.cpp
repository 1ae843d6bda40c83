/*
 * Checks what the battle screen draws and how it answers to input: the timing of poses, fog,
 * panels, the action ring, the title and the weather. Generals are placed on an open battle, and
 * frames are then painted or ticks stepped until a known moment. Many checks read pixels from the
 * graphics buffer and compare two paintings that differ in one respect, so that the difference is
 * the thing under test. Painting also moves the generals' timers on, so the number and order of
 * paintings matter. Classes derived from the common fixture repeat their tests at several screen
 * sizes and variants.
 */
#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <tuple>

#include "app/ChessApplication.h"
#include "app/ChessLayer.h"
#include "app/Localization.h"
#include "battle/MapElem.h"
#include "battle/control/action/ActionChoice.h"
#include "battle/view/MapView.h"
#include "battle/view/effects/BannerTimers.h"
#include "battle/view/effects/HighSkill.h"
#include "battle/view/effects/StateChangeAnimate.h"
#include "battle/view/effects/WeatherLayer.h"
#include "battle/view/menus/SelectActionScreen.h"
#include "battle/view/panels/ActorInfo.h"
#include "battle/view/panels/AttackEffectInfo.h"
#include "battle/view/panels/AttackGainInfo.h"
#include "battle/view/panels/MiniMap.h"
#include "battle/view/panels/SceneName.h"
#include "data/ModConst.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/QVImage.h"
#include "graphics/controls/DImageButton.h"
#include "graphics/controls/RichLabel.h"
#include "platform/engine/Director.h"
#include "platform/engine/backend/ShownFrame.h"
#include "platform/engine/text/Label.h"
#include "play/Nodes.h"
#include "screens/classic/generals/ActorInfoController_yv.h"
#include "support/BattleStage.h"
#include "support/SampleWorld.h"
#include "ui/common/ScreenTools.h"

using namespace support::sample;

namespace {

// The inherited constructors let derived fixtures pass a Setup with another screen size or
// variant.
class BattleView : public support::BattleStage {
protected:
    using BattleStage::BattleStage;

    void SetUp() override {
        BattleStage::SetUp();
        // Set before the battle opens, so that the battle is built with this value in place.
        modConst->IS_USING_RICHLABEL_CCS = 0;
        openBattle();
    }

    // Paints a frame and then reads the cell row by row. Every call therefore costs one painting,
    // which also counts for poses and marks that run by paintings. The cell must lie within the
    // current view.
    std::vector<Pixel> cellPixels(int x, int y) {
        paint();
        std::vector<Pixel> pixels;
        const DPoint at = mapview::toScreen({x, y});
        for (int i = 0; i < kCellSize * kCellSize; ++i)
            pixels.push_back(chess().getGraphics()->getPixel(at.x + i % kCellSize, at.y + i / kCellSize));
        return pixels;
    }

    // Makes the given steps the one entry of the shared move list and selects it. The steps must
    // not be empty, since their last element becomes the target cell, and that cell has to be read
    // before the vector is moved away. The list belongs to the class and not to one general, so
    // lay the path right before the walk that uses it.
    static void layPath(std::vector<DPoint> steps) {
        BattleActor::moveList.assign(1, {});
        BattleActor::moveList[0].cell = steps.back();
        BattleActor::moveList[0].steps = std::move(steps);
        BattleActor::move_index = 0;
    }
};

TEST_F(BattleView, TimedStatesEndByThemselvesAndLeavingIsFinal) {
    using namespace ViewState;
    BattleActor& view = place(kAren, Side::Own, 4, 4);
    // Each row holds a state, the duration that setState reports and the number of paintings until
    // the pose ends. The two may differ: Raised reports 0 but lasts 100 paintings, and Spin
    // reports 10 but ends after 4.
    const int rows[][3] = {{Raised, 0, 100},     {AttackPose, 15, 15},   {Swing, 4, 100}, {DoubleSwing, 20, 20},
                           {Flinch, 2, 2},       {TurningRound, 24, 24}, {Spin, 10, 4},   {Hit, 0, 100},
                           {LosingItem, 15, 15}, {Cheering, 0, 20}};
    for (const auto& [state, duration, paints] : rows) {
        EXPECT_EQ(view.setState(state), duration) << state;
        // Stops one painting short of the end, where the pose must still hold; the next painting
        // must return it to Standing. For Flinch that means one painting and then a second.
        paint(paints - 1);
        EXPECT_EQ(view.actor->actionPose, state);
        paint();
        EXPECT_EQ(view.actor->actionPose, Standing) << state;
    }

    EXPECT_EQ(view.setState(Dying), 60);
    // Standing is refused while the general is dying and returns 0. The count of 60 goes on as if
    // nothing had been asked: after 59 paintings he is still on the field, and the next one takes
    // him off.
    EXPECT_EQ(view.setState(Standing), 0);
    paint(59);
    EXPECT_EQ(view.actor->battleState, Presence::OnField);
    paint();
    EXPECT_EQ(view.actor->battleState, Presence::OffField);
}

TEST_F(BattleView, AMissedBlowSaysSoAfterTheDodgeUntilTheNextBlowLands) {
    BattleActor& view = place(kAren, Side::Own, 4, 4);
    // The mark appears once the dodge has given way to Standing, so the first picture is taken
    // after that change and the second sixty paintings later.
    view.setState(ViewState::Dodging);
    paint();
    view.setState(ViewState::Standing);
    const std::vector<Pixel> marked = cellPixels(4, 4);
    paint(60);
    const std::vector<Pixel> plain = cellPixels(4, 4);
    EXPECT_NE(marked, plain);
    // Two plain pictures in a row must be equal; otherwise the difference found above could come
    // from some other animation.
    EXPECT_EQ(plain, cellPixels(4, 4));

    // The second dodge is followed by a hit without a painting between them, and the hit alone
    // must reset the counter of the mark.
    view.setState(ViewState::Dodging);
    view.setState(ViewState::Hit);
    EXPECT_EQ(view.missTicks, 0);
}

TEST_F(BattleView, SinkingRefreshesEffectsAtEveryShowSpeed) {
    HistoryActor& witness = *place(kAren, Side::Own, 4, 4).actor;
    for (const int speed : {Speed::Fast, Speed::Medium, Speed::Slow}) {
        history->setSetting(Setting::ShowSpeed, speed);
        // The speed is added to the general's row, so a different raider is placed for each speed.
        // The cell can be used again because the one before has sunk.
        BattleActor& leaver = place(kRaider + speed, Side::Enemy, 6, 4);
        // A nonzero value serves as a marker: refreshing the effects resets it to 0, which shows
        // that the refresh took place.
        witness.effects.seid378Value = 1;
        leaver.setState(ViewState::Sinking);
        // The slow speed needs 15 paintings to get there, the other two need 2.
        paint(speed == Speed::Slow ? 15 : 2);
        EXPECT_EQ(leaver.actor->counters.deathShown, 1);
        EXPECT_EQ(witness.effects.seid378Value, 0) << speed;
    }
}

TEST_F(BattleView, AWalkArrivesOnTimeAndOneWithoutAPathEnds) {
    history->setSetting(Setting::MoveSpeed, Speed::Fast);
    BattleActor& view = place(kAren, Side::Own, 4, 4);
    // The path leads from (4, 4) over three cells to (6, 5), and at the fast speed it takes 7
    // paintings. After six he must still be walking.
    layPath({{5, 4}, {5, 5}, {6, 5}});
    BattleActor::move_end_direction = 0;
    ASSERT_EQ(view.setState(ViewState::Walking), 7);
    paint(6);
    EXPECT_EQ(view.actor->actionPose, ViewState::Walking);
    paint();
    EXPECT_EQ(DPoint(view.actor->x, view.actor->y), DPoint(6, 5));
    EXPECT_EQ(view.actor->direction, 0);

    // He already stands on the target cell, so there is no path. The walk reports 0 and ends with
    // the next painting; without that end he would be left in the walking pose.
    view.GenerateDefaultMove(6, 5);
    EXPECT_EQ(view.setState(ViewState::Walking), 0);
    paint();
    EXPECT_EQ(view.actor->actionPose, ViewState::Standing);
}

TEST_F(BattleView, FogHidesEnemiesAndAnAmbushStopsAWalk) {
    history->var(Var::FogOfWar) = 1;
    // Two cells on the scout's row are fogged. The third entry lies off the map, at (-3, 900), and
    // must not disturb the drawing.
    history->fog_elems = {{7, 4, 1}, {8, 4, 1}, {-3, 900, 0}};
    BattleActor& scout = place(kAren, Side::Own, 4, 4);
    // The picture is taken before the raider is placed, so an equal picture afterwards means that
    // nothing of him is drawn.
    const std::vector<Pixel> empty = cellPixels(7, 4);
    BattleActor& lurker = place(kRaider, Side::Enemy, 7, 4);
    EXPECT_TRUE(cellPixels(7, 4) == empty);
    hoverCell(7, 4);
    EXPECT_EQ(screen->infoPopup, nullptr);

    MiniMap& map = *screen->miniMap;
    // The minimap slides in step by step, and its pixels can be read once the slide has ended.
    map.changeState();
    while (map.slideState != MiniMap::Slide::Shown) map.handleTimer();
    paint();
    // The minimap gives a cell 6 by 6 pixels, so column 4 begins 24 pixels from its left edge. The
    // own general shows green there, while the hidden raider's column must not show blue.
    EXPECT_EQ(chess().getGraphics()->getPixel(map.rect.x + 4 * 6, 4 * 6), Pixel::fromRgb(0x00ff00));
    EXPECT_NE(chess().getGraphics()->getPixel(map.rect.x + 7 * 6, 4 * 6), Pixel::fromRgb(0x0000ff));

    // The path runs through the hidden raider on column 7. The walk breaks off at column 6, the
    // last free cell before him, and costs the scout his turn.
    layPath({{5, 4}, {6, 4}, {7, 4}, {8, 4}});
    paint(scout.setState(ViewState::Walking));
    EXPECT_EQ(scout.actor->x, 6);
    EXPECT_EQ(scout.actor->turn.actionFinished, 1);

    layPath({{8, 4}});
    // A push is not held up by the fog: the raider lands on column 8, which is fogged too. The
    // duration returned by setState is used directly as the number of paintings.
    paint(lurker.setState(ViewState::Pushed));
    EXPECT_EQ(lurker.actor->x, 8);
}

TEST_F(BattleView, TheFogIsLaidOverEveryCellOutOfSightAndNoOther) {
    place(kAren, Side::Own, 4, 4);
    history->view_x = history->view_y = 0;
    // One cell is next to Aren and the other is eleven columns away, beyond his sight. The view is
    // moved to the map's corner so that both are on the screen.
    const DPoint seen{5, 4}, hidden{15, 1};
    const std::vector<Pixel> clear = cellPixels(seen.x, seen.y);
    // The expected picture is made by hand: the cell without fog, with the fog image laid over it
    // by the same pixel routine. Comparing for equality checks the strength of the fog and its
    // alignment with the cell.
    std::vector<Pixel> fogged = cellPixels(hidden.x, hidden.y);
    const ImagePtr fog = CreateGlobalImageFile("fog.png");
    for (int i = 0; i < kCellSize * kCellSize; ++i)
        DBufferGraphics::drawPixel(fogged[i], fog->row(i / kCellSize)[i % kCellSize]);

    history->var(Var::FogOfWar) = 1;
    EXPECT_TRUE(cellPixels(seen.x, seen.y) == clear);
    EXPECT_TRUE(cellPixels(hidden.x, hidden.y) == fogged);
    EXPECT_FALSE(mapview::fogged(seen));
    EXPECT_TRUE(mapview::fogged(hidden));
}

/// A digest of the whole frame: the battle's drawing may get faster, but not draw one byte differently.
TEST_F(BattleView, ACrowdedFrameKeepsItsBytesInAndOutOfTheFog) {
    // Mixes the four channels of each pixel into a 64-bit FNV-1a hash, row by row. Overflow is
    // part of the method, as unsigned arithmetic wraps. A deliberate change to the drawing needs
    // new expected values below.
    const auto digest = [this] {
        paint();
        const DRect view = mapview::screen();
        std::uint64_t hash = 14695981039346656037u;
        for (int y = 0; y < view.height; ++y) {
            for (int x = 0; x < view.width; ++x) {
                const Pixel pixel = chess().getGraphics()->getPixel(x, y);
                for (const std::uint8_t channel : {pixel.r, pixel.g, pixel.b, pixel.a})
                    hash = (hash ^ channel) * 1099511628211u;
            }
        }
        return hash;
    };
    history->setSetting(Setting::HpBars, 1);
    history->view_x = history->view_y = 0;
    // Every general of the sample, as many as the two sides hold, facing all ways, a quarter of them done.
    for (int row = 0; row < std::ssize(history->actors); ++row) {
        // Even rows go to the own side and odd ones to the enemy, and the cell follows from the
        // row, so no two generals share one. Row 16 stands at (0, 2) and row 17 at (1, 3). A row
        // whose side is full is skipped.
        const Side side = row % 2 ? Side::Enemy : Side::Own;
        if (history->sideList(side).full()) continue;
        HistoryActor& general = *place(row, side, row % 16, row / 16 * 2 + row % 2).actor;
        general.direction = static_cast<int16_t>(row % 4);
        // The condition holds for even rows, so the generals who are done belong to the own side.
        general.turn.actionFinished = row % 4 == 2;
        // HP runs from 30 percent at row 0 to 90 percent at row 6 and then starts again, so the
        // bars show seven different lengths.
        general.SetCurHp(general.getTotalHP() * (3 + row % 7) / 10);
    }
    step(2);
    EXPECT_EQ(digest(), 11051236653507786271u) << "out of the fog";

    history->var(Var::FogOfWar) = 1;
    // Adds entries for 80 cells, the top four rows over 20 columns, which cover part of the crowd.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 20; ++x)
            history->fog_elems.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y), 1});
    EXPECT_EQ(digest(), 8834672299107580755u) << "in the fog";
}

TEST_F(BattleView, EffectsPlayOutAndAreRemoved) {
    HistoryActor* general = place(kAren, Side::Own, 4, 4).actor;
    // Row 9999 is added along with two low ones, and the list has to empty itself of all three.
    for (const int row : {0, 1, 9999}) screen->skillEffects.addElement(std::make_unique<SkillEffect>(row, 4, 4, 0));
    screen->magicEffect = std::make_unique<MagicEffect>(105, 4, 4);
    screen->magicEffect->running = 1;
    // The effect is still there after 29 paintings and is removed by the thirtieth.
    paint(29);
    EXPECT_NE(screen->magicEffect, nullptr);
    paint();
    EXPECT_EQ(screen->magicEffect, nullptr);
    paint(400);
    EXPECT_TRUE(screen->skillEffects.isEmpty());
    EXPECT_FALSE(SkillEffect::sound_playing);

    history->map_elems.push_back(std::make_unique<MapElem>(3, 3, 0, 26, 0));
    // The element ends with the first painting and leaves the land named here in its cell.
    history->map_elems[0]->restoreLand = kForest;
    paint();
    EXPECT_EQ(history->getLandId(3, 3), kForest);

    screen->fill<BattleRoundStart>(screen->bannerPanel, 0, BattleScreen::kBanner);
    screen->fill<StateChangeAnimate>(screen->stateChangePanel, general, 14, BattleScreen::kStateChange);
    // The panel belongs to the screen's slot; the pointer kept here is good until that slot is
    // emptied, so it is read before the forty ticks.
    auto* panel =
        screen->fill<AttackEffectInfo>(screen->hitEffectPanel, general, -100, 0, 0, 0, 0, BattleScreen::kHitEffect);
    paint();
    // A loss of 100 is not shown in one jump: the first painting takes 17 off the figure.
    EXPECT_EQ(panel->hp.shown, general->GetCurHp() - 17);
    // After 40 ticks the state and hit panels are gone while the banner still stands; one tick
    // more removes it.
    step(40);
    EXPECT_FALSE(screen->stateChangePanel || screen->hitEffectPanel);
    EXPECT_NE(screen->bannerPanel, nullptr);
    step();
    EXPECT_EQ(screen->bannerPanel, nullptr);
}

TEST_F(BattleView, AProjectileFliesForItsDistanceAndRemovesItself) {
    const FrameAbility frames{"Hurt/", 0, 1, 3, 30, 0};
    const ShootSkillAbility shot{1, 0, 0, 4, 1, 1, 0, 90, frames, frames};
    SkillAttr skill;
    // A strategy without a shooting ability gives no projectile, and the caller gets null.
    EXPECT_EQ(HighSkill::create(&skill, {0, 0}, {96, 0}), nullptr);
    // The strategy keeps the address of a local, so the ability must outlive both the strategy and
    // the sprite made from it.
    skill.shootAbility = &shot;
    // The reference held here keeps the sprite alive after it has left its layer, so that its
    // parent can still be asked for.
    const engine::Ref<HighSkill> sprite = HighSkill::create(&skill, {0, 0}, {96, 0});
    ASSERT_TRUE(sprite);
    EXPECT_FLOAT_EQ(sprite->getDurationTime(), 0.5f);
    EXPECT_TRUE(sprite->isFlippedY());
    ChessApplication::getInstance()->addLayer(sprite);
    // After 33 ticks it has covered the 96 pixels but still hangs in its layer. Six ticks later it
    // has taken itself out.
    step(33);
    EXPECT_EQ(sprite->getPosition().x, 96);
    EXPECT_NE(sprite->getParent(), nullptr);
    step(6);
    EXPECT_EQ(sprite->getParent(), nullptr);
}

TEST_F(BattleView, TheOutcomePanelNamesTheMainEffect) {
    HistoryActor* general = place(kRaider, Side::Enemy, 4, 4).actor;
    // With 5 HP missing, a heal can restore no more than 5, whatever its strength.
    general->SetCurHp(general->getTotalHP() - 5);
    const auto summary = [&](auto change) {
        ActionSingleGain outcome(general);
        change(outcome);
        const auto [key, detail] = AttackGainInfo(&outcome, 0).summary();
        // The inner brackets matter: they build a string first, while adding two plain character
        // pointers would not compile.
        return key + (" " + detail);
    };
    // The heal of 80 is cut to the 5 HP that are missing. The strategy's heal of 4 below has a
    // range, and its upper end stops at the same 5.
    EXPECT_EQ(summary([](auto& it) { it.hpChange = 80; }), "huifuHP 5");
    EXPECT_EQ(summary([](auto& it) {
                  it.hpChange = 4;
                  it.sourceKind = SourceKind::Skill;
              }),
              "huifuHP 2~5")
        << "a strategy's heal varies, up to the HP missing";
    EXPECT_EQ(summary([](auto& it) { it.hpChange = -250'000'000; }), "sunshangHP 250M");
    EXPECT_EQ(summary([](auto& it) { it.hpChange = -31; }), "sunshangHP 31")
        << "an item's damage is the same every time";
    // A strike varies, so its loss is given as a range: 31 becomes 29~33 and 2 becomes 1~4. A loss
    // of 250 million is shortened to 250M, and no range is shown.
    const auto blow = [](int64_t hp) {
        return [hp](auto& it) {
            it.hpChange = hp;
            it.sourceKind = SourceKind::Attack;
        };
    };
    EXPECT_EQ(summary(blow(-31)), "sunshangHP 29~33");
    EXPECT_EQ(summary(blow(-2)), "sunshangHP 1~4");
    EXPECT_EQ(summary(blow(-250'000'000)), "sunshangHP 250M");
    // The loss of MP is limited to what the general has left.
    EXPECT_EQ(summary([](auto& it) { it.mpChange = -9999; }), "sunshangMP " + std::to_string(general->GetCurMp()));
    // When poison and a lowered defence both stand at -1, the panel names the defence. With no
    // change at all it says that the action has no use.
    EXPECT_EQ(summary([](auto& it) { it.poisonChange = it.defenceLevelChange = -1; }), "fangyuxiajiang ");
    EXPECT_EQ(summary([](auto&) {}), "wufashiyong ");
}

// Aimed at an opponent who can strike back, the panel tells what the counter would take from the attacker and how
// likely it lands, under the double strike; one who cannot answer gets no such line. The mouse brings it up by resting
// on the target, as the desktop's window reports a move without a button.
TEST_F(BattleView, TheOutcomePanelShowsTheTargetsCounter) {
    place(kAren, Side::Own, 4, 4);
    HistoryActor* raider = place(kRaider, Side::Enemy, 5, 4).actor;
    const BattleActor& view = *BattleControler::getBattleActor(raider->actorId);
    // The first tap on (4, 4) picks Aren and the second opens the ring without a walk. The pointer
    // then passes over an empty cell, so that reaching the raider counts as a move.
    const auto aim = [&]() -> const AttackGainInfo* {
        play(
            "tap-cell 4 4\ntap-cell 4 4\nwait-for screen SelectActionScreen\ntap-action attack\nhover-cell 6 6\n"
            "hover-cell 5 4");
        return dynamic_cast<const AttackGainInfo*>(screen->infoPopup);
    };
    const AttackGainInfo* panel = aim();
    ASSERT_NE(panel, nullptr);
    // The list must not be empty before its last entry is taken. The counter stands last, below
    // the double strike.
    ASSERT_FALSE(panel->followUps().empty());
    const AttackGainInfo::FollowUp& counter = panel->followUps().back();
    EXPECT_STREQ(counter.key, "fanji_yulan");
    EXPECT_GT(counter.percent, 0);
    EXPECT_EQ(counter.percent, view.counterPercent);
    EXPECT_LT(view.previewCounterHp, 0);
    // The preview stores a loss as a negative number, while the text is made from the positive
    // amount.
    EXPECT_EQ(counter.loss, mapview::lossText(-view.previewCounterHp, true));
    shot("outcome-panel-counter");

    // Back is pressed twice, once to leave the choice of a target and once to leave the ring, so
    // that aim can start again from the map.
    play("key back\nwait 30\nkey back\nwait 30");
    // In this state the raider can't strike back, so none of the lines may carry the counter's
    // key.
    raider->states.state932 = 1;
    panel = aim();
    ASSERT_NE(panel, nullptr);
    for (const AttackGainInfo::FollowUp& blow : panel->followUps()) EXPECT_STRNE(blow.key, "fanji_yulan");
}

// On a touch screen the finger that comes down on a target brings up the panel, which stays while it is held; lifting
// it strikes, and the panel makes way for the blow. A press with the panel up closes it, as the mouse's does.
TEST_F(BattleView, TheFingerOnATargetShowsItsOutcomeUntilItStrikes) {
    place(kAren, Side::Own, 4, 4);
    place(kRaider, Side::Enemy, 5, 4);
    play("tap-cell 4 4\ntap-cell 4 4\nwait-for screen SelectActionScreen\ntap-action attack\nhover-cell 6 6");
    const DPoint middle = middleOf(5, 4);
    // The touch is given in the window's coordinates, so the middle of the cell is converted from
    // the buffer to the world and from there to the window. The added half aims at the centre of
    // the pixel and not at its corner.
    const engine::Vec2 finger = engine::Director::getInstance()->worldToFrame(
        ChessApplication::getInstance()->getChessLayer()->bufferToWorld({middle.x + 0.5f, middle.y + 0.5f}));
    // The finger stays down for ten ticks, during which the panel must show; the strike comes with
    // the lifting.
    runtime().touch(engine::TouchPhase::Began, finger);
    step(10);
    EXPECT_NE(dynamic_cast<const AttackGainInfo*>(screen->infoPopup), nullptr);
    runtime().touch(engine::TouchPhase::Ended, finger);
    step(2);
    EXPECT_EQ(screen->infoPopup, nullptr);
    EXPECT_NE(screen->controler.state, BattleState::ChooseTarget) << "the tap struck";
}

class OutcomePanel : public BattleView, public testing::WithParamInterface<std::pair<int, int>> {
protected:
    // The size has to be known when the base is built, before SetUp runs. GetParam is static, so
    // it can be called here although the parameter interface is the later of the two bases.
    OutcomePanel() : BattleView(Setup{.width = GetParam().first, .height = GetParam().second}) {}
};

TEST_P(OutcomePanel, HidesNeitherItsTargetNorTheActingGeneral) {
    const DRect whole = mapview::screen();
    // Whole-number division drops a column or row that shows only in part, so the outermost cells
    // used here are entirely visible.
    const int columns = whole.width / kCellSize, rows = whole.height / kCellSize;
    // Foes by each edge of the screen and off its middle, each struck from all four sides.
    const DPoint foes[] = {{columns - 2, rows / 2}, {1, rows / 2},           {columns / 2, 1},
                           {columns / 2, rows - 2}, {columns - 2, rows - 2}, {columns / 2 + 1, rows / 2 + 1}};
    // The foes next to an edge stand one cell in from it, which leaves room for the attacker on
    // the outer side.
    const DPoint sides[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const DPoint foe : foes) {
        for (const DPoint side : sides) {
            const DPoint from{foe.x + side.x, foe.y + side.y};
            // The battle is opened anew for each of the 24 pairings, so no general is left from
            // the one before.
            openBattle();
            place(kAren, Side::Own, from.x, from.y);
            place(kRaider, Side::Enemy, foe.x, foe.y);
            history->view_x = history->view_y = 0;
            hoverCell(from.x, from.y);
            clickCell(from.x, from.y);
            // Enters the choice of a target straight from the move region, without opening the
            // ring.
            screen->controler.SelectAction(0);
            hoverCell(foe.x, foe.y);
            const auto* panel = dynamic_cast<AttackGainInfo*>(screen->infoPopup);
            ASSERT_NE(panel, nullptr) << foe.x << " " << foe.y;
            // A copy is taken because the panel is removed further down.
            const DRect box = panel->rect;
            EXPECT_TRUE(box.x >= 0 && box.y >= 0 && box.x + box.width <= whole.width &&
                        box.y + box.height <= whole.height);
            if (foe == foes[0] && (side == sides[0] || side == sides[2]))
                shot(fmt::format("outcome-panel-{}x{}-{}", GetParam().first, GetParam().second, side.y));
            // What the panel paints over the two cells goes when it goes.
            const std::vector<Pixel> target = cellPixels(foe.x, foe.y), acting = cellPixels(from.x, from.y);
            screen->clear(screen->infoPopup);
            EXPECT_TRUE(cellPixels(foe.x, foe.y) == target) << "the foe at " << foe.x << " " << foe.y;
            EXPECT_TRUE(cellPixels(from.x, from.y) == acting) << "Aren at " << from.x << " " << from.y;
        }
    }
}

// Near the top right corner, where the minimap shows, the panel stands where the minimap leaves it whole.
TEST_P(OutcomePanel, KeepsOffTheMinimap) {
    const int columns = mapview::screen().width / kCellSize;
    // The foe stands on the third column from the right, in four different rows, where a panel
    // placed beside him could reach under the minimap.
    for (const int row : {1, 2, 3, 4}) {
        openBattle();
        MiniMap& map = *screen->miniMap;
        // The minimap must have slid in completely before the target is hovered, because the
        // panel's place depends on where the map stands.
        map.changeState();
        while (map.slideState != MiniMap::Slide::Shown) map.handleTimer();
        const DPoint foe{columns - 3, row};
        place(kAren, Side::Own, foe.x - 1, foe.y);
        place(kRaider, Side::Enemy, foe.x, foe.y);
        history->view_x = history->view_y = 0;
        hoverCell(foe.x - 1, foe.y);
        clickCell(foe.x - 1, foe.y);
        screen->controler.SelectAction(0);
        hoverCell(foe.x, foe.y);
        const auto* panel = dynamic_cast<AttackGainInfo*>(screen->infoPopup);
        ASSERT_NE(panel, nullptr);
        const DRect box = panel->rect;
        EXPECT_FALSE(box.x < map.rect.x + map.rect.width && map.rect.x < box.x + box.width &&
                     box.y < map.rect.y + map.rect.height && map.rect.y < box.y + box.height)
            << "row " << row;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, OutcomePanel, testing::Values(std::pair(1350, 600), std::pair(1024, 768)),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

// The comparisons are strict, so rectangles that merely touch do not overlap: one from 0 to 10 and
// another from 10 to 20 share no pixel.
bool overlap(const DRect& one, const DRect& other) {
    return one.x < other.x + other.width && other.x < one.x + one.width && one.y < other.y + other.height &&
           other.y < one.y + one.height;
}

// The result depends on the current view, so call it after the view has been moved to its final
// place.
DRect cellBox(DPoint cell) {
    const DPoint at = mapview::toScreen(cell);
    return {at.x, at.y, kCellSize, kCellSize};
}

// Isolates one line of text over a target by comparing whole frames, so that its true extent in
// pixels can be checked and not just a computed rectangle.
class SecondBlowLine : public OutcomePanel {
protected:
    /// Aren aims an attack from `from` at the raider on `foe`, the view centred on the raider, then moves the view to
    /// `view`.
    BattleActor& aim(DPoint from, DPoint foe, DPoint view) {
        const DRect whole = mapview::screen();
        // Centres the cell on the screen but keeps the view within the map: near the left edge the
        // result would be negative and becomes 0. The inner maximum covers a map smaller than the
        // screen, where the upper bound would otherwise fall below the lower one and clamp would
        // be undefined.
        const auto centred = [](int cell, int cells, int screen) {
            return std::clamp(cell * kCellSize + kCellSize / 2 - screen / 2, 0,
                              std::max(0, cells * kCellSize - screen));
        };
        // The clicks need both cells on the screen, so the foe is centred for them. The view asked
        // for is set at the end, and there the attacker may lie outside the picture.
        history->view_x = centred(foe.x, history->map_width, whole.width);
        history->view_y = centred(foe.y, history->map_height, whole.height);
        clickCell(from.x, from.y);
        screen->controler.SelectAction(0);
        BattleActor& target = *BattleControler::getBattleActor(history->FindActorPosition(foe.x, foe.y)->actorId);
        hoverCell(foe.x, foe.y);
        // The panel would otherwise be part of the frames that are compared later. The negative
        // preview shows that the hover did reach the target.
        screen->clear(screen->infoPopup);
        EXPECT_LT(target.previewHp, 0);
        history->view_x = view.x;
        history->view_y = view.y;
        return target;
    }

    /// Where the line of a second blow over the target shows: the pixels that it changes.
    DRect secondBlowLine(BattleActor& target) {
        // Paints and copies the full screen, pixel after pixel in rows; the index divided by the
        // width gives the row and the remainder the column.
        const auto frame = [&] {
            const DRect whole = mapview::screen();
            paint();
            std::vector<Pixel> pixels;
            for (int i = 0; i < whole.width * whole.height; ++i)
                pixels.push_back(chess().getGraphics()->getPixel(i % whole.width, i / whole.width));
            return pixels;
        };
        const int width = mapview::screen().width;
        // A chance of 0 draws no line and gives the frame to compare with. The values set after it
        // produce the line for a second blow of 30 that varies.
        target.doubleStrikePercent = 0;
        const std::vector<Pixel> without = frame();
        target.doubleStrikePercent = 2;
        target.previewSecondHp = -30;
        target.previewVaries = true;
        const std::vector<Pixel> with = frame();
        // The bounds start inside out, so the first changed pixel sets all four. If nothing has
        // changed, right stays at -1 and the check after the loop fails.
        int left = width, top = mapview::screen().height, right = -1, bottom = -1;
        for (int i = 0; i < std::ssize(with); ++i) {
            if (with[i] == without[i]) continue;
            left = std::min(left, i % width);
            right = std::max(right, i % width);
            top = std::min(top, i / width);
            bottom = std::max(bottom, i / width);
        }
        EXPECT_GE(right, 0) << "no line was drawn";
        // Both ends are included, hence the added 1: changes from column 10 to column 14 make a
        // width of 5.
        return {left, top, right - left + 1, bottom - top + 1};
    }

    /// The line stands by its target, whole on the screen. Out of the cell, the font keeps a few blank rows between
    /// its figures and the cell.
    static void expectByItsTarget(const DRect& line, DPoint foe) {
        constexpr int kGap = 4;
        const DRect whole = mapview::screen(), cell = cellBox(foe);
        // The cell is widened by the gap on all four sides, so a line up to 3 pixels away from it
        // still counts as standing by its target.
        EXPECT_TRUE(overlap(line, {cell.x - kGap, cell.y - kGap, kCellSize + 2 * kGap, kCellSize + 2 * kGap}))
            << "the line strays from its target";
        // The line may not even touch the border, because text that is cut off would reach exactly
        // to the last pixel and look whole otherwise.
        EXPECT_TRUE(line.x > 0 && line.y > 0 && line.x + line.width < whole.width &&
                    line.y + line.height < whole.height)
            << "the line runs off the screen";
    }
};

// The line of a double strike's second blow, "+28~32 2%", is wider than a cell. It stands whole over its target and
// leaves the attacker's cell as it was, on whichever side the attacker stands and wherever on the screen the target
// stands.
TEST_P(SecondBlowLine, StandsWholeOverItsTargetClearOfTheAttacker) {
    const DRect whole = mapview::screen();
    // The foe stands in the middle of the map, so the view can be moved until his cell lies
    // against any edge of the screen.
    const DPoint foe{history->map_width / 2, history->map_height / 2};
    // Where the view puts the foe's cell: the screen's middle, or against each of its edges.
    const std::pair<const char*, DPoint> views[] = {
        {"middle", {foe.x * kCellSize + kCellSize / 2 - whole.width / 2, foe.y * kCellSize - whole.height / 2}},
        {"left edge", {foe.x * kCellSize, foe.y * kCellSize - whole.height / 2}},
        {"right edge", {(foe.x + 1) * kCellSize - whole.width, foe.y * kCellSize - whole.height / 2}},
        {"top edge", {foe.x * kCellSize - whole.width / 2, foe.y * kCellSize}},
        {"bottom edge", {foe.x * kCellSize - whole.width / 2, (foe.y + 1) * kCellSize - whole.height}},
    };
    const std::pair<const char*, DPoint> sides[] = {
        {"left", {-1, 0}}, {"right", {1, 0}}, {"above", {0, -1}}, {"below", {0, 1}}, {"above right", {1, -1}}};
    std::optional<DRect> first;
    for (const auto& [where, view] : views) {
        for (const auto& [side, step] : sides) {
            SCOPED_TRACE(fmt::format("the foe at the {}, struck from {}", where, side));
            const DPoint from{foe.x + step.x, foe.y + step.y};
            openBattle();
            place(kAren, Side::Own, from.x, from.y);
            place(kRaider, Side::Enemy, foe.x, foe.y);
            const DRect line = secondBlowLine(aim(from, foe, view));
            // The first line measured serves as the pattern for the width of the other 24; a
            // narrower one would mean that part of the text is missing.
            if (!first) first = line;
            expectByItsTarget(line, foe);
            EXPECT_FALSE(overlap(line, cellBox(from))) << "the line runs into the attacker's cell";
            // The same figures everywhere, give or take a pixel that the ground under them shares with the text.
            EXPECT_NEAR(line.width, first->width, 2) << "the line is cut";
            if ((view == views[0].second && step == sides[1].second) ||
                (view == views[2].second && step == sides[0].second))
                shot(fmt::format("second-blow-{}x{}-{}", GetParam().first, GetParam().second,
                                 view == views[0].second ? "middle" : "edge"));
        }
    }
}

// Out of its cell, the line keeps clear of the other generals around its target, foes and comrades alike, with their
// figures and marks: behind the target, as at the first raid on the bridge, and beside it where the screen's edge
// sends the line above or below the cell.
TEST_P(SecondBlowLine, KeepsClearOfTheGeneralsAroundItsTarget) {
    const DRect whole = mapview::screen();
    // The view starts at the top of the map in all cases, so row 5 leaves space above the target
    // for the others.
    const int row = 5, lastColumn = history->map_width - 1;
    const DPoint middle{history->map_width / 2, row}, rightEdge{lastColumn, row}, leftEdge{0, row};
    const DPoint middleView{middle.x * kCellSize + kCellSize / 2 - whole.width / 2, 0};
    const DPoint rightView{history->map_width * kCellSize - whole.width, 0};
    struct Case {
        const char* name;
        DPoint foe, view, from;
        std::vector<std::pair<int, DPoint>> others;  ///< rows of the general table, a step from the foe
    };
    // All positions but the target's own are steps from the target. In the last case he stands at
    // (0, 5), the attacker at (1, 5) and the comrade at (1, 4).
    const Case cases[] = {
        {"a foe behind the target", middle, middleView, {-1, 0}, {{kRaider + 1, {1, 0}}}},
        {"foes behind and above the target",
         middle,
         middleView,
         {-1, 0},
         {{kRaider + 1, {1, 0}}, {kRaider + 2, {0, -1}}}},
        {"at the right edge, a foe above the target", rightEdge, rightView, {-1, 0}, {{kRaider + 1, {0, -1}}}},
        {"at the left edge, a comrade above the attacker", leftEdge, {0, 0}, {1, 0}, {{kBrisa, {1, -1}}}},
    };
    for (const Case& use : cases) {
        SCOPED_TRACE(use.name);
        openBattle();
        const DPoint from{use.foe.x + use.from.x, use.foe.y + use.from.y};
        place(kAren, Side::Own, from.x, from.y);
        place(kRaider, Side::Enemy, use.foe.x, use.foe.y);
        // The side follows from the order of the general table: rows below kRaider are comrades,
        // the rest are foes.
        for (const auto& [general, step] : use.others)
            place(general, general < kRaider ? Side::Own : Side::Enemy, use.foe.x + step.x, use.foe.y + step.y);
        const DRect line = secondBlowLine(aim(from, use.foe, use.view));
        expectByItsTarget(line, use.foe);
        EXPECT_FALSE(overlap(line, cellBox(from))) << "the line runs into the attacker's cell";
        // The cells of all the others are checked after the attacker's, so moving the line away
        // from one general onto the next fails as well.
        for (const auto& [general, step] : use.others)
            EXPECT_FALSE(overlap(line, cellBox({use.foe.x + step.x, use.foe.y + step.y})))
                << "the line runs into the cell of the general a step " << step.x << " " << step.y << " from the foe";
        if (&use == &cases[0] || &use == &cases[2])
            shot(fmt::format("second-blow-{}x{}-among-{}", GetParam().first, GetParam().second, &use - cases));
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SecondBlowLine, testing::Values(std::pair(1350, 600), std::pair(1024, 768)),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

struct RingView {
    int width, height;
    const char* variant;
};

// GoogleTest finds this function through the type's namespace and uses it to print the parameter
// in readable form.
void PrintTo(const RingView& view, std::ostream* out) {
    *out << view.variant << " " << view.width << "x" << view.height;
}

// Passes a variant of the interface along with the size, since the ring has to fit in each of
// them.
class ActionRing : public BattleView, public testing::WithParamInterface<RingView> {
protected:
    ActionRing()
        : BattleView(Setup{.variant = GetParam().variant, .width = GetParam().width, .height = GetParam().height}) {}
};

// The ring of actions stands whole within the screen and by its general wherever he stands: by every edge and corner
// and in the middle, with five buttons, and with six and the high strategy. It covers neither his own cell nor the
// plate over the battle, and a ring that an edge or the plate has pushed off him stands against it, no further.
TEST_P(ActionRing, KeepsWithinTheScreenAndByItsGeneral) {
    const DRect whole = mapview::screen();
    const int columns = whole.width / kCellSize, rows = whole.height / kCellSize;
    // How far a ring may stand off its general's middle without an edge's push: that of the middle of the field.
    constexpr int kOwnSlack = 30;
    for (const bool six : {false, true}) {
        // Both flags are set before the battle is opened, so that the ring is built with them.
        modConst->IS_TREASURE_SKILL = six;
        modConst->IS_HIGH_SKILL = six;
        // Nine columns and nine rows are combined: four at each edge and the middle. With the two
        // forms of the ring, that makes 162 battles for each view.
        for (const int x : {0, 1, 2, 3, columns / 2, columns - 4, columns - 3, columns - 2, columns - 1})
            for (const int y : {0, 1, 2, 3, rows / 2, rows - 4, rows - 3, rows - 2, rows - 1}) {
                openBattle();
                place(kAren, Side::Own, x, y);
                history->view_x = history->view_y = 0;
                hoverCell(x, y);
                // The first click picks the general and shows his region; the second, on his own
                // cell, opens the ring.
                clickCell(x, y);
                clickCell(x, y);
                play("wait-for screen SelectActionScreen\nwait 20");
                const auto* ring = dynamic_cast<SelectActionScreen*>(chess().getCurScreen());
                ASSERT_NE(ring, nullptr) << x << " " << y;
                const DRect cell = cellBox({x, y});
                const SceneName& title = *screen->sceneName;
                // The plate's visible part shrinks by the distance it has slid out to the left, so
                // the ring is held to what is showing now.
                const DRect plate{0, 0, title.boxWidth - title.offsetX, title.boxHeight()};
                // The start values lie at the opposite ends, so the first button replaces both.
                // Buttons that this ring doesn't have come back as null and are not counted.
                int buttons = 0, top = whole.height, bottom = 0;
                for (const int choice : {ActionChoice::Attack, ActionChoice::Skill, ActionChoice::HighSkill,
                                         ActionChoice::Item, ActionChoice::StandBy, ActionChoice::TreasureOrBesiege})
                    if (const DImageButton* button = ring->buttonFor(choice)) {
                        ++buttons;
                        const DRect box = button->rect;
                        EXPECT_TRUE(box.x >= 0 && box.y >= 0 && box.x + box.width <= whole.width &&
                                    box.y + box.height <= whole.height)
                            << "the button of action " << choice << " of the general at " << x << " " << y << ": "
                            << box.x << " " << box.y << " " << box.width << " " << box.height;
                        EXPECT_FALSE(overlap(box, cell))
                            << "the button of action " << choice << " covers the general at " << x << " " << y << ": "
                            << box.x << " " << box.y << " " << box.width << " " << box.height << " over " << cell.x
                            << " " << cell.y << " in " << whole.width << "x" << whole.height;
                        EXPECT_FALSE(overlap(box, plate)) << "the button of action " << choice << " of the general at "
                                                          << x << " " << y << " covers the plate over the battle";
                        top = std::min(top, box.y);
                        bottom = std::max(bottom, box.y + box.height);
                    }
                // Of the six choices listed, the ring shows four without the two flags and all six
                // with them.
                EXPECT_EQ(buttons, six ? 6 : 4) << x << " " << y;
                // The distance from the general's middle to the ring's, positive when the ring is
                // lower. A ring from 0 to 300 by a general whose middle is at 100 gives 50; that
                // is more than the slack of 30 and passes because its top is 0.
                const int off = (top + bottom) / 2 - (cell.y + kCellSize / 2);
                if (off > kOwnSlack) {
                    // A ring pushed down must rest against what pushed it: the top of the screen
                    // or the lower edge of the plate.
                    EXPECT_TRUE(top == 0 || top == plate.height)
                        << "the ring stands " << off << " below the general at " << x << " " << y;
                }
                if (off < -kOwnSlack) {
                    // A ring pushed up must end exactly at the bottom of the screen.
                    EXPECT_EQ(bottom, whole.height)
                        << "the ring stands " << -off << " above the general at " << x << " " << y;
                }
                if (six && ((x == columns - 4 && y == rows / 2) || (x == 3 && y == 1) || (x == columns - 1 && y == 0) ||
                            (x == 1 && y == rows - 1)))
                    shot(fmt::format("action-ring-{}-{}x{}-at-{}-{}", GetParam().variant, GetParam().width,
                                     GetParam().height, x, y));
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Views, ActionRing,
                         testing::Values(RingView{1350, 600, "classic"}, RingView{1024, 768, "classic"},
                                         RingView{1350, 600, "oldest"}, RingView{1350, 600, "modern"},
                                         RingView{1024, 768, "newest"}),
                         [](const auto& info) {
                             return fmt::format("{}_{}x{}", info.param.variant, info.param.width, info.param.height);
                         });

TEST_F(BattleView, ClicksChooseRefuseAndMove) {
    HistoryActor* own = place(kAren, Side::Own, 4, 4).actor;
    HistoryActor* enemy = place(kRaider, Side::Enemy, 7, 4).actor;
    BattleControler& controller = screen->controler;

    // A click on an enemy shows where he could move. A second click within that region tries to
    // send him there, which is refused with a message, and he stays in his row.
    clickCell(7, 4);
    ASSERT_EQ(controller.state, BattleState::MoveRegionShown);
    clickCell(7, 5);
    EXPECT_NE(screen->talkLabel, nullptr);
    EXPECT_EQ(controller.state, BattleState::ChooseUnit);
    EXPECT_EQ(enemy->y, 4);
    screen->clear(screen->talkLabel);

    clickCell(4, 4);
    // This cell is outside Aren's region: the choice is dropped without a message, unlike the
    // refusal above.
    clickCell(15, 1);
    EXPECT_EQ(controller.state, BattleState::ChooseUnit);
    EXPECT_EQ(screen->talkLabel, nullptr);

    clickCell(4, 4);
    // A cell within the region starts the walk at once; the thirty paintings give it time to
    // arrive.
    clickCell(6, 4);
    EXPECT_EQ(controller.state, BattleState::MoveUnit);
    paint(30);
    EXPECT_EQ(own->x, 6);
}

TEST_F(BattleView, DraggingStopsAtTheMapsEdges) {
    screen->pointerPressed(300, 300);
    // Pulling the ground to the upper left moves the view to the lower right. It stops one pixel
    // short of the map's end, and at 0 when the map is no wider than the screen.
    screen->pointerPressDragged(-5000, -5000);
    EXPECT_EQ(history->view_x, std::max(history->map_width * kCellSize - mapview::screen().width - 1, 0));
    EXPECT_EQ(history->view_y, history->map_height * kCellSize - mapview::screen().height - 1);
    screen->pointerPressDragged(9000, 9000);
    EXPECT_EQ(history->view_y, 0);
}

TEST_F(BattleView, PanelsRegionsAndRainAreShown) {
    history->setSetting(Setting::HpBars, 1);
    HistoryActor* aren = place(kAren, Side::Own, 6, 4).actor;
    place(kBrisa, Side::Own, 3, 6).actor->states.state932 = -1;
    place(kCorwen, Side::Own, 10, 1).actor->turn.actionFinished = 1;
    place(kReeve, Side::Friend, 2, 2).actor->direction = 1;
    place(kRaider, Side::Enemy, 7, 4);
    // The struck raider shows a damage figure while the other generals show an ailment, a finished
    // turn and another direction, so one picture covers these marks together.
    BattleActor& struck = place(kGrask, Side::Enemy, 14, 7);
    struck.setState(ViewState::Hit);
    struck.hurtValue = 999;
    history->view_x = history->view_y = 0;
    screen->miniMap->changeState();
    step(30);

    hoverCell(6, 4);
    clickCell(6, 4);
    step();
    EXPECT_NE(screen->infoPopup, nullptr);
    shot("battle-move");

    screen->controler.SelectAction(0);
    hoverCell(7, 4);
    EXPECT_NE(dynamic_cast<AttackGainInfo*>(screen->infoPopup), nullptr);
    step();
    shot("battle-target");

    // Leaves the choice of a target and removes its panel, so that the pictures that follow show
    // the field in rain and fog without them.
    screen->controler.enter(BattleState::ChooseUnit, 0);
    screen->clear(screen->infoPopup);
    modConst->SHOW_WEATHER_EFFECT = 1;
    history->air = Weather::Rain;
    history->var(Var::FogOfWar) = 1;
    step(90);
    clickCell(1, 0);
    screen->fill<AttackEffectInfo>(screen->hitEffectPanel, aren, -30, 0, 20, 0, 0, BattleScreen::kHitEffect);
    step(8);
    shot("battle-rain");
    bool raining = false;
    // Searches the whole tree of nodes by name. The lambda calls itself, which it can do because
    // it is stored in a std::function and captured by reference.
    const std::function<void(engine::Node*)> search = [&](engine::Node* node) {
        raining |= node->getName() == WeatherLayer::kNodeName;
        for (const auto& child : node->getChildren()) search(child);
    };
    search(ChessApplication::getInstance()->getSceneBySelf());
    EXPECT_TRUE(raining);
}

TEST_F(BattleView, RainChangesTheScreenOnlyAroundItsDrops) {
    modConst->SHOW_WEATHER_EFFECT = 1;
    engine::Director& director = *engine::Director::getInstance();
    const engine::Size world = director.getWinSize();
    // Built anew for each frame because it contains the time, which moves on with the ticks; the
    // sizes are read from the director.
    const auto layout = [&] {
        return engine::FrameLayout{director.getFrameSize(), director.getViewport(), world,
                                   static_cast<float>(director.getTotalFrames()) * engine::Director::kTickSeconds};
    };
    history->air = Weather::Rain;
    // The weather is built, its drops fill the sky and the battle's opening has come to rest.
    step(600);
    engine::ShownFrame shown;
    // The first comparison and the remembering that follows it set the base, so the loop compares
    // each frame with the one before it.
    shown.wouldChange(director.getLastFrame(), layout());
    shown.remember(director.getLastFrame(), layout());
    for (int frame = 0; frame < 30; ++frame) {
        step();
        ASSERT_TRUE(shown.wouldChange(director.getLastFrame(), layout()));
        const std::vector<engine::Rect>& pieces = shown.getDamagePieces();
        ASSERT_FALSE(pieces.empty()) << "frame " << frame;
        // The world's units that the pieces touch, counted once.
        std::vector<bool> touched(static_cast<size_t>(world.width * world.height));
        // Pieces are cut to the world and rounded outwards: one from 2.3 to 4.1 touches the units
        // 2, 3 and 4.
        for (const engine::Rect& piece : pieces) {
            for (int y = std::max(static_cast<int>(piece.minY()), 0);
                 y < std::min(static_cast<int>(std::ceil(piece.maxY())), static_cast<int>(world.height)); ++y)
                for (int x = std::max(static_cast<int>(piece.minX()), 0);
                     x < std::min(static_cast<int>(std::ceil(piece.maxX())), static_cast<int>(world.width)); ++x)
                    touched[y * static_cast<size_t>(world.width) + x] = true;
        }
        EXPECT_LT(std::ranges::count(touched, true), touched.size() / 5) << "frame " << frame;
        // The frame is remembered after the check, as the base for the next one. Doing it earlier
        // would compare a frame with itself.
        shown.remember(director.getLastFrame(), layout());
    }
}

TEST_F(BattleView, AGeneralsPanelHidesNoneOfTheLitCells) {
    // Measures by the panel's footprint and compares it with each lit cell; the panel must also
    // lie wholly within the screen.
    const auto hidesNone = [this](const ActorInfo& panel) {
        const DRect box = panel.footprint(), whole = mapview::screen();
        EXPECT_TRUE(box.x >= 0 && box.y >= 0 && box.x + box.width <= whole.width && box.y + box.height <= whole.height);
        for (const DPoint cell : screen->litCells()) {
            const DPoint at = mapview::toScreen(cell);
            EXPECT_FALSE(at.x < box.x + box.width && box.x < at.x + kCellSize && at.y < box.y + box.height &&
                         box.y < at.y + kCellSize)
                << cell.x << " " << cell.y;
        }
    };
    // A tapped general's move region leaves no room beside it on the sample's maps.
    const struct { int map, general, x, y; } tapped[] = {{2, kBrisa, 9, 9}, {1, kAren, 6, 5}, {1, kMaeli, 2, 6}};
    // The panel exists but is hidden, as no place clear of the lit cells is left for it. Both
    // facts are checked, because a missing panel would be a different outcome.
    for (const auto& [map, general, x, y] : tapped) {
        openBattle(map);
        place(general, Side::Own, x, y);
        history->view_x = history->view_y = 0;
        play(fmt::format("tap-cell {} {}", x, y));
        ASSERT_EQ(screen->controler.state, BattleState::MoveRegionShown);
        const auto* panel = dynamic_cast<ActorInfo*>(screen->infoPopup);
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->visible) << map << ": " << x << " " << y;
        // Once the region is gone, the general's panel shows again. Taking the region back may drop the panel that
        // gave way, so the one shown is asked of the screen anew.
        screen->controler.CancelMoveRegion();
        step();
        ASSERT_TRUE(screen->litCells().empty());
        hoverCell(x, y);
        const auto* shown = dynamic_cast<ActorInfo*>(screen->infoPopup);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->visible) << "it comes back once the region is gone";
    }

    // Over the targets it moves above the hovered general.
    openBattle(1);
    place(kAren, Side::Own, 6, 5);
    place(kBrisa, Side::Own, 6, 3);
    history->view_x = history->view_y = 0;
    play("tap-cell 6 5");
    screen->controler.SelectAction(0);
    hoverCell(6, 3);
    const auto* panel = dynamic_cast<ActorInfo*>(screen->infoPopup);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->visible);
    // In whole pixels this means that the panel's lower edge is at or above the top of the hovered
    // cell.
    EXPECT_LT(panel->footprint().y + panel->footprint().height, mapview::toScreen({6, 3}).y + 1);
    hidesNone(*panel);
}

// A general held opens its details and nothing else: the panel of the general under the finger gives way to them, and
// lifting the finger picks nobody, so no move range is lit once they close. A tap still picks the general.
TEST_F(BattleView, AHeldGeneralShowsItsDetailsAloneAndIsNotPicked) {
    place(kBrisa, Side::Own, 5, 4);
    ActorInfoController_yv* details = ActorInfoController_yv::getInstance();
    play("hold-cell 5 4");
    ASSERT_TRUE(details->isViewVisible());
    EXPECT_EQ(current_actor_yv, history->cur_actor);
    EXPECT_EQ(screen->infoPopup, nullptr);
    EXPECT_EQ(screen->controler.state, BattleState::ChooseUnit);

    // Two ticks after the details close, nothing may have changed, so a lift of the finger that is
    // handled late would show here.
    details->show(false);
    step(2);
    EXPECT_EQ(screen->infoPopup, nullptr);
    EXPECT_EQ(screen->controler.state, BattleState::ChooseUnit);
    // The plain tap is the counter-check: the same general can still be picked.
    play("tap-cell 5 4");
    EXPECT_EQ(screen->controler.state, BattleState::MoveRegionShown);
}

// While a target is chosen, a general held shows its details and the choice waits for them to close; a press held on
// the ground takes the choice back, and so does a tap on an opponent out of reach.
TEST_F(BattleView, AHeldTargetShowsItsDetailsAndTheChoiceWaits) {
    place(kAren, Side::Own, 4, 4);
    place(kRaider, Side::Enemy, 5, 4);
    // This raider stands five columns from Aren, out of reach of his attack; the other one is his
    // neighbour.
    place(kRaider + 1, Side::Enemy, 9, 4);
    ActorInfoController_yv* details = ActorInfoController_yv::getInstance();
    const auto aim = [&] {
        play("tap-cell 4 4\ntap-cell 4 4\nwait-for screen SelectActionScreen\ntap-action attack");
        ASSERT_EQ(screen->controler.state, BattleState::ChooseTarget);
    };
    aim();
    play("hold-cell 5 4");
    ASSERT_TRUE(details->isViewVisible());
    EXPECT_EQ(current_actor_yv, history->actor(kRaider));
    EXPECT_EQ(screen->controler.state, BattleState::ChooseTarget);
    details->show(false);
    step(2);
    EXPECT_EQ(screen->controler.state, BattleState::ChooseTarget);

    // The cell held here is empty, so the press takes back the choice of a target and leads to the
    // ring.
    play("hold-cell 6 6");
    EXPECT_EQ(screen->controler.state, BattleState::ActionMenu);
    // The ring is left as well, because aim starts by picking Aren on the map.
    play("key back\nwait 30");
    aim();
    play("tap-cell 9 4");
    EXPECT_FALSE(details->isViewVisible());
    EXPECT_EQ(screen->controler.state, BattleState::ActionMenu);
}

TEST_F(BattleView, TheRoundCounterStandsClearOfALongTitle) {
    // Looks among the direct children of the layer for a label with exactly this text and takes
    // the first one found. If there is none, the test is marked as failed and goes on with an
    // empty rectangle.
    const auto labelOf = [](const std::string& text) -> engine::Rect {
        for (const engine::Node* node : ChessApplication::getInstance()->getChessLayer()->getChildren())
            if (const auto* label = dynamic_cast<const engine::Label*>(node); label && label->getString() == text)
                return label->getBoundingBox();
        ADD_FAILURE() << "no label \"" << text << "\"";
        return {};
    };
    // The longest titles of the sample, and one as long as a save keeps.
    for (const std::string title :
         {"Tarn Ford", "Ember Gauntlet", "Floor 3: The Lamp Room", "The Siege of the Ashen Gate"}) {
        // The new title is laid out by the next painting, so the labels are read after it.
        history->battle_name = title;
        paint();
        const engine::Rect name = labelOf(title), word = labelOf(LL("huihe")), rounds = labelOf("1/20");
        // Texts that merely do not overlap still read as one: a gap of a few points stands between them.
        EXPECT_LT(name.maxX() + 8, word.minX()) << title;
        EXPECT_LT(word.maxX(), rounds.minX()) << title;
        // The box slides out by this amount, which ties it to the place of the word: with the
        // short title, 135 + 42 = 177.
        EXPECT_EQ(screen->sceneName->roundTextX, static_cast<int>(word.minX()) + 42) << title;
        // A title that fits leaves the counter where it always stood.
        if (title == "Tarn Ford") {
            EXPECT_EQ(word.minX(), 135);
        }
    }
}

// The box slides out after five seconds and leaves the counter; a panel over the battle holds it whole, and once the
// panel closes the place and the word of the round show again until the box slides once more. A text slid off the
// screen is hidden, not merely out of sight.
TEST_F(BattleView, TheTitleShowsWholeAgainOnceAPanelOverTheBattleCloses) {
    // A label counts as shown if it is visible and its right edge lies beyond the left border of
    // the screen.
    const auto onScreen = [](const std::string& text) {
        for (const engine::Node* node : ChessApplication::getInstance()->getChessLayer()->getChildren())
            if (const auto* label = dynamic_cast<const engine::Label*>(node); label && label->getString() == text)
                return label->isVisible() && label->getBoundingBox().maxX() > 0;
        return false;
    };
    // The ticks move the slide, and the painting carries its result over to the labels before they
    // are read.
    const auto wait = [this](int ticks) {
        step(ticks);
        paint();
    };
    current_actor_yv = place(kBrisa, Side::Own, 5, 4).actor;
    // Long enough for the five seconds and the slide after them. The box is fully out when its
    // offset equals roundTextX.
    wait(400);
    ASSERT_EQ(screen->sceneName->offsetX, screen->sceneName->roundTextX);
    EXPECT_FALSE(onScreen("Tarn Ford"));
    EXPECT_FALSE(onScreen(LL("huihe")));
    EXPECT_TRUE(onScreen("1/20"));
    EXPECT_EQ(play::findText("Tarn Ford"), nullptr) << "a play's look lists only what shows";

    ActorInfoController_yv* details = ActorInfoController_yv::getInstance();
    details->addParent(mainScene());
    details->show(true);
    // The same wait with the details open would have slid the title out again; the panel holds it
    // instead.
    wait(400);
    details->show(false);
    // Sixty ticks are enough for the title to come back and too few for it to leave again.
    wait(60);
    EXPECT_EQ(screen->sceneName->offsetX, 0);
    EXPECT_TRUE(onScreen("Tarn Ford"));
    EXPECT_TRUE(onScreen(LL("huihe")));
    wait(400);
    EXPECT_EQ(screen->sceneName->offsetX, screen->sceneName->roundTextX) << "it slides again";
}

TEST_F(BattleView, TheRoundCounterStopsAtTheLimitAndClaimsNoneWithout) {
    // Gives false when no label has the text, so it serves both for the counter that must show and
    // for the one that must not.
    const auto shows = [](const std::string& text) {
        for (const engine::Node* node : ChessApplication::getInstance()->getChessLayer()->getChildren())
            if (const auto* label = dynamic_cast<const engine::Label*>(node); label && label->getString() == text)
                return label->isVisible();
        return false;
    };
    // A battle without a round limit keeps counting, and names no limit of 0.
    for (const auto& [limit, round, counter] :
         {std::tuple{15, 1, "1/15"}, {15, 15, "15/15"}, {15, 16, "15/15"}, {0, 1, "1"}, {0, 23, "23"}}) {
        history->SetMaxRound(limit);
        history->SetCurRound(round);
        paint();
        EXPECT_TRUE(shows(counter)) << limit << " " << round;
        EXPECT_FALSE(shows(fmt::format("{}/0", round))) << round;
    }
}

}  // namespace
