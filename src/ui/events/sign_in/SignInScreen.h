#pragma once

#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Ref.h"
#include "ui/common/KeyBackDelegate.h"
#include "ui/events/sign_in/SignInClaim.h"
#include "ui/events/sign_in/SignInView.h"

namespace engine {
class Node;
}

/// What the controllers of the sign-in screens do alike: they put the view on a parent once, show it with the back
/// key, ask for the sign-in's status as it opens, and on closing give the menu bar its touches back and ask for the
/// status again.
class SignInScreen : public KeyBackDelegate, public MouseDelegate {
public:
    struct Rules {
        /// Whose status the screen shows, which it asks for again as it opens.
        sign_in::Kind kind;
        /// Whether the stored status lists any day; opening without one toasts that the event is over.
        bool (*hasDays)();
        /// Asks for the sign-in's status again.
        void (*refresh)();
    };

    explicit SignInScreen(Rules rules) : rules(rules) {}

    /// The one controller of class `Controller`, bound on first use to a view that `View::create` makes.
    template <class Controller, class View>
    static Controller* one() {
        static Controller* const instance = [] {
            Controller& made = engine::immortal<Controller>();
            made.bind(View::create());
            return &made;
        }();
        return instance;
    }

    /// Makes the view; its close button closes the screen.
    void bind(engine::Ref<SignInView> made);
    void addTo(engine::Node* parent);
    void showView(bool visible);

    bool popView() override;
    void mouseMove(engine::Vec2 point) override;
    void mouseScroll(float amount, engine::Vec2 point) override;

protected:
    ~SignInScreen() = default;

private:
    Rules rules;
    engine::Ref<SignInView> view;
    bool added = false;
};
