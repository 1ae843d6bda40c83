/*
 * Turns a picture name from the data into a path below a folder, or a default picture when the
 * name is not plain or no such file exists.
 */
#include "ui/challenge/Pictures.h"

#include "core/JsonAccess.h"
#include "core/SafeName.h"
#include "platform/engine/system/FileUtils.h"

namespace challenge {
namespace {

std::optional<std::string> existing(const std::string& folder, const std::string& name) {
    // The name is checked before it is joined to the folder, so one that fails never reaches the
    // file lookup.
    if (!isPlainName(name) || !engine::FileUtils::isFileExist(folder + name)) return std::nullopt;
    return folder + name;
}

}  // namespace

std::string groupPicture(const std::string& folder, const Json::Value& group) {
    return existing(folder, js::getString(group, "stagebg")).value_or(folder + "moren.png");
}

std::string labelPicture(const std::string& stagebg) {
    return existing("img/stageGroupImg/", stagebg).value_or(kBackground);
}

}  // namespace challenge
