/*
 * Fills the ability tab and the job tab. The first gets experience, hit and magic points, states
 * and one row per ability, each with bars for the normal value and for what was gained or lost.
 * The job tab gets the wearable kinds, the job's text, the hit area and the growth grades, and a
 * looping strike of the unit. Both take their ability nodes from `kAbilityNodes`.
 */
#include <fmt/format.h>

#include "battle/BattleControler.h"
#include "core/Arithmetic.h"
#include "data/ChessData.h"
#include "data/codes/AbilityCode.h"
#include "platform/engine/actions/Actions.h"
#include "platform/engine/render/Animation.h"
#include "platform/engine/scene/Sprite.h"
#include "screens/classic/generals/details/ActorInfoImpl_yv.h"
#include "screens/classic/generals/facts/GeneralFacts.h"
#include "screens/classic/generals/facts/StageOdds.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

struct AbilityNodes {
    const char *base, *value, *limit, *arrow, *grade, *ownGrade;
};
// A row's position is its ability index, which is passed on to the ability and grade calls, so the
// order must not change.
constexpr AbilityNodes kAbilityNodes[AbilityIndex::kCount] = {
    {"wl", "gj1", "gj1_g", "Image_1", "Text_gjcz", "Text_gjcz1"},
    {"zl", "js1", "js1_g", "Image_1_0", "Text_jscz", "Text_jscz1"},
    {"ts", "fy1", "fy1_g", "Image_1_1", "Text_fycz", "Text_fycz1"},
    {"mj", "mj1", "mj1_g", "Image_1_2", "Text_mjcz", "Text_mjcz1"},
    {"bj", "bj1", "bj1_g", "Image_1_3", "Text_bjcz", "Text_bjcz1"},
};

// An empty whole gives 0 instead of a division by zero. The result keeps its fraction, so 1 of 8
// is 12.5.
double exactPercent(int64_t part, int64_t whole) {
    return whole == 0 ? 0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole);
}

// `row` is built from the pure value, while `limited` comes from `getRealAbility`. The second
// number appears only when it is lower than the normal bar's value.
void fillRealAbility(widgets::Widget* page, HistoryActor& general, int index) {
    const AbilityNodes& nodes = kAbilityNodes[index];
    const generalFacts::AbilityRow row(general, index, general.getRealAbilityPure(index, false, nullptr));
    const int limited = general.getRealAbility(index, false, nullptr);
    cards::setText(page, nodes.value, row.shown);
    cards::setText(page, nodes.limit, limited);
    cards::setVisible(page, nodes.limit, limited < row.bar);

    // What was gained or lost shows behind the normal bar.
    const double both = exactPercent(row.bar + row.extra, row.maximum);
    // The bars' node names count from 1, the abilities from 0. With a bar of 80, an extra of 20
    // and a maximum of 200, this one stands at 40 percent and the one behind it at 50, so a strip
    // of 10 is seen.
    cards::setPercent(page, fmt::format("LoadingBar_zhengchang{}1", index + 1), exactPercent(row.bar, row.maximum));
    // The bar that does not apply is set to 0, or it would keep its length from the previous
    // general.
    cards::setPercent(page, fmt::format("LoadingBar_sheng{}", index + 1), row.buff > 0 ? both : 0);
    cards::setPercent(page, fmt::format("LoadingBar_jiang{}", index + 1), row.buff < 0 ? both : 0);
    cards::setVisible(page, nodes.arrow, row.buff != 0);
    cards::setPicture(page, nodes.arrow,
                      row.buff > 0 ? "img_ty_PList/img_rwxy_shang.png" : "img_ty_PList/img_rwxy_xia.png");
}

}  // namespace

void ActorInfoImpl_yv::updateAbilityNode(HistoryActor& general) {
    Widget* page = pages_[kAbilityTab];
    const int needed = generalFacts::experienceNeeded(general);
    cards::setText(page, "exp_qian", general.exp);
    cards::setText(page, "exp_hou", needed);
    // Multiplying first keeps the percentage in whole numbers: 30 of 120 gives 3000 / 120 = 25.
    cards::setPercent(page, "LoadingBar_JingYan", divideOrZero(general.exp * 100, needed));

    // Affects the two numbers only; the bar below is still set from the real values.
    const bool secret = stageOdds::hidesHp(general);
    cards::setText(page, "hp_qian", secret ? "?" : std::to_string(general.GetCurHp()));
    cards::setText(page, "hp_hou", secret ? "?" : std::to_string(general.getTotalHP()));
    cards::setPercent(page, "LoadingBar_ShengMing", exactPercent(general.GetCurHp(), general.getTotalHP()));
    cards::setText(page, "mp_qian", general.GetCurMp());
    cards::setText(page, "mp_hou", general.getTotalMP());
    cards::setPercent(page, "LoadingBar_FuZhong", exactPercent(general.GetCurMp(), general.getTotalMP()));

    // Starts empty, so a general without any state clears the previous one's text.
    std::string states;
    for (const std::string& state : generalFacts::states(general)) states += state + " ";
    cards::setText(page, "zhuangtai_0", states);

    // The real abilities count the skins that the player owns.
    BattleControler::refreshOwnDicSkinGoods();
    for (int index = 0; index < AbilityIndex::kCount; ++index) {
        cards::setText(page, kAbilityNodes[index].base, generalFacts::shownBaseAbility(general, index));
        fillRealAbility(page, general, index);
    }
    cards::setText(page, "yd", generalFacts::movement(general));
}

void ActorInfoImpl_yv::updateOccuNode(const HistoryActor& general) {
    Widget* page = pages_[kJobTab];
    const OccupationAttr& job = qvData->dicJob[general.jobId];
    cards::setText(page, "Text_wuqi_name", generalFacts::wearableKind(general, GoodAttr::kWeapon, false));
    cards::setText(page, "Text_fangju_name", generalFacts::wearableKind(general, GoodAttr::kArmor, false));
    cards::setText(page, "Text_tedian", general.customJobInfo.empty() ? job.info : general.customJobInfo);
    cards::setPicture(page, "Image_132", generalFacts::hitAreaPicture(job.atkid));
    updateUnitSprite(general);
    for (int index = 0; index < AbilityIndex::kCount; ++index) {
        const generalFacts::GradeTexts grade = generalFacts::growthGrade(general, index, true);
        cards::setText(page, kAbilityNodes[index].grade, grade.nominal);
        cards::setText(page, kAbilityNodes[index].ownGrade, grade.own);
    }
}

// Shows the strike frames of the general's unit in a loop. The holder is emptied first, or the
// sprites of generals shown earlier would pile up in it.
void ActorInfoImpl_yv::updateUnitSprite(const HistoryActor& general) {
    constexpr int kStrikeFrames = 12;
    constexpr float kFrameSide = 64, kSecondsPerFrame = 0.2f;
    Widget* holder = widgets::require(pages_[kJobTab], "Image_123");
    holder->removeAllChildren();

    // These slots belong to `history`, not to this screen. The general's old images are removed
    // from them before the current ones are loaded.
    ImageSlots& sheets = history->unit_mov_images;
    history->removeBattleActorImageEx(sheets, general.actorId);
    std::string address;
    // With a skin, loading and finding the address are two separate calls; otherwise
    // `loadUnitSheets` does both.
    if (history->findSkin(general.actorId)) {
        history->LoadBattleActorImageEx(sheets, general.actorId, "mov");
        address = history->getBattleActorImageAddress(general.actorId);
    } else {
        address = generalFacts::loadUnitSheets(sheets, general);
    }

    engine::Animation strike;
    strike.delayPerFrame = kSecondsPerFrame;
    // The frames lie one below the other, 64 high: frame 3 starts at 192, and all twelve take 768.
    // At 0.2 seconds each, a round lasts 2.4 seconds.
    for (int frame = 0; frame < kStrikeFrames; ++frame)
        strike.addFrame(
            engine::SpriteFrame::create(address + "_atk.png", {0, kFrameSide * frame, kFrameSide, kFrameSide}));
    // Without any frame the holder stays empty; `front()` on an empty list would be undefined.
    if (strike.frames.empty()) return;
    auto* sprite = engine::Sprite::createWithSpriteFrame(strike.frames.front());
    sprite->setPosition(holder->getContentSize().center());
    holder->addChild(sprite);
    sprite->runAction(engine::act::repeatForever(engine::act::animate(strike)));
}
