#pragma once

#include <memory>
#include <utility>

namespace engine {

/// Base of the objects that are shared by counting: nodes, textures, frames, listeners. Main thread only.
class RefCounted {
public:
    RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;
    virtual ~RefCounted() = default;

    void retain() { ++references_; }
    void release();
    int getReferenceCount() const { return references_; }

    /// Holds one more reference until the current frame is over.
    void keepUntilFrameEnd();
    /// Drops those references. The director calls it after every tick.
    static void endFrame();

private:
    int references_ = 0;
};

/// An owning pointer to a counted object; it converts to and from a plain pointer.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* object) : object_(object), counted_(object) { hold(); }
    Ref(const Ref& other) : object_(other.object_), counted_(other.counted_) { hold(); }
    Ref(Ref&& other) noexcept { swap(other); }
    ~Ref() {
        if (counted_) counted_->release();
    }
    Ref& operator=(Ref other) noexcept {
        swap(other);
        return *this;
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    operator T*() const { return object_; }
    void reset() { *this = Ref(); }

private:
    void hold() {
        if (counted_) counted_->retain();
    }
    void swap(Ref& other) noexcept {
        std::swap(object_, other.object_);
        std::swap(counted_, other.counted_);
    }

    T* object_ = nullptr;
    RefCounted* counted_ = nullptr;  // lets a header hold a Ref to a type that it only declares
};

/// Constructs a T and runs its `bool init()` when it has one; null when that fails.
/// The object lives until the end of the frame unless a parent or a Ref has taken it by then.
template <class T, class... Args>
T* create(Args&&... args) {
    T* object = std::make_unique<T>(std::forward<Args>(args)...).release();
    object->keepUntilFrameEnd();
    if constexpr (requires { object->init(); }) {
        if (!object->init()) return nullptr;
    }
    return object;
}

}  // namespace engine
