#pragma once

#include <string>

#include "platform/engine/scene/Node.h"
#include "ui/common/KeyBackDelegate.h"

/// A web page, or the age notice of the layout title, covers the screen. The title's buttons wait meanwhile.
inline bool frameWebIsShow = false;

/// The pages that the title, the login form and the settings link to.
enum class WebPage { Privacy, UserAgreement, Children, SharedData, PersonalData, FilingRegistry };

/// A web page in a frame, with a button that closes it. While it is on the scene the back key closes it, and only it.
class FramedWebView : public engine::Node, public KeyBackDelegate {
public:
    explicit FramedWebView(const std::string& url);
    static FramedWebView* create(const std::string& url) { return engine::create<FramedWebView>(url); }

    /// `host` has its origin at the screen's.
    static void open(WebPage page, engine::Node* host);
    /// For a host that hides without leaving the scene.
    static void closeAllIn(engine::Node* host);

    void onEnter() override;
    void onExit() override;
    bool popView() override;

private:
    void close();
};
