#pragma once

#include <string>
#include <vector>

#include "net/AnalyticsEvent.h"

namespace support {

/// Takes the place of both analytics services while it lives, and keeps what they are told.
class RecordingSink : public host::AnalyticsSink {
public:
    RecordingSink() { install(this); }
    ~RecordingSink() override { install(nullptr); }

    void track(const std::string& event, const host::Properties& properties) override {
        events.push_back({event, properties});
    }
    void reportEvent(const std::string& event, const std::map<std::string, std::string>& texts) override {
        events.push_back({event, {texts.begin(), texts.end()}});
    }
    void login(const std::string& accountId) override { account = accountId; }

    /// The properties of each event of that name, oldest first.
    std::vector<host::Properties> named(const std::string& name) const {
        std::vector<host::Properties> found;
        for (const analytics::Event& event : events)
            if (event.name == name) found.push_back(event.properties);
        return found;
    }

    std::vector<analytics::Event> events;
    std::string account;
};

}  // namespace support
