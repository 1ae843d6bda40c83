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
        /// How many times a second the particles move; 0 for every tick. A slow drift looks no different in steps
        /// that each change a pixel by a shade, and a frame between them shows nothing new.
        float stepsPerSecond = 0;
        /// Above 0: the particles are laid into one picture of cells of this side, in world units, drawn as one
        /// square, rather than each drawn over the others. For many large soft particles, as the clouds of an
        /// overcast sky, which would otherwise paint the screen several times over. Additive blending only.
        float compositeCell = 0;
    };

    ParticleSystem(const Settings& settings, Texture* texture);
    /// From a property list; null, and logged, when it is missing.
    static ParticleSystem* create(const std::string& plist);

    Settings& settings() { return settings_; }
    /// Each particle shows the whole picture.
    void setTexture(Texture* texture) {
        texture_ = texture;
        shape_ = kWholePicture;
        picture_.clear();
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
    void takePicture(const Image& image);
    void advance(float dt);
    /// The colour of the particle at this moment of its life, and its square in its own space.
    Color4B colorOf(const Particle& particle) const;
    Transform placeOf(const Particle& particle) const;
    Rect squareOf(const Particle& particle) const;
    void drawEach(Renderer& renderer, const Transform& toWorld);
    void drawComposite(Renderer& renderer, const Transform& toWorld);
    void compose(const Transform& toWorld);
    /// The light that the picture gives at a point of it, in texture coordinates, premultiplied.
    std::array<float, 3> lightAt(Vec2 uv) const;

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
    float unstepped_ = 0;  ///< time that the particles have yet to move by
    bool emitting_ = true;
    bool autoRemove_ = false;

    /// For a composite: the picture's light, premultiplied, top row first; empty when its pixels are not known.
    std::vector<std::array<float, 3>> picture_;
    int pictureWidth_ = 0, pictureHeight_ = 0;
    /// The picture of all the particles, where it lies in the world, and what it was made for.
    Ref<Texture> composite_;
    Rect compositeBox_;
    std::vector<Rect> compositeRuns_;  ///< the parts of it that are drawn, in its pixels from the top left
    Transform composedFor_;
    bool moved_ = true;
};

}  // namespace engine
