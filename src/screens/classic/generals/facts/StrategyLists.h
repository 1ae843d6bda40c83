#pragma once

#include <cstdint>
#include <vector>

class HistoryActor;
struct SkillAttr;

/// The strategies of one general, as the views list them.
class StrategyLists {
public:
    using Skills = std::vector<const SkillAttr*>;
    struct Future {
        const SkillAttr* skill;
        int level;
    };

    explicit StrategyLists(HistoryActor& general);

    /// Learnt or granted, each once and in table order: the list of the two older views.
    Skills known() const;
    /// Source by source, so that one held in two ways comes twice. `followReplacements` lets effects that replace
    /// strategies take some out and put others in.
    Skills bySource(bool followReplacements = true) const;
    /// Those of its job that a later level brings.
    std::vector<Future> toLearn() const;
    /// The treasure strategies that special effects grant.
    Skills treasures(bool followReplacements = true) const;

private:
    void collect(int value);
    bool isNamed(const SkillAttr& skill) const;
    bool isGranted(const SkillAttr& skill) const;
    bool isReplaced(const SkillAttr& skill) const;
    bool hasLearnt(const SkillAttr& skill) const;
    int learningLevel(int row) const;

    HistoryActor& general_;
    /// What its special effects name: strategies counted from 1, or whole types.
    std::vector<int16_t> named_;
    bool namesAll_ = false;
};
