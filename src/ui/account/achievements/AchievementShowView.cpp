/*
 * Runs the codex screen: a list of all collectable items, coloured or grey, beside a panel with
 * the details of the chosen one. Opening loads the item table if it is empty, builds the layout,
 * and then reloads, which first records items the player now holds, then draws the cells, then
 * shows the first entry. The record of collected items lives in the shared history, so it outlasts
 * the popup. The controller at the end creates the view at its first use and keeps it for later
 * openings. Codex entries number goods from 1, while the item table and the history count from 0,
 * hence the many `good_id - 1`.
 */
#include <algorithm>

#include "app/Localization.h"
#include "app/SpriteGray.h"
#include "data/ChessData.h"
#include "platform/engine/actions/Actions.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/input/EventDispatcher.h"
#include "platform/engine/input/EventListener.h"
#include "platform/engine/scene/Sprite.h"
#include "platform/widgets/Widgets.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "screens/classic/menu/PlayerPlate.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/HistoryGood.h"
#include "ui/account/achievements/AchievementShowController.h"
#include "ui/common/Popup.h"

namespace {

constexpr int kZOrder = 59;
constexpr int kCellsPerRow = 5;
// The row is lower than the cell by this factor: a cell 260 high gets a row 100 high.
constexpr float kRowShare = 2.6f;
constexpr float kDropSeconds = 0.6f, kDropPeriod = 0.5f, kEffectPause = 3;
constexpr engine::Vec2 kEffectPlace = {80.05f, 76.43f};
constexpr float kEffectScale = 1.4f;
constexpr int kHubScreen = 2;

/// The achievements area of the same layout, which this screen keeps hidden.
constexpr std::pair<const char*, const char*> kSubTabs[] = {{"Button_qqph", "btn_ty_PList/tab_qqph.png"},
                                                            {"Button_qqcj", "btn_ty_PList/tab_qqcj.png"},
                                                            {"Button_grcj", "btn_ty_PList/tab_grcj.png"}};
constexpr const char* kAchievementAreas[] = {"FileNode_chengjiu", "FileNode_geren", "FileNode_quanqiu",
                                             "FileNode_paihang"};

std::string itemPicture(const GoodAttr& item) {
    return "Items/" + std::to_string(item.image_id) + ".png";
}

/// The effect's figure with the ability that it raises, such as "Attack +14"; "---" stays alone.
std::string namedEffect(const GoodAttr& item, const std::string& value) {
    if (value.empty() || value == "---") return value;
    // The abilities are bit flags and the first match wins, in the order attack, spirit, defence.
    // An item that raises both attack and defence is labelled with attack; one with none of these
    // flags gets the general label.
    const int abilities = item.GetGoodsAbilityType();
    const char* name = abilities & GoodAttr::kRaisesAttack    ? "gongji"
                       : abilities & GoodAttr::kRaisesSpirit  ? "jingshen"
                       : abilities & GoodAttr::kRaisesDefence ? "fangyu"
                                                              : "shuxing1";
    return LL(name) + " " + value;
}

// Takes the id counted from 0, the form in which `addTuJian` stores it. Passing a `good_id`
// unchanged would test the neighbouring item.
bool isCollected(int item) {
    const auto& collected = history->tujian_gain;
    return std::find(collected.begin(), collected.end(), item) != collected.end();
}

/// Whether a general of the army wears it or it lies among the owned items.
bool isHeld(int item) {
    // Worn items are searched first, through the three slots of each general, with missing
    // generals and empty slots skipped. The owned items follow and may contain null entries.
    for (int index = 0; index < history->army.size(); ++index) {
        const HistoryActor* general = history->actor(history->army[index]);
        if (!general) continue;
        for (const HistoryGood* slot : {&general->weapon, &general->coat, &general->assist})
            if (!slot->isEmpty() && slot->GetGoodID() == item) return true;
    }
    return std::any_of(history->goods.begin(), history->goods.end(),
                       [item](const auto& good) { return good && good->GetGoodID() == item; });
}

void playItemEffect(engine::Node* sprite, int effect) {
    // The sprite of the detail panel is used again for every chosen item, so the endless animation
    // of the previous one has to stop before another starts.
    sprite->stopAllActions();
    // Effects count from 1 and the animations from 0, so effect 3 plays row 2. Effect 0 means
    // none; that, a number past the table and an empty row all hide the sprite.
    const int row = effect - 1;
    if (effect == 0 || row >= qvData->itemEffectAnimations.size() || !qvData->itemEffectAnimations[row]) {
        sprite->setVisible(false);
        return;
    }
    sprite->setVisible(true);
    sprite->runAction(engine::act::repeatForever(engine::act::sequence(
        {engine::act::animate(*qvData->itemEffectAnimations[row]), engine::act::delay(kEffectPause)})));
}

class AchievementShowView final : public Popup {
public:
    AchievementShowView() {
        headListener = engine::EventDispatcher::getInstance()->addCustomEventListener(
            "GAMEHEAD", [this](engine::EventCustom* event) {
                // The event carries a second event as its user data, and the name of that inner
                // one decides. Other inner names are ignored.
                const auto* named = event ? static_cast<const engine::EventCustom*>(event->getUserData()) : nullptr;
                if (named && named->getEventName() == "gamehead_refresh") refreshGameHead();
            });
    }
    // The listener's callback captures this view, so it must not outlive it.
    ~AchievementShowView() override { engine::EventDispatcher::getInstance()->removeEventListener(headListener); }

    void open(engine::Node* parent) {
        if (qvData->dicTujian.size() == 0) qvData->getDicTuJian();
        initcsbFiles(parent);
        reload();
        const engine::Size size = visibleSize();
        widgets::Widget* root = view();
        // The popup starts above the screen and drops to the middle. With a screen 720 high and a
        // root 600 high it starts at 1320 and moves by -960, which ends at 360, half the screen.
        root->setPosition({size.width / 2, size.height + root->getContentSize().height});
        root->runAction(engine::act::ease(
            engine::Ease::ElasticOut,
            engine::act::moveBy(kDropSeconds, {0, -(size.height / 2 + root->getContentSize().height)}), kDropPeriod));
        playPanelSound(true);
    }

    void close() override {
        // Closing a closed popup does nothing, so the sound and the menu bar are touched once for
        // each opening.
        if (!isOpen()) return;
        if (history->screen_state == kHubScreen) MenuBarController_yv::getInstance()->setMenuBarTouchEnable(true);
        playPanelSound(false);
        Popup::close();
    }

private:
    void initcsbFiles(engine::Node* parent) {
        openLayout("ty_ShouJi.csb", {.zOrder = kZOrder, .mask = true, .parent = parent});
        // These three layouts are loaded only to find out early that they exist; the results are
        // not kept. The cell layout below is kept, because each cell of the list is cloned from
        // it.
        for (const char* file : {"ty_HuoDong_PaiHang_2.csb", "ty_HuoDong_PaiHang_3.csb", "ty_HuoDong_PaiHang_1.csb"})
            if (!widgets::loadLayout(file)) throw std::runtime_error(std::string("The layout ") + file + " is missing");
        cellTemplate = widgets::loadLayout("ty_ShouJi_Zuo.csb");
        if (!cellTemplate) throw std::runtime_error("The layout ty_ShouJi_Zuo.csb is missing");
        for (const char* list : {"FileNode_geren/listview_cheng_jiu", "FileNode_quanqiu/listview_quan_qiu_cheng_jiu",
                                 "FileNode_paihang/listview_pai_hang"})
            part<widgets::ListView>(list)->setScrollBarEnabled(false);
        part<widgets::ListView>("ListView_6")->setScrollBarEnabled(true);
        part("Button_chengjiu")->setVisible(false);
        bindSilentClick(part("Button_tujian"), [this] { reload(); });
        auto* closing = part<widgets::Button>("Button_close");
        closing->setPressedActionEnabled(true);
        closing->setZoomScale(-0.1f);
        bindSilentClick(closing, [this] { close(); });
    }

    void reload() {
        for (const char* area : kAchievementAreas) part(area)->setVisible(false);
        part("FileNode_tujian")->setVisible(true);
        part("Button_chengjiu")->setPicture("btn_ty_PList/tab_cj.png");
        part("Button_tujian")->setPicture("btn_ty_PList/tab_tj_gl.png");
        for (const auto& [button, picture] : kSubTabs) part<widgets::Button>(button)->setPicture(picture);
        // Recording comes before drawing, so an item picked up since the last opening already
        // appears in colour and is counted.
        addTuJian();
        updateTuJian();
        // `showTuJianDetail` reads the entry without checking the index, so an empty table must
        // not reach it.
        if (qvData->dicTujian.size() > 0) showTuJianDetail(0);
    }

    static void addTuJian() {
        for (int index = 0; index < qvData->dicTujian.size(); ++index) {
            const int item = qvData->dicTujian[index].good_id - 1;
            // Asking first whether the item is recorded keeps the list free of duplicates and
            // saves the search through the army. Nothing is removed here, so an item stays
            // collected after the player has parted with it.
            if (!isCollected(item) && isHeld(item)) history->tujian_gain.push_back(item);
        }
    }

    void updateTuJian() {
        auto* list = part<widgets::ListView>("ListView_6");
        list->removeAllItems();
        widgets::Widget* row = nullptr;
        int owned = 0;
        auto* model = widgets::require<widgets::Widget>(cellTemplate, "Panel_1");
        const int width = static_cast<int>(model->getContentSize().width);
        const int height = static_cast<int>(model->getContentSize().height);
        for (int index = 0; index < qvData->dicTujian.size(); ++index) {
            const TuJian& entry = qvData->dicTujian[index];
            // The item may be unknown to the item table. The cell is still made, so positions and
            // numbers stay in step with the codex, but it keeps the template's picture and plays
            // no effect.
            const GoodAttr* item = qvData->dicItem.find(entry.good_id - 1);
            auto* cell = model->clone<widgets::Widget>();
            cell->setName("tujian_" + std::to_string(index + 1));
            engine::Sprite* effect = engine::Sprite::create("img_texiao.png");
            if (effect) {
                effect->setAnchorPoint(engine::anchor::kCenter);
                effect->setPosition(kEffectPlace);
                effect->setScale(kEffectScale);
                cell->addChild(effect);
            }
            auto* picture = widgets::require<widgets::Widget>(cell, "Image_1");
            picture->setTouchEnabled(true);
            // The cell remembers its position in the codex table, which is what the detail panel
            // expects, and not the id of the item.
            bindClick(picture, [this, index] { showTuJianDetail(index); });
            if (item) picture->setPicture(itemPicture(*item));
            if (!isCollected(entry.good_id - 1)) {
                addSpriteGray(picture);
            } else {
                if (effect) playItemEffect(effect, item ? item->item_effect : 0);
                ++owned;
            }
            // A row is full at five cells, so 12 entries make rows of 5, 5 and 2. The first pass
            // has no row yet and creates one.
            if (!row || row->numChildren() > kCellsPerRow - 1) {
                row = widgets::Widget::create();
                row->setContentSize({static_cast<float>(width * kCellsPerRow),
                                     static_cast<float>(static_cast<int>(height / kRowShare))});
                list->pushBackCustomItem(row);
            }
            cell->setAnchorPoint({0, 1});
            // The number of cells already in the row is the column of this one, so it has to be
            // read before the cell is added: with cells 100 wide the third lands at 200. Anchor
            // and height line up the top edges of cell and row.
            cell->setPosition({static_cast<float>(width * row->numChildren()), row->getContentSize().height});
            row->addChild(cell);
            widgets::require<widgets::Text>(cell, "Text_bian_hao")->setString(std::to_string(index + 1));
            setText("Text_2", std::to_string(owned));
            part<widgets::LoadingBar>("LoadingBar_1")->setPercent(static_cast<float>(owned));
            // Keeps the number, at 5, above `Image_2`, at 4.
            widgets::require<widgets::Widget>(cell, "Image_2")->setLocalZOrder(4);
            widgets::require<widgets::Widget>(cell, "Text_bian_hao")->setLocalZOrder(5);
        }
    }

    // The index must lie inside the codex table. For an item unknown to the item table the
    // picture, effect and three item texts keep what they showed before, while name, source and
    // number still come from the codex entry.
    void showTuJianDetail(int index) {
        const TuJian& entry = qvData->dicTujian[index];
        const GoodAttr* item = qvData->dicItem.find(entry.good_id - 1);
        auto* panel = part("Panel_2");
        if (item) {
            // A temporary good made from the id alone, needed because the effect text and the
            // level are asked of a good and not of its table entry.
            HistoryGood good(entry.good_id - 1);
            widgets::require<widgets::Widget>(panel, "Image_4")->setPicture(itemPicture(*item));
            playItemEffect(widgets::require<engine::Node>(panel, "Sprite_1"), item->item_effect);
            setText("Panel_2/Text_shu_xing", namedEffect(*item, good.GetEffectInfo()));
            setText("Panel_2/Text_xiao_guo", item->GetSeidInfo(good.GetRealLevel()));
            setText("Panel_2/Text_lei_xing", item->GetAttributeInfo());
        }
        setText("Panel_2/Text_icon_name", entry.name);
        setText("Panel_2/Text_huo_qu_tu_jing", entry.info);
        setText("Panel_2/Text_bian_hao", std::to_string(entry.id));
        part("FileNode_tujian/Image_hq")->setVisible(!isCollected(entry.good_id - 1));
    }

    /// The player's avatar and its frame in the hidden ranking area.
    void refreshGameHead() {
        // The listener lives as long as this object, which is kept between openings, so the event
        // can arrive while no layout is open.
        if (!view()) return;
        const menu::HeadPictures head = menu::headPictures();
        part("FileNode_paihang/Image_TouXiang")->setPicture(head.avatar);
        part("FileNode_paihang/Image_229")->setPicture(head.frame);
    }

    engine::Ref<widgets::Widget> cellTemplate;
    engine::Ref<engine::CustomListener> headListener;
};

class AchievementShowControllerImpl final : public AchievementShowController {
public:
    void addParent(engine::Node* node) override {
        // The first parent given after a `show(false)` is kept; further ones are ignored until the
        // next `show(false)`.
        if (added) return;
        added = true;
        parent = node;
    }

    void show(bool visible) override {
        // The view is created here for hiding as well, so the `close` below always has an object,
        // and it returns at once when nothing is open.
        if (!view) view = engine::create<AchievementShowView>();
        if (visible) return view->open(parent);
        added = false;
        view->close();
    }

private:
    engine::Ref<AchievementShowView> view;
    engine::Node* parent = nullptr;
    bool added = false;
};

}  // namespace

AchievementShowController* AchievementShowController::getInstance() {
    return &engine::immortal<AchievementShowControllerImpl>();
}
