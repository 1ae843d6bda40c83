#pragma once

#include "platform/widgets/Panel.h"

namespace widgets {

/// Stands in for a browser: shows the address and a button that opens it outside the game.
class WebView : public Panel {
public:
    WebView();
    static WebView* create() { return engine::create<WebView>(); }

    /// Only an http or https address without blanks or control characters gets the button.
    void loadURL(const std::string& url);
    const std::string& getURL() const { return url_; }

    /// Outside the game; only an http or https address.
    static void openInBrowser(const std::string& url);

protected:
    Widget* duplicate() const override;
    void onContentSizeChanged() override { rebuild(); }

private:
    void rebuild();

    std::string url_;
    engine::Ref<Widget> page_;
};

}  // namespace widgets
