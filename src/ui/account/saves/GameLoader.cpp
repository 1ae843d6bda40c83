/*
 * Turns container bytes or base64 text into a checked save, and replaces the running game with
 * one. Reading gives either a whole save or nothing, so `replaceGame` can refuse before it closes
 * a screen or changes the game. From there the order is fixed: the old screens go, the save is
 * restored, owed goods are fetched into it, and the scene is chosen from the restored `history`.
 */
#include "ui/account/saves/GameLoader.h"

#include "app/Chess.h"
#include "app/Localization.h"
#include "battle/BattleReplay.h"
#include "battle/BattleScreen.h"
#include "battle/view/screen/BigMapScreen.h"
#include "core/SecretFile.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "net/OwedReceipts.h"
#include "platform/engine/system/Base64.h"
#include "scenes/RedeScreen.h"
#include "state/HeldGrants.h"
#include "state/History.h"
#include "ui/account/title/LogoNew.h"
#include "ui/account/title/LogoaController.h"
#include "ui/common/GlobalPrompt.h"

namespace saves {
namespace {

void closeLogoUI() {
    if (isNewLogoFirstInit) LogoNew::getInstance()->removeLogoNewScreen();
    LogoaController::getInstance()->show(false);
}

bool stageLeadsToBigMap() {
    // With `START_BIG_MAP` at 10, scenes from 9 on qualify if their stage exists and is entered
    // from the big map; a negative value rules all of them out.
    const int first = modConst->START_BIG_MAP, scene = history->game_scene;
    const GKInfoAttr* stage = qvData->dicGk.find(scene);
    return first >= 0 && scene >= first - 1 && stage && stage->enter_from_bigmap == 1;
}

/// `battleMode` makes the new screen resume its scene rather than start it.
void loadScene(bool withBigMap) {
    Chess* chess = Chess::getInstance();
    switch (history->game_state) {
        case GameState::Battle:
            chess->battleMode = true;
            chess->open<BattleScreen>();
            break;
        case GameState::Story:
            // The story resumes its scene, except where the big map is allowed and was showing:
            // then the scene starts anew.
            chess->battleMode = !withBigMap || history->big_map_pos[kBigMapShowing] != 1;
            chess->open<RedeScreen>();
            break;
        case GameState::StageCleared:
            chess->battleMode = false;
            if (withBigMap && stageLeadsToBigMap())
                chess->open<BigMapScreen>();
            else
                chess->open<RedeScreen>();
            break;
        default: break;
    }
}

}  // namespace

bool replaceGame(std::optional<CheckedSave> save, const LoadPlan& plan) {
    if (!save) {
        GlobalPrompt::showGlobalPrompt(LL("save_unreadable"));
        return false;
    }
    const bool opensScreen = plan.screens != LoadPlan::Screens::LeftToCaller;
    // Runs while the old game and its screens are still there; `afterRestoring` already sees the
    // loaded one.
    if (plan.beforeLeaving) plan.beforeLeaving();
    if (opensScreen) closeLogoUI();
    Chess::getInstance()->removeAllScreen();

    save->restore();
    if (plan.afterRestoring) plan.afterRestoring();
    // The save loaded was written: what it holds is had. What an earlier run left owing, or granted to a game that no
    // save holds, joins the loaded playthrough's bag, whatever screen shows it.
    written_grants::heldBy(history->held_grants);
    owed_receipts::fetchAfterALoad();
    // The game is replaced by now, but the title's screens and the replay mode are left for the
    // caller to deal with.
    if (!opensScreen) return true;

    // Reset before the scene opens, so that a replay from the previous game does not carry over.
    replay.mode = BattleReplay::Mode::Off;
    if (plan.replaySlot) replay.loadHis(*plan.replaySlot);
    loadScene(plan.screens == LoadPlan::Screens::SceneOrBigMap);
    return true;
}

std::optional<CheckedSave> readContainer(std::string_view bytes, std::string_view source) {
    const auto body = SecretFile().decryptData(bytes);
    return body ? CheckedSave::fromSnapshot(*body, source) : std::nullopt;
}

std::optional<CheckedSave> readCloudText(std::string_view text, std::string_view source) {
    const auto bytes = engine::base64Decode(text);
    // The decoded bytes are the same container that `readContainer` takes; failed decoding,
    // decryption or checking all end in an empty result.
    return bytes ? readContainer(std::string(bytes->begin(), bytes->end()), source) : std::nullopt;
}

}  // namespace saves
