#include "platform/engine/effects/ParticleSystem.h"

#include <algorithm>
#include <filesystem>
#include <numbers>

#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/TextureCache.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/Plist.h"

namespace engine {
namespace {

constexpr int kMostParticles = 10000;
constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180;

ParticleSystem::Settings settingsOf(const Plist& file) {
    const auto range = [&](const std::string& key, float fallback = 0) {
        return ParticleSystem::Range{file[key].asFloat(fallback), file[key + "Variance"].asFloat()};
    };
    ParticleSystem::Settings settings;
    settings.maxParticles = std::clamp(file["maxParticles"].asInt(), 0, kMostParticles);
    settings.duration = file["duration"].asFloat(-1);
    settings.life = range("life", 1);
    settings.angle = range("angle");
    settings.speed = range("speed");
    settings.startSize = range("startSize", 1);
    settings.endSize = range("endSize", -1);
    settings.startSpin = range("startSpin");
    settings.endSpin = range("endSpin", settings.startSpin.value);
    settings.positionVariance = {file["xVariance"].asFloat(), file["yVariance"].asFloat()};
    settings.gravity = {file["gravityX"].asFloat(), file["gravityY"].asFloat()};
    size_t channel = 0;
    for (const std::string name : {"Red", "Green", "Blue", "Alpha"}) {
        settings.startColor[channel] = range("start" + name, 1);
        settings.endColor[channel] = range("end" + name, settings.startColor[channel].value);
        ++channel;
    }
    return settings;
}

/// The box around a picture's pixels that are not clear, a pixel wider on each side for the filtering, in texture
/// coordinates; the whole picture when it has none.
Rect shapeOf(const Image& image) {
    int left = image.width, right = -1, top = image.height, bottom = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.at(x, y).a == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return {0, 0, 1, 1};
    left = std::max(left - 1, 0);
    top = std::max(top - 1, 0);
    right = std::min(right + 2, image.width);
    bottom = std::min(bottom + 2, image.height);
    const auto width = static_cast<float>(image.width), height = static_cast<float>(image.height);
    return {left / width, top / height, (right - left) / width, (bottom - top) / height};
}

}  // namespace

ParticleSystem::ParticleSystem(const Settings& settings, Texture* texture) : settings_(settings), texture_(texture) {
    scheduleUpdate();
}

ParticleSystem* ParticleSystem::create(const std::string& plist) {
    const Plist file = Plist::load(plist);
    if (!file.has("maxParticles")) {
        log::warn("The particle file {} is missing or has no maxParticles", plist);
        return nullptr;
    }
    const std::string& picture = file["texture"].text;
    const std::string beside = std::filesystem::path(FileUtils::fullPathForFilename(plist)).replace_filename(picture);
    const std::string path = FileUtils::isFileExist(beside) ? beside : picture;
    TextureCache* cache = TextureCache::getInstance();
    Texture* texture = picture.empty() ? nullptr : cache->addImage(path);
    auto* system = engine::create<ParticleSystem>(settingsOf(file), texture);
    if (texture) {
        if (const std::optional<Image> image = cache->readImage(path)) system->shape_ = shapeOf(*image);
    }
    if (file["additive"].asBool()) system->setBlendMode(BlendMode::Additive);
    return system;
}

void ParticleSystem::resetSystem() {
    particles_.clear();
    elapsed_ = owed_ = 0;
    emitting_ = true;
}

float ParticleSystem::pick(Range range) {
    return range.value + range.variance * std::uniform_real_distribution<float>(-1, 1)(random_);
}

void ParticleSystem::emit() {
    Particle& particle = particles_.emplace_back();
    particle.life = pick(settings_.life);
    particle.position = Vec2{pick({0, settings_.positionVariance.x}), pick({0, settings_.positionVariance.y})};
    const float angle = pick(settings_.angle) * kRadiansPerDegree;
    particle.velocity = Vec2(std::cos(angle), std::sin(angle)) * pick(settings_.speed);
    particle.first = {pick(settings_.startSize), pick(settings_.startSpin)};
    particle.last = {settings_.endSize.value < 0 ? particle.first.size : pick(settings_.endSize),
                     pick(settings_.endSpin)};
    for (size_t i = 0; i < particle.first.color.size(); ++i) {
        particle.first.color[i] = std::clamp(pick(settings_.startColor[i]), 0.0f, 1.0f);
        particle.last.color[i] = std::clamp(pick(settings_.endColor[i]), 0.0f, 1.0f);
    }
}

void ParticleSystem::update(float dt) {
    if (emitting_) {
        // At this rate the emitter is just full when its first particles die.
        const auto most = static_cast<float>(settings_.maxParticles);
        owed_ = std::min(owed_ + dt * most / std::max(settings_.life.value, dt), most);
        for (; owed_ >= 1; --owed_) {
            if (getParticleCount() < settings_.maxParticles) emit();
        }
        elapsed_ += dt;
        if (settings_.duration >= 0 && elapsed_ >= settings_.duration) stopSystem();
    }
    for (Particle& particle : particles_) {
        particle.age += dt;
        particle.velocity += settings_.gravity * dt;
        particle.position += particle.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& particle) { return particle.age >= particle.life; });
    if (autoRemove_ && !emitting_ && particles_.empty()) removeFromParent();
}

void ParticleSystem::draw(Renderer& renderer, const Transform& toWorld) {
    Paint paint = Paint::of(*this, texture_);
    const Color4B tint = paint.tint;
    for (const Particle& particle : particles_) {
        const float t = particle.age / particle.life;
        const auto channel = [&](size_t i) {
            return static_cast<int>(255 * std::lerp(particle.first.color[i], particle.last.color[i], t));
        };
        paint.tint = tint * Color4B(channel(0), channel(1), channel(2), channel(3));
        const float size = std::lerp(particle.first.size, particle.last.size, t);
        const float spin = std::lerp(particle.first.spin, particle.last.spin, t) * kRadiansPerDegree;
        const Transform placed{{std::cos(spin), -std::sin(spin)}, {std::sin(spin), std::cos(spin)}, particle.position};
        // The square, cut to the part of the picture that shows; texture coordinates run down from the top left.
        const Rect& shape = shape_;
        const Rect drawn(size * (shape.minX() - 0.5f), size * (0.5f - shape.maxY()), size * shape.size.width,
                         size * shape.size.height);
        renderer.drawQuad(paint, toWorld * placed, drawn,
                          {Vec2(shape.minX(), shape.maxY()), Vec2(shape.maxX(), shape.maxY()),
                           Vec2(shape.maxX(), shape.minY()), Vec2(shape.minX(), shape.minY())});
    }
}

}  // namespace engine
