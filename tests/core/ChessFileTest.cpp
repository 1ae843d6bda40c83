/*
 * Checks how the ChessFile functions turn a resource name into a path and then read, write,
 * encrypt and remove the file there, and which picture an item id leads to. The tests share one
 * fixture, which lends its own ChessData to the global qvData and takes folders and switches from
 * ResourceFolder. A typical test writes files under chosen paths, sets the switches, asks by short
 * name and compares the content or path that comes back.
 */
#include "core/ChessFile.h"

#include <sys/resource.h>

#include <csignal>
#include <thread>

#include <gtest/gtest.h>

#include "core/ImagePaths.h"
#include "core/JsonAccess.h"
#include "core/SecretFile.h"
#include "core/TextUtils.h"
#include "data/ChessData.h"
#include "data/OnlineReplies.h"
#include "support/ResourceFolder.h"

class ChessFileTest : public testing::Test, public support::ResourceFolder {
protected:
    // The body runs once `data` is built, and the destructor's body before `data` goes, so qvData
    // never points at a dead object.
    ChessFileTest() { qvData = &data; }
    ~ChessFileTest() override { qvData = nullptr; }

    ChessData data;
};

TEST_F(ChessFileTest, ResolvesEachKindOfResource) {
    enum Mode { Normal, Hall, Downloaded, BuiltIn };
    const struct {
        Mode mode;
        const char* name;
        int kind;
        const char* path;
    } cases[] = {
        {Normal, "/configure.txt", kAnimationResource, "configure.txt"},
        {Normal, "json/a", kGameResource, "Game1/json/a"},
        {Normal, "b", kGlobalResource, "globalres/b"},
        {Normal, "c", kGlobalResource, "Game1/globalres/c"},
        {Normal, "d", kAnimationResource, "Animation/d"},
        {Normal, "e", kMagicImageResource, "magicImg/e"},
        {Hall, "f", kGameResource, "pkg/GameResources/Game1/f"},
        {Hall, "g", kMagicImageResource, "pkg/GameResources/magicImg/g"},
        {Downloaded, "h", kAnimationResource, "pkg/GameResources/Animation/h"},
        {Downloaded, "i", kGlobalResource, "saves/gamehall/gamehall/pkg/GameResources/Game1/globalres/i"},
        {BuiltIn, "j", kGameResource, "GameResources/pkg/GameResources/Game1/j"},
        {BuiltIn, "k", kGlobalResource, "GameResources/pkg/GameResources/Game1/globalres/k"},
    };
    // A second "c" with other text, so the case for "c" passes only if the copy under Game1 wins
    // over the shared one.
    write("globalres/c", "overridden");
    for (const auto& c : cases) {
        // All four flags are set anew for each case, so no mode leaks into the next. Downloaded,
        // for example, gives true, true, true, false.
        hall.EnableGameHallMode = c.mode != Normal;
        hall.moduleInGames = c.mode == Downloaded || c.mode == BuiltIn;
        data.hallModuleFromWritable = c.mode == Downloaded;
        data.hallModuleFromPackage = c.mode == BuiltIn;
        // Each file holds its own path, so the text read back tells which file was chosen.
        write(c.path, c.path);
        EXPECT_EQ(ChessReadFile(c.name, false, c.kind), c.path);
    }
}

TEST_F(ChessFileTest, AMissingFileKeepsItsNameAndNoFolderGivesNoName) {
    EXPECT_EQ(ChessFile::getResourcePath("json/none", false, kGameResource), "Game1/json/none");
    // Both hall flags are on while the test sets neither hallModuleFromWritable nor
    // hallModuleFromPackage, so there is no folder to name and the result is empty.
    hall.EnableGameHallMode = hall.moduleInGames = true;
    EXPECT_EQ(ChessFile::getResourcePath("json/none", false, kGameResource), "");
    hall.EnableGameHallMode = hall.moduleInGames = false;
    funConst = nullptr;
    EXPECT_EQ(ChessFile::getResourcePath("Sounds/Se00.mp3", false, kGameResource), "");
}

// A missing png under img/Face, even with another img folder before it, reads as the default face.
// A bmp, or an item picture with no default written here, gives no value, and an empty file counts
// as unreadable too.
TEST_F(ChessFileTest, MissingPicturesFallBack) {
    write("globalres/MissingDefaults/Face/face.png", "face");
    write("Game1/empty.txt", "");
    EXPECT_EQ(ChessReadFile("img/Face/7.png"), "face");
    EXPECT_EQ(ChessReadFile("img/Skill/img/Face/7.png"), "face");
    EXPECT_FALSE(ChessReadFile("img/Face/7.bmp"));
    EXPECT_FALSE(ChessReadFile("img/Items/7.png"));
    EXPECT_FALSE(ChessReadFile("empty.txt"));
}

TEST_F(ChessFileTest, EitherSwitchPacksAllButBinFiles) {
    write("Game1/packed.json", SecretFile().encryptData("table"));
    write("Game1/plain.json", "table");
    write("Game1/font.bin", "font");
    // One switch is on at a time and goes off again at the end of its pass, since the next pass
    // starts by reading plain.json unencrypted.
    for (bool* encrypt : {&game.EncryptResource, &hall.EncryptResource}) {
        EXPECT_EQ(ChessReadFile("plain.json"), "table");
        *encrypt = true;
        EXPECT_EQ(ChessReadFile("packed.json"), "table");
        EXPECT_EQ(ChessReadFile("font.bin"), "font");
        EXPECT_FALSE(ChessReadFile("plain.json"));

        ASSERT_TRUE(ChessWriteFile("/flags.dat", "flags"));
        // The direct read shows the stored bytes with their BGT1 mark, while ChessReadFile below
        // returns the decrypted text.
        EXPECT_TRUE(ChessDirectReadFile("flags.dat", true).value().starts_with("BGT1"));
        EXPECT_EQ(ChessReadFile("flags.dat", true), "flags");
        // Removing the file gives 0, and a second try gives -1 because nothing is left.
        EXPECT_EQ(ChessRemoveFile("flags.dat"), 0);
        EXPECT_EQ(ChessRemoveFile("flags.dat"), -1);
        *encrypt = false;
    }
}

TEST_F(ChessFileTest, AFullDiskKeepsTheOldFile) {
    ASSERT_TRUE(ChessWriteFile("save.dat", "old"));
    // Writing past the size limit raises SIGXFSZ, which ends the process by default; ignored, it
    // lets the write fail with an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    // Just the soft limit drops to 100 bytes, which the 1000 bytes below exceed; keeping the hard
    // limit lets the old value be restored.
    const rlimit small{100, before.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);
    const bool plainWritten = ChessDirectWriteFile("save.dat", std::string(1000, 'x'));
    const bool packedWritten = ChessEncryptWriteFile("save.dat", std::string(1000, 'x'));
    // The limit covers the whole process, so it is lifted before the checks, whose output may
    // itself go to a file.
    setrlimit(RLIMIT_FSIZE, &before);

    EXPECT_FALSE(plainWritten);
    EXPECT_FALSE(packedWritten);
    EXPECT_EQ(ChessReadFile("save.dat", true), "old");
}

TEST_F(ChessFileTest, OtherThreadsLeaveResultsAlone) {
    const std::string name(240, 'n');
    const char* path = getRespath(name, true, kGameResource);
    const char* text = ChessSprintf("%d", 1);
    // The other thread calls the same two functions and is joined before the checks, so `path` and
    // `text` must have survived its calls.
    std::thread([] {
        getRespath("other", true, kGameResource);
        for (int i = 0; i < 3; ++i) ChessSprintf("%d", 2);
    }).join();
    EXPECT_EQ(path, engine::FileUtils::getWritablePath() + name);
    EXPECT_STREQ(text, "1");
}

TEST_F(ChessFileTest, RewardIdsFindTheirIcons) {
    // Entries must reach id 108, as the pointers from find are used unchecked.
    data.dicItem.resize(109);
    data.dicItem.find(3)->image_id = 33;
    data.dicItem.find(107)->image_id = 7;
    data.dicItem.find(108)->image_id = 8;
    GoldMall& entry = data.dicGoldMall.push_back();
    entry.gold_id = 300000;
    entry.good_id = 3;
    data.dicSpecialItem[400000].imgid = 4;

    // 99997 leads to item 108 and its image 8, 99993 to item 107 and image 7. 300000 goes through
    // the mall entry to good 3, whose image is 33.
    const std::pair<int, const char*> icons[] = {
        {99997, "Items/8.png"},         {99993, "Items/7.png"},           {300000, "Items/33.png"},
        {400000, "SpecialItem/4.png"},  {220000, "img/avatar/0.png"},     {220001, "img/avatar_frame/0.png"},
        {240000, "img/KanBanBg/0.png"}, {240001, "img/KanBanFace/0.png"},
    };
    for (const auto& [id, path] : icons) {
        // Asked before its file exists, each id gives the placeholder; once the file is written,
        // it gives the path.
        EXPECT_EQ(getItemImageString(id), kMissingItemImage);
        write(path, "png");
        EXPECT_EQ(getItemImageString(id), path);
    }
    EXPECT_EQ(getItemImageString(100001), kMissingItemImage);

    js::parse(R"([{"avatar_id": 200005, "img_id": 12}])", data.replies->gameHeadList);
    // No 12.png was written, so this path comes from the list alone, without the placeholder that
    // item pictures fall back to.
    EXPECT_EQ(getGameHeadImageString(200005), "img/avatar/12.png");
}
