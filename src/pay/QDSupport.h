#pragma once

#include <string>

/// The bridge to the distribution channel's (qu dao) SDK.
class QDSupport {
public:
    static QDSupport* getInstance();

    void setChannelName(const std::string& name);
    /// Empty without an SDK.
    std::string getSdkName() const;
};
