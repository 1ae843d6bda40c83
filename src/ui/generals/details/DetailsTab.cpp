/*
 * Fills the details tab for the shown general: portrait and level, bars and abilities, worn items,
 * class grades and biography. The two load methods come first, since `updateCharactorDetailsPanel`
 * uses the sub tab list that they look up. That method then redraws four panels in one go and
 * leaves the skill panel to be filled when its sub tab is tapped. `stepGeneral` changes the shown
 * general and asks for a refresh, and `refreshEquipListOpen` shows a worn item in the tip
 * component. The widgets are reused from one general to the next, so many steps reset a part
 * before filling it.
 */
#include <array>

#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"
#include "platform/ui/Ui.h"
#include "screens/classic/generals/ActorInfoController_yv.h"
#include "state/FaceNumber.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/codex/UnitWindows.h"
#include "ui/generals/CharactorDetailsView.h"
#include "ui/generals/details/GearRules.h"

namespace {

// Position of the skill button among the children of `detailsTabList`; it has to follow the order
// of that list.
constexpr int kSkillSubTab = 2;
enum PortraitPage { kStandPage, kFacePage };
enum NewFace { kFaceOnly = 2, kStandOnly = 3 };
// Page indexes of `c.tip`; page 0 closes the tip.
enum TipPage { kNoTip, kSeidTip, kSkillTip, kEquipmentTip };
constexpr const char* kSlotButtons[] = {"n6", "n7", "n8"};

constexpr const char* kUnitWindows[] = {"n17", "n18", "n19", "n20", "n21", "n22"};

const engine::Color3B kLowerGrade{11, 120, 31}, kHigherGrade{255, 0, 0};

/// The growth grade of an ability: job value and base value, in the order in which the class panel fills them.
struct GradeRow {
    // Pointers to members let one loop read five different fields and call five different getters
    // on whichever job and general are shown.
    uint16_t OccupationAttr::*grade;
    int (HistoryActor::*base)(bool) const;
    const char *gradeText, *changeText, *mark;
};
constexpr GradeRow kGradeRows[] = {
    {&OccupationAttr::atk, &HistoryActor::GetBasePower, "n17", "n16", "n36"},
    {&OccupationAttr::def, &HistoryActor::GetBaseDefence, "n25", "n24", "n38"},
    {&OccupationAttr::burst, &HistoryActor::GetBaseExplosion, "n29", "n28", "n39"},
    {&OccupationAttr::fortune, &HistoryActor::GetBaseFortune, "n33", "n32", "n40"},
    {&OccupationAttr::ints, &HistoryActor::GetBaseIntellegence, "n21", "n20", "n37"},
};

// Takes a single digit from 0 to 9; a longer number has to be split first.
std::string digit(int value) {
    return "Number/dengji_" + std::to_string(value) + ".png";
}

}  // namespace

void CharactorDetailsView::loadCharactorDetailsPanelResource() {
    h.detailsTabList = child<ui::List>(h.detailsComponent, "chara_detailsTypeBtnList");
    loadRightCharactorDetailPanelResource();
}

void CharactorDetailsView::loadRightCharactorDetailPanelResource() {
    ui::Object* panel = child(h.detailsComponent, "chara_detailsPanel");
    const bool battleValues = modConst->OPEN_KMZ == 1;
    ui::Object* caption = child(panel, "n33");
    child(panel, "n55")->setVisible(battleValues);
    caption->setVisible(battleValues);
    // The caption gets its text just when it is shown; its visibility was set above either way.
    if (battleValues) {
        caption->setText(LL("kangmozhi"));
        engine::log::info("OPEN_KMZ");
    }
    onClick(child(panel, "n53"), [this] { c.tip->setSelectedIndex(kNoTip); });
}

void CharactorDetailsView::updateCharactorDetailsPanel() {
    HistoryActor& shown = general();
    ui::Object* details = h.detailsComponent;
    const std::string portrait = "img/NewFace/" + std::to_string(faceNumber(shown.faceId)) + ".png";
    child(details, "chara_name")->setText(qvData->dicHero[shown.actorId].getActorName());

    ui::Object* digits = child(details, "n41");
    ui::Object* loaders[] = {child(digits, "n3"), child(digits, "n4"), child(digits, "n5")};
    // Splits the level into digits by integer division: 237 gives 2 hundreds, 23 - 20 = 3 tens and
    // 237 - 230 = 7 ones.
    const int level = shown.GetActorLv(), hundreds = level / 100, tens = level / 10 - 10 * hundreds,
              ones = level - 10 * (level / 10);
    // Stays empty for a level outside 1 to 999, which hides the whole number. Leading zeros are
    // left out.
    std::vector<int> shownDigits;
    if (level >= 100 && level <= 999) shownDigits = {hundreds, tens, ones};
    if (level >= 10 && level <= 99) shownDigits = {tens, ones};
    if (level >= 1 && level <= 9) shownDigits = {ones};
    digits->setVisible(!shownDigits.empty());
    for (size_t i = 0; i < std::size(loaders); ++i) {
        // Digits fill the loaders from the first one on, so level 45 uses n3 and n4 and hides n5.
        loaders[i]->setVisible(i < shownDigits.size());
        if (i < shownDigits.size()) loaders[i]->setIcon(digit(shownDigits[i]));
    }

    // A general without a tall portrait shows none, rather than asking the loader for a file that is not there.
    const bool hasPortrait = engine::FileUtils::isFileExist(portrait);
    child(details, "chara_stand")->setIcon(hasPortrait ? portrait : "");
    ui::Object* portraitButtons[] = {child(details, "n4"), child(details, "n26")};
    for (ui::Object* button : portraitButtons) {
        button->setGrayed(!hasPortrait);
        button->setTouchable(hasPortrait);
        button->setVisible(true);
    }
    // The general shown before may have left the other page open, and this one has no tall
    // portrait to put on it.
    if (!hasPortrait) c.portrait->setSelectedIndex(kFacePage);
    // Has to follow the loop and the page choice above, as it overrides both: with either setting
    // the page is fixed and the two buttons that switch it are hidden.
    if (modConst->NEW_FACE == kFaceOnly || modConst->NEW_FACE == kStandOnly) {
        for (ui::Object* button : portraitButtons) button->setVisible(false);
        c.portrait->setSelectedIndex(modConst->NEW_FACE == kFaceOnly ? kStandPage : kFacePage);
    }

    onClick(child(details, "n11"), [this] { stepGeneral(-1); });
    onClick(child(details, "n12"), [this] { stepGeneral(1); });
    // A tap on any sub tab drops the selection. The skill sub tab also builds its panel at that
    // moment, because the calls below do not fill it.
    for (int tab = 0; tab < h.detailsTabList->numChildren(); ++tab) {
        ui::Object* button = h.detailsTabList->getChildAt<ui::Object>(tab);
        if (tab == kSkillSubTab)
            onClick(button, [this] {
                updateSkillPanel();
                clearSelectState();
            });
        else
            onClick(button, [this] { clearSelectState(); });
    }

    updateCharactorPanel();
    updateDetailsPanel();
    updateClassPanel();
    updateInfoPanel();
}

// Moves through `listedGenerals` in a circle. The place is looked up from `current_actor_yv`
// rather than taken from `currentListIndex`, so an index left over from another list order does no
// harm.
void CharactorDetailsView::stepGeneral(int step) {
    const auto shown = std::ranges::find(listedGenerals, current_actor_yv);
    // A general who is not listed cannot be stepped from. This also covers an empty list, so
    // `count` is never 0 in the division below.
    if (shown == listedGenerals.end()) return;
    const int count = static_cast<int>(listedGenerals.size());
    // Adding `count` keeps the remainder from going negative: with 5 generals, a step of -1 from
    // index 0 gives (0 - 1 + 5) % 5 = 4, and a step of 1 from index 4 gives 10 % 5 = 0.
    currentListIndex = (static_cast<int>(shown - listedGenerals.begin()) + step + count) % count;
    current_actor_yv = listedGenerals[currentListIndex];
    initListFromResponse();
    // An open skill panel would otherwise go on showing the previous general until its sub tab is
    // tapped again.
    if (h.detailsTabList->getSelectedIndex() == kSkillSubTab) updateSkillPanel();
}

void CharactorDetailsView::updateCharactorPanel() {
    HistoryActor& shown = general();
    ui::Object* panel = child(h.detailsComponent, "chara_charaPanel");
    child(child(panel, "n16"), "n0")->setIcon(facePicture(shown.faceId));
    child(panel, "n25")->setText(checkedFormat(LL("dengjis"), std::to_string(shown.GetActorLv())));
    child(panel, "n13")->setText(qvData->dicJob[shown.jobId].name);
    unit_windows::show(panel, kUnitWindows, shown.unitImageId);
}

void CharactorDetailsView::updateDetailsPanel() {
    HistoryActor& shown = general();
    ui::Object* panel = child(h.detailsComponent, "chara_detailsPanel");
    // The bar takes floats, which are exact up to about 16 million, while the text is made from
    // the whole numbers.
    const auto fillBar = [&](const char* bar, const char* text, int64_t value, int64_t most) {
        auto* progress = child<ui::ProgressBar>(panel, bar);
        progress->setMax(static_cast<float>(most));
        progress->setValue(static_cast<float>(value));
        child(panel, text)->setText(std::to_string(value) + "/" + std::to_string(most));
    };
    // The upper limit counts what the worn goods add, not just the general's own base.
    fillBar("n50", "n43", shown.GetCurHp(), shown.GetBaseHp() + shown.GetGoodsAddHp());
    fillBar("n51", "n46", shown.GetCurMp(), shown.GetBaseMp() + shown.GetGoodsAddMp());
    fillBar("n52", "n49", shown.exp, modConst->getLevelExp(ModConst::kGeneralLevel, shown.GetActorLv()));

    // With `IS_HALF_BASEABILITY` set the base values are doubled for display, so 45 is shown as
    // 90. The current values beside them are not scaled.
    const int shownTimes = modConst->IS_HALF_BASEABILITY != 0 ? 2 : 1;
    // Both value arrays and both lists of names share one index, so their order has to match:
    // power, intelligence, defence, explosion, fortune. `kGradeRows` uses a different order.
    const std::array bases{shown.GetBasePower(true), shown.GetBaseIntellegence(true), shown.GetBaseDefence(true),
                           shown.GetBaseExplosion(true), shown.GetBaseFortune(true)};
    const std::array nows{shown.getAttackValue(), shown.getIntellegenceValue(), shown.getDefenceValue(),
                          shown.getAgileValue(), shown.getLuckyValue()};
    constexpr const char* kBaseTexts[] = {"n22", "n23", "n24", "n25", "n26"};
    constexpr const char* kNowTexts[] = {"n34", "n36", "n37", "n38", "n39"};
    for (size_t i = 0; i < bases.size(); ++i) {
        child(panel, kBaseTexts[i])->setText(std::to_string(bases[i] * shownTimes));
        child(panel, kNowTexts[i])->setText(std::to_string(nows[i]));
    }
    child(panel, "n55")->setText(std::to_string(shown.getBattleValue()));
    child(panel, "n27")->setText(std::to_string(qvData->dicJob[shown.jobId].spe + shown.GetGoodsAddSpeed()));

    // These point into the general's own slots. The handlers keep the pointers and build the item
    // at the tap, so the tip shows what the slot holds then; the general has to outlive the
    // handlers.
    HistoryGood* slots[] = {&shown.weapon, &shown.coat, &shown.assist};
    for (int slot = 0; slot < 3; ++slot) {
        ui::Object* button = child(panel, kSlotButtons[slot]);
        fillSlot(button, *slots[slot], false);
        onClick(button, [this, item = slots[slot]] { refreshEquipListOpen(HistoryGood(item)); });
    }
}

// The effect texts are those of the item without the levels that the general lends it; "Lv." shows them.
void CharactorDetailsView::fillSlot(ui::Object* button, const HistoryGood& item, bool marked) {
    ui::Object* icon = child(button, "n3");
    child(button, "n8")->setVisible(marked);
    // The look of an empty slot is set first and a worn item overwrites it, so nothing of an
    // earlier item remains when the slot is empty.
    child(button, "n5")->setText(LL("kong"));
    icon->setVisible(false);
    for (const char* text : {"n4", "n6", "n7"}) child(button, text)->setText("---");
    if (const GoodAttr* row = item.getGoodAttr()) {
        HistoryActor& shown = general();
        child(button, "n5")->setText(row->name);
        child(button, "n4")->setText("Lv." + std::to_string(item.GetRealLevel()));
        // Lowers levels on the general himself for the length of the two text calls. The matching
        // `addActorWeaponLevelOfSeid` has to be reached on every path, so no return may be put
        // between them.
        history->minusActorWeaponLevelOfSeid(&shown);
        const std::string seidInfo = row->GetSeidInfo(item.GetRealLevel());
        // A lone "/" stands for no effect text here, and the dashes set above are kept.
        if (seidInfo != "/") child(button, "n7")->setText(seidInfo);
        child(button, "n6")->setText(const_cast<HistoryGood&>(item).GetEffectInfo());
        history->addActorWeaponLevelOfSeid(&shown);
    }
    if (const GoodAttr* row = qvData->dicItem.find(item.GetGoodID())) {
        icon->setIcon(gear::picture(*row));
        icon->setVisible(true);
    }
}

void CharactorDetailsView::updateClassPanel() {
    HistoryActor& shown = general();
    ui::Object* panel = child(h.detailsComponent, "n19");
    const OccupationAttr& job = qvData->dicJob[shown.jobId];
    child(panel, "n2")->setText(job.name);
    child(panel, "n11")->setText(job.info);

    bool weaponFound = false, coatFound = false;
    const Table<uint8_t>& usable = qvData->jobCanUseGood[shown.jobId];
    for (const GoodAttr& row : qvData->dicItem) {
        // Goods that this class cannot use are passed over, so the two texts describe kinds of
        // gear that it can wear.
        if (usable[row.good_id] == 0) continue;
        if (row.goodsType == GoodAttr::kWeapon) {
            child(panel, "n6")->setText(HistoryGood(row.good_id).GetAttributeInfo());
            weaponFound = true;
        }
        if (row.goodsType == GoodAttr::kArmor) {
            child(panel, "n8")->setText(HistoryGood(row.good_id).GetAttributeInfo());
            coatFound = true;
        }
        if (weaponFound && coatFound) break;
    }

    // A value other than 0 replaces the class grade as the starting point for each of the five
    // abilities. The class's own grade is still passed as `grade`, so the difference shows as a
    // change: class grade 3 and a result of 5 appear as a rise.
    const int override = shown.effects.growthGradeOverride;
    for (const GradeRow& row : kGradeRows) {
        const int grade = job.*row.grade;
        const int growth = shown.GetRealADJustAbility(
            HistoryActor::adjustAbility(override != 0 ? override : grade, (shown.*row.base)(true)));
        OccuAttrDisplay(grade, growth, child<ui::Text>(panel, row.gradeText), child<ui::Text>(panel, row.changeText),
                        child<ui::Loader>(panel, row.mark));
    }
    // The pictures are numbered from 1 and `atkid` from 0, so `atkid` 0 shows HitArea/1.png.
    child(panel, "n34")->setIcon("HitArea/" + std::to_string(job.atkid + 1) + ".png");
}

// Shows the class's grade and, when the general's own grade differs, that grade in brackets with a
// coloured mark.
void CharactorDetailsView::OccuAttrDisplay(int grade, int value, ui::Text* gradeText, ui::Text* changeText,
                                           ui::Loader* mark) {
    // Cleared first, because equal grades return early and the widgets may still show the change
    // of the previous general.
    changeText->setText("");
    mark->setVisible(false);
    // Looks a grade up by its `effect` value, not by its place in the table. The cast reads the
    // field as signed 16 bit, so the bits of 65535 match -1.
    const auto rowOf = [](int effect) {
        return qvData->dicGrade.findIf(
            [=](const GradeType& row) { return static_cast<int16_t>(row.effect) == effect; });
    };
    const GradeType* nominal = rowOf(grade);
    if (!nominal) return;
    gradeText->setText(nominal->display);
    if (value == grade) return;

    const bool lower = value < grade;
    const GradeType* reached = rowOf(value);
    // Has to be decided before the next line, which makes `reached` non-null in each case. A grade
    // with a row of its own takes its mark from another folder than one beyond the table.
    const std::string family = reached ? "ui://WuJiangUI/" : "ui://WuJiangUI/images/";
    // A value without a row borrows the first row for a drop and the last one for a rise, which
    // takes the table as running from lowest to highest. If 9 has no row and the class grade is 2,
    // the last row's text is shown in red.
    if (!reached) reached = &qvData->dicGrade[lower ? 0 : qvData->dicGrade.size() - 1];
    changeText->setText("(" + reached->display + ")");
    changeText->setColor(lower ? kLowerGrade : kHigherGrade);
    mark->setURL(family + (lower ? "bingzhongdown" : "bingzhongup"));
    mark->setVisible(true);
}

void CharactorDetailsView::updateInfoPanel() {
    ui::Object* panel = child(h.detailsComponent, "n25");
    const ActorAttr& row = qvData->dicHero[general().actorId];
    child(panel, "n1")->setText(row.getActorName());
    child(panel, "n3")->setText(row.info);
}

// Works on a copy of the item passed by value. An empty slot has no table row, and then the tip
// page is not opened.
void CharactorDetailsView::refreshEquipListOpen(HistoryGood item) {
    const GoodAttr* row = item.getGoodAttr();
    if (!row) {
        c.details6->setSelectedIndex(0);
        return;
    }
    c.tip->setSelectedIndex(kEquipmentTip);
    ui::Object* page = child(h.tipComponent, "n3");
    ui::Object* frame = child(page, "n2");
    frame->setTouchable(false);

    const bool battleValues = modConst->OPEN_KMZ == 1;
    ui::Object* value = child(page, "n24");
    ui::Object* caption = child(page, "n23");
    ui::Object* seidBox = child(page, "n19");
    ui::Object* box = child(page, "n21");
    for (ui::Object* part : {value, caption, child(page, "n25")}) part->setVisible(battleValues);
    caption->setText(LL("kangmozhi"));
    struct Placing {
        float seidHeight, boxHeight;
        engine::Vec2 seidAt, boxAt;
    };
    // While the battle value is shown, the effect box is shorter and placed further along to make
    // room: 444 + 180 = 624 against 387 + 240 = 627, so its far edge stays nearly where it was.
    const Placing placing =
        battleValues ? Placing{180, 191, {37, 444}, {34, 438}} : Placing{240, 250, {40, 387}, {33, 385}};
    seidBox->setHeight(placing.seidHeight);
    box->setHeight(placing.boxHeight);
    seidBox->placeTopLeft(placing.seidAt);
    box->placeTopLeft(placing.boxAt);

    ui::Object* icon = child(frame, "n1");
    icon->setIcon(gear::picture(item));
    if (item.hasCustomColor) icon->setColor({item.getR(), item.getG(), item.getB()});
    ui::Object* level = child(frame, "n3");
    // An item of level 0 shows no level number.
    level->setVisible(item.GetGoodLevel() >= 1);
    level->setText(std::to_string(item.GetGoodLevel()));
    child(page, "n3")->setText(item.hasCustomName ? item.customName : item.GetGoodsName(1));
    // Special and plain items grow by different experience tables, so the kind is chosen before
    // the level is looked up.
    const int need = modConst->getLevelExp(item.isSpecial() ? ModConst::kSpecialItemLevel : ModConst::kPlainItemLevel,
                                           item.GetGoodLevel());
    child(page, "n11")->setText(std::to_string(item.GetGoodExp()) + "/" + std::to_string(need));
    child(page, "n15")->setText(item.GetEffectInfo());
    child(page, "n13")->setText(item.GetAttributeInfo());
    child(seidBox, "text_miaoShu")->setText(row->GetSeidInfo(item.GetRealLevel()));
    child(child(page, "n20"), "text_miaoShu")->setText(row->info);

    int added = 0;
    bool anyInlay = false;
    const auto stored = item.getGoodsAccessory();
    for (int position = 0; position < 4; ++position) {
        // Positions 0 to 3 are drawn by the widgets n5 to n8.
        ui::Object* inlayIcon = child(page, "n" + std::to_string(position + 5));
        // Tests the stored number itself, so a number that leads to no accessory still counts as
        // taken and keeps n4 hidden below.
        anyInlay |= stored[position] != 0;
        const GoodAttr* accessory = gear::inlaid(stored[position]);
        inlayIcon->setVisible(accessory != nullptr);
        if (!accessory) continue;
        inlayIcon->setIcon(gear::picture(*accessory));
        if (accessory->itype != 0) added += accessory->battle_value;
    }
    // The dashes need both conditions: an item of `itype` 0 and no value from its accessories. An
    // item worth 100 with accessories worth 20 and 30 shows 150.
    value->setText(added == 0 && row->itype == 0 ? "--" : std::to_string(row->battle_value + added));
    child(page, "n4")->setVisible(!anyInlay);
}
