#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace host {

struct DateTime {
    int64_t seconds = 0;
    bool operator==(const DateTime&) const = default;
};

/// The value of an analytics property. Reading it as another kind converts it.
class Property {
public:
    using Value = std::variant<std::string, int64_t, double, bool, std::vector<std::string>, DateTime>;

    Property() = default;
    Property(bool value) : value_(value) {}
    template <std::integral Number>
    Property(Number value) : value_(static_cast<int64_t>(value)) {}
    Property(double value) : value_(value) {}
    Property(const char* text) : value_(std::string(text ? text : "")) {}
    Property(std::string text) : value_(std::move(text)) {}
    Property(std::string_view text) : value_(std::string(text)) {}
    Property(std::vector<std::string> texts) : value_(std::move(texts)) {}
    Property(DateTime time) : value_(time) {}

    std::string asText() const;
    int64_t asNumber() const;
    bool asBool() const;
    const Value& value() const { return value_; }
    bool operator==(const Property&) const = default;

private:
    Value value_;
};

using Properties = std::map<std::string, Property>;

/// Where analytics go. This base sends nothing anywhere; a host with analytics services installs its own.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;

    static AnalyticsSink& current();
    /// The sink stays its caller's; null puts the silent one back.
    static void install(AnalyticsSink* sink);

    virtual void start(const std::string& /*appId*/, const std::string& /*server*/) {}
    virtual void setSuperProperties(const Properties&) {}
    virtual void enableAutoTrack() {}
    virtual void enableTracking(bool) {}
    virtual void track(const std::string& /*event*/, const Properties&) {}
    virtual void login(const std::string& /*accountId*/) {}
    virtual void setUserProperties(const Properties&) {}
    /// A property that the user already has keeps its first value.
    virtual void setUserPropertiesOnce(const Properties&) {}
    virtual void setDistinctId(const std::string&) {}

    /// An event for the second service, which takes only texts.
    virtual void reportEvent(const std::string& /*event*/, const std::map<std::string, std::string>&) {}

    /// Made up at first use and kept in a file of its own, with a copy in the settings. The local stores and the
    /// visitor's account are keyed with it. Which of its copies holds the device's id, where they differ, is the
    /// game's to decide as it starts (`identity_records`), by what binds each: here the file is read, and an intact id
    /// of the settings is never written over.
    virtual std::string deviceId();
    /// Whether the text has the form of a device's id; a text of that form may still be another's.
    static bool isDeviceId(std::string_view text);
};

}  // namespace host
