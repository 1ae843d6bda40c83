/*
 * Shows one activity with its texts, a paged grid of bonuses and buttons to claim or share. The
 * constructor fills `m_model` from JSON, asks for fresh activities and uploads the pay record; the
 * replies come back through `onResponse`, which reloads the model, reports a claim or enables
 * sharing. `bonusAt` and `slotRect` turn a slot into a bonus and a place, and painting, icons and
 * taps all go through them, so that they agree on the current page. After a change of page or
 * model, `updatePage` must run.
 */
#include "screens/classic/store/activities/ActivityScreen.h"

#include <fmt/format.h>
#include <json/json.h>

#include <algorithm>

#include "app/Chess.h"
#include "app/JavaBridge.h"
#include "app/Localization.h"
#include "app/ScreenResponse.h"
#include "core/CheckedFormat.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "graphics/Boxes.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/ChessIcon.h"
#include "graphics/controls/DImageButton.h"
#include "graphics/controls/Pictures.h"
#include "net/StatConfig.h"
#include "pay/QvAccountBuy.h"
#include "platform/engine/system/Clock.h"
#include "screens/classic/shop/GoodInfoScreen.h"
#include "screens/classic/store/StoreRules.h"
#include "screens/classic/store/dialogs/ShareTypeSelectionScreen.h"
#include "screens/classic/store/dialogs/SimpleInfoScreen.h"
#include "state/History.h"
#include "state/HistoryGood.h"

namespace {

constexpr int kActivityClose = 0, kActivityClaim = 10, kActivityShare = 30, kActivityPrevious = 130,
              kActivityNext = 140;
// Slot 3 gets id 70. The gaps leave room for the offset that a control adds to its id in messages.
constexpr int kFirstBonusIcon = 40, kBonusIconStep = 10;
constexpr int kShareToMoments = 120, kShareToChat = 121;
constexpr int kSurpriseMark = 73;

// A released control reports its id plus an offset. This is `constexpr` so that the sums can serve
// as case labels.
constexpr int tapOf(int controlId) {
    return controlId + DImageButton::kReleased;
}

}  // namespace

// The images are loaded in the initialiser list through `picture`, which stores into `m_pictures`,
// so that member must be declared before them. The order in the body matters too: the model
// decides which buttons exist, and `rect` must have its final place before `initControls` sets
// controls relative to it.
ActivityScreen::ActivityScreen(const Json::Value& activity)
    : DialogScreen(ScreenId::Activity),
      m_background(picture("ui/StoreInfoScreen/good_bg.png")),
      m_tick(picture("ui/choce.png")),
      m_question(picture("ui/StoreInfoScreen/question.png")),
      m_gold(picture("ui/StoreInfoScreen/gold")),
      m_lastTime(engine::Clock::nowMicros()) {
    initModelFromJson(activity);
    StatConfig::getInstance()->getActivities();
    updatePayRecordBeforeWXShare();
    rect = {0, 0, widthOf(m_background), heightOf(m_background)};
    center();
    drawBackground = false;
    initControls();
}

// `m_pictures` owns the image and the caller gets a plain pointer. Growing the container moves the
// owners but not the images, so earlier pointers stay valid.
const QVImage* ActivityScreen::picture(const char* name) {
    return m_pictures.emplace_back(loadLayoutPicture(name)).get();
}

void ActivityScreen::initModelFromJson(const Json::Value& activity) {
    m_model.initModelFromJson(activity);
    if (js::member(activity, "id").isString()) StatConfig::getInstance()->m_CurrentActivityId = m_model.id;
    checkCountDownUpdate();
}

// The reply reaches `onResponse`, where success sets `m_shareEnabled`; the share button opens
// nothing while that is false.
void ActivityScreen::updatePayRecordBeforeWXShare() {
    StatConfig* client = StatConfig::getInstance();
    client->uploadPayRecoder(client->getAccountName(), Json::FastWriter().write(store::ledger().SavePayRecJson()));
}

void ActivityScreen::initControls() {
    const auto addButton = [this](int x, int y, int id, const char* normal, const char* pressed = nullptr) {
        return addControl<DImageButton>(DPoint{rect.x + x, rect.y + y}, id, picture(normal),
                                        pressed ? picture(pressed) : nullptr);
    };
    if (m_model.countsThumbs())
        addButton(161, 214, kActivityShare, "ui/StoreInfoScreen/wx_share.png", "ui/StoreInfoScreen/wx_share_press.png");
    addButton(221, 214, kActivityClaim, "ui/StoreInfoScreen/get_bonus.png", "ui/StoreInfoScreen/get_bonus_press.png");
    addButton(281, 214, kActivityClose, "ui/StoreInfoScreen/end.png");
    for (int slot = 0; slot < kSlots; ++slot)
        m_icons[slot] = addControl<ChessIcon>(nullptr, slotRect(slot), kFirstBonusIcon + slot * kBonusIconStep);
    // The arrows' position here is a placeholder, as `updatePage` places them.
    m_prevButton = addButton(0, 0, kActivityPrevious, "ui/left_arrow.png");
    m_nextButton = addButton(0, 0, kActivityNext, "ui/right_arrow.png");
    updatePage();
}

// With a page size of 6, slot 2 of page 1 is bonus 8. The result is null past the page size or the
// last bonus, and callers rely on that to hide an icon, ignore a tap or end a loop.
const ActivityBonus* ActivityScreen::bonusAt(int slot) const {
    const int index = m_model.page * m_model.pageSize + slot;
    return slot < m_model.pageSize && index < std::ssize(m_model.bonuses) ? &m_model.bonuses[index] : nullptr;
}

// Four slots to a row. Slot 5 is column 1 of row 1: 182 right of the dialog's edge and 135 down,
// or 165 down when a countdown takes the space above.
DRect ActivityScreen::slotRect(int slot) const {
    return {rect.x + 130 + 52 * (slot % 4), rect.y + (m_model.hasCountDown ? 103 : 73) + 62 * (slot / 4), 32, 32};
}

const QVImage* ActivityScreen::iconOf(const ActivityBonus& bonus) const {
    if (bonus.noGoods) return history->mark_images[kSurpriseMark];
    return bonus.goodIndex == ActivityBonus::kGold ? m_gold : history->GetGoodImage(bonus.goodIndex);
}

void ActivityScreen::updatePage() {
    // A column right of the grid, beside its two rows, where they cover no bonus.
    constexpr int kArrowsX = 330, kBesideIcon = 5;
    m_prevButton->rect.x = m_nextButton->rect.x = rect.x + kArrowsX;
    m_prevButton->rect.y = slotRect(0).y + kBesideIcon;
    m_nextButton->rect.y = slotRect(kSlots - 1).y + kBesideIcon;
    m_prevButton->visible = m_model.page > 0;
    m_nextButton->visible = m_model.page < m_model.lastPage();
    for (int slot = 0; slot < kSlots; ++slot) {
        const ActivityBonus* bonus = bonusAt(slot);
        m_icons[slot]->visible = bonus != nullptr;
        // Placed again on each update, because a reloaded model may gain or lose its countdown and
        // so shift the grid.
        m_icons[slot]->rect = slotRect(slot);
        if (bonus) m_icons[slot]->setIcon(iconOf(*bonus));
    }
}

void ActivityScreen::checkCountDownUpdate() {
    if (!m_model.hasCountDown) return;
    const int64_t now = engine::Clock::nowMicros();
    // `std::exchange` makes this reading the start of the next interval, so no stretch of time is
    // taken off twice. A gap of 1,500,000 microseconds lowers `time` by 1.5.
    m_model.time -= static_cast<double>(now - std::exchange(m_lastTime, now)) / 1e6;
}

void ActivityScreen::onPaint(DBufferGraphics* graphics) {
    graphics->drawImage(m_background, rect.x, rect.y);
    DialogScreen::onPaint(graphics);
    // Without a title only the background and controls are drawn. The countdown is not advanced
    // either, but the next reading takes off the whole gap.
    if (m_model.title.empty()) return;
    paintTexts(graphics);
    paintBonuses(graphics);
    checkCountDownUpdate();
}

void ActivityScreen::paintTexts(DBufferGraphics* graphics) const {
    const int x = rect.x, y = rect.y;
    graphics->setFont(kFont16);
    graphics->setColor_R_G_B(200, 200, 50)
        .drawString(m_model.title, x + rect.width / 2 - graphics->getStringWidth(m_model.title) / 2, y + 30);
    graphics->setFont(kFont12);
    graphics->setColor_R_G_B(255, 255, 255).drawString(LL("huodongshuoming"), x + 40, y + 55);
    drawStaticBox(graphics, m_model.desc.c_str(), x + 40, y + 70, 80, 135, true, 255, 255, 255);

    graphics->setColor_R_G_B(255, 255, 255);
    if (m_model.countsThumbs()) {
        graphics->drawString(m_model.countDownText(), x + 135, y + 65);
        graphics->setColor_R_G_B(86, 61, 46).drawRect(x + 130, y + 55, x + 330, y + 85);
        graphics->drawString(checkedFormat(LL("yijingjizhan"), m_model.totalThumbs), x + 40, y + 215);
        graphics->drawString(checkedFormat(LL("yijinglingqujiangli"), m_model.claimedCount, m_model.bonusCount), x + 40,
                             y + 230);
    } else if (m_model.isDaily() && m_model.time != 0) {
        graphics->drawString(LL("yilingqu"), x + 40, y + 215);
    }
}

void ActivityScreen::paintBonuses(DBufferGraphics* graphics) const {
    graphics->setColor_R_G_B(255, 255, 255);
    for (int slot = 0; const ActivityBonus* bonus = bonusAt(slot); ++slot) {
        const int x = slotRect(slot).x, y = slotRect(slot).y - 13;
        if (m_model.countsThumbs()) graphics->drawString(checkedFormat(LL("mandzan"), bonus->needThumbs), x, y);
        if (m_model.isDaily())
            graphics->drawString(checkedFormat(LL("dijitian"), m_model.page * m_model.pageSize + slot + 1), x, y);
        if (!bonus->noGoods) {
            const std::string amount = fmt::format("X{}", bonus->num);
            // Centres the amount on the icon's right edge. The text is plain ASCII, so its width
            // is reckoned as characters times the font width.
            graphics->drawString(amount, x + 32 - static_cast<int>(amount.size()) * graphics->getCurrFontWidth() / 2,
                                 y + 47 - graphics->getCurrFontHeight());
        }
        // The tick comes before the question mark, so a claimed surprise shows as claimed.
        graphics->drawImage(bonus->claimed ? m_tick : bonus->noGoods ? m_question : nullptr, x + 5, y + 15);
    }
}

bool ActivityScreen::RpointerPressed(int, int) {
    removeScreen(this, true);
    return true;
}

void ActivityScreen::onMessage(Message* message) {
    const int type = message->type;
    switch (type) {
        case tapOf(kActivityClose): return removeScreen(this, true);
        case tapOf(kActivityClaim): return StatConfig::getInstance()->getBonusRequest(m_model.id);
        case tapOf(kActivityShare):
            if (m_shareEnabled) chess->open<ShareTypeSelectionScreen>(this, kShareToMoments);
            return;
        // These two arrive as bare ids, without the released offset of a button, and differ only
        // in the flag passed on.
        case kShareToMoments:
        case kShareToChat:
            return sendWXShareRequest(m_model.wxTitle, m_model.wxDesc, m_model.wxImg, m_model.wxUrl,
                                      type == kShareToMoments);
        case tapOf(kActivityPrevious):
        case tapOf(kActivityNext):
            // Clamping keeps a tap on the first or last page from leaving the range. `std::clamp`
            // needs its bounds in order, so `lastPage()` must not be below 0, even with no
            // bonuses.
            m_model.page = std::clamp(m_model.page + (type == tapOf(kActivityNext) ? 1 : -1), 0, m_model.lastPage());
            return updatePage();
        default:
            for (int slot = 0; slot < kSlots; ++slot)
                if (type == m_icons[slot]->id + ChessIcon::kReleased) appendGoodInfo(slot);
    }
}

void ActivityScreen::appendGoodInfo(int slot) {
    const ActivityBonus* bonus = bonusAt(slot);
    // A bonus without a row in the item table opens nothing.
    if (!bonus || !qvData->dicItem.find(bonus->goodIndex)) return;
    HistoryGood sample(bonus->goodIndex);
    chess->open<GoodInfoScreen>(&sample);
}

bool ActivityScreen::onResponse(ScreenResponse* response) {
    if (response->IsTypePayUpLoad()) {
        // Combined with `|=`, so a later upload that fails does not turn sharing off again.
        m_shareEnabled |= response->isSuccess;
        return true;
    }
    if (response->isTypeGetBonus()) {
        // A claim not granted comes with the words that tell why.
        response->isSuccess ? onClaimed(response->content) : tell(response->content, true);
        return true;
    }
    if (response->isTypeGetActivities()) {
        // A read that failed is told here alone; the store below wants the activities too.
        if (!response->isSuccess) {
            tell(response->content, true);
            return true;
        }
        onActivities(response->content);
    }
    // A good list of activities is passed on even after this screen has used it, unlike the
    // replies above, which end here.
    return Screen::onResponse(response);
}

void ActivityScreen::onActivities(const std::string& body) {
    Json::Value reply;
    js::parse(body, reply);
    for (const Json::Value& activity : js::getArray(reply, "results")) {
        // Compared as JSON values, so an id of another JSON type does not match.
        if (js::member(activity, "id") != Json::Value(m_model.id)) continue;
        initModelFromJson(activity);
        updatePage();
    }
}

void ActivityScreen::onClaimed(const std::string& body) {
    Json::Value reply;
    js::parse(body, reply);
    const Json::Value& bonuses = js::getArray(reply, "bouns");
    // A claim can succeed and still bring no goods; the player is told so, and no refresh is asked
    // for.
    if (bonuses.empty()) return tell(LL("zanbukelingqu"));
    // The new list comes back to `onActivities`, which reloads the model and with it the claimed
    // marks.
    StatConfig::getInstance()->getActivities();
    tell(gotGoods(bonuses));
}

void ActivityScreen::tell(const std::string& text, bool words) {
    if (words) return SimpleInfoScreen::tellWords(text, this);
    chess->open<SimpleInfoScreen>(text, true, this);
}
