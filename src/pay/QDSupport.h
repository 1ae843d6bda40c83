#pragma once

#include <json/value.h>

#include <cstdint>
#include <string>

/// The bridge to the distribution channel's (qu dao) SDK. Commands and answers are JSON texts; docs/services.md
/// lists them.
class QDSupport {
public:
    static QDSupport* getInstance();

    // ---- What the application's manifest says

    /// Empty without an SDK.
    std::string getSdkName() const;
    /// Whether the SDK does the login.
    bool getNetSDK() const;
    /// Whether the channel shows no login form.
    bool getCloseLogin() const;

    void setChannelName(const std::string& name) { channelName_ = name; }
    const std::string& getChannelName() const { return channelName_; }

    // ---- Login

    void setLoginInfo(const std::string& json);
    Json::Value getLoginInfo() const { return loginInfo_; }
    /// Whether a channel login has arrived and is still to be dealt with.
    bool getLoginOKOccour() const { return loginArrived_; }
    void setLoginOKOccour(bool arrived);
    /// "danji" (stand-alone) without a network SDK.
    std::string getYijieQDUserID() const;
    std::string getTDAccountID() const;

    void setNetChannelUserId(const std::string& id) { channelUserId_ = id; }
    void setVisitorPhone(const std::string& phone) { visitorPhone_ = phone; }
    void setPhone(const std::string& phone) { phone_ = phone; }
    void setQDPhone(const std::string& phone) { channelPhone_ = phone; }
    void setQvToken(const std::string& token) { token_ = token; }
    void setRoleCreateTime(int64_t time) { roleCreateTime_ = time; }
    void setRoleLevelModifyTime(int64_t time) { roleLevelModifyTime_ = time; }
    void setRoleLevel(int level) { roleLevel_ = level; }

    // ---- To the SDK

    /// The command that reports an event of the role; level -1 is the one last set.
    std::string getDataForSDKAnalys(const std::string& flag, int level) const;
    void verifyRealName(const Json::Value& fields) const;
    /// `price` is in fen.
    void startSDKPay(const std::string& orderNo, const std::string& subject, const std::string& description,
                     int price) const;

    // ---- From the SDK

    void SDKPayResult(const std::string& json);
    void javaCallCppBridge(const std::string& json);
    int getIntValue(const std::string& /*key*/) const { return 0; }
    /// Empty for an unknown key.
    std::string getStrValue(const std::string& key) const;

    static void qdLog(const std::string& text);

private:
    std::string channelName_, channelUserId_, visitorPhone_, phone_, channelPhone_, token_;
    int64_t roleCreateTime_ = 0, roleLevelModifyTime_ = 0;
    int roleLevel_ = 0;
    Json::Value loginInfo_;
    bool loginArrived_ = false;
};
