#pragma once

#include "platform/widgets/Panel.h"

namespace widgets {

/// Stands in for a browser: shows the address and a button that opens it outside the game.
class WebView : public Panel {
public:
    WebView();
    static WebView* create() { return engine::create<WebView>(); }

    /// Opens an address in the system's browser; set by the host. Only http and https addresses get there.
    static inline std::function<void(const std::string&)> opener;

    void loadURL(const std::string& url);
    const std::string& getURL() const { return url_; }

protected:
    Widget* duplicate() const override;
    void onContentSizeChanged() override { rebuild(); }

private:
    void rebuild();

    std::string url_;
    engine::Ref<Widget> page_;
};

}  // namespace widgets
