#pragma once

#include <cstdint>
#include <string>

#include "ui/common/Popup.h"

namespace engine {
class Sprite;
}

/// One achievement: its picture, what it asks, the experience it gives, and when the player reached it.
class AchievementDetailView : public SinglePopup<AchievementDetailView> {
public:
    /// The parent of every later opening.
    void addParent(engine::Node* parent);
    /// A date of 0 is not reached yet; others are milliseconds.
    void setAchievementDetail(int experience, int64_t date, std::string detail, engine::Sprite* picture,
                              std::string name);
    void show(bool visible);

private:
    void build();

    engine::Node* parent_ = nullptr;
};
