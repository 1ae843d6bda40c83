// ActivityViewImplement: the frame, every page, popup and row template that the tabs use, and the frame's buttons.

#include "app/Chess.h"
#include "app/Localization.h"
#include "app/Sounds.h"
#include "core/CheckedFormat.h"
#include "data/ChessData.h"
#include "net/KQDa.h"
#include "net/StatConfig.h"
#include "pay/QvGamePay.h"
#include "platform/engine/system/Clock.h"
#include "platform/widgets/Widgets.h"
#include "state/HistoryGood.h"
#include "ui/account/achievements/AchievementLists.h"
#include "ui/activities/ActivityViewImplement.h"
#include "ui/common/MaskGrayLayer.h"
#include "ui/common/ScreenTools.h"
#include "ui/shop/ShoppingMall.h"

using widgets::require;

namespace {

/// The title of the notice stands out from its text by this much.
constexpr float kNoticeTitleScale = 4.0f / 3;

/// A button that shrinks a little while it is held.
widgets::Button* pressable(engine::Node* parent, std::string_view name, std::function<void()> action) {
    // The returned pointer is for callers that keep the button, as wirePageButtons does with
    // goRechargeButton; the others drop it and rely on the bound action alone.
    auto* button = require<widgets::Button>(parent, name);
    givePressFeedback(button);
    bindClick(button, std::move(action));
    return button;
}

engine::Node* keptChild(engine::Node* parent, const char* name) {
    return require<engine::Node>(parent, name);
}

// Hides the bar for every list fetched through here. The notice list is fetched directly instead,
// because it keeps its bar.
widgets::ListView* listWithoutBar(engine::Node* parent, std::string_view name) {
    auto* list = require<widgets::ListView>(parent, name);
    list->setScrollBarEnabled(false);
    return list;
}

// Hands back the named panel inside a freshly loaded layout, not the layout's root. Nothing here
// holds on to either, so the caller must keep the panel it gets.
widgets::Widget* panelOf(const std::string& file, const char* name) {
    return require<widgets::Widget>(widgets::loadLayout(file), name);
}

/// A description grows downwards within the width of the list around it.
widgets::Text* description(engine::Node* page) {
    auto* text = require<widgets::Text>(page, "Text_JieShao");
    text->setTextAreaSize({require<widgets::Widget>(page, "ListView_JieShao")->getWidth(), 0});
    text->ignoreContentAdaptWithSize(true);
    return text;
}

}  // namespace

ActivityView* ActivityView::create() {
    // The controller holds it; a view that a later game replaced goes with its last holder.
    return engine::create<ActivityViewImplement>();
}

// Defined where AchievementLists.h is included, because achievementModel takes the result of a
// make_unique and the type must be complete when it is deleted.
ActivityViewImplement::~ActivityViewImplement() = default;

// Leaves the view built but dormant: hidden, with a mask that takes no touches until show(true).
// When the base class fails to initialise it returns false before any node is made. visibleSize
// has to be set first, since both the mask and the root node's position are worked out from it.
bool ActivityViewImplement::init() {
    visibleSize = ::visibleSize();
    if (!ActivityView::init()) return false;
    openTime = engine::Clock::nowSeconds();
    countDownSeconds = 0;
    luckyTable.spinRemainder = 0;
    maskLayer = MaskGrayLayer::create(MaskGrayLayer::kLight);
    maskLayer->setContentSize(visibleSize);
    // Added before the layout that initcsbFiles loads, so that the mask lies beneath the panel.
    addChild(maskLayer);
    setVisible(false);
    teamBuyListView = nullptr;
    maskLayer->setTouchEnabled(false);
    initcsbFiles();
    return true;
}

// The order matters. loadPageNodes sets the page members under which the later steps look up their
// parts, and wirePageButtons comes last because it binds the achievement tab buttons and the
// exchange popup that earlier steps have stored.
void ActivityViewImplement::initcsbFiles() {
    loadPageNodes();
    loadAchievementNodes();
    loadTemplates();
    loadFrameParts();
    loadDayPayParts();
    wirePageButtons();
}

void ActivityViewImplement::loadPageNodes() {
    rootNode = widgets::loadLayout("ty_HuoDong.csb");
    rootNode->setAnchorPoint(engine::anchor::kCenter);
    // Parks the panel above the screen. With a centre anchor, a screen 720 high and a panel 600
    // high, the centre is at 1320 and the lower edge at 1020. show(true) sets the position again
    // before it slides the panel in.
    rootNode->setPosition(visibleSize.width, visibleSize.height + rootNode->getContentSize().height);
    addChild(rootNode);

    noticeNode = keptChild(rootNode, "FileNode_gonggao");
    topUpNode = keptChild(rootNode, "FileNode_1eichong");
    dayPayTopUpNode = keptChild(rootNode, "FileNode_lianxuchongzhi");
    dayPayTopUpNode->setVisible(false);
    itemTipNode = widgets::loadLayout("ty_ShangChengSM_ErJi.csb");

    creditsNode = keptChild(rootNode, "FileNode_jifen");
    creditsNode->setVisible(false);
    creditsListView = listWithoutBar(creditsNode, "ListView_4");
    creditsDetailNode = widgets::loadLayout("ty_HuoDong_jifen_erji_1.csb");
    creditsExchangeNode = widgets::loadLayout("ty_HuoDong_jifen_erji.csb");
    // Both popups hang under the credits page, so hiding the page hides them too. They start
    // hidden, which onScheduledUpdateCreditsNode relies on: it takes a visible exchange popup to
    // be one that the player has open.
    for (widgets::Widget* popup : {creditsDetailNode.get(), creditsExchangeNode.get()}) {
        creditsNode->addChild(popup);
        popup->setVisible(false);
    }

    teamBuyNode = keptChild(rootNode, "FileNode_tuangou");
    userVipNode = keptChild(rootNode, "FileNode_xiaofei");
    teamBuyItemNode = widgets::loadLayout("ty_HuoDong_TuanGou0.csb");
    noExistNode = keptChild(rootNode, "FileNode_noExist");

    luckyTableNode = keptChild(rootNode, "FileNode_zhuanpan");
    luckyGoldText = require<widgets::Text>(luckyTableNode, "Text_yuanbao");
    luckyCurrencyText = require<widgets::Text>(luckyTableNode, "Text_huobi");
    getTicketButton = require<widgets::Widget>(luckyTableNode, "Button_2");
    drawTicketText = require<widgets::Text>(luckyTableNode, "Text_choujiang");
    drawTicketText->setVisible(true);

    discountNode = keptChild(rootNode, "FileNode_discount");
    discountListView = listWithoutBar(discountNode, "ListView_3");
}

// The three sub-pages are children of the root, while the buttons that switch between them sit on
// achievementNode. Hiding achievementNode therefore does not hide a sub-page, and reload() has to
// hide all four.
void ActivityViewImplement::loadAchievementNodes() {
    achievementNode = keptChild(rootNode, "FileNode_chengjiu");
    personalAchievementNode = keptChild(rootNode, "FileNode_geren");
    personalAchievementListView = listWithoutBar(personalAchievementNode, "listview_cheng_jiu");
    globalAchievementNode = keptChild(rootNode, "FileNode_quanqiu");
    globalAchievementListView = listWithoutBar(globalAchievementNode, "listview_quan_qiu_cheng_jiu");
    globalRankNode = keptChild(rootNode, "FileNode_paihang");
    globalRankListView = listWithoutBar(globalRankNode, "listview_pai_hang");
    globalRankTabButton = require<widgets::Widget>(achievementNode, "Button_qqph");
    globalAchievementTabButton = require<widgets::Widget>(achievementNode, "Button_qqcj");
    personalAchievementTabButton = require<widgets::Widget>(achievementNode, "Button_grcj");
}

// Loads row templates and popups without adding them to the screen. The texts and lists looked up
// under topUpNode need loadPageNodes to have run.
void ActivityViewImplement::loadTemplates() {
    tabItemTemplate = panelOf("ty_HuoDong_BiaoQian.csb", "Panel_1");
    discountItemTemplate = panelOf("ty_HuoDong_Youhui.csb", "Panel_2");
    exchangeNode = widgets::loadLayout("ty_HuoDong_DuiHuan_erji.csb");
    exchangeCurrencyText = require<widgets::Text>(exchangeNode, "num_huobi");
    exchangeListView = listWithoutBar(exchangeNode, "ListView_1");
    exchangeItemTemplate = panelOf("ty_HuoDong_DuiHuan_erji_1.csb", "Panel_1");
    exchangeConfirmNode = widgets::loadLayout("ty_DuiHuan_erji.csb");
    personalAchievementItemNode = widgets::loadLayout("ty_HuoDong_PaiHang_2.csb");
    globalAchievementItemNode = widgets::loadLayout("ty_HuoDong_PaiHang_3.csb");
    globalRankItemNode = widgets::loadLayout("ty_HuoDong_PaiHang_1.csb");

    sumMoneyText = require<widgets::Text>(topUpNode, "Text_ChongZhi");
    topUpListView = listWithoutBar(topUpNode, "ListView_4");
    topUpTimeText = require<widgets::Text>(topUpNode, "Text_ShiJian");
    topUpIntroText = description(topUpNode);
    topUpItemTemplate = panelOf("ty_HuoDong_LeiJi_1.csb", "Panel_1");
    creditsItemTemplate = panelOf("ty_HuoDong_jifen_1.csb", "Panel_1");
    discountBuyNode = widgets::loadLayout("ty_MaiJin_erji_0.csb");
}

void ActivityViewImplement::loadFrameParts() {
    tabListView = listWithoutBar(rootNode, "ListView_2");
    countDownPanel = require<widgets::Widget>(rootNode, "Panel_2");
    drawEndedPanel = require<widgets::Widget>(rootNode, "Panel_3");
    countDownText = require<widgets::Text>(countDownPanel, "Text_time");

    noticeNode->setVisible(false);
    noticePanel = require<widgets::Widget>(noticeNode, "Panel_1");
    // The notice is filled while the view is being built, so it shows the title and text that
    // qvData holds at that moment.
    fillNoticeList();

    require<engine::Node>(luckyTableNode, "Image_136")->setVisible(true);
}

void ActivityViewImplement::loadDayPayParts() {
    dayPaySumText = require<widgets::Text>(dayPayTopUpNode, "Text_ChongZhi");
    dayPayDaysText = require<widgets::Text>(dayPayTopUpNode, "Text_TianShu");
    dayPayListView = listWithoutBar(dayPayTopUpNode, "ListView_JinRiLeiChong");
    dayNumListView = listWithoutBar(dayPayTopUpNode, "ListView_LeiChongTianShu");
    dayPayTimeText = require<widgets::Text>(dayPayTopUpNode, "Text_ShiJian");
    dayPayIntroText = description(dayPayTopUpNode);
    dayPayItemTemplate = panelOf("ty_HuoDong_LianXuChongZhi_LeiJiJin.csb", "Panel_1");
    dayNumItemTemplate = panelOf("ty_HuoDong_LianXuChongZhi_LeiJiTianShu.csb", "Panel_1");
    goodsItemTemplate = panelOf("ty_WuPin.csb", "Panel_1");
    // Both members refer to the same panel, so a change made through one shows through the other.
    // Code that needs a different look has to alter a clone.
    goodsItemTemplate2 = goodsItemTemplate;
}

// The lambdas capture this or a child node as plain pointers. That works because the buttons
// belong to the view's own nodes, so a click reaches them while the view is there.
void ActivityViewImplement::wirePageButtons() {
    pressable(luckyTableNode, "Button_log", [this] { getUserDrawLog(); });
    engine::Node* drawResult = keptChild(luckyTableNode, "FileNode_ZhuanPan_getItem");
    auto* resultPanel = require<widgets::Widget>(drawResult, "Panel_1");
    auto* closeResult = require<widgets::Button>(resultPanel, "Button_1");
    givePressFeedback(closeResult);
    // The panel goes before the click is heard.
    bindSilentClick(closeResult, [drawResult] {
        drawResult->setVisible(false);
        playClickSound();
    });
    // The popup of a finished draw offers another one straight away. The statistics event follows
    // the call whatever comes of the draw, since no result is looked at here.
    pressable(resultPanel, "Button_turn1time", [this] {
        userdraw();
        Chess::getInstance()->getStatConfig()->onEvent("DrawOneMore");
    });
    pressable(resultPanel, "Button_turn10times", [this] {
        userDraw10Times();
        Chess::getInstance()->getStatConfig()->onEvent("DrawTenMore");
    });
    engine::Node* drawLog = keptChild(luckyTableNode, "FileNode_ZhuanPan_log");
    bindClick(require<widgets::Button>(drawLog, "Button_8"), [drawLog] { drawLog->setVisible(false); });

    // The numbers are positions in the table of showAchievementSubTab; reordering that table means
    // changing them here as well.
    bindClick(globalRankTabButton, [this] { showAchievementSubTab(0); });
    bindClick(globalAchievementTabButton, [this] { showAchievementSubTab(1); });
    bindClick(personalAchievementTabButton, [this] { showAchievementSubTab(2); });

    auto* closeExchange = require<widgets::Button>(exchangeNode, "Button_5");
    givePressFeedback(closeExchange);
    // Takes the popup off its parent instead of hiding it. The member still refers to it, so
    // whoever opens it again has to attach it to a parent first.
    bindSilentClick(closeExchange, [this] { exchangeNode->removeFromParent(); });

    goRechargeButton = pressable(topUpNode, "Button_qwcz", [this] { goRecharge(); });
    // The screen does not close itself: it asks its controller through showCallback, which leads
    // back to show(false). Without a callback the button does nothing.
    pressable(rootNode, "Button_close", [this] {
        if (showCallback) showCallback(false);
    });
}

void ActivityViewImplement::goRecharge() {
    // Set before the mall loads, so that the mall can already see where the player came from. The
    // mall is loaded before the controller is asked to close this screen.
    IsFromActivityScreen = true;
    ShoppingMall::getInstance()->loadCommonMall();
    KQDa::onEvent("Goldmall-in");
    if (showCallback) showCallback(false);
}

void ActivityViewImplement::fillNoticeList() {
    // Appends three rows, the title, a blank line and the body, without clearing the list first. A
    // second call would therefore show the notice twice.
    auto* lines = require<widgets::ListView>(noticeNode, "ListView_12");
    lines->setScrollBarEnabled(true);
    const auto* source = require<widgets::Text>(noticeNode, "Text_1");
    const float width = lines->getWidth();
    // Each row is a clone of the layout's Text_1 and takes its style from there. It is made
    // visible in case the original is hidden, and wraps at the width of the list while its height
    // stays open.
    const auto addLine = [&](const std::string& text, float size, bool centred) {
        auto* line = source->clone<widgets::Text>();
        line->setVisible(true);
        if (centred) line->setTextHorizontalAlignment(engine::TextHAlignment::Center);
        line->setFontSize(size);
        line->setTextAreaSize({width, 0});
        line->ignoreContentAdaptWithSize(true);
        line->setText(text);
        lines->pushBackCustomItem(line);
    };
    const float size = source->getFontSize();
    // With a source font of 24 the title is drawn at 24 * 4 / 3 = 32, while the blank line and the
    // body stay at 24.
    addLine(qvData->gonggaoTitle, size * kNoticeTitleScale, true);
    addLine("\n", size, false);
    addLine(qvData->gonggaoInfo, size, false);
}

void ActivityViewImplement::showAchievementSubTab(int chosen) {
    struct SubTab {
        engine::Node* page;
        widgets::Widget* button;
        const char *plain, *chosen;
    };
    // A row's position is the number that the tab buttons pass in. The table is built anew on each
    // call from the current members, so it holds no stale pointers.
    const SubTab tabs[] = {
        {globalRankNode, globalRankTabButton, "btn_ty_PList/tab_qqph.png", "btn_ty_PList/tab_qqph_gl.png"},
        {globalAchievementNode, globalAchievementTabButton, "btn_ty_PList/tab_qqcj.png",
         "btn_ty_PList/tab_qqcj_gl.png"},
        {personalAchievementNode, personalAchievementTabButton, "btn_ty_PList/tab_grcj.png",
         "btn_ty_PList/tab_ggcj_gl.png"},
    };
    // Goes through all the rows so that the two others are switched off. For chosen = 1 the global
    // achievements show with the highlighted picture, and rows 0 and 2 are hidden with the plain
    // one.
    for (int i = 0; i < std::ssize(tabs); ++i) {
        tabs[i].page->setVisible(i == chosen);
        // The buttons are kept as plain widgets. One that is not a Button keeps its look, but its
        // page is switched all the same.
        if (auto* button = dynamic_cast<widgets::Button*>(tabs[i].button)) {
            const char* look = i == chosen ? tabs[i].chosen : tabs[i].plain;
            // The same picture is passed twice, so the look depends on the choice of tab alone.
            button->loadTextures(look, look);
        }
    }
}

// Maps a kind to red (2), blue (3) or purple (4); any other number, including 0 and 1, gives
// black. All share an alpha of 232 out of 255, about 91 percent opaque.
engine::Color4B ActivityViewImplement::getFontColor(int kind) {
    constexpr uint8_t kAlpha = 232;
    switch (kind) {
        case 2: return {237, 27, 27, kAlpha};
        case 3: return {0, 0, 255, kAlpha};
        case 4: return {128, 0, 128, kAlpha};
        default: return {0, 0, 0, kAlpha};
    }
}

// The panel comes back empty and without a parent; the caller fills it and puts it in place.
widgets::Widget* ActivityViewImplement::generateLayout(int width, int height) {
    widgets::Panel* row = widgets::Panel::create();
    row->setContentSize({static_cast<float>(width), static_cast<float>(height)});
    return row;
}

// Cuts the text at the first match and drops everything from there on, not just the pattern.
// "10-20-30" with "-" gives "10". Text without a match comes back whole, and a match at the very
// start, which an empty pattern also counts as, gives an empty string.
std::string del_substr(const std::string& text, const std::string& pattern) {
    const size_t found = text.find(pattern);
    return found == std::string::npos ? text : text.substr(0, found);
}

// Without a text node the call does nothing and the text is not remembered. The two setters below
// treat their nodes in the same way.
void ActivityViewImplement::setReportDiscriptionText(std::string text) {
    if (reportDescriptionText) reportDescriptionText->setText(text);
}

void ActivityViewImplement::setShareRecieveCount(int count) {
    if (shareReceiveText) shareReceiveText->setText(checkedFormat(LL("yijingjizhan"), count));
}

void ActivityViewImplement::setShareRewardCount(int received, int total) {
    // The order of the arguments is fixed by the localised format: first the rewards received,
    // then the total.
    if (shareRewardText) shareRewardText->setText(checkedFormat(LL("yijinglingqujiangli"), received, total));
}

void ActivityViewImplement::setShareNextTime(long long time) {
    shareNextTime = time;
    // std::exchange sets the flag and returns its old value, so the timer is started by the first
    // call alone. Later calls change just the stored time.
    if (std::exchange(scheduledShareTime, true)) return;
    // Runs update() once a second under its own key, apart from the per-frame schedule that show()
    // starts and stops.
    schedule([this](float dt) { update(dt); }, 1.0f, "shareNextTime");
}
