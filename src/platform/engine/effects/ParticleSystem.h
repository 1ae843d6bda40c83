#pragma once

#include <array>
#include <random>

#include "platform/engine/render/Texture.h"
#include "platform/engine/scene/Node.h"

namespace engine {

/// An emitter whose particles fly under gravity in the node's space. docs/engine.md lists the keys of its file.
class ParticleSystem : public Node {
public:
    /// A value and how far it may stray either way.
    struct Range {
        float value = 0;
        float variance = 0;
    };
    struct Settings {
        int maxParticles = 0;
        float duration = -1;  ///< of the emission; negative is endless
        Range life, angle, speed, startSize, endSize, startSpin, endSpin;
        std::array<Range, 4> startColor, endColor;  ///< RGBA, 0 to 1
        Vec2 positionVariance;
        Vec2 gravity;
    };

    ParticleSystem(const Settings& settings, Texture* texture);
    /// From a property list; null, and logged, when it is missing.
    static ParticleSystem* create(const std::string& plist);

    Settings& settings() { return settings_; }
    /// Each particle shows the whole picture.
    void setTexture(Texture* texture) {
        texture_ = texture;
        shape_ = kWholePicture;
    }
    void setPosVar(Vec2 variance) { settings_.positionVariance = variance; }
    void setAutoRemoveOnFinish(bool remove) { autoRemove_ = remove; }
    /// Emits no more; living particles fly on.
    void stopSystem() { emitting_ = false; }
    void resetSystem();
    bool isEmitting() const { return emitting_; }
    int getParticleCount() const { return static_cast<int>(particles_.size()); }

    void update(float dt) override;
    void draw(Renderer& renderer, const Transform& toWorld) override;

private:
    /// What changes evenly over a particle's life.
    struct Look {
        float size = 0;
        float spin = 0;
        std::array<float, 4> color{};
    };
    struct Particle {
        Vec2 position, velocity;
        float age = 0, life = 0;
        Look first, last;
    };

    float pick(Range range);
    void emit();

    static constexpr Rect kWholePicture{0, 0, 1, 1};

    Settings settings_;
    Ref<Texture> texture_;
    /// The part of the picture that is not clear, in its texture coordinates: all that a particle needs to draw. A
    /// drop of rain is a thin streak in a square.
    Rect shape_ = kWholePicture;
    std::vector<Particle> particles_;
    std::minstd_rand random_;  // its own, so that weather never changes the game's dice
    float elapsed_ = 0;
    float owed_ = 0;
    bool emitting_ = true;
    bool autoRemove_ = false;
};

}  // namespace engine
