/*
 * Turns goods into what the lists show: a picture, a looping effect and a filled row.
 * fillEquipmentRow uses the other two functions and prefers the player's own picture, colour and
 * name where the record has them.
 */
#include "screens/classic/equipment/GoodsLooks.h"

#include <fmt/format.h>

#include "data/ChessData.h"
#include "platform/engine/actions/Actions.h"
#include "platform/engine/scene/Sprite.h"
#include "platform/widgets/Widgets.h"
#include "state/HistoryGood.h"
#include "ui/common/ScreenTools.h"
#include "ui/common/goods/GoodsTexts.h"

std::string ownedItemPicture(const HistoryGood& good) {
    return goodsTexts::itemPicture(qvData->dicItem[good.hasCustomImage ? good.imageGoodIndex : good.GetGoodID()]);
}

void showItemEffect(engine::Sprite* sprite, int effect) {
    namespace act = engine::act;
    constexpr float kPauseSeconds = 3;
    // Effects count from 1 and the animations from 0, so effect 3 plays entry 2. An entry without
    // an animation hides the sprite.
    const auto& animation = qvData->itemEffectAnimations[effect - 1];
    // A sprite that is used again would otherwise run its old loop beside the new one.
    sprite->stopAllActions();
    sprite->setVisible(animation != nullptr);
    if (animation)
        sprite->runAction(act::repeatForever(act::sequence({act::animate(*animation), act::delay(kPauseSeconds)})));
}

// Expects a fresh copy of the row: every call adds another mark sprite, so filling the same row
// twice would stack two.
void fillEquipmentRow(widgets::Widget* row, HistoryGood& good) {
    constexpr engine::Vec2 kMarkPosition{25.93f, 28.86f};
    constexpr float kMarkScale = 0.49f;
    const GoodAttr& item = qvData->dicItem[good.GetGoodID()];
    const auto child = [row](const char* name) { return widgets::require<widgets::Widget>(row, name); };

    child("Image_icon")->setPicture(ownedItemPicture(good));
    if (good.hasCustomColor) child("Image_icon")->setColor({good.getR(), good.getG(), good.getB()});
    engine::Sprite* mark = createSharedSprite("img_texiao.png");
    mark->setPosition(kMarkPosition);
    mark->setScale(kMarkScale);
    row->addChild(mark);
    showItemEffect(mark, item.item_effect);

    child("Text_icon_name")->setText(good.hasCustomName ? good.customName : item.name);
    child("Text_leixing")->setText(item.GetAttributeInfo());
    // This may bring the level up to date, so it comes before the two that show it.
    child("Text_shuxing")->setText(good.GetEffectInfo());
    child("Text_xiaoguo")->setText(item.GetSeidInfo(good.GetRealLevel()));
    child("Text_icon_dengji")->setText(fmt::format("Lv.{}", good.GetRealLevel()));
    child("Text_icon_dengji")->setVisible(!item.isAssist());
}
