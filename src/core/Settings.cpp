/*
 * Resolves a setting from the first source that has it: a value stored at run time, the
 * environment, the setting's own default, or the shared host address. One mutex guards the stored
 * values and that address.
 */
#include "core/Settings.h"

#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/engine/base/Immortal.h"

namespace settings {
namespace {

struct State {
    std::mutex mutex;
    std::map<std::string, std::string> values;
    std::string defaultHost = "http://127.0.0.1:8780";
};

State& state() {
    return engine::immortal<State>();
}

}  // namespace

std::string get(const Setting& setting) {
    const std::lock_guard lock(state().mutex);
    if (const auto found = state().values.find(setting.name); found != state().values.end()) return found->second;
    const char* fromEnvironment = std::getenv((std::string("QVGAME_") + setting.name).c_str());
    // An empty variable counts as unset, whereas an empty value given to set() is found above and
    // wins.
    if (fromEnvironment && *fromEnvironment) return fromEnvironment;
    return setting.defaultValue ? setting.defaultValue : state().defaultHost;
}

std::string url(const Setting& host, std::string_view path) {
    return get(host).append(path);
}

void set(const Setting& setting, std::string value) {
    const std::lock_guard lock(state().mutex);
    state().values[setting.name] = std::move(value);
}

void setDefaultHost(std::string address) {
    const std::lock_guard lock(state().mutex);
    state().defaultHost = std::move(address);
}

}  // namespace settings
