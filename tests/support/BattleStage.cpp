/*
 * Builds a battle screen over a fresh game and puts generals on it. openBattle comes first, since
 * it creates the screen and empties the sides that place fills. Each placed general is held by the
 * history and shown by a unit view that the controller owns.
 */
#include "support/BattleStage.h"

#include "battle/view/MapView.h"
#include "data/ModConst.h"

namespace support {

void BattleStage::openBattle(int map) {
    startNewGame();
    for (const Side side : {Side::Own, Side::Friend, Side::Enemy}) history->sideList(side).clear();
    history->game_state = GameState::Battle;
    screen = chess().open<BattleScreen>();

    history->bg_id = map;
    history->map_image = CreateImage("img/HM/" + std::to_string(map), modConst->IS_SUPPORT_JPG != 0);
    // Takes the map's row from zero, while the image and bg_id count from one.
    history->GenerateMapArray(map - 1);
    history->battle_name = "Tarn Ford";
    history->SetCurRound(1);
    history->SetMaxRound(20);
    history->screen_state = 1;
    screen->initControl();
    screen->controler.enter(BattleState::ChooseUnit, 0);
}

BattleActor& BattleStage::place(int row, Side side, int x, int y) {
    HistoryActor& general = history->actors.at(row);
    general.side = general.colorSide = side;
    general.x = x;
    general.y = y;
    general.battleState = Presence::OnField;
    EXPECT_TRUE(history->sideList(side).add(&general)) << "the side is full";
    // The level comes before the abilities, and both before the effects. HP and MP are filled
    // last, because their totals depend on all three.
    general.SetActorLv(10);
    general.InitAbility(true);
    general.UpdataGoodEffect(1);
    general.SetCurHp(general.getTotalHP());
    general.SetCurMp(general.getTotalMP());
    history->LoadBattleActorImage(row);
    // The view sits behind a pointer, so the reference given out stays good when more generals are
    // placed.
    return *screen->controler.battleActors.emplace_back(std::make_unique<BattleActor>(&general));
}

void BattleStage::paint(int frames) {
    for (int i = 0; i < frames; ++i) screen->onPaint(chess().getGraphics());
}

DPoint BattleStage::middleOf(int x, int y) {
    const DPoint corner = mapview::toScreen({x, y});
    return {corner.x + kCellSize / 2, corner.y + kCellSize / 2};
}

}  // namespace support
