/*
 * Emits, moves and draws particles whose settings and picture come from a property list. `create`
 * reads both, `update` cuts time into steps, and `advance` emits, moves and removes particles in
 * each step. `draw` then paints either one quad per particle or, for additive systems with a
 * composite cell size, a coarse picture of their summed light. That picture is made by `compose`
 * in world coordinates and kept until `moved_` or a changed transform calls for another.
 */
#include "platform/engine/effects/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "platform/engine/Director.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/TextureCache.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/Plist.h"

namespace engine {
namespace {

constexpr int kMostParticles = 10000;
constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180;

// Fallbacks carry meaning: an `endSize` of -1 tells `emit` to keep the start size, and a missing
// end spin or end colour takes the start's middle value. The end's variance is still read from its
// own key, so a start that varies drifts towards that middle value.
ParticleSystem::Settings settingsOf(const Plist& file) {
    const auto range = [&](const std::string& key, float fallback = 0) {
        return ParticleSystem::Range{file[key].asFloat(fallback), file[key + "Variance"].asFloat()};
    };
    ParticleSystem::Settings settings;
    settings.maxParticles = std::clamp(file["maxParticles"].asInt(), 0, kMostParticles);
    // A negative duration never stops the emitter, since `advance` compares the elapsed time only
    // with durations of zero or more.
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
    settings.stepsPerSecond = std::max(file["stepsPerSecond"].asFloat(), 0.0f);
    settings.compositeCell = std::max(file["composite"].asFloat(), 0.0f);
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
    // The bounds start inside out, so the first visible pixel sets all four, and `right` stays -1
    // when there is none.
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
    // One of the two makes the bound exclusive, the other is the margin. In a picture 10 pixels
    // wide with columns 3 to 5 visible, `left` is 2 and `right` is 7, so the box starts at 0.2 and
    // is 0.5 wide.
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
    // The picture is looked for in the directory of the particle file first, and by its bare name
    // otherwise.
    const std::string beside = std::filesystem::path(FileUtils::fullPathForFilename(plist)).replace_filename(picture);
    const std::string path = FileUtils::isFileExist(beside) ? beside : picture;
    TextureCache* cache = TextureCache::getInstance();
    Texture* texture = picture.empty() ? nullptr : cache->addImage(path);
    auto* system = engine::create<ParticleSystem>(settingsOf(file), texture);
    // Without a texture or a readable picture, `picture_` stays empty and `draw` falls back to one
    // quad per particle.
    if (texture) {
        if (const std::optional<Image> image = cache->readImage(path)) {
            system->shape_ = shapeOf(*image);
            if (system->settings_.compositeCell > 0) system->takePicture(*image);
        }
    }
    if (file["additive"].asBool()) system->setBlendMode(BlendMode::Additive);
    return system;
}

// Keeps the picture as light, with each colour already multiplied by its alpha. Blending between
// neighbouring pixels then takes no colour from clear ones, and `compose` can add the samples
// directly.
void ParticleSystem::takePicture(const Image& image) {
    pictureWidth_ = image.width;
    pictureHeight_ = image.height;
    picture_.resize(static_cast<size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Color4B pixel = image.at(x, y);
            const float alpha = pixel.a / 255.0f;
            picture_[static_cast<size_t>(y) * image.width + x] = {pixel.r / 255.0f * alpha, pixel.g / 255.0f * alpha,
                                                                  pixel.b / 255.0f * alpha};
        }
    }
}

void ParticleSystem::resetSystem() {
    particles_.clear();
    elapsed_ = owed_ = 0;
    emitting_ = true;
}

// Spreads evenly around the middle value: 2 with a variance of 0.5 gives 1.5 to 2.5.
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
    // The test is on the setting, not on a picked value. Below zero, the particle ends at the very
    // size picked for its start, and so never changes size.
    particle.last = {settings_.endSize.value < 0 ? particle.first.size : pick(settings_.endSize),
                     pick(settings_.endSpin)};
    for (size_t i = 0; i < particle.first.color.size(); ++i) {
        // A variance can carry a channel past its range, and `colorOf` needs 0 to 1 for its cast
        // to eight bits.
        particle.first.color[i] = std::clamp(pick(settings_.startColor[i]), 0.0f, 1.0f);
        particle.last.color[i] = std::clamp(pick(settings_.endColor[i]), 0.0f, 1.0f);
    }
}

void ParticleSystem::update(float dt) {
    // Without a step rate, each tick is one step of its own length.
    if (settings_.stepsPerSecond <= 0) return advance(dt);
    // A little slack, so that ticks that add up to a step make one.
    constexpr float kSlack = 1e-4f;
    const float step = 1 / settings_.stepsPerSecond;
    // Runs as many whole steps as the time allows and carries the rest over: at 20 steps a second,
    // a tick of 0.12 runs two steps and leaves 0.02. A step taken within the slack leaves a
    // slightly negative rest, so no time is gained.
    for (unstepped_ += dt; unstepped_ + kSlack >= step; unstepped_ -= step) advance(step);
}

void ParticleSystem::advance(float dt) {
    moved_ = true;
    if (emitting_) {
        // At this rate the emitter is just full when its first particles die.
        const auto most = static_cast<float>(settings_.maxParticles);
        // For 100 particles with a life of 2 seconds, a step of 0.1 owes 5 more. Taking at least
        // `dt` as the life, and at most a full system as the debt, keeps a long step from owing
        // more than can exist.
        owed_ = std::min(owed_ + dt * most / std::max(settings_.life.value, dt), most);
        // A whole particle owed is written off even when there is no room for it, so a full system
        // saves up no burst for later. The fraction stays for the next step.
        for (; owed_ >= 1; --owed_) {
            if (getParticleCount() < settings_.maxParticles) emit();
        }
        elapsed_ += dt;
        if (settings_.duration >= 0 && elapsed_ >= settings_.duration) stopSystem();
    }
    // Particles emitted in this step also age and move by the whole of it, and those already out
    // go on after emission ends. Velocity changes before position, so gravity acts on the movement
    // of the same step.
    for (Particle& particle : particles_) {
        particle.age += dt;
        particle.velocity += settings_.gravity * dt;
        particle.position += particle.velocity * dt;
    }
    // Those that stay have an age below their life, which keeps `age / life` under 1 for the
    // colour, spin and size. A life picked at zero or less ends here, in the step that emitted it,
    // before anything divides by it.
    std::erase_if(particles_, [](const Particle& particle) { return particle.age >= particle.life; });
    if (autoRemove_ && !emitting_ && particles_.empty()) removeFromParent();
}

Color4B ParticleSystem::colorOf(const Particle& particle) const {
    const float t = particle.age / particle.life;
    const auto channel = [&](size_t i) {
        // The cast rounds down: a channel going from 1 to 0 stands at 127 halfway through the
        // life.
        return static_cast<uint8_t>(255 * std::lerp(particle.first.color[i], particle.last.color[i], t));
    };
    return Color4B(channel(0), channel(1), channel(2), channel(3));
}

Transform ParticleSystem::placeOf(const Particle& particle) const {
    const float t = particle.age / particle.life;
    const float spin = std::lerp(particle.first.spin, particle.last.spin, t) * kRadiansPerDegree;
    // With y upwards, a positive spin turns clockwise: at 90 degrees the x axis points down.
    return {{std::cos(spin), -std::sin(spin)}, {std::sin(spin), std::cos(spin)}, particle.position};
}

Rect ParticleSystem::squareOf(const Particle& particle) const {
    // The square, cut to the part of the picture that shows.
    const float size = std::lerp(particle.first.size, particle.last.size, particle.age / particle.life);
    // The full square is centred on the particle, while the shape's y runs down from the top, so
    // its lower edge comes from `maxY`. At size 10, a shape from (0.2, 0.2) that is 0.5 on each
    // side gives a corner at (-3, -2) and sides of 5.
    return {size * (shape_.minX() - 0.5f), size * (0.5f - shape_.maxY()), size * shape_.size.width,
            size * shape_.size.height};
}

void ParticleSystem::draw(Renderer& renderer, const Transform& toWorld) {
    // Only additive light can be summed beforehand, as its total does not depend on the order of
    // the particles; other blend modes draw each one.
    if (settings_.compositeCell > 0 && !picture_.empty() && getBlendMode() == BlendMode::Additive)
        return drawComposite(renderer, toWorld);
    drawEach(renderer, toWorld);
}

void ParticleSystem::drawEach(Renderer& renderer, const Transform& toWorld) {
    Paint paint = Paint::of(*this, texture_);
    const Color4B tint = paint.tint;
    const Rect& shape = shape_;
    for (const Particle& particle : particles_) {
        // Starts from the saved tint every time; multiplying into `paint.tint` itself would carry
        // each particle's colour over to the next.
        paint.tint = tint * colorOf(particle);
        // Texture coordinates run down from the top left.
        renderer.drawQuad(paint, toWorld * placeOf(particle), squareOf(particle),
                          {Vec2(shape.minX(), shape.maxY()), Vec2(shape.maxX(), shape.maxY()),
                           Vec2(shape.maxX(), shape.minY()), Vec2(shape.minX(), shape.minY())});
    }
}

void ParticleSystem::drawComposite(Renderer& renderer, const Transform& toWorld) {
    const auto same = [](const Transform& a, const Transform& b) {
        return a.xAxis == b.xAxis && a.yAxis == b.yAxis && a.origin == b.origin;
    };
    // Between the steps of the particles the picture stays as it was, and a frame shows nothing new.
    if (moved_ || !same(toWorld, composedFor_)) compose(toWorld);
    // The texture is kept when a composition finds nothing to show, so the empty box, not a null
    // texture, tells that its old pixels must not be drawn.
    if (!composite_ || compositeBox_.size.isEmpty()) return;
    // `compose` sums the particles' own colours only, so the paint's tint comes in here.
    const Paint paint = Paint::of(*this, composite_.get());
    const float wide = static_cast<float>(composite_->getPixelsWide());
    const float high = static_cast<float>(composite_->getPixelsHigh());
    const float cell = settings_.compositeCell;
    for (const Rect& run : compositeRuns_) {
        // Runs count their rows down from the top, as the picture's pixels do.
        const Rect place(compositeBox_.minX() + run.minX() * cell, compositeBox_.maxY() - run.maxY() * cell,
                         run.size.width * cell, run.size.height * cell);
        const float u0 = run.minX() / wide, u1 = run.maxX() / wide, top = run.minY() / high, bottom = run.maxY() / high;
        // The runs are already in world coordinates, hence the identity transform; applying
        // `toWorld` again would move them twice.
        renderer.drawQuad(paint, Transform{}, place,
                          {Vec2(u0, bottom), Vec2(u1, bottom), Vec2(u1, top), Vec2(u0, top)});
    }
}

void ParticleSystem::compose(const Transform& toWorld) {
    moved_ = false;
    composedFor_ = toWorld;
    const float cell = settings_.compositeCell;
    // The cells of the world that the particles reach, within what the window shows.
    const Rect world({}, Director::getInstance()->getWinSize());
    // Starts inside out, so that if no particle reaches the window the minimum is not below the
    // maximum and the box is left empty.
    float minX = world.maxX(), minY = world.maxY(), maxX = world.minX(), maxY = world.minY();
    for (const Particle& particle : particles_) {
        const Rect box = (toWorld * placeOf(particle)).apply(squareOf(particle)).intersection(world);
        if (box.size.isEmpty()) continue;
        minX = std::min(minX, box.minX());
        minY = std::min(minY, box.minY());
        maxX = std::max(maxX, box.maxX());
        maxY = std::max(maxY, box.maxY());
    }
    compositeRuns_.clear();
    if (minX >= maxX || minY >= maxY) {
        compositeBox_ = {};
        return;
    }
    // Snapping to multiples of the cell fixes the grid to the world, so the sample points do not
    // slide along with the outermost particle. With cells of 8 and light from 21 to 50, `left` is
    // 16 and 5 columns reach to 56.
    const float left = std::floor(minX / cell) * cell, bottom = std::floor(minY / cell) * cell;
    const int columns = static_cast<int>(std::ceil((maxX - left) / cell));
    const int rows = static_cast<int>(std::ceil((maxY - bottom) / cell));
    compositeBox_ = Rect(left, bottom, columns * cell, rows * cell);

    // Kept as floats, row by row from the top, so that overlapping particles can add up past 1
    // without wrapping or losing small amounts.
    std::vector<std::array<float, 3>> light(static_cast<size_t>(columns) * rows);
    for (const Particle& particle : particles_) {
        const Transform place = toWorld * placeOf(particle);
        // Takes cell centres back into the particle's own square. If the transform is flat, the
        // inverse sends them all far outside, and the bounds test below rejects them.
        const Transform back = place.inverse();
        const Rect square = squareOf(particle);
        const Rect box = place.apply(square).intersection(compositeBox_);
        // An empty square must not get further, as its width and height are divisors below.
        if (box.size.isEmpty() || square.size.isEmpty()) continue;
        const Color4B color = colorOf(particle);
        const float alpha = color.a / 255.0f;
        const std::array<float, 3> strength = {color.r / 255.0f * alpha, color.g / 255.0f * alpha,
                                               color.b / 255.0f * alpha};
        // The first column rounds down and the last, which is exclusive, rounds up, so cells
        // partly covered are visited too. The clamps keep rounding errors from indexing outside
        // the grid.
        const int firstColumn = std::max(static_cast<int>((box.minX() - left) / cell), 0);
        const int lastColumn = std::min(static_cast<int>(std::ceil((box.maxX() - left) / cell)), columns);
        // Rows count down from the top, as the picture's do.
        const float top = compositeBox_.maxY();
        const int firstRow = std::max(static_cast<int>((top - box.maxY()) / cell), 0);
        const int lastRow = std::min(static_cast<int>(std::ceil((top - box.minY()) / cell)), rows);
        // Every cell of every recomposition passes here, so the loop calls as little as it can: the bounds are read
        // once, a cell's point is taken back into the square as `back.apply` takes it, by the same sums, and the
        // sums of light are reached through their row.
        const float squareLeft = square.minX(), squareRight = square.maxX();
        const float squareBottom = square.minY(), squareTop = square.maxY();
        const float shapeLeft = shape_.minX(), shapeTop = shape_.maxY();
        const float* const strong = strength.data();
        for (int row = firstRow; row < lastRow; ++row) {
            std::array<float, 3>* const sums = light.data() + static_cast<size_t>(row) * columns;
            const float y = top - (row + 0.5f) * cell;
            const float alongX = back.yAxis.x * y, alongY = back.yAxis.y * y;
            for (int column = firstColumn; column < lastColumn; ++column) {
                const float x = left + (column + 0.5f) * cell;
                const float atX = back.xAxis.x * x + alongX + back.origin.x;
                const float atY = back.xAxis.y * x + alongY + back.origin.y;
                // The range of cells covers the upright box, so for a turned square its corners
                // are sorted out here, by the cell's centre. Left and bottom edges count as
                // inside, right and top ones do not.
                if (atX < squareLeft || atX >= squareRight || atY < squareBottom || atY >= squareTop) continue;
                // Runs from the shape's lower edge upwards, as y grows up in the square but down
                // in the picture.
                const Vec2 uv(shapeLeft + (atX - squareLeft) / square.size.width * shape_.size.width,
                              shapeTop - (atY - squareBottom) / square.size.height * shape_.size.height);
                const std::array<float, 3> given = lightAt(uv);
                const float* const lit = given.data();
                float* const sum = sums[column].data();
                // Both factors already include their alpha, so the product is the light that this
                // particle adds.
                sum[0] += lit[0] * strong[0];
                sum[1] += lit[1] * strong[1];
                sum[2] += lit[2] * strong[2];
            }
        }
    }

    // Opaque white in alpha, so that the square adds its colours as they are.
    std::vector<uint8_t> pixels(light.size() * 4);
    for (size_t i = 0; i < light.size(); ++i) {
        // The sum is capped only here, after every particle has been added: 0.7 and 0.6 make 1.3,
        // stored as 255.
        for (size_t channel = 0; channel < 3; ++channel)
            pixels[4 * i + channel] = static_cast<uint8_t>(std::lround(std::min(light[i][channel], 1.0f) * 255));
        pixels[4 * i + 3] = 255;
    }
    if (composite_)
        composite_->updatePixels(pixels.data(), columns, rows);
    else
        composite_ = Texture::createWithPixels(pixels.data(), columns, rows);

    // Only the tiles that the clouds light are drawn, each with a cell around it that filtering reaches, and those of
    // a row that touch as one square: where no cloud is, nothing is painted.
    constexpr int kTile = 8;
    // Looks one cell beyond the tile on each side, within the grid: tile column 1 checks cells 7
    // to 16. Without this, light filtered across a tile's border would be cut off there.
    const auto lit = [&](int column, int row) {
        for (int y = std::max(row * kTile - 1, 0); y < std::min((row + 1) * kTile + 1, rows); ++y) {
            for (int x = std::max(column * kTile - 1, 0); x < std::min((column + 1) * kTile + 1, columns); ++x) {
                const uint8_t* pixel = &pixels[4 * (static_cast<size_t>(y) * columns + x)];
                if (pixel[0] != 0 || pixel[1] != 0 || pixel[2] != 0) return true;
            }
        }
        return false;
    };
    // Rounds up, so that a partial tile at the edge counts: 20 columns make 3 tiles.
    const int tileColumns = (columns + kTile - 1) / kTile, tileRows = (rows + kTile - 1) / kTile;
    for (int row = 0; row < tileRows; ++row) {
        for (int column = 0; column < tileColumns;) {
            if (!lit(column, row)) {
                ++column;
                continue;
            }
            // The inner loop moves `column` to the first unlit tile after the run, which is why
            // the outer loop has no increment of its own.
            const int first = column;
            while (column < tileColumns && lit(column, row)) ++column;
            const int x = first * kTile, y = row * kTile;
            // The last tile is cut to the grid: with 20 columns, a run of tiles 1 and 2 starts at
            // 8 and is 12 wide, not 16.
            compositeRuns_.emplace_back(x, y, std::min(column * kTile, columns) - x, std::min(y + kTile, rows) - y);
        }
    }
}

// Needs a picture with pixels in it; `draw` sees to that by composing only when `picture_` is not
// empty.
std::array<float, 3> ParticleSystem::lightAt(Vec2 uv) const {
    // As a device filters a picture, between the four nearest pixels, its edges held.
    const float x = std::clamp(uv.x * pictureWidth_ - 0.5f, 0.0f, pictureWidth_ - 1.0f);
    // Pixel centres lie at halves, hence the 0.5: in a picture 4 pixels high, 0.5 maps to 1.5,
    // midway between rows 1 and 2.
    const float y = std::clamp(uv.y * pictureHeight_ - 0.5f, 0.0f, pictureHeight_ - 1.0f);
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    // On the last column or row the neighbour is the pixel itself, so nothing is read past the
    // picture.
    const int x1 = std::min(x0 + 1, pictureWidth_ - 1), y1 = std::min(y0 + 1, pictureHeight_ - 1);
    const float fx = x - x0, fy = y - y0;
    // Each of the four read once for its three channels.
    const std::array<float, 3>* const upperRow = picture_.data() + static_cast<size_t>(y0) * pictureWidth_;
    const std::array<float, 3>* const lowerRow = picture_.data() + static_cast<size_t>(y1) * pictureWidth_;
    const float *const upperLeft = upperRow[x0].data(), *const upperRight = upperRow[x1].data();
    const float *const lowerLeft = lowerRow[x0].data(), *const lowerRight = lowerRow[x1].data();
    std::array<float, 3> result{};
    float* const channels = result.data();
    for (size_t i = 0; i < result.size(); ++i) {
        // Blends along the two rows first, then between them.
        const float upper = std::lerp(upperLeft[i], upperRight[i], fx);
        const float lower = std::lerp(lowerLeft[i], lowerRight[i], fx);
        channels[i] = std::lerp(upper, lower, fy);
    }
    return result;
}

}  // namespace engine
