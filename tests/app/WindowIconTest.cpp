#include <gmock/gmock.h>

#include "platform/engine/Runtime.h"
#include "platform/engine/render/Image.h"
#include "support/RunningGame.h"

namespace {

/// The editions whose resources are packed as well as those that lie open.
class WindowIcon : public support::RunningGame, public testing::WithParamInterface<const char*> {
protected:
    WindowIcon() : RunningGame(GetParam()) {}
};

// The window's icon is read as the edition keeps its pictures, packed or not, so that every edition's window has one.
TEST_P(WindowIcon, IsThePictureThatTheEditionShips) {
    const std::string& icon = engine::Runtime::current()->getIcon();
    const auto picture = engine::Image::decode(icon.data(), icon.size());
    ASSERT_TRUE(picture) << GetParam() << ": " << icon.size() << " bytes that are no picture";
    EXPECT_EQ(picture->width, 64);
    EXPECT_EQ(picture->height, 64);
}

INSTANTIATE_TEST_SUITE_P(Editions, WindowIcon, testing::Values("classic", "modern", "newest", "books", "gifts"));

}  // namespace
