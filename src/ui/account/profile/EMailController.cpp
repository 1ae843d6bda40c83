/*
 * Keeps the service's letters as JSON in `mails` and redraws the whole box from them and
 * `selected`. Opening fetches the list and selects its first letter; selecting an unread letter
 * reports it as read, and collecting one asks for its goods. The local copy is changed only after
 * the service has said yes, and the box is then drawn again. Callbacks that touch widgets or
 * members go through `lifetime.guard`; what must happen even after the box has closed stays
 * outside it.
 */
#include "ui/account/profile/EMailController.h"

#include <fmt/format.h>

#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "core/Settings.h"
#include "data/ChessData.h"
#include "data/GoldMallRow.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "net/OwedReceipts.h"
#include "platform/widgets/Widgets.h"
#include "ui/common/GlobalPrompt.h"

namespace {

constexpr int kUnread = 0, kRead = 1;

std::string apiHost() {
    return settings::get(settings::kApiHost);
}

int mailId(const nlohmann::json& mail) {
    return js::getInt(mail, "emailID");
}

/// "Healing Herb x5, Elixir": what the gold mall's goods hold.
std::string describeGoods(const nlohmann::json& goods) {
    std::string text;
    for (const nlohmann::json& entry : goods) {
        const int goldId = js::getInt(entry, "gold_id");
        const GoldMall* row = goldMallRow(goldId);
        // Goods without a row in the mall are left out of the text only: `collect` does not depend
        // on what is described here.
        if (!row) continue;
        // An absent `num` reads as 1, and 0 or a negative one is raised to 1 before the pieces are
        // worked out.
        const int count = piecesOf(goldId, std::max(js::getInt(entry, "num", 1), 1));
        const std::string name = qvData->dicItem[row->good_id].name;
        text += (text.empty() ? "" : ", ") + (count > 1 ? fmt::format("{} x{}", name, count) : name);
    }
    return text;
}

}  // namespace

void EMailController::build() {
    openOn("Mail.csb");
    onClick("Button_close", [this] { show(false); });
    onClick("Button_collect", [this] { collect(selected); });
}

void EMailController::refresh() {
    // The old letters and the selection go before the request is sent, so a failed fetch leaves an
    // empty box with its hint and no stale letters.
    mails = nlohmann::json::array();
    selected = -1;
    showList();
    setText("Text_hint", LL("mail_loading"));
    const auto onReply = lifetime.guard([this](const ServiceReply& reply) {
        // The letters are the service's to list: without its list the box says so, and the player is told why.
        const nlohmann::json& listed = js::member(reply.body(), "message");
        // A good code alone is not enough: `showList` and `select` index `mails` by position, so
        // only an array may be stored there.
        if (reply.code() != HttpManager::kOk || !listed.is_array()) {
            setText("Text_hint", LL("mail_unavailable"));
            return online::sayNotGranted(reply);
        }
        mails = listed;
        setText("Text_hint", mails.empty() ? LL("mail_none") : "");
        showList();
        // Opening the box thus counts as reading its first letter, when that one is unread.
        if (!mails.empty()) select(0);
    });
    // No reply is waited for after a false return: the loading hint is replaced here.
    if (!HttpManager::getInstance()->postJson("/getemaillist", nlohmann::json::object(), onReply, apiHost()))
        setText("Text_hint", LL("mail_unavailable"));
}

// Rebuilds every row, then the letter's panel. It is called after each change of `mails` or
// `selected`, as the rows hold their position in the list and would otherwise point at the wrong
// letter.
void EMailController::showList() {
    auto* list = part<widgets::ListView>("ListView_mails");
    list->removeAllItems();
    for (int index = 0; index < js::size(mails); ++index) {
        const nlohmann::json& mail = mails[index];
        auto* row = widgets::loadLayout("MailRow.csb");
        widgets::Widget* button = widgets::require(row, "Button_row");
        // The button leaves its layout so that it can join the list as an item of its own.
        button->removeFromParent();
        widgets::require(button, "Text_title")->setText(js::getString(mail, "title"));
        widgets::require(button, "Image_unread")->setVisible(js::getInt(mail, "status") == kUnread);
        // The goods mark shows only while there is something left to collect; the gift picture in
        // the opened letter stays after collecting.
        widgets::require(button, "Image_goods")
            ->setVisible(!js::getArray(mail, "goods").empty() && !js::getBool(mail, "received"));
        if (auto* face = dynamic_cast<widgets::Button*>(button)) face->setSelected(index == selected);
        bindClick(button, [this, index] { select(index); });
        list->pushBackCustomItem(button);
    }
    // With nothing selected (-1) the panel is hidden and its old texts are left as they are, since
    // nobody sees them.
    const bool shown = selected >= 0 && selected < js::size(mails);
    part("Panel_letter")->setVisible(shown);
    if (!shown) return;
    const nlohmann::json& mail = mails[selected];
    setText("Text_subject", js::getString(mail, "title"));
    setText("Text_content", js::getString(mail, "content"));
    const nlohmann::json& goods = js::getArray(mail, "goods");
    const bool received = js::getBool(mail, "received");
    setText("Text_goods", goods.empty() ? "" : describeGoods(goods));
    part("Image_gift")->setVisible(!goods.empty());
    part("Button_collect")->setVisible(!goods.empty());
    // Collected goods keep their button in sight but disabled, so the letter still tells what it
    // brought.
    part("Button_collect")->setEnabled(!goods.empty() && !received);
    setText("Text_collected", received ? LL("mail_collected") : "");
}

void EMailController::select(int index) {
    if (index < 0 || index >= js::size(mails)) return;
    selected = index;
    // Drawn before the service is told, so the letter opens without waiting; its unread mark goes
    // when `markRead` succeeds.
    showList();
    if (js::getInt(mails[index], "status") == kUnread) markRead(index);
}

void EMailController::markRead(int index) {
    const int id = mailId(mails[index]);
    // The letter is looked up by id, not by `index`: the box may have fetched a new list before
    // the answer comes. If the id is no longer listed, nothing changes.
    auto refreshShown = lifetime.guard([this, id] {
        for (nlohmann::json& mail : mails)
            if (mailId(mail) == id) mail["status"] = kRead;
        showList();
    });
    // The menu's badge asks the service again, also when the mailbox has closed meanwhile.
    const auto onReply = [refreshShown](const ServiceReply& reply) mutable {
        // The letter shows all the same: the player hears why it stays marked unread.
        if (reply.code() != HttpManager::kOk) return online::sayNotGranted(reply);
        online::postUiEvent(kMailChanged);
        refreshShown();
    };
    HttpManager::getInstance()->postJson("/reademail", {{"emailID", id}}, onReply, apiHost());
}

void EMailController::collect(int index) {
    // Also stops a tap on the button while `selected` is still -1.
    if (index < 0 || index >= js::size(mails)) return;
    const int id = mailId(mails[index]);
    // Runs only after a yes, so a refused letter keeps its goods mark and its button enabled for
    // another try.
    auto refreshShown = lifetime.guard([this, id] {
        for (nlohmann::json& mail : mails)
            if (mailId(mail) == id) mail["received"] = true;
        showList();
    });
    // The service owes the letter's goods until their receipts fetch them: sent outside the guard, so that closing the
    // mailbox loses none, and kept until their answers come, so that a lost answer loses none either.
    HttpManager::getInstance()->postJson(
        "/getemailgoods", {{"emailID", id}},
        [refreshShown](const ServiceReply& reply) mutable {
            if (reply.code() != HttpManager::kOk) return online::sayNotGranted(reply);
            // A missing `num` asks for one piece, and a negative one becomes 0.
            for (const nlohmann::json& goods : js::getArray(reply.body(), "goods"))
                owed_receipts::fetchReward(js::getInt(goods, "gold_id"), std::max(js::getInt(goods, "num", 1), 0),
                                           LL("mail_reason"));
            GlobalPrompt::showGlobalPrompt(LL("mail_goods_taken"));
            online::postUiEvent(kMailChanged);
            refreshShown();
        },
        apiHost());
}
