#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/account/login/LoginView.h"

namespace engine {
struct HttpResponse;
}
namespace Json {
class Value;
}
struct FormReply;

/// Owns the login form and makes its requests. It lives for the whole run.
class LoginViewController {
public:
    /// The visitor's made-up phone number, which is all that names the account.
    static constexpr const char* kVisitorFile = "fake_phone_num";

    static LoginViewController* getInstance();
    LoginViewController();

    /// Only the first parent counts.
    void addParent(engine::Node* parent);
    void show(bool visible) { view->show(visible); }
    LoginView* getView() const { return view; }
    /// Runs once, after the next successful login.
    void closeCallBack(std::function<void()> callback) { closeCallback = std::move(callback); }
    /// Runs once the next login has its token, beside any others kept so.
    void afterTheNextLogin(std::function<void()> then) { afterNextLogin.push_back(std::move(then)); }
    /// Fits the shown form to the channel; where the channel wants no form, logs in as a visitor.
    void qdLoginShow();

    /// Has an SMS code sent to the number.
    void httpGetVerifyCode(const std::string& phone);
    /// There is no service that checks codes, so it logs in without a number.
    void httpSendVerifyCode(const std::string& /*phone*/, const std::string& /*code*/) { httpSendLoginInfo(""); }
    /// The answer of a code check for that number.
    void onSendVerifyCodeReply(const engine::HttpResponse& response, const std::string& phone);

    /// Refuses a number whose code has not been checked.
    void httpSendLoginInfo(const std::string& phone);
    /// Also what follows a channel's own login.
    void httpSendGuestLoginInfo();
    /// The service refused the token of the login as one it does not know: the player hears it, and the device logs
    /// in again as it does at start, so that what he does next reaches an account.
    void logInAgain();
    /// The service refused the verify token of the login just made, whose token it had refused before in the run, as
    /// the same yes that an intermediary gave again names: that token is never the device's login, and it logs in
    /// again, a few times in a row at once (`kLoginsAgainAtOnce`) and then as a login that found no service.
    void verifyRefused();
    /// A login has gone and its answer has not come yet.
    bool loggingIn() const { return loginsOut > 0; }
    /// The service has answered a call of the run: a visitor's login that found no service, at the start or since,
    /// is tried now, quietly, as the start makes it, and what follows a login follows it once it has its token, the
    /// payments kept while the service was gone among it (`online::tryTheOwedLogin`). The service's verify token for
    /// the token of the yes that the device's try had lets the try go (`online::verifiedTheToken`).
    void serviceAnswered(const engine::HttpResponse& answer);

    /// Records the account on this device.
    static void loginAccount(const std::string& token, bool visitor);
    /// Ties a module's account to the hall's.
    void gameHallBindUsers(const std::string& gameToken, const std::string& appToken);

private:
    enum class Kind { Phone, Visitor };
    /// A login that the player asked for, or the start made, shows its spinner and tells why it came to nothing; a
    /// try of the login that the run owes does neither.
    enum class Voice { Heard, Quiet };

    void onGetVerifyCodeReply(const engine::HttpResponse& response);
    void sendVisitorLogin(Voice voice);
    void sendLogin(Kind kind, const std::string& phone, Voice voice = Voice::Heard);
    void onLoginInfoReply(Kind kind, const FormReply& reply, const std::string& visitorPhone, Voice voice);
    /// The run owes the visitor's login, which goes again quietly until the service lets it in.
    void oweTheLogin();
    /// A login that came to nothing: the hall, the form or the log tells of it, as the service or the network said.
    void tellRefusal(Kind kind, const FormReply& reply, const std::string& visitorPhone, Voice voice);
    void completeLogin(Kind kind, const Json::Value& account);
    static void informChannel(Kind kind, const Json::Value& account);
    static void onLoginTokenVerified(Kind kind, bool hasPurchases);

    engine::Ref<LoginView> view;
    bool addedToParent = false;
    std::function<void()> closeCallback;
    std::vector<std::function<void()>> afterNextLogin;
    std::string checkedPhone;  ///< Its code has been accepted; good for one login.
    /// Whether the player has heard why his visitor's start goes on offline: once a run.
    bool toldOffline = false;
    int loginsOut = 0;
    /// The logins in a row whose token the service refused, and how many of them go again at once.
    int refusedLoginsInARow = 0;
    static constexpr int kLoginsAgainAtOnce = 3;
};
