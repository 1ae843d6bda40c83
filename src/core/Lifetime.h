#pragma once

#include <memory>
#include <utility>

/// A member of anything that can close before its replies arrive.
///
///     post(path, body, lifetime.guard([this](const Reply& reply) { show(reply); }));
///
/// What the player gained or paid is applied outside the guard. Main thread only.
class Lifetime {
public:
    /// Tells later whether the owner is still there.
    class Watch {
    public:
        Watch() = default;
        bool alive() const { return !token.expired(); }
        explicit operator bool() const { return alive(); }

    private:
        friend class Lifetime;
        explicit Watch(std::weak_ptr<char> ownerToken) : token(std::move(ownerToken)) {}
        std::weak_ptr<char> token;
    };

    Lifetime() = default;
    // A copy of the owner is another object, with callbacks of its own.
    Lifetime(const Lifetime&) {}
    Lifetime& operator=(const Lifetime&) { return *this; }

    Watch watch() const { return Watch(token); }

    /// Wraps a callback so that it does nothing once the owner is gone.
    template <class Callback>
    auto guard(Callback callback) const {
        return [owner = watch(), callback = std::move(callback)](auto&&... arguments) mutable
               -> decltype(void(std::declval<Callback&>()(std::forward<decltype(arguments)>(arguments)...))) {
            if (owner) callback(std::forward<decltype(arguments)>(arguments)...);
        };
    }

    /// Drops every callback guarded so far: for an owner that closes but lives on.
    void reset() { token = std::make_shared<char>(); }

private:
    std::shared_ptr<char> token = std::make_shared<char>();
};
