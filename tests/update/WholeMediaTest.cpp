#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "support/Paths.h"
#include "update/ModuleFiles.h"
#include "update/WholeMedia.h"

namespace {

namespace fs = std::filesystem;
using hall_test::readWhole;

// Every picture and sound of the sample's module reads whole, also with bytes after its end, and is cut short without
// its last byte or within its second half's first byte; bytes of another kind under its name are no such file. (Music
// cut between two of its frames is a shorter piece, whole as far as any decoder can tell.)
TEST(WholeMedia, EveryPictureAndSoundOfTheModuleIsWholeAndEachCutIsTold) {
    const fs::path module = support::contentDir("hall") / "modules";
    int seen = 0;
    for (const auto& entry : fs::recursive_directory_iterator(module)) {
        const std::string path = entry.path().string();
        if (!entry.is_regular_file() || !whole_media::isMedia(path)) continue;
        SCOPED_TRACE(path);
        ++seen;
        const std::string bytes = readWhole(entry.path());
        EXPECT_EQ(whole_media::fault(path, bytes), "");
        EXPECT_EQ(whole_media::fault(path, bytes + std::string(4, '\0')), "");
        EXPECT_NE(whole_media::fault(path, bytes.substr(0, bytes.size() - 1)), "");
        EXPECT_NE(whole_media::fault(path, bytes.substr(0, bytes.size() / 2 + 1)), "");
        EXPECT_NE(whole_media::fault(path, ""), "");
    }
    EXPECT_GT(seen, 100);
    const std::string picture =
        readWhole(support::contentDir("hall") / "modules/com.example.lanternmarch/GameResources/lantern/logo.jpg");
    for (const char* other : {"title.png", "title.bmp", "title.wav", "title.mp3"})
        EXPECT_NE(whole_media::fault(other, picture), "") << other;
    EXPECT_EQ(whole_media::fault("readme.txt", ""), "");
}

// The install reads every picture and sound of a module as its decoder does, by the kind that its name says: a file of
// a kind that it neither reads so nor knows as another kind is named, so that a new kind of picture or sound is held
// as the others are rather than installed unread.
TEST(WholeMedia, EveryKindOfFileOfTheModuleIsReadAsAPictureOrSoundOrKnownAsAnother) {
    // Layouts, packages, tables, scenes, sprite sheets, maps, fonts, shaders, texts and the sealed constants.
    const std::set<std::string> others = {".json", ".csb", ".fui", ".eex_new", ".plist", ".bin",
                                          ".xml",  ".tmx", ".TTF", ".txt",     ".fsh",   ".e5"};
    std::set<std::string> unread;
    for (const auto& entry : fs::recursive_directory_iterator(support::contentDir("hall") / "modules"))
        if (entry.is_regular_file() && !whole_media::isMedia(entry.path().string()) &&
            !others.contains(entry.path().extension().string()))
            unread.insert(entry.path().filename().string());
    EXPECT_EQ(unread, std::set<std::string>());
}

}  // namespace
