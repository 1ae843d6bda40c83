/*
 * Drives a leaderboard screen through change flags: new lists, board clicks and detail replies
 * store their data and set a flag, and update does the redrawing on a tick. init loads the layouts
 * and leaves the view hidden; show(true) starts the ticks and show(false) stops them. Within a
 * tick a new list rebuilds the side buttons and picks a board, the picked board is painted and its
 * detail requested, and a detail that has come is drawn. leaderboardButtons holds plain pointers
 * to the buttons in the two side lists, so the lists and the vector must be emptied together.
 */
#include "ui/events/leaderboards/RankViewImpl.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "platform/widgets/TextField.h"
#include "platform/widgets/Widgets.h"
#include "state/History.h"
#include "ui/common/FrameTexts.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/ScreenTools.h"
#include "ui/events/leaderboards/RankData.h"

using widgets::Widget;

namespace {

constexpr float kUploadToastSeconds = 1;
constexpr float kScreenShare = 0.96f;
constexpr float kNicknameToastSeconds = 1;
/// How many screens the nickname question's shade spans, so that it covers the screen wherever the board stands.
constexpr float kShadeReach = 2;
constexpr int kNicknameLength = 7;
constexpr int kNicknameOrder = 9999;
// The height of a board button as drawn: 111 from kBoardButtonSize times the scale 0.34 gives
// 37.74. Change the three together, or the lists get heights that don't fit their rows.
constexpr float kBoardRowHeight = 37.74f;
// Caps on the list heights: the score list grows up to 6 boards (226.44) and the spending list up
// to 5 (188.7); with more, the height stays at the cap.
constexpr float kScoreListMost = 230, kSpendListMost = 200;
constexpr float kBoardButtonScale = 0.34f;
constexpr engine::Size kBoardButtonSize{259, 111};
constexpr const char* kTab = "paihang/qietu/tab_yeqian_2.png";
constexpr const char* kTabOn = "paihang/qietu/tab_yeqian_1.png";
constexpr const char* kPage = "paihang/qietu/btn_paohang_2.png";
constexpr const char* kPageOn = "paihang/qietu/btn_paohang_1.png";
// This array and kPageLists are indexed by Page, so their order must follow that enum, and kNoPage
// (-1) must not be used as an index.
constexpr const char* kPageButtons[] = {"Button_1", "Button_1_0", "Button_1_0_0"};
constexpr const char* kPageLists[] = {"ListView_3", "ListView_4", "ListView_5"};
constexpr engine::Color4B kNicknameInk{81, 50, 50, 255};
constexpr engine::Color3B kBoardInk{55, 47, 44};

}  // namespace

RankView* RankView::create() {
    // The unique_ptr gives up ownership at once, so from here the view's life rests on the
    // engine's references.
    RankViewImpl* view = std::make_unique<RankViewImpl>().release();
    view->keepUntilFrameEnd();
    view->init();
    return view;
}

// Defined here, where the widget types are complete: the header only forward-declares Widget,
// which its Ref members hold.
RankViewImpl::~RankViewImpl() = default;

bool RankViewImpl::init() {
    // Must come before initcsbFiles, which places and scales the panel by this size.
    visibleSize_ = visibleSize();
    highlightChanged = listChanged = detailChanged = false;
    // The header's default of 0 equals kPlaces, and setCurrTab ignores the page it is already on.
    // Starting at kNoPage lets the first call for kPlaces through. highlighted gets kNoBoard for
    // the same reason, so that even a board numbered 0 counts as a change.
    currentTab = kNoPage;
    highlighted = kNoBoard;
    setVisible(false);
    initcsbFiles();
    return true;
}

// Names are relative to Panel_1 of the main layout, so this works only once initcsbFiles has set
// root_.
Widget* RankViewImpl::panel(const char* name) const {
    return widgets::require(root_, std::string("Panel_1/") + name);
}

void RankViewImpl::initcsbFiles() {
    root_ = widgets::loadLayout("paihang jiemian/paihang.csb");
    root_->setAnchorPoint(engine::anchor::kCenter);
    // The panel's places are those of a taller design than the screens of today: it is shrunk to fit.
    root_->setScale(fittedScale());
    // The panel waits out of view above the screen. With a screen 720 high and a panel 640 high
    // its centre is at 1360, so even unshrunk its lower edge is at 1040.
    root_->setPosition(visibleSize_.width / 2, visibleSize_.height + root_->getContentSize().height);
    addChild(root_);
    rewardRow = widgets::loadLayout("paihang jiemian/paihangjifen.csb");
    rankRow = widgets::loadLayout("paihang jiemian/paimingyilan.csb");
    // The question is built only when no name is stored, and needs root_ in place, since it
    // becomes its child.
    if (history->leaderboardName.empty()) buildNicknameDialog();

    bindClick(panel("Button_11"), [this] {
        if (closeCallback) closeCallback(false);
    });
    bindSilentClick(panel("Button_4"), [this] { onGkLbButtonClicked(); });
    bindSilentClick(panel("Button_4_0"), [this] { onConsumeLbButtonClicked(); });
    for (int page = kPlaces; page <= kReachRewards; ++page)
        bindSilentClick(panel(kPageButtons[page]), [this, page] {
            // Switching pages sends no request: the texts are set from the detail that came last.
            setCurrTab(page);
            const Json::Value& board = js::member(leaderboardDetail, "message");
            updateListNameTab(js::getInt(board, "lbType"), js::getString(board, "lbSiName"));
        });
}

void RankViewImpl::buildNicknameDialog() {
    Widget* dialog = widgets::loadLayout("paihang jiemian/paihangsousuo.csb");
    if (!dialog) return;
    Widget* ground = widgets::require(dialog, "Panel_2/Image_2");
    auto* box = widgets::EditBox::create(ground->getContentSize());
    box->setMaxLength(kNicknameLength);
    box->setInputMode(widgets::TextField::InputMode::Any);
    box->setTextColor(kNicknameInk);
    box->setPlaceHolderColor(kNicknameInk);
    box->setPlaceHolder("");
    box->setAnchorPoint(engine::anchor::kCenter);
    box->setPosition(ground->getPosition());
    // The box takes the ground's position, so it must share the ground's parent for the two to
    // coincide; the high order keeps it in front of its siblings.
    ground->getParent()->addChild(box, kNicknameOrder);
    // The question stands in the middle of the board, and its shade reaches past the screen's edges around it, however
    // far the board is shrunk.
    dialog->setAnchorPoint(engine::anchor::kCenter);
    dialog->setPosition(root_->getContentSize().center());
    root_->addChild(dialog);
    if (Widget* shade = widgets::find(dialog, "Panel_shade")) {
        // The distance between two converted points one unit apart is the dialog's scale on
        // screen, so the dialog must already be a child of root_. At a scale of 0.8 the reach is 2
        // / 0.8 = 2.5, and 2.5 screens in local units show as 2. A scale of 0 would divide by
        // zero, so it falls back to 2.
        const float scale = dialog->convertToWorldSpace({1, 0}).distance(dialog->convertToWorldSpace({}));
        const float reach = scale > 0 ? kShadeReach / scale : kShadeReach;
        shade->setAnchorPoint(engine::anchor::kCenter);
        shade->setContentSize({visibleSize_.width * reach, visibleSize_.height * reach});
        shade->setPosition(dialog->getContentSize().center());
    }
    for (const char* leave : {"Panel_2/Button_2", "Panel_2/Button_3"})
        bindClick(widgets::require(dialog, leave), [this] {
            if (closeCallback) closeCallback(false);
        });
    bindClick(widgets::require(dialog, "Panel_2/Button_1"), [this, dialog, box] {
        // The callback captures plain pointers and runs when the reply comes, hence
        // lifetime.guard. A refusal shows a toast and leaves the question open for another try;
        // success hides it and requests the highlighted board's detail again.
        RankData::setLbUserName(box->getString(), lifetime.guard([this, dialog](const ServiceReply& reply) {
            if (reply.code() != 0) return online::sayRefused(reply, LL("rank_name_refused"), kNicknameToastSeconds);
            dialog->setVisible(false);
            getLbDetail();
        }));
    });
}

float RankViewImpl::fittedScale() const {
    const engine::Size size = root_->getContentSize();
    // The tighter side decides, and 1 stops the panel from being enlarged. A panel of 1136x640 on
    // a screen of 960x640 gives 921.6 / 1136 = 0.81 by width and 614.4 / 640 = 0.96 by height, so
    // 0.81 is passed on.
    const float fitted = std::min(
        {1.0f, visibleSize_.width * kScreenShare / size.width, visibleSize_.height * kScreenShare / size.height});
    return scaleBelowFrameTexts(*root_, fitted);
}

void RankViewImpl::show(bool visible) {
    if (visible) {
        root_->setScale(fittedScale());
        setVisible(true);
        dropIn(root_);
        scheduleUpdate();
        return;
    }
    // Hiding is left to the callback, because hiding the view right here would cut the movement
    // off.
    liftOut(root_, [this] { setVisible(false); });
    playPanelSound(false);
    unscheduleUpdate();
    // With ticks stopped these flags wait for the next show(true), which then rebuilds the list
    // and requests the detail again even if nothing else changed.
    listChanged = highlightChanged = true;
}

void RankViewImpl::update(float) {
    // The order matters: refreshRightPanel may set highlightChanged, which is then handled in this
    // same tick. Were the highlight painted first, the rebuild would replace the painted button.
    if (listChanged) {
        refreshRightPanel();
        listChanged = false;
    }
    if (highlightChanged) {
        refreshRightPanelHighlight();
        getLbDetail();
        highlightChanged = false;
    }
    if (detailChanged) {
        refreshMainPanel();
        detailChanged = false;
    }
}

void RankViewImpl::updateRightPanel(const Json::Value& list) {
    // Compares the whole list, so receiving an equal one again keeps the player's board and page;
    // a rebuild would go back to the places page.
    if (list == leaderboardList) return;
    leaderboardList = list;
    listChanged = true;
}

void RankViewImpl::showUploadScoreSuccess(bool taken) {
    GlobalPrompt::showGlobalPrompt(taken ? "积分上传成功！" : "积分上传失败！", {}, kUploadToastSeconds);
}

void RankViewImpl::setHighlightLbIndex(int lbNum) {
    // Choosing the current board again causes neither a repaint nor a request.
    if (lbNum == highlighted) return;
    highlighted = lbNum;
    highlightChanged = true;
}

void RankViewImpl::getLbDetail() {
    RankData::getLbData(highlighted, lifetime.guard([this](Json::Value& reply) {
        // Only stores the reply; the drawing waits for update, so a reply that comes while the
        // screen is closed is drawn after it opens.
        leaderboardDetail = reply;
        detailChanged = true;
    }));
}

void RankViewImpl::refreshRightPanel() {
    auto* scoreBoards = static_cast<widgets::ListView*>(panel("ListView_1"));
    auto* spendBoards = static_cast<widgets::ListView*>(panel("ListView_2"));
    scoreBoards->removeAllItems();
    spendBoards->removeAllItems();
    // These pointers refer to the buttons just removed from the lists and must go with them.
    leaderboardButtons.clear();
    const Json::Value& boards = js::member(leaderboardList, "message");
    // Score boards are added first, so front() below is the first score board, or the first
    // spending board when there are no score boards.
    for (const auto& [key, list] : {std::pair{"integralLbList", scoreBoards}, std::pair{"expenseLbList", spendBoards}})
        for (const Json::Value& board : js::getArray(boards, key)) {
            widgets::Button* button = createLbLabel(js::getLooseString(board, "lbName"), js::getInt(board, "lbNum"));
            leaderboardButtons.push_back(button);
            list->pushBackCustomItem(button);
        }
    // The preference is read and cleared in one step, so it counts for this rebuild alone. If it
    // is unset or not in the list, the first board is taken; with no boards at all the highlight
    // stays as it was.
    if (!chooseBoard(std::exchange(preferred, kNoBoard))) {
        if (scoreBoards->numChildren() > 0)
            onGkLbButtonClicked();
        else
            onConsumeLbButtonClicked();
        if (!leaderboardButtons.empty()) setHighlightLbIndex(leaderboardButtons.front()->getTag());
    }
    setCurrTab(kPlaces);
}

void RankViewImpl::preferBoard(int lbNum) {
    // A board that can be chosen now also clears an earlier preference; otherwise the number waits
    // for refreshRightPanel. Before the first list there are no buttons, so it waits then too.
    preferred = chooseBoard(lbNum) ? kNoBoard : lbNum;
}

bool RankViewImpl::chooseBoard(int lbNum) {
    const auto chosen =
        std::ranges::find_if(leaderboardButtons, [lbNum](const widgets::Button* b) { return b->getTag() == lbNum; });
    // kNoBoard is refused outright, so a button whose tag happens to be -1 is not chosen by it.
    if (lbNum == kNoBoard || chosen == leaderboardButtons.end()) return false;
    (*chosen)->getParent() == panel("ListView_1") ? onGkLbButtonClicked() : onConsumeLbButtonClicked();
    setHighlightLbIndex(lbNum);
    return true;
}

widgets::Button* RankViewImpl::createLbLabel(const std::string& name, int lbNum) {
    widgets::Button* button = widgets::Button::create(kTab);
    // The tag carries the board's number; chooseBoard and refreshRightPanelHighlight find the
    // button by it.
    button->setTag(lbNum);
    // Needed before the size is set, or the button would keep its texture's own size.
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(kBoardButtonSize);
    button->setScale(kBoardButtonScale);
    button->setAnchorPoint(engine::anchor::kCenter);
    button->setTitleText(name);
    button->setTitleFontName("hyqtsj.TTF");
    button->setTitleFontSize(36);
    button->setTitleColor(kBoardInk);
    bindSilentClick(button, [this, lbNum] { setHighlightLbIndex(lbNum); });
    return button;
}

void RankViewImpl::onGkLbButtonClicked() {
    Widget* list = panel("ListView_1");
    list->setVisible(true);
    panel("ListView_2")->setVisible(false);
    // 4 boards give 150.96, while 7 would give 264.18 and are held to 230.
    const float height = std::min(list->numChildren() * kBoardRowHeight, kScoreListMost);
    list->setContentSize({list->getContentSize().width, height});
    list->setPosition(663, 439);
    const engine::Vec2 header = panel("Button_4")->getPosition();
    // The second header moves below the opened list: with the first at y 453.88 and 4 boards it
    // lands at 453.88 - 150.96 - 30 = 272.92.
    panel("Button_4_0")->setPosition(header.x, header.y - height - 30);
}

void RankViewImpl::onConsumeLbButtonClicked() {
    Widget* list = panel("ListView_2");
    panel("ListView_1")->setVisible(false);
    list->setVisible(true);
    const float height = std::min(list->numChildren() * kBoardRowHeight, kSpendListMost);
    list->setContentSize({list->getContentSize().width, height});
    list->setPosition(663, 407.01f);
    panel("Button_4")->setPosition(709.12f, 453.88f);
    // Puts the second header back close under the first, undoing the shift that
    // onGkLbButtonClicked made for its list.
    panel("Button_4_0")->setPosition(709.09f, 424.81f);
}

void RankViewImpl::refreshRightPanelHighlight() {
    const auto chosen =
        std::ranges::find_if(leaderboardButtons, [this](widgets::Button* b) { return b->getTag() == highlighted; });
    // Returns before any texture changes, so an unknown board leaves the present highlight alone.
    if (chosen == leaderboardButtons.end()) return;
    for (widgets::Button* button : leaderboardButtons) button->loadTextureNormal(kTab);
    (*chosen)->loadTextureNormal(kTabOn);
}

void RankViewImpl::setCurrTab(int page) {
    if (page == currentTab) return;
    currentTab = page;
    for (int other = kPlaces; other <= kReachRewards; ++other) {
        panel(kPageLists[other])->setVisible(other == page);
        static_cast<widgets::Button*>(panel(kPageButtons[other]))->loadTextureNormal(other == page ? kPageOn : kPage);
    }
    Widget* own = panel("FileNode_2");
    // The player's own row belongs to the places page alone. On that page it is shown if the last
    // detail has isRanking under userRank; without it the row's visibility is left unchanged.
    if (page != kPlaces)
        own->setVisible(false);
    else if (js::has(js::member(js::member(leaderboardDetail, "message"), "userRank"), "isRanking"))
        own->setVisible(true);
}
