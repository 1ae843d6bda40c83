#pragma once

#include <array>

#include "platform/engine/actions/Easing.h"
#include "platform/engine/scene/Node.h"

namespace pugi {
class xml_node;
}

namespace engine {

enum class MovementEvent { Start, Complete, LoopComplete };

/// A tree of pictured bones and the keyframed movements that pose them. docs/engine.md describes its file.
class Skeleton : public Node {
public:
    using MovementCallback = std::function<void(Skeleton*, MovementEvent, const std::string& movement)>;

    /// Null, and logged, when the file is missing or malformed.
    static Skeleton* create(const std::string& file);

    /// Starts a movement from its beginning. False, and nothing changes, when there is no such movement.
    bool play(int index);
    bool play(std::string_view name);
    void stop() { unscheduleUpdate(); }
    int getMovementCount() const { return static_cast<int>(movements_.size()); }
    /// The callback may start another movement.
    void setMovementCallback(MovementCallback callback) { callback_ = std::move(callback); }

    void update(float dt) override;

private:
    enum Channel { X, Y, Rotation, ScaleX, ScaleY, Opacity, ChannelCount };
    using Pose = std::array<float, ChannelCount>;

    struct Bone {
        Ref<Node> node;
        Pose rest;
    };
    struct Key {
        float time = 0;
        Pose pose;
        Ease ease = Ease::Linear;  ///< of the way to this key
    };
    struct Track {
        size_t bone = 0;
        std::vector<Key> keys;
    };
    struct Movement {
        std::string name;
        float duration = 0;
        bool loops = false;
        std::vector<Track> tracks;
    };

    static Pose readPose(const pugi::xml_node& element, Pose pose);
    static void strike(Node& bone, const Pose& pose);
    void readBones(const pugi::xml_node& parentElement, Node& parent, const std::string& file);
    bool readMovement(const pugi::xml_node& element);
    void poseAt(float time);
    void report(MovementEvent event);

    std::vector<Bone> bones_;
    std::vector<Movement> movements_;
    MovementCallback callback_;
    size_t current_ = 0;
    float time_ = 0;
};

}  // namespace engine
