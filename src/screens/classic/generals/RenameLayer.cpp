/*
 * Runs the rename dialog: it shows one of two panels, joins the text of that panel's boxes into a
 * name, checks it in stages and stores it in `history`. After `create`, `setActorId` must be
 * called, since it picks the panel and binds the buttons. `getReName_GoodId` is optional and makes
 * a whole-name renaming cost a card. A name that fails a check brings up a toast and leaves the
 * dialog open for another try.
 */
#include "screens/classic/generals/RenameLayer.h"

#include <json/value.h>

#include <algorithm>

#include "app/Localization.h"
#include "core/ChessFile.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "platform/engine/actions/Actions.h"
#include "platform/engine/scene/Sprite.h"
#include "platform/engine/system/Log.h"
#include "state/History.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/MaskGrayLayer.h"

namespace {

constexpr int kRenameZOrder = 999;
constexpr float kRenameFadeSeconds = 0.3f;
// Both limits are in bytes, as `std::string::size` counts them, not in characters. A common
// Chinese character takes three bytes in UTF-8, so 12 bytes hold four of them and 6 bytes hold
// two.
constexpr size_t kWholeNameBytes = 12, kNamePartBytes = 6;
// This is a plain set for `find_first_of`, not a pattern. In the raw string the backslash stands
// for itself and is one of the refused characters.
constexpr const char* kSpecialCharacters = R"([_.`~!@#$%^&*()+=|{}':;,\[]<>/?)";

std::vector<std::string> readBlockedWords() {
    std::vector<std::string> words;
    Json::Value list;
    js::parse(ChessReadFile("blockwords.json", false, kGlobalResource).value_or(""), list);
    for (int i = 0; i < js::size(list); ++i) {
        std::string word = js::getString(js::at(list, i), "words");
        // Empty entries must be dropped: `find("")` succeeds at position 0, so a single one would
        // make `check_Rename` refuse every name.
        if (!word.empty()) words.push_back(std::move(word));
    }
    return words;
}

}  // namespace

// A layer that was made but is not open also gives null, so test the result before calling
// `setActorId`.
RenameLayer* RenameLayer::create() {
    auto* layer = engine::create<RenameLayer>();
    return layer && layer->isOpen() ? layer : nullptr;
}

bool RenameLayer::init() {
    blockedWords_ = readBlockedWords();
    widgets::Widget* root = openLayout("ty_GaiMingKa_1.csb", {.zOrder = kRenameZOrder, .backKey = false});
    addChild(MaskGrayLayer::create(MaskGrayLayer::kDark), -1);
    // The fade needs a transparent start. The mask is a child of the layer, not of `root`, so it
    // is there at full strength from the beginning.
    root->setOpacity(0);
    root->runAction(engine::act::fadeIn(kRenameFadeSeconds));

    blockedImage_ = createSharedSprite("minganci.png");
    blockedImage_->setPosition(visibleSize().center());
    blockedImage_->setVisible(false);
    addChild(blockedImage_);
    return true;
}

void RenameLayer::setActorId(int general, int type) {
    general_ = general;
    setType(type);
}

void RenameLayer::getReName_GoodId(int cardId) {
    cardId_ = cardId;
    if (cardId < 0) engine::log::error("error RenameLayer wrong goodId");
}

// An unknown type closes the dialog before any button is bound here, so on a new layer `confirm_`
// stays null.
void RenameLayer::setType(int type) {
    if (type != kWholeName && type != kSurnameAndName) {
        engine::log::error("error: wrong type 改名卡");
        return close();
    }
    const bool whole = type == kWholeName;
    part("Panel_1")->setVisible(whole);
    part("Panel_1_0")->setVisible(!whole);
    // From here on the number of boxes stands for the type: `confirm` reads one box as a whole
    // name and two as its parts, joined in this order.
    boxes_ = whole ? std::vector{part("TextField_1")} : std::vector{part("TextField_2"), part("TextField_3")};
    confirm_ = part(whole ? "Button_1_0" : "Button_QueDing");
    bindClick(confirm_, [this] { confirm(); });
    onClick("Button_1", [this] { close(); });
}

// The first failed test decides the message. There must be at least one part, as `minmax` has no
// result for an empty range.
std::string RenameLayer::complaint(const std::vector<std::string>& parts) const {
    const auto anyHolds = [&](const char* characters) {
        return std::ranges::any_of(parts,
                                   [=](const auto& text) { return text.find_first_of(characters) != text.npos; });
    };
    const auto [shortest, longest] = std::ranges::minmax(parts, {}, &std::string::size);
    if (shortest.empty()) return LL("wujiangmingzibunengweikong");
    if (anyHolds("0123456789")) return LL("wujiangmingzibunengbaohanshuzi");
    // Two parts of 9 and 3 bytes fail here, although together they would fit the 12 bytes allowed
    // for a whole name.
    if (parts.size() > 1 && longest.size() > kNamePartBytes) return LL("wujiangmingzishuchaoguoshangxian");
    if (longest.size() > kWholeNameBytes) return LL("wujiangmingqingwuchaoguozishu");
    if (anyHolds(kSpecialCharacters)) return LL("武将名字不能包含特殊字符");
    if (isNameExist(parts.front())) return LL("wujiangmingbuhefa");
    return {};
}

// Nothing is stored or used up until the last test has passed, so each early return leaves
// `history` as it was.
void RenameLayer::confirm() {
    std::vector<std::string> parts;
    std::string name;
    for (const widgets::Widget* box : boxes_) name += parts.emplace_back(box->getText());
    // `cardId_` is tested for being set, not for its value, so a card numbered 0 counts too. A
    // renaming in two boxes is free even when a card was given.
    const bool whole = parts.size() == 1, costsCard = whole && cardId_;

    if (const std::string text = complaint(parts); !text.empty()) return toast(text);
    if (costsCard && history->getConsumeGoodNum(*cardId_) <= 0) return;
    // `general_` counts from 1 and the table from 0, so general 1 is row 0. The initial -1 falls
    // outside as well.
    if (!qvData->dicHero.inRange(general_ - 1)) {
        engine::log::error("error: RenameLayer wrong actorId");
        return close();
    }
    // The joined name is searched, so a blocked word split between the two boxes is found too.
    if (check_Rename(name)) return toast(LL("cimingchengbaohanminganci"));

    history->AddCustomName(name, general_, whole ? "" : parts.front(), whole ? "" : parts.back());
    if (costsCard) history->setConsumeGoodNum(*cardId_, -1, 0);
    usedRenameCard = true;
    close();
}

bool RenameLayer::check_Rename(const std::string& name) const {
    return std::ranges::any_of(blockedWords_, [&](const std::string& word) { return name.find(word) != name.npos; });
}

bool RenameLayer::isNameExist(const std::string& name) {
    return qvData->dicHero.findIf([&](const ActorAttr& row) { return row.name == name; }) != nullptr;
}

void RenameLayer::toast(const std::string& text) {
    constexpr float kToastSeconds = 2;
    GlobalPrompt::showGlobalPrompt(text, {}, kToastSeconds, this);
}

// With `seconds` at 2, the button is locked for about 2.3 seconds: the delay and then the
// fade-out. The last fade-in runs while the picture is hidden; it restores the opacity that the
// fade-out took away, without which the next call would show nothing.
void RenameLayer::showErrorMSG(float seconds) {
    namespace act = engine::act;
    constexpr float kRestoreSeconds = 0.1f;
    if (!confirm_) return;
    blockedImage_->setVisible(true);
    confirm_->setEnabled(false);
    blockedImage_->runAction(
        act::sequence({act::delay(seconds), act::fadeOut(kRenameFadeSeconds), act::hide(),
                       act::call([this] { confirm_->setEnabled(true); }), act::fadeIn(kRestoreSeconds)}));
}
