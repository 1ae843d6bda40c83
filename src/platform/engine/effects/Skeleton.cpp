/*
 * Builds a tree of bone nodes from an XML file and plays keyframed movements on it. Bones are read
 * before movements, because a track finds its bone by name and then keeps its index. Playing puts
 * the bones at rest and schedules updates; an update advances the clock, blends the two keys
 * around it and writes the result to the nodes, so a bone with a track loses whatever else was set
 * on its position, rotation, scale or opacity.
 */
#include "platform/engine/effects/Skeleton.h"

#include <algorithm>
#include <filesystem>
#include <pugixml.hpp>

#include "platform/engine/actions/Action.h"
#include "platform/engine/scene/Sprite.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"

namespace engine {

Skeleton* Skeleton::create(const std::string& file) {
    pugi::xml_document document;
    // A missing file becomes empty text, which pugixml refuses for want of a root element, so it
    // takes the same way out as a malformed one.
    const bool parsed = document.load_string(FileUtils::readText(file).value_or("").c_str());
    const pugi::xml_node root = document.child("skeleton");
    if (!parsed || !root) {
        log::warn("The skeleton {} is missing or malformed", file);
        return nullptr;
    }
    auto* skeleton = engine::create<Skeleton>();
    skeleton->setCascadeOpacityEnabled(true);
    skeleton->readBones(root, *skeleton, FileUtils::fullPathForFilename(file));
    for (const pugi::xml_node& movement : root.children("movement")) {
        if (skeleton->readMovement(movement)) continue;
        log::warn("A movement of the skeleton {} names a bone that it lacks", file);
        return nullptr;
    }
    return skeleton;
}

// An attribute that is absent keeps its value from the given pose. "scale" stands before "scaleX"
// and "scaleY" so that these can override it: scale 2 with scaleY 3 gives 2 and 3.
Skeleton::Pose Skeleton::readPose(const pugi::xml_node& element, Pose pose) {
    constexpr std::pair<const char*, Channel> kAttributes[] = {
        {"x", X},          {"y", Y},           {"rotation", Rotation}, {"scale", ScaleX},
        {"scale", ScaleY}, {"scaleX", ScaleX}, {"scaleY", ScaleY},     {"opacity", Opacity},
    };
    for (const auto& [name, channel] : kAttributes) pose[channel] = element.attribute(name).as_float(pose[channel]);
    return pose;
}

void Skeleton::strike(Node& bone, const Pose& pose) {
    bone.setPosition(pose[X], pose[Y]);
    bone.setRotation(pose[Rotation]);
    bone.setScale(pose[ScaleX], pose[ScaleY]);
    bone.setOpacity(static_cast<int>(std::lround(pose[Opacity])));
}

// A bone enters the list before its children, depth first.
void Skeleton::readBones(const pugi::xml_node& parentElement, Node& parent, const std::string& file) {
    constexpr Pose kNeutral{0, 0, 0, 1, 1, 255};
    for (const pugi::xml_node& element : parentElement.children("bone")) {
        Node* bone = Node::create();
        bone->setCascadeOpacityEnabled(true);
        parent.addChild(bone, element.attribute("z").as_int(), element.attribute("name").as_string());
        bones_.push_back({bone, readPose(element, kNeutral)});
        strike(*bone, bones_.back().rest);

        if (const std::string image = element.attribute("image").as_string(); !image.empty()) {
            const std::string beside = std::filesystem::path(file).replace_filename(image);
            Sprite* picture = Sprite::create();
            // A picture beside the skeleton's file wins over one found by the bare name.
            picture->setTexture(FileUtils::isFileExist(beside) ? beside : image);
            picture->setAnchorPoint(
                {element.attribute("anchorX").as_float(0.5f), element.attribute("anchorY").as_float(0.5f)});
            bone->addChild(picture);
        }
        readBones(element, *bone, file);
    }
}

bool Skeleton::readMovement(const pugi::xml_node& element) {
    Movement movement{element.attribute("name").as_string(), element.attribute("duration").as_float(),
                      element.attribute("loop").as_bool()};
    for (const pugi::xml_node& trackElement : element.children("track")) {
        const std::string name = trackElement.attribute("bone").as_string();
        // Where bones share a name, the first one read gets the track.
        const auto bone = std::ranges::find_if(bones_, [&](const Bone& b) { return b.node->getName() == name; });
        if (bone == bones_.end()) return false;
        // The rest pose at time 0 opens the track, so it has a key at or before any time that is
        // played, even when the file gives it none.
        Track track{static_cast<size_t>(bone - bones_.begin()), {{0, bone->rest}}};
        for (const pugi::xml_node& key : trackElement.children("key")) {
            // A key starts from the one before it and writes only what changes. Its time cannot go
            // back, which the search in poseAt relies on: keys at 0.5 and 0.3 both land at 0.5.
            const Key before = track.keys.back();
            track.keys.push_back({std::max(before.time, key.attribute("time").as_float()), readPose(key, before.pose),
                                  static_cast<Ease>(key.attribute("ease").as_int())});
        }
        movement.duration = std::max(movement.duration, track.keys.back().time);
        movement.tracks.push_back(std::move(track));
    }
    movements_.push_back(std::move(movement));
    return true;
}

bool Skeleton::play(int index) {
    if (index < 0 || index >= getMovementCount()) return false;
    current_ = static_cast<size_t>(index);
    time_ = 0;
    // The previous movement may have moved bones for which this one has no track.
    for (const Bone& bone : bones_) strike(*bone.node, bone.rest);
    poseAt(0);
    scheduleUpdate();
    report(MovementEvent::Start);
    return true;
}

bool Skeleton::play(std::string_view name) {
    // An unknown name gives the index one past the last, which the other overload rejects.
    return play(static_cast<int>(std::ranges::find(movements_, name, &Movement::name) - movements_.begin()));
}

void Skeleton::poseAt(float time) {
    for (const Track& track : movements_[current_].tracks) {
        // The next key is strictly later than the time, so the division below is never by zero.
        // With keys at 0, 1 and 3, time 2 lies halfway from the second to the third; past the last
        // key its pose holds.
        const auto next = std::ranges::upper_bound(track.keys, time, {}, &Key::time);
        const Key& last = *std::prev(next);
        Pose pose = last.pose;
        if (next != track.keys.end()) {
            const float t = applyEase(next->ease, (time - last.time) / (next->time - last.time));
            // Rotation blends as a plain number: from 350 to 10 it passes through 180.
            for (size_t i = 0; i < pose.size(); ++i) pose[i] = std::lerp(pose[i], next->pose[i], t);
        }
        strike(*bones_[track.bone].node, pose);
    }
}

void Skeleton::update(float dt) {
    const Movement& movement = movements_[current_];
    time_ += dt;
    if (time_ + Action::kTimeSlack < movement.duration) return poseAt(time_);
    // A loop carries the surplus over, so a duration of 1 reached at 1.02 goes on from 0.02. The
    // slack may end it slightly early, hence the floor of 0.
    time_ = movement.loops ? std::max(time_ - movement.duration, 0.0f) : movement.duration;
    poseAt(time_);
    // Stopping comes before the report, or it would halt a movement that the callback has just
    // started.
    if (!movement.loops) stop();
    report(movement.loops ? MovementEvent::LoopComplete : MovementEvent::Complete);
}

void Skeleton::report(MovementEvent event) {
    // The copy keeps the function alive if it replaces the callback while it runs.
    if (const MovementCallback callback = callback_) callback(this, event, movements_[current_].name);
}

}  // namespace engine
