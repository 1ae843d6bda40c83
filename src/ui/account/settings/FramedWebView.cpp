/*
 * Builds a mask, a web page and a close button as one node that fills the visible screen. A host
 * gets it through open, and it leaves through its button, the back key or closeAllIn. Entering and
 * leaving the scene raise and drop frameWebIsShow and register the node with the back key
 * controller, so the two stay in step.
 */
#include "ui/account/settings/FramedWebView.h"

#include "core/Settings.h"
#include "data/GameHallConst.h"
#include "net/KQDa.h"
#include "platform/widgets/WebView.h"
#include "platform/widgets/Widgets.h"
#include "ui/common/KeyBackController.h"
#include "ui/common/MaskGrayLayer.h"
#include "ui/common/ScreenTools.h"

namespace {

constexpr const char* kNodeName = "framed_web_view";
constexpr float kPageWidthShare = 0.82f, kPageHeightShare = 0.9f;

// The inset is the distance of the button's centre from both the top and the right edge: in the
// hall it lies 60 in from each, at 0.3 of the picture's size.
struct CloseButtonPlace {
    float inset, scale;
};
constexpr CloseButtonPlace kInHall{60, 0.3f}, kInGame{30, 0.2f};

std::string addressOf(WebPage page) {
    switch (page) {
        case WebPage::Privacy: return settings::url(settings::kWebHost, "/qvyinsi.html");
        case WebPage::UserAgreement: return settings::url(settings::kWebHost, "/service.htm");
        case WebPage::Children: return settings::url(settings::kWebHost, "/children.html");
        case WebPage::SharedData: return settings::url(settings::kWebHost, "/qvyinsigongxiang0427v2.html");
        case WebPage::PersonalData: return settings::url(settings::kWebHost, "/qvyinsigeren0427v2.html");
        // Leaves the switch for the return below, as this address is a setting of its own and not
        // a path on the web host.
        case WebPage::FilingRegistry: break;
    }
    return settings::get(settings::kFilingRegistryHost);
}

}  // namespace

FramedWebView::FramedWebView(const std::string& url) {
    const engine::Size screen = visibleSize();
    setName(kNodeName);
    setContentSize(screen);

    auto* mask = MaskGrayLayer::create();
    mask->setTouchEnabled(false);
    addChild(mask);

    auto* page = widgets::WebView::create();
    page->setSize(screen.width * kPageWidthShare, screen.height * kPageHeightShare);
    page->setAnchorPoint(engine::anchor::kCenter);
    page->setPosition(screen.center());
    page->setTouchEnabled(true);
    page->loadURL(url);
    addChild(page);

    // Without game hall data the in-game place is used.
    const CloseButtonPlace place = gameHallConst && gameHallConst->EnableGameHallMode ? kInHall : kInGame;
    auto* close = widgets::Button::create("btn_close9527.png");
    close->setName("web_close");
    close->setAnchorPoint(engine::anchor::kCenter);
    close->setPosition(screen.width - place.inset, screen.height - place.inset);
    close->setScale(place.scale);
    bindSilentClick(close, [this] { this->close(); });
    addChild(close);
}

void FramedWebView::open(WebPage page, engine::Node* host) {
    host->addChild(create(addressOf(page)));
    if (page == WebPage::Privacy) KQDa::onEvent("Privacy-agreement");
}

// Finds pages by the name that the constructor gives them, one per turn, until a lookup returns
// null.
void FramedWebView::closeAllIn(engine::Node* host) {
    while (engine::Node* page = host->getChildByName(kNodeName)) host->removeChild(page);
}

void FramedWebView::onEnter() {
    Node::onEnter();
    frameWebIsShow = true;
    KeyBackController::getInstance()->pushViewController(this);
}

void FramedWebView::onExit() {
    frameWebIsShow = false;
    KeyBackController::getInstance()->popViewController(this);
    Node::onExit();
}

// False tells the caller that the key was not used: the page is detached, or it or an ancestor is
// hidden.
bool FramedWebView::popView() {
    if (!getParent() || !isVisibleInTree()) return false;
    close();
    return true;
}

void FramedWebView::close() {
    // The close button's click runs this, and removal may drop the last reference, so the node
    // must outlive the callback.
    keepUntilFrameEnd();
    removeFromParent();
}
