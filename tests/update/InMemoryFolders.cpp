#include <gtest/gtest.h>
#include <linux/magic.h>
#include <sys/statfs.h>

#include <cstdint>
#include <cstdlib>

namespace {

/// Where the folders of these tests go when the machine has room for them in memory.
constexpr const char* kMemory = "/dev/shm";
/// The room left in memory below which they stay on the disk: a few tests side by side each hold a module or two.
constexpr uint64_t kRoomNeeded = uint64_t{8} << 30;

/// The hall installs a module as a player's device does, each file synced to the disk as it is unpacked, thousands of
/// files a download: on a disk that is most of such a test's time, spent waiting with no core busy. A folder in memory
/// syncs at once, and what the tests check of the files, their names, bytes and renames, is the same there. Every test
/// of the hall's downloads keeps its folders there: one that makes a version of the module from the build's tree links
/// its files where it can, and copies them into memory, which no link reaches from another file system. A folder that
/// the one who runs the tests chose stays theirs.
class InMemoryFolders : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        if (std::getenv("TMPDIR")) return;
        struct statfs memory {};
        if (statfs(kMemory, &memory) != 0 || memory.f_type != TMPFS_MAGIC ||
            uint64_t(memory.f_bavail) * uint64_t(memory.f_bsize) < kRoomNeeded)
            return;
        set_ = setenv("TMPDIR", kMemory, 0) == 0;
    }
    void OnTestEnd(const testing::TestInfo&) override {
        if (set_) unsetenv("TMPDIR");
        set_ = false;
    }
    bool set_ = false;
};

const bool kListening = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new InMemoryFolders);
    return true;
}();

}  // namespace
