/*
 * Shows an address and a button to open it, in a layout that is built anew whenever the address or
 * the size changes.
 */
#include "platform/widgets/WebView.h"

#include "platform/engine/Runtime.h"
#include "platform/engine/backend/SdlLibraries.h"
#include "platform/engine/system/Log.h"
#include "platform/host/Host.h"
#include "platform/widgets/Layout.h"

namespace widgets {

WebView::WebView() : page_(Widget::create()) {
    addPart(page_);
}

void WebView::loadURL(const std::string& url) {
    url_ = url;
    rebuild();
}

Widget* WebView::duplicate() const {
    WebView* copy = create();
    copy->url_ = url_;
    return copy;
}

void WebView::rebuild() {
    page_->removeAllChildren();
    // Without a size there is nothing to lay out, so the page stays empty until
    // onContentSizeChanged comes here again.
    Layout* layout = getContentSize().isEmpty() ? nullptr : loadLayout("WebView.csb", getContentSize());
    if (!layout) return;
    page_->addChild(layout);
    require(layout, "web_address")->setText(url_);
    Widget* open = require(layout, "web_open");
    open->setVisible(host::isWebAddress(url_));
    // The handler owns a copy of the address and does not touch this widget.
    open->addClickEventListener([url = url_](Widget*) { openInBrowser(url); });
}

void WebView::openInBrowser(const std::string& url) {
    const engine::Runtime* runtime = engine::Runtime::current();
    // Tested here too, since this can be called without going through the button.
    if (!host::isWebAddress(url) || !runtime || runtime->isHeadless()) return;
    if (engine::sdl() && engine::sdl()->openUrl(url.c_str()) != 0) engine::log::warn("No browser could open {}", url);
}

}  // namespace widgets
