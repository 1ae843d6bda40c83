#include "platform/widgets/WebView.h"

#include <SDL.h>

#include "platform/engine/Runtime.h"
#include "platform/engine/system/Log.h"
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
    Layout* layout = getContentSize().isEmpty() ? nullptr : loadLayout("WebView.csb", getContentSize());
    if (!layout) return;
    page_->addChild(layout);
    require(layout, "web_address")->setText(url_);
    Widget* open = require(layout, "web_open");
    open->setVisible(url_.starts_with("http://") || url_.starts_with("https://"));
    open->addClickEventListener([url = url_](Widget*) {
        const engine::Runtime* runtime = engine::Runtime::current();
        if (runtime && !runtime->isHeadless() && SDL_OpenURL(url.c_str()) != 0)
            engine::log::warn("No browser could open {}", url);
    });
}

}  // namespace widgets
