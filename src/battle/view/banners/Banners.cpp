/*
 * Fills the battle's banners and times how they leave. `BattlePopup::show` calls `initcsbFiles`
 * once, when the banner is not yet open, so the values shown must be set before that; then `enter`
 * brings it in and `testCountDown` runs once a second until it calls `show(false)`.
 */
#include <fmt/format.h>

#include "app/Localization.h"
#include "battle/BattleControler.h"
#include "battle/view/banners/BattleBonusController.h"
#include "battle/view/banners/BattleRoundController.h"
#include "battle/view/banners/BattleStartController.h"
#include "battle/view/banners/BattleWinConditionController.h"
#include "data/records/GoodAttr.h"
#include "net/KQDa.h"
#include "platform/engine/audio/Audio.h"
#include "screens/classic/shop/WinConditionPromptController.h"
#include "state/History.h"
#include "state/HistoryGood.h"
#include "ui/battle/BattleEndController.h"

void BattleRoundController::initcsbFiles() {
    if (battleround_relation != 0) return openBanner("ty_ZhanDouKaiShi_DiJun.csb");
    openBanner("ty_ZhanDouKaiShi_WoJun.csb");
    // The round is raised from 0 before it is written, so the first banner reads 1.
    if (history->GetCurRound() == 0) history->SetCurRound(1);
    setText("huiheshu", std::to_string(history->GetCurRound()));
}

void BattleRoundController::testCountDown(int) {
    shrink(part("Panel_2"), 0.1f);
    show(false);
}

void BattleStartController::initcsbFiles() {
    openBanner("ty_ZhanDouKaiShi.csb");
    // `shrink` multiplies the scale by 0.2, so the picture springs from 2 to 0.4 when the first
    // second has passed. Until then it stays hidden.
    part("Image_1")->setScale(2);
    part("Image_1")->setVisible(false);
}

void BattleStartController::enter() {
    dropInSilently(view());
}

void BattleStartController::testCountDown(int seconds) {
    part("Image_1")->setVisible(true);
    shrink(part("Image_1"), 0.3f);
    // Only the second tick plays the sound and starts the exit, so the sound is heard once.
    if (seconds != 2) return;
    engine::Audio::playEffect("Shop_Open.mp3");
    show(false);
}

void BattleWinConditionController::initcsbFiles() {
    openBanner("ty_ShengLiTiaoJian.csb");
    setText("Text_1_0", winConditionInfo);
    // A limit below 1 counts as none and is shown as a word.
    setText("Text_1_1", history->GetMaxRound() < 1 ? LL("wuxianzhi") : std::to_string(history->GetMaxRound()));
}

void BattleWinConditionController::enter() {
    // The override replaces the base entrance, so it has to call it for the banner to drop in.
    BattlePopup::enter();
    KQDa::onEvent("ConditionWin-in", {{"p0", std::to_string(history->game_scene)}});
}

void BattleBonusController::initcsbFiles() {
    openBanner("ty_ZhanLiPin.csb");
    setText("num_qian", fmt::format("{}x{}", LL("jinqian"), choujinNum));
    for (int place = 1; const HistoryGood* good : battleBonusGood) {
        const GoodAttr* item = good ? good->getGoodAttr() : nullptr;
        // Panels are numbered one ahead of the names and icons: the first trophy uses Panel_2,
        // name_item1 and Image_icon1.
        part(fmt::format("Panel_{}", place + 1))->setVisible(item != nullptr);
        if (item) {
            setText(fmt::format("name_item{}", place), item->name);
            part(fmt::format("Image_icon{}", place))->setPicture(fmt::format("Items/{}.png", item->image_id));
        }
        // An empty place is counted too, so the trophies after it keep their own panels.
        ++place;
    }
}

void BattleBonusController::close() {
    battleBonusGood = {};
    Popup::close();
}
