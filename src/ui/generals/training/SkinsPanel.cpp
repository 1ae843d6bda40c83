/*
 * Lists the skins that a general may wear, compares the chosen one with the worn one and puts it
 * on. loadSkinsData picks the entries by general and filter, and showFilteredList draws them
 * through loadSkinsList. A click there sets selectedSkin and redraws the comparison; the change
 * button then wears that skin and calls updateAllPanel, which clears the choice. skinEntries and
 * selectedSkin point into the skin table itself, so that table must stay in place while they are
 * in use.
 */
#include <array>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "platform/ui/Ui.h"
#include "screens/classic/generals/ActorInfoController_yv.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/generals/hub/HubParts.h"
#include "ui/generals/hub/HubScreen.h"
#include "ui/generals/hub/rules/SkinChange.h"
#include "ui/generals/training/CharactorTrainViewImpl.h"
#include "ui/generals/training/TrainingParts.h"

namespace {

using hub::child;

constexpr const char* kUsable = "可使用";
constexpr int kSkinCategory = 2;
/// A skin whose own bonuses are shown greyed: they work without wearing it.
constexpr int kWorksUnworn = 2;
constexpr float kToastSeconds = 2;
const engine::Color3B kOwnBonus{0, 255, 0}, kTargetBonus{35, 139, 21}, kTeamBonus{255, 0, 0};
const engine::Color3B kSkillBonus{92, 58, 31}, kSeidBonus{0, 0, 255};

// Pairs a label with the field it describes, so that fillBonuses can walk through the bonuses in
// one loop.
struct Bonus {
    const char* label;
    int HeroSkin::*value;
};
constexpr std::array<Bonus, 10> kBonuses{{{"攻击", &HeroSkin::atk},
                                          {"精神", &HeroSkin::ints},
                                          {"防御", &HeroSkin::def},
                                          {"敏捷", &HeroSkin::burst},
                                          {"暴击", &HeroSkin::fortune},
                                          {"全队攻击", &HeroSkin::qdatk},
                                          {"全队精神", &HeroSkin::qdints},
                                          {"全队防御", &HeroSkin::qddef},
                                          {"全队敏捷", &HeroSkin::qdburst},
                                          {"全队暴击", &HeroSkin::qdfortune}}};
// Splits kBonuses by position: a further bonus of the wearer's own must stand before the team
// ones, and this number must grow with it.
constexpr int kOwnBonuses = 5;

/// The battle value of the skin's item, on a frame's "n6" and "n7".
void showBattleValue(ui::Object* frame, const HeroSkin& skin) {
    const GoodAttr* item = qvData->dicItem.find(skin.good_id);
    // Both widgets are set on each call, hidden as well as shown, because list items are reused
    // and may still carry another skin's value.
    const bool shown = modConst->OPEN_KMZ == 1 && item && item->battle_value > 0 && item->itype != 0;
    child(frame, "n6")->setVisible(shown);
    child(frame, "n7")->setVisible(shown);
    if (shown) child(frame, "n7")->setText(std::to_string(item->battle_value));
}

// The target flag marks the chosen skin's list as against the worn one's: it picks the darker
// green for own bonuses and allows the greying.
void fillBonuses(ui::List* list, const HeroSkin& skin, bool target) {
    list->removeChildrenToPool();
    const bool greyed = target && skin.type == kWorksUnworn;
    const auto add = [list](const std::string& label, const std::string& value, engine::Color3B colour, bool grey) {
        ui::Object* row = list->addItemFromPool();
        for (const auto& [name, text] : {std::pair{"n0", label}, {"n1", value}}) {
            auto* shown = child<ui::Text>(row, name);
            shown->setText(text);
            shown->setTextColor(colour);
            shown->setGrayed(grey);
        }
    };
    for (int i = 0; i < std::ssize(kBonuses); ++i) {
        const int value = skin.*kBonuses[i].value;
        if (value == 0) continue;
        const bool own = i < kOwnBonuses;
        // Team bonuses keep their colour and are not greyed, whatever the skin's type.
        add(LL(kBonuses[i].label), std::to_string(value), own ? (target ? kTargetBonus : kOwnBonus) : kTeamBonus,
            own && greyed);
    }
    // Skill numbers are one above their key in the table and 0 means none: 5 is looked up as 4. A
    // number without a row adds no line.
    for (const int skill : skin.skill)
        if (const SkillAttr* row = skill != 0 ? qvData->dicSkill.find(skill - 1) : nullptr)
            add(LL("fashu"), row->name, kSkillBonus, greyed);
    // Unlike the skills, these numbers are used as they stand, without taking one off.
    for (const int seid : skin.seid)
        if (seid != 0) add(LL("teji"), qvData->dicSeid.rowOrEmpty(seid).sename, kSeidBonus, greyed);
}

}  // namespace

void CharactorTrainViewImpl::initSkinsPanel() {
    ui::Object* panel = child(rootView, "n5");
    child(panel, "n61")->setTouchable(false);
    child(panel, "n118")->setTouchable(false);
    child(panel, "n126");
    updateSkinsLeftPanel();
    updateSkinsRightPanel();
}

void CharactorTrainViewImpl::loadSkinsData() {
    skinEntries.clear();
    if (!current_actor_yv) return;
    // The lists of admitted generals count from one: the general with actorId 4 is matched as 5.
    const int own = current_actor_yv->actorId + 1;
    for (int index = 0; index < qvData->heroSkin.size(); ++index) {
        HeroSkin& skin = const_cast<HeroSkin&>(qvData->heroSkin[index]);
        // A zero in first place admits everyone, while an empty list admits nobody, since the loop
        // below then has nothing to go through.
        const bool forAll = !skin.usehero.empty() && skin.usehero[0] == 0;
        for (const int admitted : skin.usehero) {
            if (admitted != own && !forAll) continue;
            // Zero and above is a category's row, so kOnlyReady and kEveryOne must be negative to
            // reach the branches below.
            if (skinFilter >= 0) {
                const TrainSort* category = qvData->dicPeiyangclass.find(skinFilter);
                if (category && category->skinIds.contains(skin.id)) skinEntries.push_back(&skin);
                continue;
            }
            if (skinFilter == kOnlyReady) {
                if (skins::refreshMarks(skin) && !skin.inUse) skinEntries.push_back(&skin);
                break;
            }
            skinEntries.push_back(&skin);
            break;
        }
    }
}

void CharactorTrainViewImpl::updateSkinsRightPanel() {
    showFilteredList(
        child<ui::Component>(rootView, "n5"), kSkinCategory, kUsable, skinFilter, skinsDropDownBack,
        [this] {
            // The entries are rebuilt before they are counted, so the number given to the list
            // fits what loadSkinsList will index.
            loadSkinsData();
            return static_cast<int>(skinEntries.size());
        },
        [this](int index, ui::Object* item) { loadSkinsList(index, item); });
}

void CharactorTrainViewImpl::loadSkinsList(int index, ui::Object* item) {
    if (index < 0 || index >= std::ssize(skinEntries)) return;
    HeroSkin& skin = *skinEntries[index];
    // The choice is compared by address, which works because both pointers lead into the same
    // table.
    if (auto* button = dynamic_cast<ui::Button*>(item)) button->setSelected(&skin == selectedSkin);
    showBattleValue(item, skin);
    // refreshMarks stands on the left so that inUse is read after the refresh. A skin already in
    // use is not ready.
    const bool ready = skins::refreshMarks(skin) && !skin.inUse;
    // A skin with a short picture list falls back to 0 for the first number and 1 for the second.
    hub::showUnitFrame(child(item, "n4"), skin.skin.size() > 0 ? skin.skin[0] : 0,
                       skin.skin.size() > 1 ? skin.skin[1] : 1, !ready);
    item->setGrayed(!ready);
    // Touch is off for skins that are not ready, so a tap cannot make one of them selectedSkin.
    item->setTouchable(ready);
    onClick(item, [this, index] {
        // The entries may have been filtered anew since this item was drawn, so the index is
        // checked again; a tap on the chosen skin changes nothing.
        if (index >= std::ssize(skinEntries) || skinEntries[index] == selectedSkin) return;
        selectedSkin = skinEntries[index];
        updateSkinsLeftPanel();
    });
}

void CharactorTrainViewImpl::updateSkinsLeftPanel() {
    if (!current_actor_yv) return;
    HistoryActor& general = *current_actor_yv;
    ui::Object* panel = child(rootView, "n5");
    child(panel, "chara_name")->setText(qvData->dicHero[general.actorId].getActorName());
    ui::Object* current = child(panel, "n61");
    // showBattleValue runs for a worn skin alone, so without one these two would keep showing the
    // previous general's value.
    child(current, "n6")->setVisible(false);
    child(current, "n7")->setVisible(false);
    auto* currentBonuses = child<ui::List>(panel, "n136");
    if (const HeroSkin* worn = skins::wornSkin(general)) {
        showBattleValue(current, *worn);
        child(panel, "n60")->setText(worn->name);
        fillBonuses(currentBonuses, *worn, false);
    } else {
        currentBonuses->removeChildrenToPool();
        child(panel, "n60")->setText(LL("初始"));
    }
    hub::showUnitFrame(child(current, "n4"), general.unitImageId, 1);

    ui::Object* target = child(panel, "n118");
    child(target, "n6")->setVisible(false);
    child(target, "n7")->setVisible(false);
    ui::Object* change = child(panel, "n133");
    // The hint and the details of the target side take turns: one shows without a choice, the
    // other with it.
    child(panel, "n122")->setVisible(!selectedSkin);
    child(panel, "n119")->setVisible(selectedSkin);
    child(panel, "n127")->setVisible(false);
    change->setVisible(selectedSkin);
    if (selectedSkin) {
        const HeroSkin& skin = *selectedSkin;
        showBattleValue(target, skin);
        child(panel, "n117")->setText(skin.name);
        hub::showUnitFrame(child(target, "n4"), skin.skin.size() > 0 ? skin.skin[0] : 0,
                           skin.skin.size() > 1 ? skin.skin[1] : 1);
        fillBonuses(child<ui::List>(panel, "n137"), skin, true);
    }
    // The handler reads selectedSkin when tapped, not when bound, so a choice made or cleared in
    // between counts.
    onClick(change, [this, &general] {
        playClickSound();
        if (!selectedSkin) return;
        // The skin must be worn before updateAllPanel, which sets selectedSkin to null.
        skins::wear(general, *selectedSkin);
        updateAllPanel();
        GlobalPrompt::showGlobalPrompt(
            LL("xingxianggenghuanchenggong"), [] {}, kToastSeconds);
    });
}
