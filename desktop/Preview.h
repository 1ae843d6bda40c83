#pragma once

#include <string>

#include "platform/engine/Application.h"

namespace desktop {

/// Shows one layout, or one component of a package, in place of the game.
class Preview : public engine::Application {
public:
    /// "Name.csb" or "fgui/Name:Component"; without a component, the package's first.
    explicit Preview(std::string subject) : subject_(std::move(subject)) {}

    /// The folders of the baked content in which layouts find their pictures and strings.
    static void useBakedContent();
    bool applicationDidFinishLaunching() override;

private:
    std::string subject_;
};

}  // namespace desktop
