#pragma once

#include "data/records/BattleRecords.h"
#include "platform/engine/actions/Action.h"
#include "platform/engine/scene/Sprite.h"

/// The animation of a high skill, above the frame buffer: a projectile, if the skill has one, and then its impact. It
/// removes itself.
class HighSkill : public engine::Sprite {
public:
    using FrameType = ShootSkillAbility::FrameType;

    /// Between two points of the scene. Null when the skill has no animation, or its first picture is missing.
    static HighSkill* create(const SkillAttr* skill, engine::Vec2 from, engine::Vec2 to);

    explicit HighSkill(const SkillAttr& shown) : skill(shown) {}

    /// Seconds until the impact.
    float getDurationTime() const { return flightTime; }

private:
    bool launch(engine::Vec2 from, engine::Vec2 to);
    bool initSprite();
    void fly(engine::Vec2 from, engine::Vec2 to);
    void arrive(engine::Vec2 to);
    const FrameAbility* getFrameAbi(FrameType type) const;
    engine::Action buildMoveAction(engine::Vec2 from, engine::Vec2 to) const;
    engine::Action buildAnimate(int key, FrameType type) const;

    const SkillAttr& skill;
    float flightTime = 0;
};
