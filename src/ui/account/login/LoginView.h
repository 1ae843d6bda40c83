#pragma once

#include <functional>
#include <string>

#include "platform/engine/scene/Layer.h"

namespace widgets {
class Widget;
}

/// The login form. The game hall's has a phone number and an SMS code; the other starts the channel's own login.
class LoginView : public engine::Layer {
public:
    static LoginView* create() { return engine::create<LoginView>(); }
    bool init() override;

    void show(bool visible);
    /// Outside the hall there are pictures for six texts, and any other shows nothing.
    void showErrorMSG(const std::string& text);
    void removeErrorMSG();
    void showProgressbar();
    void removeProgressbar();
    /// A network SDK asks for the account and the agreement itself.
    void hideNetSDKButtons();

    std::function<void(const std::string& phone)> getVerifyCodeFunc;
    std::function<void()> guestLoginFunc;

private:
    void initFromCsb();
    void initFromCsb2();
    void loadRoot(const std::string& file);
    void bindAgreement(const char* tick, const char* untickedPicture, const char* termsLink, const char* privacyLink);
    /// Runs the action only with the agreement ticked.
    void bindLogin(const char* name, std::function<void()> action);
    void createErrorMSG(const std::string& picture);

    void sendVerifuCode();
    void waitingNextSend();
    void visitorLogin();
    static void loginFunc();
    void checkQDLogin();

    widgets::Widget* part(const char* name) const;
    void hideParts(std::initializer_list<const char*> names);

    widgets::Widget* rootNode = nullptr;
    engine::Node* messageSprite = nullptr;
    engine::Node* spinnerSprite = nullptr;
    bool inHall = false;
    bool agreementChecked = false;
    int resendCountdown = 0;  ///< Seconds until another code may be asked for.
};
