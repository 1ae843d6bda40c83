/*
 * Draws one general's unit into a cell, either as an endless strike or as a single standing
 * picture. putUnitSprite() empties the holder, has loadedSheets() refill the general's entry in
 * the battle pictures kept by `history`, and cuts its frames out of the sheet files at the address
 * it gets back. Those pictures stay in `history` after the sprite is gone.
 */
#include "ui/challenge/UnitSprites.h"

#include "platform/engine/actions/Actions.h"
#include "platform/engine/render/Animation.h"
#include "platform/engine/scene/Sprite.h"
#include "platform/widgets/Widget.h"
#include "screens/classic/generals/facts/GeneralFacts.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace challenge {
namespace {

constexpr int kStrikeFrames = 12;
constexpr float kStrikeSide = 64, kStillSide = 48, kSecondsPerFrame = 0.2f;
/// The still unit stands a little above the middle of its cell, and leaves room for the name below.
constexpr float kStillLift = 20, kStillMargin = 40;

// The general's old entry is removed first, so each call loads his sheets anew. Without a skin,
// generalFacts loads them and gives the address; with one, `history` loads them and is then asked
// for it.
std::string loadedSheets(const HistoryActor& general) {
    ImageSlots& sheets = history->unit_mov_images;
    history->removeBattleActorImageEx(sheets, general.actorId);
    if (!history->findSkin(general.actorId)) return generalFacts::loadUnitSheets(sheets, general);
    history->LoadBattleActorImageEx(sheets, general.actorId, "mov");
    return history->getBattleActorImageAddress(general.actorId);
}

}  // namespace

void putUnitSprite(const HistoryActor& general, UnitPose pose, widgets::Widget* frame, widgets::Widget* holder) {
    // Returns before the sheets are touched, so a missing widget leaves the battle pictures as
    // they were.
    if (!frame || !holder) return;
    holder->removeAllChildren();
    const std::string address = loadedSheets(general);
    const engine::Size size = frame->getContentSize();
    if (pose == UnitPose::Still) {
        engine::SpriteFrame* still = engine::SpriteFrame::create(address + "_mov.png", {0, 0, kStillSide, kStillSide});
        if (!still) return;
        auto* sprite = engine::Sprite::createWithSpriteFrame(still);
        sprite->setPosition(size.width / 2, size.height / 2 - kStillLift);
        // A cell 136 high leaves 96 for the unit, which gives scale 2. Below a height of 64 the
        // scale stays at 0.5, so a low cell can't shrink the unit to nothing or turn it over.
        sprite->setScale(std::max(size.height - kStillMargin, kStillSide / 2) / kStillSide);
        holder->addChild(sprite);
        return;
    }
    engine::Animation strike;
    strike.delayPerFrame = kSecondsPerFrame;
    // Frame n starts 64 * n pixels down the sheet, so the last one starts at 704. A frame that
    // can't be cut is left out, which shortens the loop; all twelve take 2.4 seconds.
    for (int frameIndex = 0; frameIndex < kStrikeFrames; ++frameIndex)
        if (engine::SpriteFrame* cut = engine::SpriteFrame::create(
                address + "_atk.png", {0, kStrikeSide * frameIndex, kStrikeSide, kStrikeSide}))
            strike.addFrame(cut);
    if (strike.frames.empty()) return;
    auto* sprite = engine::Sprite::createWithSpriteFrame(strike.frames.front());
    sprite->setPosition(size.width / 2, size.height / 2);
    sprite->setScale(size.width / kStrikeSide);
    holder->addChild(sprite);
    sprite->runAction(engine::act::repeatForever(engine::act::animate(strike)));
}

}  // namespace challenge
