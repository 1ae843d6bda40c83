#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "support/Paths.h"

namespace fs = std::filesystem;

namespace support {
namespace {

/// Holds a lock on a file for as long as it lives, against the other processes of the tests.
class FileLock {
public:
    explicit FileLock(const fs::path& file) : descriptor_(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        if (descriptor_ < 0 || ::flock(descriptor_, LOCK_EX) != 0) {
            if (descriptor_ >= 0) ::close(descriptor_);
            throw std::runtime_error(fmt::format("cannot lock {}", file.string()));
        }
    }
    ~FileLock() { ::close(descriptor_); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int descriptor_;
};

/// Makes each test's own folder its working folder, so that a file that it, or a program that it runs, writes by a
/// relative name is its own too.
class IntoOwnFolder : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { fs::current_path(ownPath()); }
};

[[maybe_unused]] const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new IntoOwnFolder);
    return true;
}();

}  // namespace

fs::path ownPath(std::string_view name) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // A parameterized test's names hold slashes ("Sizes/ScreenTest.Opens/1"), which stay in the one folder's name.
    std::string id = test ? std::string(test->test_suite_name()) + "." + test->name() : "no-test";
    std::ranges::replace(id, '/', '-');
    const fs::path folder = binaryDir() / "own" / program_invocation_short_name / id;
    fs::create_directories(folder);
    return name.empty() ? folder : folder / name;
}

fs::path sharedFolder(std::string_view name, const std::function<void(const fs::path&)>& make) {
    const fs::path folder = binaryDir() / "shared" / name;
    fs::create_directories(folder);
    const FileLock lock(folder.string() + ".lock");
    make(folder);
    return folder;
}

}  // namespace support
