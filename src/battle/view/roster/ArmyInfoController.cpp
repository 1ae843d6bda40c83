/*
 * Fills a popup, built from layout files, with one row for each general. Opening it loads the
 * frame and a row template, wires the buttons and then picks the content: in a story a single list
 * of the army, otherwise the list of the chosen side. A side's list is filled when its tab is
 * first chosen and kept after that. The rows are clones of the template, so the template has to be
 * loaded before any list is filled. Making a row also reloads that general's walking sheets in the
 * shared history, because the row's picture is cut from one of them.
 */
#include "battle/view/roster/ArmyInfoController.h"

#include <fmt/format.h>

#include "battle/view/banners/BattlePopup.h"
#include "battle/view/roster/Roster.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "graphics/QVImage.h"
#include "platform/widgets/Widgets.h"
#include "screens/classic/menu/MenuBarController_xv_yv.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "state/History.h"
#include "state/HistoryActor.h"

using widgets::ListView;
using widgets::require;
using widgets::Widget;

namespace {

struct Tab {
    Side side;
    const char* button;
    const char* suffix;  ///< of its list and its pictures
};
constexpr Tab kTabs[] = {
    {Side::Own, "Button_WoJun", "wj"}, {Side::Friend, "Button_YouJun", "yj"}, {Side::Enemy, "Button_DiJun", "dj"}};

// The position in this array is the index handed to getRealAbility and abilityState, so the order
// must match theirs.
constexpr std::array kAbilityTexts{"Text_WuLi", "Text_ZhiLi", "Text_TongShuai", "Text_MinJie", "Text_BaoJi"};
constexpr int kJobForms = 7;

std::string listOf(const Tab& tab) {
    return fmt::format("ListView_{}", tab.suffix);
}

template <class Bar>
void bringBack(Bar* bar) {
    // A bar that already shows keeps its present parent.
    if (bar->viewIsVisible()) return;
    bar->addParent(mainScene());
    bar->setViewVisible(true);
}

/// "buffed/real" while a state bears on it.
std::string abilityText(HistoryActor& general, int index) {
    constexpr int kFirstFrailAbility = 3;  // agility and luck give way a tier earlier
    const int real = general.getRealAbility(index, false, nullptr);
    const int buff = general.states.abilityState[index];
    // Abilities 0 to 2 count as weakened from tier 3 on, abilities 3 and 4 from tier 2 on.
    const bool weakened = general.states.abilityStateTier > (index < kFirstFrailAbility ? 2 : 1);
    // A raise and a weakening together cancel out, and only the real value is written. A lowering,
    // or either of the two alone, gives the two-part text.
    const bool changed = buff < 0 || (buff > 0) != weakened;
    if (!changed) return std::to_string(real);
    // The product is taken in 64 bits and the division drops the fraction: a real 85 with an
    // effect of 25 gives 85 * 125 / 100 = 106, written "106/85".
    return fmt::format("{}/{}", int64_t{real} * (history->getFiveAbilityBuffEffect(buff) + 100) / 100, real);
}

// The two numbers in a sheet's file name: picture 12 with form 3 is "UnitS/12_3_mov".
struct Sheet {
    int picture, form;
};

/// The sheets to try for one of a general's picture slots, best first.
std::vector<Sheet> sheetsFor(const HistoryActor& general, int slot) {
    // A skin is the sole candidate, with no other sheet to fall back on.
    if (const ActorChangeSkinInfo* skin = history->findSkin(general.actorId))
        return {{skin->skindata_first, skin->skindata_last}};
    const int picture = general.unitImageId;
    const bool ownPicture = picture >= HistoryActor::kFirstOwnImage;
    // A general with a picture of their own gets the form from the jobs climbed: job 12 from an
    // initial job 10 gives form 3. For the others the slot decides, slot 0 being form 1.
    const int wanted = ownPicture ? general.jobId - general.initialJobId + 1 : slot + 1;
    std::vector<Sheet> sheets;
    // Lower forms come first, nearest to the wanted one. For a shared picture and form 3 the whole
    // order is 3, 2, 1, 4, 5, 6, 7.
    for (int form = wanted; form >= 1; --form) sheets.push_back({picture, form});
    if (ownPicture) sheets.push_back({picture - HistoryActor::kFirstOwnImage, 1});
    for (int form = wanted + 1; !ownPicture && form <= kJobForms; ++form) sheets.push_back({picture, form});
    return sheets;
}

/// Loads the general's walking sheets afresh, and gives the file of the last one.
std::string reloadUnitPictures(const HistoryActor& general) {
    ImageSlots& slots = history->unit_mov_images;
    history->removeBattleActorImageEx(slots, general.actorId);
    const int first = history->getBattleActorImageId(general.actorId);
    std::string name;
    // A shared picture fills seven slots, one for each form, while a general's own picture fills
    // one.
    for (int slot = 0; slot < (general.unitImageId < HistoryActor::kFirstOwnImage ? kJobForms : 1); ++slot) {
        for (const Sheet& sheet : sheetsFor(general, slot)) {
            name = fmt::format("UnitS/{}_{}_mov", sheet.picture, sheet.form);
            // A failed load leaves the slot empty, which sends the loop on to the next candidate.
            slots.set(first + slot, CreateImageByPNG("img/" + name, modConst->UNITS_SUPPORT_PNG != 0));
            if (slots[first + slot]) break;
        }
    }
    // This is the last name tried, even if no candidate loaded, so the caller has to cope with a
    // file that gives no frame.
    return name + ".png";
}

void showGauge(Widget* row, std::string_view name, int64_t now, int64_t most) {
    require<Widget>(row, fmt::format("Text_{}_qian", name))->setText(std::to_string(now));
    require<Widget>(row, fmt::format("Text_{}_hou", name))->setText(std::to_string(most));
    // The 100.0 makes this a floating-point division, so 45 of 60 gives 75 and not 0. A maximum of
    // 0 shows an empty bar.
    require<widgets::LoadingBar>(row, fmt::format("LoadingBar_{}", name))
        ->setPercent(most == 0 ? 0 : 100.0 * now / most);
}

}  // namespace

void ArmyInfoController::show(bool visible) {
    if (!visible) return close();
    openLayout("ty_RenWu.csb", {.zOrder = kBattlePopupOrder, .mask = true, .parent = mainScene()});
    rowTemplate = require<Widget>(widgets::loadLayout("ty_RenWu_1.csb"), "Panel_1")->clone();
    // The menu bar is brought back here and not in close(), so closing the popup by show(false)
    // leaves the bar as it is.
    onClick("close", [this] {
        close();
        if (history->inStory()) bringBack(MenuBarController_yv::getInstance());
        if (history->inBattle()) bringBack(MenuBarController_xv_yv::getInstance());
    });
    for (const Tab& tab : kTabs) {
        // The side is copied into the handler, which runs long after the loop has ended. The tab
        // changes as soon as the finger goes down.
        part(tab.button)->addTouchEventListener([this, side = tab.side](Widget*, engine::TouchPhase phase) {
            if (phase == engine::TouchPhase::Began) selectSide(side);
        });
    }
    reloadArmy();
    playPanelSound(true);
}

void ArmyInfoController::addParent(engine::Node* parent) {
    moveOpenPopup(*this, parent);
}

void ArmyInfoController::close() {
    if (history->inStory()) MenuBarController_yv::getInstance()->setMenuBarTouchEnable(true);
    // The sound depends on the popup being open, so this is asked before the base class closes it.
    if (isOpen()) playPanelSound(false);
    SinglePopup::close();
}

void ArmyInfoController::reloadArmy() {
    auto* army = part<ListView>("ListView");
    army->setVisible(history->inStory());
    // Outside a story the army list stays hidden and the own side's tab is the first one shown.
    if (!history->inStory()) return selectSide(Side::Own);
    for (const Tab& tab : kTabs) {
        part(tab.button)->setVisible(false);
        part(listOf(tab))->setVisible(false);
    }
    for (HistoryActor* general : history->armyActors()) DisplayActorInfo(general, army);
}

void ArmyInfoController::selectSide(Side side) {
    for (const Tab& tab : kTabs) {
        const bool chosen = tab.side == side;
        const std::string picture = fmt::format("btn_ty_PList/tab_{}{}.png", tab.suffix, chosen ? "_gl" : "");
        part<widgets::Button>(tab.button)->loadTextures(picture, picture);
        auto* list = part<ListView>(listOf(tab));
        list->setVisible(chosen);
        // A list with rows is not filled again, which would double them. A side with nobody
        // present is looked up anew at each choice.
        if (!chosen || list->numChildren() > 0) continue;
        for (HistoryActor* general : roster::present(side)) DisplayActorInfo(general, list);
    }
}

void ArmyInfoController::DisplayActorInfo(HistoryActor* actor, ListView* list) {
    Widget* row = rowTemplate->clone();
    const auto write = [row](const char* name, const std::string& text) { require<Widget>(row, name)->setText(text); };
    const OccupationAttr& job = qvData->dicJob[actor->jobId];
    write("Text_name", qvData->dicHero[actor->actorId].getActorName());
    write("Text_DengJi", fmt::format("Lv.{}", actor->GetActorLv()));
    write("Text_BingZhong", job.name);
    write("Text_YiDong", std::to_string(job.spe + actor->GetGoodsAddSpeed()));
    showGauge(row, "SengMing", actor->GetCurHp(), actor->getTotalHP());
    showGauge(row, "FuZhong", actor->GetCurMp(), actor->getTotalMP());
    for (int i = 0; i < std::ssize(kAbilityTexts); ++i) write(kAbilityTexts[i], abilityText(*actor, i));
    // The sheets are reloaded before the frame is cut from the file's top left cell. Without a
    // frame the row keeps the template's picture.
    if (auto* frame = engine::SpriteFrame::create(reloadUnitPictures(*actor), engine::Rect(0, 0, kCellSize, kCellSize)))
        require<widgets::ImageView>(row, "Image_XiangSu")->setSpriteFrame(frame);
    // The handler keeps the bare pointer, so the general must outlive the row.
    bindSilentClick(row, [actor] { roster::openDetails(actor); });
    list->pushBackCustomItem(row);
}
