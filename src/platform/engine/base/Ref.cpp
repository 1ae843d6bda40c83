#include "platform/engine/base/Ref.h"

#include <limits>
#include <utility>
#include <vector>

#include "platform/engine/base/Immortal.h"

namespace engine {
namespace {

struct FrameReferences {
    std::vector<Ref<RefCounted>> held;
};

/// The count of an object under destruction: a Ref that its destructor makes cannot bring it to zero again.
constexpr int kDying = std::numeric_limits<int>::max() / 2;

}  // namespace

void RefCounted::release() {
    if (--references_ > 0) return;
    references_ = kDying;
    std::default_delete<RefCounted>()(this);
}

void RefCounted::keepUntilFrameEnd() {
    if (references_ < kDying / 2) immortal<FrameReferences>().held.emplace_back(this);
}

void RefCounted::endFrame() {
    auto& held = immortal<FrameReferences>().held;
    // Destructors may hand in further objects.
    while (!held.empty()) std::exchange(held, {}).clear();
}

}  // namespace engine
