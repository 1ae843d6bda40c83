/*
 * Runs the forging screen: filters choose which recipes are listed, a chosen row fills the product
 * panel, and the panel offers the product's schemes, their materials and a count.
 * loadCanForgingData rebuilds rows_, and the list renderers read it while drawing and load the
 * panel for the selected row. A forge goes from startForging to the service, is applied to the
 * holdings on acceptance, and then either shows result popups or a short message before the list
 * is rebuilt. Click handlers keep pointers to recipes, so the recipe table must stay in place
 * while the screen or a pending reply exists.
 */
#include "ui/items/forging/ForgingScreen.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "core/ImagePaths.h"
#include "core/TextUtils.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "platform/engine/Director.h"
#include "platform/ui/Ui.h"
#include "state/History.h"
#include "state/HistoryGood.h"
#include "ui/common/CountButtons.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/GoodDetailView.h"
#include "ui/common/goods/GoodsTexts.h"
#include "ui/items/forging/ForgeOrder.h"

namespace {

/// The older list never shows fewer rows; the rest are empty.
constexpr int kOlderLeastRows = 5;
/// Held counts above this show as "1000+" and the like.
constexpr int kMostShownHeld = 999;
/// Wider than this, the description of a special effect takes two lines.
constexpr int kOneLineWidth = 10;
/// Of "FORGING_BATCH": no cap.
constexpr int kUncappedBatch = 999;
/// Half a second, longer than a triple tap lasts.
constexpr uint64_t kResultUnreadFrames = engine::Director::kTicksPerSecond / 2;
constexpr const char* kNoForgeCount = "至少锻造一件！";

std::string itemPicture(int item) {
    return loadMissedItemImgPath(goodsTexts::itemPicture(qvData->dicItem[item]));
}

void toast(const std::string& text) {
    GlobalPrompt::showGlobalPrompt(
        text, [] {}, 2);
}

/// The text of a result popup: a description wider than one line is split after its tenth character.
std::string splitDescription(const std::string& text, bool& twoLines) {
    const int width = getStringLength(text);
    twoLines = width > kOneLineWidth;
    if (!twoLines) return text;
    return cutStringBylength(text, kOneLineWidth) + "\n" + cutStringBylength(text, width - 1, kOneLineWidth);
}

}  // namespace

void ForgingScreen::build(const std::string& package) {
    ui::Component* screen = openComponent(package, "view_duanZaoUI", {.backKey = false});
    // Stays hidden until show(true), so the unfilled layout is not seen.
    screen->setVisible(false);
    bindClick(screen->getChild("btn_close"), [this] { remove(); });
    if (auto* background = optionalPart<ui::Loader>("load_bg"))
        background->setURL(newer() ? "MissingDefaults/Forging/dzjm01.png" : "MissingDefaults/Forging/bg_1.png");
    if (auto* background = optionalPart<ui::Loader>("load_bg2"); background && !newer())
        background->setURL("MissingDefaults/Forging/bg_2.png");

    recipeList_ = part<ui::List>("list_duanZao");
    recipeList_->setItemRenderer([this](int row, ui::Object* item) { loadCanForgingList(row, item); });
    recipeList_->setVirtual();
    // No rows exist until loadCanForgingData has filled rows_, which the renderer reads.
    recipeList_->setNumItems(0);
    if (auto* second = newer() ? optionalPart<ui::List>("n46") : nullptr) {
        second->setItemRenderer([this](int row, ui::Object* item) { loadCanForgingList2(row, item); });
        second->setVirtual();
        second->setNumItems(0);
    }
    materialList_ = part<ui::List>("list_caiLiao");
    placeKmz();
    bindAnimationSwitch();
    loadFilterList();
}

void ForgingScreen::placeKmz() {
    // The three parts of this row are shown or hidden together; loadForgingInfo applies the same
    // condition whenever a product is shown.
    const bool kmz = modConst->OPEN_KMZ == 1;
    for (const char* name : {"text_kmz", "n41", "n40"})
        if (ui::Object* part = optionalPart(name)) part->setVisible(kmz);
    if (ui::Object* label = optionalPart("n41"); label && kmz) label->setText(LL("kangmozhi"));
    if (newer() || kmz) return;
    // Without its row, the effect value stands where the row would be.
    const ui::Object* effectLabel = optionalPart("n19");
    const ui::Object* kmzLabel = optionalPart("n41");
    if (!effectLabel || !kmzLabel) return;
    // With n19 at 100 and n41 at 130, all three parts move down by 30 and keep their places
    // relative to each other. A second run would find a distance of 0 and move nothing.
    const float down = kmzLabel->getPositionY() - effectLabel->getPositionY();
    for (const char* name : {"text_shuXingZhi", "n19", "n18"})
        if (ui::Object* part = optionalPart(name)) part->setPositionY(part->getPositionY() + down);
}

void ForgingScreen::bindAnimationSwitch() {
    auto* toggle = optionalPart<ui::Button>("btn_hideForgingMov");
    if (!toggle) return;
    // The button means "hide", so its selected state is the opposite of the stored flag, here and
    // after each click.
    toggle->setSelected(!history->showForgingMov);
    toggle->addClickListener(
        [toggle](ui::Event&) {
            history->showForgingMov = !history->showForgingMov;
            toggle->setSelected(!history->showForgingMov);
            qvData->saveSettingFlag();
        },
        this);
}

void ForgingScreen::show(bool visible) {
    view()->setVisible(visible);
}

void ForgingScreen::remove() {
    // The popup hangs on a root of its own in the main scene, not in this screen, so closing the
    // screen is not relied on to take it away.
    closeResultPopup();
    close();
}

// ---- Filters

bool ForgingScreen::passesVersionGate(const HeCheng& recipe) {
    // A recipe whose check is 0 is listed whatever is held; for the others the first material
    // decides.
    return recipe.check == 0 || forging::hasLastVersion(recipe.id);
}

bool ForgingScreen::matchesFilterRecord(const HeCheng& recipe) const {
    // The product id is used directly as a row of the item table, unlike material and co-product
    // ids, which are one higher than their row.
    const GoodAttr& product = qvData->dicItem[recipe.hecheng];
    return product.itid == filterItemType && product.ueid == filterEffectKind;
}

std::vector<ForgingScreen::FilterEntry> ForgingScreen::filterRecords(int value) {
    std::vector<FilterEntry> entries;
    // Records without a name are left out. All entries get the same value, so only the item type
    // and the effect kind tell one record from another.
    for (const HeChengFilter& record : qvData->dicHechengsx)
        if (!record.name.empty()) entries.push_back({record.name, value, record.itid, record.ueid});
    return entries;
}

void ForgingScreen::fillDropDown(const DropDown& dropDown, const std::vector<FilterEntry>& entries) {
    bindSilentClick(optionalPart(dropDown.button), [this, dropDown] { toggleDropDown(dropDown); });
    // Each of the two drop-downs has its own back handler, so filling one does not replace the
    // watch on the other.
    PanelBack& back = std::string_view(dropDown.controller) == "ctrl_filter2" ? secondFilterBack_ : filterBack_;
    // Page 0 is the closed state, as in toggleDropDown; on any other page the list counts as open.
    back.watchPages(component(), component()->getController(dropDown.controller), 0,
                    [this, dropDown] { closeDropDown(dropDown); });
    bindSilentClick(optionalPart("mask"), [this] {
        // Closes both lists, whichever was filled last. closeDropDown reads only the button and
        // the controller, so the list name and the member can stay empty here.
        for (const DropDown& each : {DropDown{"btn_shaiXuan", "", "ctrl_filter", nullptr},
                                     DropDown{"btn_shaiXuan2", "", "ctrl_filter2", nullptr}})
            closeDropDown(each);
    });
    auto* list = optionalPart<ui::List>(dropDown.list);
    if (!list) return;
    // Filling again starts from an empty list, otherwise the entries would be appended to the
    // earlier ones.
    list->removeChildrenToPool();
    for (const FilterEntry& entry : entries) {
        ui::Object* item = list->addItemFromPool();
        item->setText(entry.title);
        // The drop-down and the entry are captured by value because the handler runs long after
        // this call has returned.
        bindSilentClick(item, [this, dropDown, entry] {
            closeDropDown(dropDown);
            if (ui::Object* button = optionalPart(dropDown.button)) button->setText(entry.title);
            // Must be compared before the member is overwritten on the next line.
            const bool changed = *dropDown.member != entry.value;
            *dropDown.member = entry.value;
            filterItemType = entry.itemType;
            filterEffectKind = entry.effectKind;
            // Two entries of equal value do not count as a change, even if their item type or
            // effect kind differs; such a choice rebuilds the list only when the entry sets
            // rebuildsAgain.
            if (changed || entry.rebuildsAgain) loadCanForgingData(false);
        });
    }
}

void ForgingScreen::toggleDropDown(const DropDown& dropDown) {
    ui::Controller* shown = component()->getController(dropDown.controller);
    if (!shown) return;
    if (auto* button = optionalPart<ui::Component>(dropDown.button))
        if (ui::Controller* look = button->getController("ctrl_selectType"))
            look->setSelectedIndex(shown->getSelectedIndex() == 0 ? 1 : 0);
    shown->setSelectedIndex(shown->getSelectedIndex() == 0 ? 1 : 0);
    // Only a list that is now on screen is moved back to its top, which is the case after opening.
    if (auto* list = optionalPart<ui::List>(dropDown.list); list && list->isVisibleInTree()) list->scrollToView(0);
}

void ForgingScreen::closeDropDown(const DropDown& dropDown) {
    // Sets fixed pages instead of switching them, so closing a closed list changes nothing.
    if (auto* button = optionalPart<ui::Component>(dropDown.button))
        if (ui::Controller* look = button->getController("ctrl_selectType")) look->setSelectedIndex(0);
    if (ui::Controller* shown = component()->getController(dropDown.controller)) shown->setSelectedIndex(0);
}

// ---- The recipe list

int ForgingScreen::rowCount() const {
    const int products = static_cast<int>(rows_.productOrder.size());
    // Two products give five rows in the older layout, three of them empty, and two rows in the
    // newer one; eight products give eight in both.
    return newer() ? products : std::max(products, kOlderLeastRows);
}

void ForgingScreen::loadCanForgingData(bool selectNext) {
    // The rows must be complete before setNumItems, since drawing a row looks its product up in
    // them.
    rows_.clear();
    for (const HeCheng& recipe : qvData->dicHecheng)
        if (lists(recipe)) rows_.push(recipe, selectNext, lastForgedItem);
    // Without a row to select, the panel is emptied and the old selection dropped before drawing.
    // If it stayed, fillRow would load whatever product now stands in the formerly selected row.
    // With a row to select, fillRow sets the selection and loads the panel.
    if (rows_.rowToSelect == -1) {
        loadForgingInfo(-1);
        recipeList_->clearSelection();
        recipeList_->scrollToView(0);
    }
    recipeList_->setNumItems(rowCount());
    if (recipeList_->getNumItems() > 0 && recipeList_->getSelectedIndex() >= 0)
        recipeList_->scrollToView(recipeList_->getSelectedIndex());
    if (auto* second = newer() ? optionalPart<ui::List>("n46") : nullptr) {
        // This list gets no filler rows, only one for each product.
        second->setNumItems(static_cast<int>(rows_.productOrder.size()));
        if (second->getSelectedIndex() >= 0) second->scrollToView(second->getSelectedIndex());
    }
}

void ForgingScreen::loadCanForgingList(int row, ui::Object* item) {
    auto* rowView = dynamic_cast<ui::Component*>(item);
    // Hidden while it is being filled; each path below shows it again.
    item->setVisible(false);
    const auto* schemes = rows_.schemesOfRow(row);
    // A row past the last product is a filler: it shows its empty page and takes no touch.
    if (!schemes) {
        if (rowView) rowView->setPage("ctrl_show", 1);
        item->setVisible(true);
        item->setTouchable(false);
        return;
    }
    // Undoes what the filler path sets, as an item may be drawn for a product after it stood for
    // an empty row.
    item->setTouchable(true);
    if (rowView) rowView->setPage("ctrl_show", 0);
    fillRow(item, rows_.productOrder[row], "load_img", "text_name");
    // The count of the main recipe; other schemes of the product are reached only through the
    // panel.
    if (ui::Object* count = widgets::find<ui::Object>(item, "text_num"); count && !newer())
        count->setText(fmt::format("x{}", schemes->front()->hechengcount));
    item->setVisible(true);
}

void ForgingScreen::loadCanForgingList2(int row, ui::Object* item) {
    const auto* schemes = rows_.schemesOfRow(row);
    item->setVisible(true);
    item->setTouchable(schemes != nullptr);
    if (!schemes) return;
    for (const char* hidden : {"n2", "n3"}) widgets::require<ui::Object>(item, hidden)->setVisible(false);
    fillRow(item, rows_.productOrder[row], "n1", "n17");
}

void ForgingScreen::fillRow(ui::Object* item, int product, const char* picture, const char* name) {
    // The first row drawn after a rebuild takes up the pending selection, before any row is
    // compared with it below. Resetting it to -1 keeps later redraws from overriding the player's
    // own choice.
    if (rows_.rowToSelect >= 0 && rows_.rowToSelect < recipeList_->getNumItems()) {
        recipeList_->setSelectedIndex(rows_.rowToSelect);
        rows_.rowToSelect = -1;
    }
    const int row = rows_.productOrder.empty()
                        ? -1
                        : static_cast<int>(std::ranges::find(rows_.productOrder, product) - rows_.productOrder.begin());
    // Drawing the selected row also refreshes the panel, so after a rebuild the panel follows the
    // selection without a click. Both lists compare with the selection of recipeList_.
    if (recipeList_->getSelectedIndex() == row) loadForgingInfo(product);
    // Bound to the product, not to the row number, which can stand for another product after a
    // rebuild.
    bindSilentClick(item, [this, product] { loadForgingInfo(product); });

    const GoodAttr& attr = qvData->dicItem[product];
    const auto fill = [item](const char* child, const std::string& text) {
        if (ui::Object* part = widgets::find<ui::Object>(item, child)) part->setText(text);
    };
    if (auto* loader = widgets::find<ui::Loader>(item, picture)) loader->setURL(itemPicture(product));
    fill(name, attr.name);
    fill("text_num", attr.GetEffectInfo(0));
    // A temporary instance of the product supplies the level for the effect text, as the player
    // need not own one.
    fill("text_info", attr.GetSeidInfo(HistoryGood(product).GetRealLevel()));
    fill("text_type", attr.GetAttributeInfo());
}

// ---- The chosen product

void ForgingScreen::showEmptyPanel() {
    // Parts fetched through optionalPart may be absent from a layout and are then skipped; the
    // forge button and the material list are used without such a test.
    const auto hide = [this](const char* name) {
        if (ui::Object* part = optionalPart(name)) part->setVisible(false);
    };
    const auto empty = [this](const char* name) {
        if (ui::Object* part = optionalPart(name)) part->setText("");
    };
    if (auto* picture = optionalPart<ui::Loader>("load_tuPian")) picture->setURL("");
    for (const char* name : {"text_wuPinMing", "text_huoDeShuLiang", "text_shuXingZhi", "text_kmz", "text_info1"})
        empty(name);
    if (auto* description = optionalPart("view_info2/text_miaoShu")) description->setText("");
    for (const char* name : {"n32", "n19", "n41", "n40", "n18", "n27", "mov_act"}) hide(name);
    materialList_->removeChildrenToPool();
    if (ui::Object* tip = optionalPart("text_tip")) {
        // An empty list says why, rather than leave its placeholder rows without a word.
        tip->setText(LL(rows_.productOrder.empty() ? "duanzao_none" : "duanzao_tip"));
        tip->setVisible(true);
    }
    part("btn_heCheng")->setVisible(false);
}

void ForgingScreen::loadForgingInfo(int product) {
    // Back to the page without a slider, before anything reads it; setUpCountSlider turns it on
    // again where a count can be chosen.
    if (ui::Controller* slider = component()->getController("ctrl_slider")) slider->setSelectedIndex(0);
    const auto found = rows_.recipesByProduct.find(product);
    // A product of -1, or one no longer among the rows, shows the empty panel. The test also
    // guarantees that front() below has a recipe.
    if (product < 0 || found == rows_.recipesByProduct.end() || found->second.empty()) return showEmptyPanel();

    const bool kmz = modConst->OPEN_KMZ == 1;
    const auto show = [this](const char* name, bool shown) {
        if (ui::Object* part = optionalPart(name)) part->setVisible(shown);
    };
    // Restores the parts showEmptyPanel hides, so the two lists of names have to be kept in step.
    for (const char* name : {"n18", "n27", "n32", "mov_act", "n19"}) show(name, true);
    show("text_tip", false);
    for (const char* name : {"n41", "n40"}) show(name, kmz);
    part("btn_heCheng")->setVisible(true);

    const HeCheng& recipe = *found->second.front();
    const GoodAttr& attr = qvData->dicItem[recipe.hecheng];
    const auto write = [this](const char* name, const std::string& text) {
        if (ui::Object* part = optionalPart(name)) part->setText(text);
    };
    if (auto* picture = optionalPart<ui::Loader>("load_tuPian")) picture->setURL(itemPicture(recipe.hecheng));
    write("text_wuPinMing", attr.name);
    write("text_huoDeShuLiang", fmt::format("x{}", recipe.hechengcount));
    write("text_shuXingZhi", HistoryGood(recipe.hecheng).GetEffectInfo());
    if (kmz) write("text_kmz", attr.itype != 0 ? fmt::format("+{}", attr.battle_value) : "--");
    write("text_info1", attr.seid_info);
    std::string description;
    if (newer()) {
        // One line for each special effect; zeros in the list are unused places and are skipped.
        for (const int seid : attr.seid)
            if (seid != 0) description += qvData->dicSeid.rowOrEmpty(seid).sename + "\n";
    } else {
        description = attr.info;
    }
    write("view_info2/text_miaoShu", description);
    loadForgingSchemeBtn(product);
}

// ---- Schemes and materials

void ForgingScreen::loadForgingSchemeBtn(int product) {
    const std::vector<const HeCheng*>& schemes = rows_.recipesByProduct.at(product);
    const bool several = schemes.size() > 1;
    if (ui::Controller* tabs = component()->getController("ctrl_tabs")) tabs->setSelectedIndex(several ? 1 : 0);
    if (several) {
        // Schemes are numbered from 1 for the player, and the first one is the main recipe loaded
        // below.
        setForgingSchemeIndex(1);
        bindSilentClick(optionalPart("btn_shang"), [this, product] { stepScheme(product, -1); });
        bindSilentClick(optionalPart("btn_xia"), [this, product] { stepScheme(product, 1); });
    }
    loadForgingSchemes(*schemes.front());
}

void ForgingScreen::setForgingSchemeIndex(int scheme) {
    ui::Object* index = optionalPart("text_index");
    if (!index) return;
    // The text part itself holds the current scheme number: stepScheme reads it back from this
    // data, not from the text.
    index->setData(scheme);
    index->setText(std::to_string(scheme));
}

void ForgingScreen::stepScheme(int product, int step) {
    // Looked up again at each click, because the rows may have been rebuilt since the buttons were
    // bound.
    const auto found = rows_.recipesByProduct.find(product);
    if (found == rows_.recipesByProduct.end() || found->second.empty()) return;
    const int count = static_cast<int>(found->second.size());
    const int current = static_cast<int>(part("text_index")->getData());
    // Wraps at both ends: with three schemes, stepping back from 1 gives 3 and stepping on from 3
    // gives 1.
    int next = step < 0 ? (current > 1 ? current - 1 : count) : (current < count ? current + 1 : 1);
    // Covers a number left from a longer list: at 5 with three schemes left, stepping back gives
    // 4, which becomes 3.
    next = std::clamp(next, 1, count);
    setForgingSchemeIndex(next);
    // Scheme numbers start at 1, positions in the list at 0.
    loadForgingSchemes(*found->second[next - 1]);
}

void ForgingScreen::loadForgingSchemes(const HeCheng& recipe) {
    materialList_->removeChildrenToPool();
    const int craftable = forging::getCanForgingNum(recipe.id);
    if (newer()) {
        if (ui::Controller* slider = component()->getController("ctrl_slider")) slider->setSelectedIndex(0);
    } else {
        // Must come before the rows are filled, since fillMaterialRow reads the slider's page and
        // value.
        setUpCountSlider(recipe, craftable);
    }
    for (int entry = 0; entry < recipe.good_id.size(); ++entry)
        fillMaterialRow(materialList_->addItemFromPool(), recipe, entry);

    ui::Object* forge = part("btn_heCheng");
    const bool possible = craftable >= 1;
    // With nothing craftable the button is grayed and takes no touch, so a handler bound for an
    // earlier recipe is not reached. Otherwise the handler is bound for the scheme now shown.
    forge->setTouchable(possible);
    forge->setGrayed(!possible);
    if (possible) bindClick(forge, [this, recipe = &recipe] { startForging(recipe); });
}

void ForgingScreen::fillMaterialRow(ui::Object* row, const HeCheng& recipe, int entry) {
    // materialsOf yields one element for each id, so the entry index of the recipe fits here too.
    const forging::Material material = forging::materialsOf(recipe)[entry];
    const auto write = [row](const char* name, const std::string& text) {
        if (ui::Object* part = widgets::find<ui::Object>(row, name)) part->setText(text);
    };
    const ui::Controller* slider = component()->getController("ctrl_slider");
    // The row shows its page for a total need only while the count slider is in use.
    if (auto* rowView = dynamic_cast<ui::Component*>(row); rowView && rowView->getController("ctrl_numType"))
        rowView->setPage("ctrl_numType", slider && slider->getSelectedIndex() == 1 ? 1 : 0);

    if (auto* picture = widgets::find<ui::Loader>(row, newer() ? "n1" : "load_img")) {
        picture->setURL(itemPicture(material.item));
        bindClick(picture, [item = material.item] {
            // The item row goes back to an id counted from 1, as the lookup is given table ids.
            GoodDetailView::getInstance()->loadGoodDetail(qvData->getGoldIDFromGoodID(item + 1));
        });
    }
    const int held = forging::getGoodCount(material.item, material.stackable);
    // 999 is written as it is, 1000 as "1000+"; a negative count is shown as 0.
    write("text_have", held > kMostShownHeld ? fmt::format("{}+", held) : std::to_string(std::max(held, 0)));
    if (newer()) {
        for (const char* hidden : {"n2", "n3"}) widgets::require<ui::Object>(row, hidden)->setVisible(false);
        write("n4", fmt::format("{}/{}", held, material.count));
    } else {
        write("text_need", std::to_string(material.count));
    }
    if (widgets::find<ui::Object>(row, "text_needAll")) {
        const auto* count = part<ui::Slider>("view_slider/slider_num");
        write("text_needAll", std::to_string(static_cast<int64_t>(material.count * count->getValue())));
    }
    // Keeps the need for one forge on the row, so that onCountSliderChanged can multiply it
    // without going back to the recipe.
    row->setData(material.count);
    write("text_name", qvData->dicItem[material.item].name);
}

void ForgingScreen::setUpCountSlider(const HeCheng& recipe, int craftable) {
    ui::Controller* page = component()->getController("ctrl_slider");
    // 64 bits, because a recipe without materials has a craftable count of 2147483647, which
    // overflows an int as soon as it is multiplied by the yield.
    const int64_t perForge = recipe.hechengcount, batch = modConst->FORGING_BATCH;
    // The slider needs at least two forges to choose from. With 5 pieces per forge and a batch of
    // 9, two forges would make 10, so the slider stays off and forgeCount answers 1.
    if (!page || craftable <= 1 || batch < 2 * perForge) {
        if (page) page->setSelectedIndex(0);
        return;
    }
    page->setSelectedIndex(1);
    if (auto* slider = optionalPart<ui::Slider>("view_slider/slider_num")) {
        int64_t most = craftable;
        // With 3 pieces per forge, 50 craftable and a batch of 100, 150 exceeds the batch and the
        // limit becomes 33. Under the uncapped value it stays 50. A yield of 0 must not be used as
        // a divisor.
        if (perForge * craftable >= batch && batch != kUncappedBatch) most = perForge == 0 ? 0 : batch / perForge;
        slider->setMax(static_cast<double>(most));
        slider->setMin(1);
        slider->setValue(1);
        slider->addListener(
            widgets::EventType::Changed, [this, recipe = &recipe](ui::Event&) { onCountSliderChanged(*recipe); }, this);
        // Shows pieces, not forges: 3 per forge and at most 33 forges read "3/99".
        if (ui::Object* shown = widgets::find<ui::Object>(slider, "text_num"))
            shown->setText(fmt::format("{}/{}", perForge, most * perForge));
        // Also when nothing moved, so that the texts are written again.
        bindCountButtons(slider, optionalPart("view_slider/btn_minus"), optionalPart("view_slider/btn_plus"),
                         {.then = [slider] { slider->emit(widgets::EventType::Changed); }});
    }
}

void ForgingScreen::onCountSliderChanged(const HeCheng& recipe) {
    playClickSound();
    const auto* slider = part<ui::Slider>("view_slider/slider_num");
    // The slider works in doubles; both values are cut to whole forges before they are multiplied.
    const auto value = static_cast<int64_t>(slider->getValue()), most = static_cast<int64_t>(slider->getMax());
    if (ui::Object* shown = widgets::find<ui::Object>(slider, "text_num"))
        shown->setText(fmt::format("{}/{}", value * recipe.hechengcount, most * recipe.hechengcount));
    for (ui::Object* row : materialList_->getWidgets())
        if (ui::Object* need = widgets::find<ui::Object>(row, "text_needAll"))
            need->setText(std::to_string(row->getData() * value));
}

// ---- The forge

int ForgingScreen::forgeCount() const {
    const ui::Controller* page = component()->getController("ctrl_slider");
    // Off page 1 the slider may still hold a value from an earlier recipe, so the page is tested
    // before the slider is read.
    if (!page || page->getSelectedIndex() != 1) return 1;
    const auto* slider = optionalPart<ui::Slider>("view_slider/slider_num");
    return slider ? static_cast<int>(slider->getValue()) : 1;
}

void ForgingScreen::startForging(const HeCheng* recipe) {
    if (!recipe) return;
    // The count is read at the click, so it is the one the player sees at that moment.
    const int times = forgeCount();
    if (times < 1) return toast(kNoForgeCount);
    // Checked again although the button was enabled, since the holdings may have changed after the
    // panel was drawn and the need grows with the count.
    if (!forging::isComposable(recipe->id, times)) return toast(LL("duanzaocailiaobuzu"));
    // The forge is applied whatever became of the screen meanwhile.
    forging::sendForge(*recipe, times, [recipe, times, shown = lifetime.guard([this, recipe](bool accepted) {
        // Goes through the lifetime guard because it touches the screen, which may be closed
        // before the answer comes; the outer function uses only the recipe and the count.
        onForgeReply(*recipe, accepted);
    })](bool accepted) mutable {
        // The holdings change before the screen is told, so the rebuilt list and its counts
        // already include this forge.
        if (accepted) forging::applyForge(*recipe, times);
        shown(accepted);
    });
}

void ForgingScreen::onForgeReply(const HeCheng& recipe, bool accepted) {
    // The refusal has been told as it came.
    if (!accepted) return;
    // With the animation on, the list is rebuilt only when the popup is closed; otherwise it
    // happens at once below.
    if (history->showForgingMov) return loadForgingSucResources(recipe);
    toast(LL("duanzaochenggong"));
    // Set before the rebuild, which compares it with the first material of each listed recipe to
    // find the row to select.
    lastForgedItem = recipe.hecheng;
    loadCanForgingData(true);
}

// ---- What a forge made

ui::Component* ForgingScreen::openResultPopup(int item) {
    // At most one popup is open, so showing the next result replaces the present one.
    closeResultPopup();
    resultPopup = ui::createObject("DuanZaoUI", "view_duanZaoHuoDeWuPin");
    resultRoot_ = ui::Root::create(mainScene(), ORDER_SCREEN);
    // Clicks end at the popup's root and are not passed on.
    resultRoot_->addClickListener([](ui::Event& event) { event.stopPropagation(); });
    resultRoot_->present(resultPopup);
    resultPopupContent = widgets::require<ui::Component>(resultPopup, "view_forgingMov");
    // resultReadable measures from this frame, and every popup starts the wait anew.
    resultShownFrame_ = engine::Director::getInstance()->getTotalFrames();

    const GoodAttr& attr = qvData->dicItem[item];
    const auto write = [this](const char* name, const std::string& text) {
        if (auto* part = widgets::find<ui::Text>(resultPopupContent, name)) part->setText(text);
    };
    if (auto* picture = widgets::find<ui::Loader>(resultPopupContent, "load_tuPian"))
        picture->setURL(itemPicture(item));
    write("text_wuPinMing", attr.name);
    write("text_shuXingZhi", HistoryGood(item).GetEffectInfo());
    if (auto* special = widgets::find<ui::Text>(resultPopupContent, "view_text/text")) {
        bool twoLines = false;
        special->setText(splitDescription(attr.seid_info, twoLines));
        // Page 0 is for a description in two lines, page 1 for a single line.
        resultPopupContent->setPage("ctrl_location", twoLines ? 0 : 1);
    }
    write("view_text1/text", attr.info);
    return resultPopup;
}

bool ForgingScreen::resultReadable() const {
    // At 60 ticks per second the popup could be closed by its mask from the 30th frame on.
    return engine::Director::getInstance()->getTotalFrames() - resultShownFrame_ >= kResultUnreadFrames;
}

void ForgingScreen::closeResultPopup() {
    // Does nothing when no popup is open, so it can be called before opening one and when the
    // screen closes.
    if (resultRoot_) resultRoot_->removeFromParent();
    resultRoot_ = nullptr;
    resultPopup = resultPopupContent = nullptr;
}

void ForgingScreen::loadForgingSucResources(const HeCheng& recipe) {
    ui::Component* popup = openResultPopup(recipe.hecheng);
    // Captures a pointer to the recipe in the table; the reference parameter itself ends with this
    // call.
    bindResultClose(popup, [this, recipe = &recipe] {
        lastForgedItem = recipe->hecheng;
        loadCanForgingData(true);
        // The product's popup is gone before the first co-product opens its own.
        closeResultPopup();
        if (recipe->coproducts.empty()) return;
        // Works on its own list, since entries are erased as they are shown and the recipe must
        // keep its co-products.
        pendingCoproducts = recipe->coproducts;
        loadCoproductSucResources();
    });
}

void ForgingScreen::loadCoproductSucResources() {
    if (pendingCoproducts.empty()) return;
    const int id = pendingCoproducts.begin()->first;
    // Co-product ids count from 1, so 0 names no item and ends the sequence.
    if (id == 0) return;
    ui::Component* popup = openResultPopup(id - 1);
    bindResultClose(popup, [this, id] {
        closeResultPopup();
        // Erased before the next call, which takes the first entry left; otherwise the same
        // co-product would be shown again. With two co-products, closing the first popup opens the
        // second, and closing that ends the sequence.
        pendingCoproducts.erase(id);
        if (!pendingCoproducts.empty()) loadCoproductSucResources();
    });
}

void ForgingScreen::bindResultClose(ui::Component* popup, const std::function<void()>& close) {
    // The taps that forged may reach the mask before what they forged has been seen; Back is meant.
    bindSilentClick(widgets::require<ui::Object>(popup, "mask"), [this, close] {
        // A tap that comes too early is dropped, not remembered, so the player has to tap again.
        if (resultReadable()) close();
    });
    resultBack_.watch(popup, close);
}
