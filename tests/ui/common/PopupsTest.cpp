#include <gmock/gmock.h>

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/Localization.h"
#include "data/ChessData.h"
#include "platform/engine/Director.h"
#include "platform/ui/Ui.h"
#include "play/Nodes.h"
#include "state/History.h"
#include "state/HistoryGood.h"
#include "support/RunningGame.h"
#include "support/ScreenBoxes.h"
#include "ui/account/profile/GiftCodeController.h"
#include "ui/common/AlertView.h"
#include "ui/common/ComformScreenController.h"
#include "ui/common/ComformSelectController.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/FGUIBase.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/GoodDetailScreen.h"
#include "ui/common/GoodDetailView.h"
#include "ui/common/KeyBackController.h"
#include "ui/common/Marquee.h"
#include "ui/common/PanelBack.h"
#include "ui/common/RedDots.h"
#include "ui/common/WaitingView.h"
#include "ui/common/kit/CcolorAdjustSprite.h"
#include "ui/common/kit/TabBarButton.h"
#include "ui/common/notices/DispatchController.h"
#include "ui/common/notices/NoticeController.h"
#include "ui/items/CheckBoxInfo.h"
#include "ui/shop/NewSelectPayView.h"

namespace {

using testing::ElementsAre;
using Confirm = ComformScreenController;
using Pop = CommonPopScreen;

constexpr int kDawnbrand = 10, kHerb = 20;
constexpr int kHerbGoods = 21, kElixirGoods = 22, kGold = 100000, kTokens = 100001;

/// Where on the screen the toasts that show these texts stand, in the order given; none for a text that shows nowhere.
std::vector<engine::Rect> toastBoxes(std::initializer_list<std::string_view> texts) {
    std::vector<engine::Rect> boxes;
    for (std::string_view text : texts) {
        const engine::Node* label = play::findText(text);
        EXPECT_NE(label, nullptr) << text;
        if (label) boxes.push_back(support::screenBoxOf(label->getParent()));
    }
    return boxes;
}

class Popups : public support::RunningGame {
protected:
    explicit Popups(Setup chosen = {}) : RunningGame(std::move(chosen)) {}
    void SetUp() override {
        RunningGame::SetUp();
        startNewGame();
    }

    /// A toast takes no touch: one that stands over a dialog's close button lets the tap close the dialog. Words are
    /// said until one covers the button, as the earlier toasts give way to each newer one.
    void closeTheDialogUnderAToast(const std::string& shotName) {
        constexpr size_t kMostWords = 8;
        GiftCodeController::getInstance()->show(true);
        play("wait 10");
        const engine::Node* close = play::findNode("Button_close");
        ASSERT_NE(close, nullptr);
        const engine::Vec2 middle = support::screenBoxOf(close).center();
        std::vector<std::string> said;
        const auto covered = [&] {
            return std::ranges::any_of(said, [&](const std::string& text) {
                const engine::Node* label = play::findText(text);
                return label && support::screenBoxOf(label->getParent()).containsPoint(middle);
            });
        };
        while (!covered() && said.size() < kMostWords) {
            said.push_back("Word number " + std::to_string(said.size() + 1) + ".");
            // On the scene a toast keeps clear of the window: the screen's own words, which stand where it puts
            // them, may still come over its button.
            GlobalPrompt::showGlobalPrompt(said.back(), {}, 2, GiftCodeController::getInstance());
            play("wait 12");
        }
        ASSERT_TRUE(covered()) << "no toast came over the close button";
        shot(shotName);
        play("tap Button_close\nwait 10\nexpect not Button_close");
    }

    auto hear() {
        return [this](auto... values) { (heard.push_back(values), ...); };
    }
    static int openViews() { return KeyBackController::getInstance()->viewControllerSize(); }

    std::vector<int> heard;
};

TEST_F(Popups, BackClosesThreeScreensNewestFirst) {
    const int before = openViews();
    NoticeController::getInstance()->addParent(mainScene());
    DispatchController::getInstance()->addParent(mainScene());
    DispatchController::getInstance()->show(true);
    step(40);
    shot("popup-recharge");
    NoticeController::getInstance()->show(true);
    step(40);
    shot("popup-board");
    ComformSelectController::getInstance()->show(true);

    play("key back\nwait 10\nexpect not node Button_Jia\nexpect ListView_1");
    play("key back\nwait 10\nexpect not node ListView_1\nexpect close");
    play("key back\nwait 10\nexpect not node close");
    EXPECT_EQ(openViews(), before);
}

// Back is the way out of the newest question, the No where it has one, and reaches no screen beneath it, even one
// that registered again after the question had opened; a wait without buttons takes the key and stays.
TEST_F(Popups, BackAnswersTheQuestionBeforeTheScreenBeneath) {
    NoticeController::getInstance()->addParent(mainScene());
    NoticeController::getInstance()->show(true);
    step(40);
    Pop::getInstance()->updateInfoConfirmLayer("Buy it?", Pop::TYPE_CONFIRM_CANCEL, hear());
    NoticeController::getInstance()->show(true);
    play("wait 10\nkey back\nwait 10\nexpect not text \"Buy it?\"\nexpect ListView_1");
    Pop::getInstance()->updateInfoConfirmLayer("Got it.", Pop::TYPE_CONFIRM, hear());
    play("wait 10\nkey back\nwait 10\nexpect not text \"Got it.\"\nexpect ListView_1");
    EXPECT_THAT(heard, ElementsAre(Pop::EVENT_CANCEL, Pop::EVENT_CONFIRM));

    heard.clear();
    Confirm* dialog = Confirm::getInstance();
    for (const Confirm::ComformType type : {Confirm::TWO_BUTTONS, Confirm::ONE_BUTTON, Confirm::NO_BUTTON}) {
        dialog->setDeterminMenue("Leave?", hear(), type);
        dialog->show(true);
        play("wait 10\nkey back\nwait 10\nexpect ListView_1");
    }
    EXPECT_THAT(heard, ElementsAre(Confirm::CANCEL, Confirm::CONFIRM));
    EXPECT_TRUE(dialog->isOnScreen());
    dialog->show(false);
    play("key back\nwait 10\nexpect not node ListView_1");
}

// Back reaches nothing beneath the newest screen: neither a screen beneath goods details, which close only by their own
// mask, nor a panel that a screen shows over itself while a screen opened since stands over it.
TEST_F(Popups, BackClosesNothingBeneathTheNewestScreen) {
    NoticeController::getInstance()->addParent(mainScene());
    NoticeController::getInstance()->show(true);
    step(40);
    GoodDetailView::getInstance()->loadGoodDetail(kTokens);
    play("wait 10\nexpect view_zhenPinInfo\nkey back\nwait 10\nexpect view_zhenPinInfo\nexpect ListView_1");
    play("tap 5 5\nwait 10\nexpect not view_zhenPinInfo\nkey back\nwait 10\nexpect not node ListView_1");

    NoticeController::getInstance()->show(true);
    step(40);
    const engine::Ref<widgets::Widget> panel = widgets::Widget::create();
    mainScene()->addChild(panel);
    PanelBack panelBack;
    panelBack.watch(panel, [this, &panel] {
        panel->removeFromParent();
        heard.push_back(1);
    });
    DispatchController::getInstance()->addParent(mainScene());
    DispatchController::getInstance()->show(true);
    play("wait 40\nkey back\nwait 10\nexpect not node close\nexpect ListView_1");
    EXPECT_THAT(heard, ElementsAre());
    play("key back\nwait 10\nexpect ListView_1");
    EXPECT_THAT(heard, ElementsAre(1));
    play("key back\nwait 10\nexpect not node ListView_1");
}

// A panel hidden by its own button holds no place: shown again over a screen opened meanwhile, it hears Back before
// that screen, and a screen opened over it then comes first again.
TEST_F(Popups, APanelShownAgainHearsBackBeforeTheScreensOpenedWhileItWasHidden) {
    NoticeController::getInstance()->addParent(mainScene());
    NoticeController::getInstance()->show(true);
    step(40);
    const engine::Ref<widgets::Widget> panel = widgets::Widget::create();
    mainScene()->addChild(panel, ORDER_CONFIRM);
    PanelBack panelBack;
    const auto show = [this, &panel, &panelBack] {
        panel->setVisible(true);
        panelBack.watch(panel, [this, &panel] {
            panel->setVisible(false);
            heard.push_back(1);
        });
    };
    show();
    panel->setVisible(false);
    DispatchController::getInstance()->addParent(mainScene());
    DispatchController::getInstance()->show(true);
    play("wait 40\nexpect close");
    show();
    play("key back\nwait 10\nexpect close");
    EXPECT_THAT(heard, ElementsAre(1));
    play("key back\nwait 10\nexpect not node close\nexpect ListView_1");

    show();
    panel->setVisible(false);
    show();
    GiftCodeController::getInstance()->show(true);
    play("wait 10\nkey back\nwait 10\nexpect not TextField_code\nexpect ListView_1");
    EXPECT_THAT(heard, ElementsAre(1));
    play("key back\nwait 10\nexpect ListView_1");
    EXPECT_THAT(heard, ElementsAre(1, 1));
    play("key back\nwait 10\nexpect not node ListView_1");

    // A panel hidden by its own button no longer counts among what hears the keys, so that the keys go on to the game
    // beneath, before any other screen registers.
    KeyBackController* keys = KeyBackController::getInstance();
    const int before = keys->viewControllerSize();
    show();
    EXPECT_EQ(keys->viewControllerSize(), before + 1);
    panel->setVisible(false);
    EXPECT_EQ(keys->viewControllerSize(), before);
}

// A screen that builds its view again while it is open, as on a reply, keeps its place beneath the screens opened over
// it since, a popup or not: Back closes them first, and a word said now belongs to the newest.
TEST_F(Popups, AScreenBuiltAgainOnAReplyStaysBeneathTheScreensOpenedOverIt) {
    struct Rebuilt : SinglePopup<Rebuilt> {
        bool init() override {
            build();
            return true;
        }
        void build() { openLayout("ty_jiesuan_lingqujieguo.csb", {.mask = true}); }
    };
    Rebuilt* older = Rebuilt::getInstance();
    play("wait 10\nexpect Button_16");
    NoticeController::getInstance()->addParent(mainScene());
    NoticeController::getInstance()->show(true);
    step(40);
    GiftCodeController::getInstance()->show(true);
    play("wait 10\nexpect TextField_code");
    older->build();
    EXPECT_NE(Popup::newestShowing(), older);
    play("wait 10\nkey back\nwait 10\nexpect not TextField_code\nexpect ListView_1\nexpect Button_16");
    play("key back\nwait 10\nexpect not node ListView_1\nexpect Button_16");
    EXPECT_EQ(Popup::newestShowing(), older);
    play("key back\nwait 10\nexpect not Button_16");
}

TEST_F(Popups, ASingletonScreenClosesFromItsOwnHandlerAndIsMadeAnew) {
    struct Board : SinglePopup<Board> {
        bool init() override {
            openLayout("ty_GongGao.csb", {.mask = true});
            onClick("Button_close", [this] {
                close();
                setText("Button_close", "still valid");
            });
            return true;
        }
    };
    const int before = openViews();
    for (const char* leave : {"tap Button_close", "key back"}) {
        Board::getInstance();
        play(std::string("wait 1\n") + leave + "\nwait 2\nexpect not node ListView_1");
        EXPECT_EQ(Board::current(), nullptr);
        EXPECT_EQ(openViews(), before);
    }
}

TEST_F(Popups, TheSpinnerSwallowsInputBeforeItShowsAndUntilTheLastWaitEnds) {
    WaitingView* spinner = WaitingView::getInstance();
    ComformSelectController::getInstance()->show(true);
    spinner->close();
    spinner->show();
    spinner->show();
    play("tap Button_QuXiao\nkey back\nexpect Button_QuXiao");
    EXPECT_FALSE(spinner->isVisible());
    spinner->close();
    step(35);
    EXPECT_TRUE(spinner->isVisible());
    shot("popup-spinner");
    spinner->close();
    play("tap Button_QuXiao\nexpect not node Button_QuXiao");
}

TEST_F(Popups, AnAnswerMayAskTheNextQuestion) {
    Confirm* dialog = Confirm::getInstance();
    const auto askAgain = [this, dialog](Confirm::EventType event) {
        dialog->setDeterminMenueStyle2("Saved.", hear(), Confirm::ONE_BUTTON);
        dialog->show(true);
        heard.push_back(event);
    };
    dialog->setDeterminMenue("Leave the battle? Progress since the last save will be lost.", askAgain,
                             Confirm::TWO_BUTTONS);
    dialog->show(true);
    EXPECT_EQ(dialog->getYesButtonRect().origin.x, 402);
    shot("popup-confirm");
    play("tap Button_qx\nexpect text Saved.\nexpect not node Button_qx\ntap Button_qd");
    EXPECT_THAT(heard, ElementsAre(Confirm::CANCEL, Confirm::CONFIRM));
    EXPECT_FALSE(dialog->isShown());
}

TEST_F(Popups, TheQuantityStopsAtWhatThePlayerCanPay) {
    auto* dialog = ComformSelectController::getInstance();
    dialog->setComformSelectNum(
        "Healing Herb", 21, 100, 250, hear(), [](auto) {}, [](auto) {});
    dialog->show(true);
    play("tap Button_Jian\ntap Button_Jia\nexpect text 150\ntap Button_Jia\ntap Button_Jia");
    shot("popup-quantity");
    play("tap Button_QueDing");
    dialog->show(true);
    play("tap Button_Jia\ntap Button_QuXiao");
    EXPECT_THAT(heard, ElementsAre(ComformSelectController::CONFIRM, 3, ComformSelectController::CANCEL, 1));
}

TEST_F(Popups, ToastsAndTheTickerRunTheirTime) {
    GlobalPrompt::showGlobalPrompt("The game was saved.", [this] { heard.push_back(1); });
    AlertView::getInstance()->show("First in line");
    AlertView::getInstance()->show("Second in line");
    play("wait 20\nexpect text First in line\nexpect not text Second in line");
    shot("popup-toasts");
    play("wait 60\nexpect text Second in line\nwait 70\nexpect not text in line");
    EXPECT_TRUE(heard.empty());
    play("wait 15\nexpect not text was saved");
    EXPECT_THAT(heard, ElementsAre(1));

    Marquee::getInstance()->setDetail("青山 awaits.", 2);
    Marquee::getInstance()->show(true);
    play("wait 110\nexpect text awaits\nwait 15\nexpect not text awaits");
}

TEST_F(Popups, AToastPushesTheOnesStillShowingDownOutOfItsWay) {
    GlobalPrompt::showGlobalPrompt("The goods are in your bag.");
    play("wait 30");
    GlobalPrompt::showGlobalPrompt("The gift is in your bag.");
    GlobalPrompt::showGlobalPrompt("This code is not known.");
    play("wait 20");
    const std::vector<engine::Rect> boxes =
        toastBoxes({"This code is not known.", "The gift is in your bag.", "The goods are in your bag."});
    ASSERT_EQ(boxes.size(), 3u);
    // The newest where every toast shows first, the earlier ones each a box lower, none over another.
    for (size_t i = 1; i < boxes.size(); ++i) {
        EXPECT_LE(boxes[i].maxY(), boxes[i - 1].minY()) << i;
        EXPECT_LT(boxes[i - 1].minY() - boxes[i].maxY(), boxes[i].size.height) << i;
    }
    shot("popup-toasts-stacked");
}

// No toast stands over a dialog: one that opens takes the toasts away, with their close actions, and one that comes
// while a dialog is up waits until it closes. A newer word on the same matter takes the place of the older.
TEST_F(Popups, ToastsLeaveTheDialogsClearAndANewerWordReplacesAnOlder) {
    GlobalPrompt::showGlobalPrompt("Updating...", [this] { heard.push_back(1); });
    GlobalPrompt::withdraw("Updating...");
    GlobalPrompt::showGlobalPrompt("Up to date.");
    play("wait 5\nexpect not text Updating\nexpect text Up to date.");
    EXPECT_THAT(heard, ElementsAre(1));

    Confirm::getInstance()->setDeterminMenue("Save here?", {}, Confirm::TWO_BUTTONS);
    Confirm::getInstance()->show(true);
    GlobalPrompt::showGlobalPrompt("Saved elsewhere.");
    play("wait 5\nexpect text Save here?\nexpect not text Up to date.\nexpect not text Saved elsewhere.");
    play("tap Button_qx\nwait 5\nexpect text Saved elsewhere.");

    GlobalPrompt::showGlobalPrompt("Bought.", [this] { heard.push_back(7); });
    Pop::getInstance()->updateInfoConfirmLayer("Buy again?", Pop::TYPE_CONFIRM_CANCEL);
    play("wait 5\nexpect not text Bought.\nexpect not text Saved elsewhere.");
    EXPECT_THAT(heard, ElementsAre(1, 7));
}

// A list of goods received that opens over a word, as the goods that the service gave come after its refusal in words,
// holds the word, which stands over no part of the list and shows out its time once the list is closed: neither its
// words nor its close action are lost to the goods. A question that follows still takes the toasts away.
TEST_F(Popups, AWordSaidBeforeTheGoodsReceivedIsReadOnceTheirListCloses) {
    const std::string refused = "The service is being updated. Please come back later.";
    GlobalPrompt::showGlobalPrompt(refused, [this] { heard.push_back(1); });
    play("wait 5");
    Pop::getInstance()->updateGoodListConfirmLayerByGoldId(std::map<int, int>{{kHerbGoods, 2}});
    play("wait 300\nexpect view_lingQuJieGuo\nexpect not text \"" + refused + "\"");
    EXPECT_THAT(heard, ElementsAre()) << "the word, ended under the list";
    play("tap btn_queDing\nwait 10\nexpect not view_lingQuJieGuo\nexpect text \"" + refused + "\"");
    shot("word-after-the-goods");
    play("wait 200");
    EXPECT_THAT(heard, ElementsAre(1));

    GlobalPrompt::showGlobalPrompt(refused, [this] { heard.push_back(2); });
    play("wait 5");
    Pop::getInstance()->updateGoodListConfirmLayerByGoldId(std::map<int, int>{{kHerbGoods, 2}});
    Pop::getInstance()->updateInfoConfirmLayer("Buy again?", Pop::TYPE_CONFIRM_CANCEL);
    EXPECT_THAT(heard, ElementsAre(1, 2)) << "taken away by the question";
}

// A word belongs to the screen on top as it is said: said again, it stands once; it goes with its screen, unless it
// was said as the screen closed, as the outcome of what was done there is.
TEST_F(Popups, AToastGoesWithItsScreenAndStandsOnceThoughSaidTwice) {
    const auto toasts = [] {
        int count = 0;
        for (const engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren())
            count += dynamic_cast<const GlobalPrompt*>(child) != nullptr;
        return count;
    };
    GiftCodeController::getInstance()->show(true);
    play("wait 10");
    play("tap Button_redeem\nwait 20\ntap Button_redeem\nwait 20\nexpect text \"" + LL("giftcode_empty") + "\"");
    EXPECT_EQ(toasts(), 1);
    play("tap Button_close\nwait 5\nexpect not text \"" + LL("giftcode_empty") + "\"");
    EXPECT_EQ(toasts(), 0);

    GiftCodeController::getInstance()->show(true);
    play("wait 10");
    GlobalPrompt::showGlobalPrompt("Redeemed.");
    GiftCodeController::getInstance()->show(false);
    play("wait 30\nexpect text Redeemed.");
}

TEST_F(Popups, AToastBelongsToTheScreenOnTopOnceItsFrameHasEnded) {
    const auto say = [this](const std::string& text, auto&& alongside) {
        GlobalPrompt::showGlobalPrompt(text);
        alongside();
        play("wait 10");
    };
    const auto giftCodes = [] { return static_cast<engine::Node*>(GiftCodeController::getInstance()); };

    // Said before a screen opens in the same frame, the word is that screen's: it goes when the screen hides.
    say("Ready.", [] { GiftCodeController::getInstance()->show(true); });
    play("expect text Ready.");
    giftCodes()->setVisible(false);
    play("wait 5\nexpect not text Ready.");
    giftCodes()->setVisible(true);

    // Said as its screen hides or closes, it stays its time over the screen beneath.
    say("Empty.", [&] { giftCodes()->setVisible(false); });
    play("wait 30\nexpect text Empty.");
    giftCodes()->setVisible(true);
    say("Done.", [] { GiftCodeController::getInstance()->show(false); });
    play("wait 30\nexpect text Done.");

    // A package screen on a root of its own takes its word when it closes.
    ui::addPackage("fgui/CommonUI");
    ui::Root* root = ui::Root::create(mainScene(), ORDER_SCREEN);
    root->present(ui::createObject("CommonUI", "view_erJi"));
    say("A new look.", [] {});
    play("expect text \"A new look.\"");
    root->removeFromParent();
    play("wait 5\nexpect not text \"A new look.\"");
}

TEST_F(Popups, AToastOverADialogsCloseButtonLetsTheTapThrough) {
    closeTheDialogUnderAToast("popup-toast-over-close");
}

TEST_F(Popups, CommonPopupsEachReportTheirOwnAnswer) {
    const int nodes = mainScene()->getChildrenCount();
    Pop::getInstance()->updateInfoConfirmLayer("Overwrite this save?", ORDER_TOP, Pop::TYPE_CONFIRM_CANCEL, hear());
    Pop::getInstance()->updateInfoConfirmLayer("Not enough gold.", Pop::TYPE_CONFIRM, hear());
    play("tap 5 5\ntap btn_quXiao\nexpect not node btn_quXiao");
    shot("popup-info");
    play("tap btn_queDing");
    Pop::getInstance()->updateInfoConfirmLayer("Done.", Pop::TYPE_NO_BUTTON, hear());
    play("tap text_xinXi");
    Pop::getInstance()->updateInfoConfirmLayerWithCheckBox("Open ten boxes?", "Don't ask again",
                                                           Pop::TYPE_CONFIRM_CANCEL, hear());
    play("tap btn_checkBox");
    shot("popup-check");
    play("tap btn_queDing");
    Pop::getInstance()->updateInfoConfirmLayerWithIcon("Spend", "*50", "to sweep this floor?", kGold,
                                                       Pop::TYPE_CONFIRM_CANCEL, hear());
    shot("popup-icon");
    play("tap btn_close");
    EXPECT_THAT(heard,
                ElementsAre(Pop::EVENT_CANCEL, Pop::EVENT_CONFIRM, Pop::EVENT_CONFIRM, Pop::EVENT_CONFIRM_CHECKED));
    EXPECT_EQ(mainScene()->getChildrenCount(), nodes);
}

TEST_F(Popups, EnterGivesTheFrontDialogsUsualAnswer) {
    Confirm* dialog = Confirm::getInstance();
    dialog->setDeterminMenue("Save here?", hear(), Confirm::TWO_BUTTONS);
    dialog->show(true);
    play("key enter");
    EXPECT_THAT(heard, ElementsAre(Confirm::CONFIRM));
    EXPECT_FALSE(dialog->isShown());

    heard.clear();
    Pop::getInstance()->updateInfoConfirmLayer("Overwrite this save?", ORDER_TOP, Pop::TYPE_CONFIRM_CANCEL, hear());
    Pop::getInstance()->updateInfoConfirmLayer("Not enough gold.", Pop::TYPE_CONFIRM, hear());
    // The first stands in front, at the top order.
    play("key enter\nexpect not text \"Overwrite this save?\"\nexpect text \"Not enough gold.\"\nkey enter");
    EXPECT_THAT(heard, ElementsAre(Pop::EVENT_CONFIRM, Pop::EVENT_CONFIRM));
    play("expect not btn_queDing");
}

TEST_F(Popups, TheChooseListReportsItsTicksInOrder) {
    std::vector<CheckBoxInfo> entries(3);
    for (int index = 0; CheckBoxInfo & entry : entries) {
        entry.setId(std::to_string(index));
        entry.setGId(kHerbGoods + index++);
        entry.setNum(index);
        entry.setPriceGId(kGold);
        entry.setPrice(30);
    }
    std::vector<std::string> chosen;
    Pop* popup = Pop::getInstance();
    popup->updateInfoConfirmLayerWithChooseList(entries, Pop::TYPE_CONFIRM_CANCEL,
                                                [&](auto, auto ids) { chosen = ids; });
    for (const int index : {2, 0})
        ui::require(ui::require<ui::List>(popup, "list_items")->getItem(index), "btn_checkBox")->click();
    shot("popup-choose");
    play("expect text *30\ntap btn_icon\nexpect view_daoJuInfo\ntap 5 5\ntap btn_queDing");
    EXPECT_THAT(chosen, ElementsAre("0", "2"));
}

TEST_F(Popups, TheAmountToUseStaysWithinWhatIsHeld) {
    qvData->checkinGoodsToBag({{kHerbGoods, 3}}, 1);
    const int held = history->getConsumeGoodNum(kHerb);
    const HistoryGood herb(kHerb);
    Pop::getInstance()->updateUseItemLayer(&herb, hear());
    play("tap btn_shuLiangJian\ntap btn_quXiao");
    Pop::getInstance()->updateUseItemLayer(&herb, hear());
    for (int press = 0; press <= held; ++press) play("tap btn_shuLiangJia");
    shot("popup-use");
    play("tap btn_queDing");
    EXPECT_THAT(heard, ElementsAre(Pop::EVENT_CANCEL, 1, Pop::EVENT_CONFIRM, held));
}

TEST_F(Popups, ReceivedGoodsLeaveOutTheUnknownAndOpenTheirDetails) {
    Pop* popup = Pop::getInstance();
    popup->updateGoodListConfirmLayerByGoldId(
        std::map<int, int>{
            {kHerbGoods, 9999}, {kElixirGoods, 1}, {23, 2}, {25, 1}, {kGold, 10000}, {kTokens, 5}, {110000, 1}},
        [this] { heard.push_back(1); });
    EXPECT_EQ(ui::require<ui::List>(popup, "list_wuPin")->getNumItems(), 6);
    shot("popup-goods");
    play("expect text 9999+\ntap text Lantern Token\nexpect view_zhenPinInfo");
    shot("popup-treasure");
    EXPECT_TRUE(fguiOn);
    play("tap 5 5\nexpect not node view_zhenPinInfo\ntap btn_queDing");
    EXPECT_FALSE(fguiOn);
    EXPECT_THAT(heard, ElementsAre(1));
}

TEST_F(Popups, AGiftPackListsTheItemsOfItsEffect) {
    GoodAttr* pack = qvData->dicItem.find(kHerb);
    pack->ueid = 23;
    pack->seid = {9001};
    qvData->dicSeid[9001].special_effe = {7, kDawnbrand + 1, 60000};
    GoodDetailView::getInstance()->loadGoodDetail(kHerbGoods);
    play(
        "wait 1\nexpect n10\nexpect not node text_name[1]\ntap text Dawnbrand\ntap view_zhuangBeiInfo\nexpect "
        "view_zhuangBeiInfo");
    shot("popup-equipment");
    GoodDetailView::getInstance()->loadGoodDetailFromGood(60000);
    play("expect not node view_zhuangBeiInfo");
    EXPECT_FALSE(fguiOn);
}

TEST_F(Popups, TheOlderDetailScreenShowsEachKind) {
    HistoryGood sword(kDawnbrand), herb(kHerb);
    sword.SetGoodExp(30);
    GoodDetailScreen::getInstance()->initDetailScreen(eDetailEquipment, &sword);
    shot("popup-old-equipment");
    play("expect text Dawnbrand\ntap btn_close");
    GoodDetailScreen::getInstance()->initDetailScreen(eDetailItem, &herb);
    play("expect text Healing Herb\ntap btn_close");
    GoodDetailScreen::getInstance()->initDetailScreen(eDetailTreasure, nullptr, kGold);
    shot("popup-old-treasure");
    play("tap load_img\ntap text_name\nexpect not node load_img");
    EXPECT_EQ(GoodDetailScreen::current(), nullptr);

    NewSelectPayView::getInstance()->updateInfo("Order: 60 gold", "Player: 1001", "Price: 6 yuan", 6);
    NewSelectPayView::getInstance()->onClose = [](bool visible) { NewSelectPayView::getInstance()->show(visible); };
    NewSelectPayView::getInstance()->show(true);
    shot("popup-order");
    play("expect text 6 yuan\ntap n3\nexpect not node Text_JiaGe");
}

TEST_F(Popups, ARedDotFollowsItsChildrensCounts) {
    FGUIBase* popup = FGUIBase::getInstance();
    ui::Component* view = popup->initWithFui("CommonUI", "view_youXiChongZhi");
    RedDots& dots = *RedDots::getInstance();
    RedDotNode* mall = dots.getDotNodeByTag(eDotShangcheng);
    mall->setUI(ui::require(view, "n2"));
    int waiting = 0;
    for (const char* name : {"goldmall", "mall_1"}) {
        RedDotNode* shop = RedDotNode::create(name);
        shop->setCalculateFunc([&] { return RedDotData{eRedDotWithNum, waiting}; });
        dots.addDotNodeToParentByTag(shop, eDotShangcheng);
    }
    dots.getDotNodeByName("mall_1")->setUI(ui::require(view, "n1"));
    const auto refresh = [&](int count) {
        waiting = count;
        dots.refreshChildrenDots(mall);
        dots.refreshSingleDotByChildrenDots(mall);
        return mall->getCalResult();
    };

    refresh(1);
    EXPECT_EQ(refresh(1500), (RedDotData{eRedDotNormal, 3000}));
    shot("popup-dots");
    play("expect n2/redDotBadge\nexpect text 999\nexpect not node redDotBadge[2]");
    EXPECT_EQ(refresh(0), RedDotData{});
    play("expect not node redDotBadge");
    popup->setCloseClick(ui::require(view, "n3"));
    play("tap n3\nexpect not node n2");
}

TEST_F(Popups, ATappedTabIsTheOnlySelectedOne) {
    const auto tabs = TabBarButtonContainer::create();
    tabs->onSelect = hear();
    std::vector<TabBarButton*> buttons;
    for (const char* title : {"Arms", "Herbs"}) {
        buttons.push_back(TabBarButton::create({300 + 100 * buttons.size(), 200}, engine::anchor::kCenter, title));
        addToRunningScene(buttons.back(), ORDER_SCREEN);
        tabs->addButton(buttons.back());
    }
    tabs->setActiveAtIndex(0);
    play("tap text Herbs");
    EXPECT_THAT(heard, ElementsAre(1));
    EXPECT_TRUE(!buttons[0]->isSelected() && buttons[1]->isSelected());
}

TEST_F(Popups, TheShaderShiftsHue) {
    const std::string file = data.path() / "red.png";
    ASSERT_TRUE(engine::Image(64, 64, {255, 0, 0, 255}).savePng(file));
    CcolorAdjustSprite* sprite = CcolorAdjustSprite::create(file);
    sprite->setPosition(visibleSize().center());
    addToRunningScene(sprite, ORDER_TOP);
    const auto middleAt = [&](float hue) {
        sprite->dH = hue;
        step();
        const engine::Image frame = runtime().capture().value();
        return frame.at(frame.width / 2, frame.height / 2).rgb();
    };
    EXPECT_EQ(middleAt(0), engine::color::kRed);
    EXPECT_EQ(middleAt(120), engine::color::kGreen);
    EXPECT_EQ(middleAt(-120), engine::color::kBlue);
}

// On a screen of 4:3 the package screens are scaled to the width and stand taller than their view: the received goods'
// shade covers the whole screen all the same.
class TallPopups : public Popups {
protected:
    TallPopups() : Popups(Setup{.variant = "modern", .width = 1024, .height = 768}) {}
};

// On a screen of 4:3 the toasts' place stands below the middle, and the earlier ones give way upwards, not down onto
// the buttons at the foot of a dialog such as Load Game's.
TEST_F(TallPopups, AToastPushesTheOnesStillShowingUpTowardsTheMiddle) {
    GlobalPrompt::showGlobalPrompt("The saves on this device are ready.");
    play("wait 30");
    GlobalPrompt::showGlobalPrompt("No battle has saved at the start of a round yet.");
    GlobalPrompt::showGlobalPrompt("This save is missing.");
    play("wait 20");
    const std::vector<engine::Rect> boxes =
        toastBoxes({"This save is missing.", "No battle has saved at the start of a round yet.",
                    "The saves on this device are ready."});
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_LT(boxes[0].minY() + boxes[0].size.height / 2, visibleSize().height / 2);
    for (size_t i = 1; i < boxes.size(); ++i) {
        EXPECT_GE(boxes[i].minY(), boxes[i - 1].maxY()) << i;
        EXPECT_LT(boxes[i].minY() - boxes[i - 1].maxY(), boxes[i].size.height) << i;
        EXPECT_LT(boxes[i].maxY(), visibleSize().height) << i;
    }
    shot("popup-toasts-stacked-tall");
}

TEST_F(TallPopups, AToastOverADialogsCloseButtonLetsTheTapThrough) {
    closeTheDialogUnderAToast("popup-toast-over-close-tall");
}

TEST_F(TallPopups, TheReceivedGoodsShadeTheWholeScreen) {
    Pop* popup = Pop::getInstance();
    popup->updateGoodListConfirmLayerByGoldId(std::map<int, int>{{kHerbGoods, 2}, {kGold, 100}});
    play("wait 2");
    const engine::Node* mask = ui::require(popup, "mask");
    support::expectCoversScreen(support::screenBoxOf(mask), visibleSize(), "the received goods' shade");
    shot("popup-goods-tall");
    play("tap btn_queDing");
}

}  // namespace
