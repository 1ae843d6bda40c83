/*
 * Fills and runs the hall's panels: real-name check, agreement, module detail, update question and
 * notice. The nodes are loaded once elsewhere in the class, so each show method sets the texts and
 * handlers for its present use and then makes its node visible. The detail panel and the notice
 * darken the hall when they open and lift the shade when they close, while the update question
 * lies on top of the detail panel and leaves the shade alone. Verification and agreement are
 * remembered in the user defaults, which the hall reads when it loads.
 */
#include <fmt/format.h>
#include <json/value.h>

#include "app/Chess.h"
#include "app/Localization.h"
#include "app/Sounds.h"
#include "core/CheckedFormat.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/GameHallConst.h"
#include "net/AnalyticsEvent.h"
#include "net/FormPost.h"
#include "platform/engine/actions/Actions.h"
#include "platform/engine/input/EventListener.h"
#include "platform/engine/system/Base64.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/UserDefault.h"
#include "platform/widgets/Widgets.h"
#include "ui/account/login/IdentityVerifyController.h"
#include "ui/common/ScreenTools.h"
#include "update/AutoUpdateWorker.h"
#include "update/GameHallLayer.h"
#include "update/hall/HallRequests.h"

namespace {

constexpr const char* kStartCaption = "开始游戏";
constexpr const char* kDownloadCaption = "下载";
constexpr const char* kUpdateTip = "需要更新部分内容才可继续";
// A translation has to keep the one %d, which is filled with an int of megabytes.
constexpr const char* kUpdateSizeFormat = "更新包大小为%dMB, 建议使用WIFI网络下载.";
constexpr const char* kDownloadAgain = "hall_download_again";
// Goes into the analytics event as it stands and is not shown to the player.
constexpr const char* kStartBeforeUpdate = "更新前上报成功, 开始下载";
constexpr int64_t kBytesPerMegabyte = 1048576;
constexpr float kDescriptionWidth = 560, kDescriptionHeight = 350, kNoticeWidth = 800;
constexpr int kNameLength = 28, kCardLength = 20;
constexpr const char* kIdentityPath = "/2019/bscheck";

template <class T = widgets::Widget>
T* part(widgets::Widget* root, const char* name) {
    return widgets::require<T>(root, name);
}

void reportCertification(bool verified) {
    analytics::post("certification", {{"complete_the_certification", verified}});
}

// Puts an edit box where the layout has a text field. The field stays hidden in the tree and lends
// its size, anchor and position; these fit because the box joins the same parent. For
// "TextField_xm" the box is named "TextField_xm_box".
widgets::EditBox* replaceField(widgets::Widget* panel, const char* name, const std::string& hint, int length) {
    auto* placeholder = part(panel, name);
    placeholder->setVisible(false);
    auto* box = widgets::EditBox::create(placeholder->getContentSize());
    box->setAnchorPoint(placeholder->getAnchorPoint());
    box->setPosition(placeholder->getPosition());
    box->setPlaceHolder(hint);
    box->setMaxLength(length);
    box->setTextHorizontalAlignment(engine::TextHAlignment::Center);
    box->setName(std::string(name) + "_box");
    placeholder->getParent()->addChild(box);
    return box;
}

/// A package of any size below a megabyte is not "0 MB".
int megabytes(int64_t bytes) {
    // Rounds up: 1 byte and 1048576 bytes both give 1, 1048577 gives 2, and 0 stays 0.
    return static_cast<int>((bytes + kBytesPerMegabyte - 1) / kBytesPerMegabyte);
}

// True for a module installed earlier and for one found in GameResources, the same test that
// anyInstalled() applies to the whole list.
bool startsWithoutDownload(const std::string& package) {
    return AutoUpdateWorker::installedVersion(package) > 0 ||
           engine::FileUtils::isDirectoryExist("GameResources/" + package);
}

/// The module's name in the hall's settings, for one that no list has named yet, as before a first start's login; its
/// package where they name none.
std::string settingsNameOf(const std::string& package) {
    Json::Value settings;
    if (js::parse(engine::UserDefault::getString(GameHallLayer::kSettingsKey), settings) && settings.isObject())
        for (const Json::Value& entry : js::getArray(settings, "gameList"))
            if (js::getString(entry, "gamePackage") == package && !js::getString(entry, "gameName").empty())
                return js::getString(entry, "gameName");
    return package;
}

}  // namespace

void GameHallLayer::loadIdentityVerify() {
    auto* panel = part(_realNameNode, "Panel_2");
    _nameField = replaceField(panel, "TextField_xm", LL("请输入您身份证上对应姓名"), kNameLength);
    _idCardField = replaceField(panel, "TextField_sfz", LL("请输入您的二代身份证号码"), kCardLength);
    bindClick(part(panel, "Button_qd"), [this] {
        const std::string name = _nameField->getString(), card = _idCardField->getString();
        // With either field empty nothing is sent and the panel stays open for the player to
        // complete it.
        if (name.empty() || card.empty()) return showErrorMSG(LL("qingshuruwanzhengxinxi"));
        // Leads to httpSendIdentityVerify() through the callback that init() set.
        _identityCallback(name, card);
    });
    bindClick(part(panel, "Button_close"), [this] { _realNameNode->setVisible(false); });
}

// Sends the name and card number and settles the outcome when the answer comes. Only an HTTP
// success with code 1 counts as verified; a refusal or a failed request brings the verify button
// back, so the player can try again. Both outcomes are reported to analytics.
void GameHallLayer::httpSendIdentityVerify(const std::string& name, const std::string& cardNo) {
    const std::string address =
        gameHallConst->identityVerifyUrl.empty() ? online::apiAddress(kIdentityPath) : gameHallConst->identityVerifyUrl;
    const std::string body = "&package=" + gameHallConst->PackageName + "&gameToken=" + qvData->playerToken +
                             "&name=" + engine::base64Encode(name) + "&cardno=" + engine::base64Encode(cardNo);
    hall::postForm(address, "Post_Exchange_Gift", body, [this](const engine::HttpResponse& answer) {
        Json::Value reply;
        if (!js::parse(answer.body, reply) || !_masterNode) return;
        auto* button = part(_masterNode, "Button_smrz");
        if (!answer.succeeded()) {
            showErrorMSG(LL("wangluocuowuqingchongshi"));
            button->setVisible(true);
            return reportCertification(false);
        }
        // The service's own words are shown first; without any, the text follows the code,
        // "verify_done" for 1 and "verify_refused" for the rest.
        const std::string said = online::reasonOf(reply);
        showErrorMSG(!said.empty() ? said : LL(js::getInt(reply, "code") == 1 ? "verify_done" : "verify_refused"));
        if (js::getInt(reply, "code") != 1) {
            button->setVisible(true);
            return reportCertification(false);
        }
        // load() reads this key and leaves the verify button hidden at later starts.
        engine::UserDefault::setBool(IdentityVerifyController::kVerifiedKey, true);
        button->setVisible(false);
        _realNameNode->setVisible(false);
        // Play that the online-time check halted may go on.
        Chess::getInstance()->isPlayAllowed = true;
        qvData->getReportOnline();
        reportCertification(true);
    });
}

// Opens with the box ticked and accept enabled.
void GameHallLayer::loadProtocolWindow() {
    _protocolNode->setVisible(true);
    auto* accept = widgets::require<widgets::Button>(_protocolNode, "Button_dl");
    auto* tick = part(_protocolNode, "Image_3");
    widgets::require<widgets::ListView>(_protocolNode, "ListView_1")->setScrollBarEnabled(true);
    tick->setVisible(true);
    accept->setEnabled(true);
    bindClick(accept, [this] {
        // Written on accept alone, so a player who leaves without accepting is asked again next
        // time.
        engine::UserDefault::setBool(kAgreedKey, true);
        _protocolNode->setVisible(false);
        ChessPlayMp3(kTitleMusic);
    });
    bindClick(part(_protocolNode, "Button_2"), [accept, tick] {
        // The tick's visibility is itself the state. A first tap hides it and disables accept, a
        // second brings both back, so accept can be pressed only while the tick shows.
        const bool ticked = !tick->isVisible();
        tick->setVisible(ticked);
        accept->setEnabled(ticked);
    });
}

// Sets up the one shared panel for the given module. Whatever an earlier module left in it, such
// as the scroll position, caption, picture and progress bar, has to be set again here.
void GameHallLayer::showDetail(std::string gamePackage, std::string iconFile) {
    _downloadLayer->setVisible(true);
    // Whole-number halves: a design width of 2431 puts the panel at 1215.
    _detailNode->setPosition({static_cast<float>(_designWidth / 2), static_cast<float>(_designHeight / 2)});

    auto* descriptionBox = widgets::require<widgets::ListView>(_detailNode, "ListView_2");
    auto* description = widgets::require<widgets::Text>(descriptionBox, "Text_2");
    description->setTextAreaSize({kDescriptionWidth, kDescriptionHeight});
    description->setString(getGameInfo(gamePackage));
    descriptionBox->jumpToTop();

    // Looked up with find, so a package that is not listed is not added to the map by the
    // question.
    const auto record = _gameInfos.find(gamePackage);
    widgets::require<widgets::Text>(part(_detailNode, "Node_3"), "Text_1")
        ->setString(record != _gameInfos.end() ? record->second.name : settingsNameOf(gamePackage));

    auto* button = widgets::require<widgets::Button>(_detailNode, "Button_1");
    auto* caption = widgets::require<widgets::Text>(button, "Text_3");
    caption->setString(LL(startsWithoutDownload(gamePackage) ? kStartCaption : kDownloadCaption));
    // A failed download left the button as the progress had it.
    button->setEnabled(true);

    auto* frame = part(part(_detailNode, "FileNode_1"), "frame");
    part(frame, "Image")->setPicture(iconFile);
    // The icon frame has the same parts as an item in the row; here just the picture is wanted,
    // without the installed label and the delete mark.
    part(frame, "label")->setVisible(false);
    part(frame, "Image_1")->setVisible(false);

    button->setPressedActionEnabled(true);
    button->setZoomScale(-0.1f);
    bindClick(button, [this, gamePackage] {
        // Read at the tap. The value comes from the locateModule() call that came before the panel
        // opened.
        if (gameHallConst->moduleInGames) return startGameWithVerify(gamePackage);
        processGame(gamePackage);
    });
    part(_detailNode, "LoadingBar_2")->setVisible(false);
    showUpdateAgain(gamePackage);
    bindClick(part(_detailNode, "Button_gengxin"), [this, gamePackage] { askForTheRefusedUpdate(gamePackage); });
    dim(true);
}

// Closes the panel, and with it the update question, which is a child of the same layer. It
// releases the mask in the same three steps as dim(false).
void GameHallLayer::hideDetail() {
    // Without this, a game list arriving later would start a module whose panel the player has
    // closed.
    _keptStart.clear();
    _maskCatches = false;
    _touchListener->setSwallowTouches(false);
    _downloadLayer->setVisible(false);
    qvData->hallModuleFromPackage = false;
    _maskLayer->runAction(engine::act::fadeTo(0.2f, 0));
}

// Asks before an update is downloaded. An announced size of 5500000 bytes is about 5.2 MB and is
// shown as 6.
void GameHallLayer::showTipLayer(int bytes) {
    _confirmNode->setVisible(true);
    // The hall hears the size as an int; the worker keeps the whole figure, 2 GiB and above too.
    const int64_t announced = _worker && _worker->announcedSize() > 0 ? _worker->announcedSize() : bytes;
    widgets::require<widgets::Text>(part(_confirmNode, "ListView_2"), "Text_2")
        ->setString(LL(kUpdateTip) + "\n" + checkedFormat(LL(kUpdateSizeFormat), megabytes(announced)));
    bindClick(part(_confirmNode, "Button_1"), [this] {
        _worker->downloadUpdate();
        hideTipLayer();
        analytics::post("start_before_hotfix", {{"start_reason", kStartBeforeUpdate}});
    });
    // Both ways of declining close just the question; the detail panel stays open below it.
    for (const char* cancel : {"Button_1_0", "Button_2"}) {
        bindClick(part(_confirmNode, cancel), [this] {
            engine::log::debug("{} kept; {} modules listed", _packageName, _gameInfos.size());
            hideTipLayer();
        });
    }
}

// Writes to the same text that showTipLayer() fills, so it takes effect only when called after it.
// The reason is passed as a localization key.
void GameHallLayer::sayRefusedBefore(const std::string& why) {
    widgets::require<widgets::Text>(part(_confirmNode, "ListView_2"), "Text_2")
        ->setString(LL(why) + "\n" + LL(kDownloadAgain));
}

// Leaves the mask as it is, because the detail panel underneath still needs it.
void GameHallLayer::hideTipLayer() {
    _confirmNode->setVisible(false);
}

void GameHallLayer::showNoticeLayer() {
    _noticeNode->setVisible(true);
    auto* text = widgets::require<widgets::Text>(part(_noticeNode, "ListView_2"), "Text_2");
    text->setTextAreaSize({kNoticeWidth, 0});
    // Taken at each opening, so a notice text that changed since shows the next time the panel is
    // opened.
    text->setString(_noticeText);
    dim(true);
}

// Undoes the dim(true) of showNoticeLayer(); without it the mask would go on catching the hall's
// taps.
void GameHallLayer::hideNoticeLayer() {
    _noticeNode->setVisible(false);
    dim(false);
}
