#include "ui/common/DamagedFileNotice.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "core/ChessFile.h"
#include "core/DamagedFile.h"
#include "platform/engine/Director.h"
#include "platform/engine/actions/Scheduler.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Ref.h"
#include "platform/engine/system/Log.h"
#include "ui/common/CommonPopScreen.h"

namespace {

struct Notice {
    /// Of the notice that shows: each file with what it says of it, in the order they were found.
    std::vector<std::pair<std::string, std::string>> lines;
    engine::Ref<CommonPopScreen> shown;
};

// Never destroyed: the popup that it holds must not outlive the engine at the end of the process.
Notice& notice() {
    return engine::immortal<Notice>();
}

std::string joined(const Notice& kept) {
    std::string text;
    for (const auto& [file, line] : kept.lines) text += (text.empty() ? "" : "\n") + line;
    return text;
}

void show(Notice& kept) {
    if (kept.shown) kept.shown->remove();
    kept.shown = {};
    // A file read before the first screen runs, as the settings are, is told over that screen once it shows.
    if (!engine::Director::getInstance()->getRunningScene()) {
        engine::Scheduler::getInstance()->scheduleOnce([](float) { show(notice()); }, &kept, 0, "damaged_files");
        return;
    }
    kept.shown = engine::Ref<CommonPopScreen>(CommonPopScreen::getInstance());
    kept.shown->updateInfoConfirmLayer(joined(kept), CommonPopScreen::TYPE_CONFIRM);
}

}  // namespace

void tellOfDamagedFile(const std::string& file, const std::string& whatToDo) {
    tellOfFile(file, FileFault::Damaged, whatToDo);
}

void tellOfFile(const std::string& file, FileFault fault, const std::string& whatToDo) {
    Notice& kept = notice();
    // The player has answered the notice that showed, however he closed it.
    if (kept.shown && !kept.shown->isOpen()) kept = {};
    constexpr const char* kFrames[] = {"device_file_damaged", "device_file_missing", "device_file_outweighed",
                                       "device_file_refused", "device_file_unopened"};
    const char* frame = kFrames[static_cast<int>(fault)];
    engine::log::warn("{} on this device: {}", file, frame);
    const std::string line = checkedFormat(LL(frame), file, whatToDo);
    // A file told again while the notice shows says what holds of it now, in its place.
    const auto told = std::ranges::find(kept.lines, file, &std::pair<std::string, std::string>::first);
    if (told != kept.lines.end() && told->second == line) return;
    if (told != kept.lines.end())
        told->second = line;
    else
        kept.lines.emplace_back(file, line);
    show(kept);
}

void fitDamagedFileNotice() {
    Notice& kept = notice();
    if (kept.shown && kept.shown->isOpen()) show(kept);
}

void setAsideAndTell(const char* file, std::string_view holds, std::span<const DamagedFileWords> words) {
    engine::log::warn("{} holds no {}: it is kept as {}", file, holds,
                      setDamagedFileAside(ChessFile::getResourcePath(file, true, kGameResource)));
    const auto told = std::ranges::find(words, std::string_view(file),
                                        [](const DamagedFileWords& entry) { return std::string_view(entry.first); });
    if (told != words.end()) tellOfDamagedFile(file, LL(told->second));
}
