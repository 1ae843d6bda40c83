#include "platform/engine/backend/GlDevice.h"

#include <GLES2/gl2.h>
#include <utility>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "platform/engine/system/Log.h"

namespace engine {
namespace {

/// Tells the textures of the living device (0: there is none) from those that died with an earlier context.
unsigned liveGeneration = 0;
unsigned generations = 0;

enum Attribute : GLuint { kPosition, kColor, kTexCoord };
constexpr int kStencilBits = 8;

constexpr char kPlainVertex[] = R"(
    attribute vec2 a_position;
    attribute vec4 a_color;
    attribute vec2 a_texCoord;
    uniform mat4 u_projection;
    varying vec4 v_color;
    varying vec2 v_texCoord;
    void main() {
        v_color = a_color;
        v_texCoord = a_texCoord;
        gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
    })";

constexpr char kPlainFragment[] = R"(
    varying vec4 v_color;
    varying vec2 v_texCoord;
    uniform sampler2D u_texture;
    void main() { gl_FragColor = texture2D(u_texture, v_texCoord) * v_color; })";

constexpr char kMaskFragment[] = R"(
    varying vec4 v_color;
    varying vec2 v_texCoord;
    uniform sampler2D u_texture;
    uniform float u_threshold;
    void main() {
        if (texture2D(u_texture, v_texCoord).a * v_color.a <= u_threshold) discard;
        gl_FragColor = vec4(1.0);
    })";

// Half floats cannot address single texels of a large picture.
constexpr char kPrecision[] =
    "#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\nprecision mediump float;\n#endif\n";

/// Source and destination factors for premultiplied colours, by `BlendMode`.
constexpr std::pair<GLenum, GLenum> kBlendFactors[] = {
    {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}, {GL_ONE, GL_ONE},  {GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA},
    {GL_ONE, GL_ONE_MINUS_SRC_COLOR}, {GL_ONE, GL_ZERO},
};

void attach(GLuint program, GLenum stage, const std::string& source) {
    const std::string text = source.starts_with("#version") ? source : kPrecision + source;
    const char* characters = text.c_str();
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &characters, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        std::array<char, 1024> message{};
        glGetShaderInfoLog(shader, message.size(), nullptr, message.data());
        log::error("A shader does not compile: {}", message.data());
    }
    glAttachShader(program, shader);
    glDeleteShader(shader);
}

void setUniforms(GLuint program, const ShaderProgram& source) {
    using Kind = ShaderProgram::Uniform::Kind;
    for (const auto& [name, uniform] : source.getUniforms()) {
        const auto& [kind, width, values] = uniform;
        if (width == 0) continue;
        const GLint location = glGetUniformLocation(program, name.c_str());
        const auto count = static_cast<GLsizei>(values.size() / width);
        if (kind == Kind::Matrix) {
            const auto set = width == 4 ? glUniformMatrix2fv : width == 9 ? glUniformMatrix3fv : glUniformMatrix4fv;
            if (width == 4 || width == 9 || width == 16) set(location, count, GL_FALSE, values.data());
        } else if (kind == Kind::Int && width <= 4) {
            const std::vector<GLint> whole(values.begin(), values.end());
            std::array{glUniform1iv, glUniform2iv, glUniform3iv, glUniform4iv}[width - 1](location, count,
                                                                                          whole.data());
        } else if (width <= 4) {
            std::array{glUniform1fv, glUniform2fv, glUniform3fv, glUniform4fv}[width - 1](location, count,
                                                                                          values.data());
        }
    }
}

void setSampling(GLint filter) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

/// Premultiplied, so that filtering leaves no dark fringe around transparent parts.
void upload(Image image) {
    if (image.pixels.empty()) image = Image(1, 1);
    uint8_t* const end = image.pixels.data() + image.pixels.size();
    for (uint8_t* pixel = image.pixels.data(); pixel != end; pixel += sizeof(Color4B)) {
        if (pixel[3] == 255) continue;
        for (int channel = 0; channel < 3; ++channel)
            pixel[channel] = static_cast<uint8_t>(pixel[channel] * pixel[3] / 255);
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels.data());
}

void describeAttribute(Attribute attribute, int components, GLenum type, size_t offset) {
    glEnableVertexAttribArray(attribute);
    glVertexAttribPointer(attribute, components, type, type == GL_UNSIGNED_BYTE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offset));
}

/// A world rectangle in whole pixels from the frame's bottom left: x, y, width, height.
std::array<GLint, 4> toPixels(const Rect& rect, const FrameLayout& layout) {
    const Rect& view = layout.viewport;
    const auto x = [&](float world) {
        return static_cast<GLint>(std::lround(view.minX() + world * view.size.width / layout.world.width));
    };
    const auto y = [&](float world) {
        return static_cast<GLint>(
            std::lround(layout.frame.height - view.maxY() + world * view.size.height / layout.world.height));
    };
    return {x(rect.minX()), y(rect.minY()), x(rect.maxX()) - x(rect.minX()), y(rect.maxY()) - y(rect.minY())};
}

GLuint stencilBitsUpTo(int depth) {
    return (1u << std::min(depth, kStencilBits)) - 1;
}

}  // namespace

GlDevice::GlDevice() {
    liveGeneration = ++generations;
    plainProgram_ = programFor({}, kPlainFragment);
    maskProgram_ = programFor({}, kMaskFragment);
    glGenBuffers(1, &vertexBuffer_);
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    upload(Image(1, 1, color::kWhite));
    setSampling(GL_NEAREST);
}

GlDevice::~GlDevice() {
    liveGeneration = 0;
}

void GlDevice::forget(const Texture& texture) {
    if (liveGeneration != 0 && texture.deviceGeneration_ == liveGeneration) glDeleteTextures(1, &texture.deviceName_);
}

unsigned GlDevice::programFor(const std::string& vertex, const std::string& fragment) {
    const auto [entry, added] = programs_.try_emplace(vertex + '\0' + fragment, 0);
    if (!added) return entry->second;
    const GLuint program = glCreateProgram();
    attach(program, GL_VERTEX_SHADER, vertex.empty() ? kPlainVertex : vertex);
    attach(program, GL_FRAGMENT_SHADER, fragment);
    glBindAttribLocation(program, kPosition, "a_position");
    glBindAttribLocation(program, kColor, "a_color");
    glBindAttribLocation(program, kTexCoord, "a_texCoord");
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked) return entry->second = program;
    std::array<char, 1024> message{};
    glGetProgramInfoLog(program, message.size(), nullptr, message.data());
    log::error("A shader program does not link: {}", message.data());
    glDeleteProgram(program);
    return 0;
}

void GlDevice::bind(Texture* texture) {
    if (!texture) return glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    if (texture->deviceGeneration_ != liveGeneration) {
        glGenTextures(1, &texture->deviceName_);
        texture->deviceGeneration_ = liveGeneration;
        texture->stale_ = true;
    }
    glBindTexture(GL_TEXTURE_2D, texture->deviceName_);
    texture->copyPending();
    if (std::exchange(texture->stale_, false)) upload(texture->paint_ ? texture->paint_() : texture->image_);
    setSampling(texture->smooth_ ? GL_LINEAR : GL_NEAREST);
}

void GlDevice::drawTriangles(const Renderer::Command& command, const FrameLayout& layout) {
    const ShaderProgram* custom = maskThreshold_ ? nullptr : command.program.get();
    GLuint program = custom ? programFor(custom->getVertexSource(), custom->getFragmentSource()) : 0;
    if (program == 0) program = maskThreshold_ ? maskProgram_ : plainProgram_;
    glUseProgram(program);
    const float projection[] = {
        2 / layout.world.width, 0, 0, 0, 0, 2 / layout.world.height, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
    glUniformMatrix4fv(glGetUniformLocation(program, "u_projection"), 1, GL_FALSE, projection);
    if (maskThreshold_) glUniform1f(glGetUniformLocation(program, "u_threshold"), *maskThreshold_);
    if (custom) {
        glUniform1f(glGetUniformLocation(program, "u_time"), layout.seconds);
        setUniforms(program, *custom);
    }
    bind(command.texture);
    // The frame itself stays opaque.
    const auto [source, destination] = kBlendFactors[static_cast<size_t>(command.blend)];
    glBlendFuncSeparate(source, destination, GL_ZERO, GL_ONE);
    glDrawArrays(GL_TRIANGLES, command.firstVertex, command.vertexCount);
}

void GlDevice::applyScissor(const FrameLayout& layout) {
    const auto [x, y, width, height] = toPixels(scissors_.back(), layout);
    glScissor(x, y, width, height);
}

// Each level of nesting owns one bit of the stencil buffer; a pixel shows when the bits of all open levels are set.
void GlDevice::beginStencil(const Renderer::Command& command) {
    const GLuint bit = stencilBitsUpTo(stencilDepth_ + 1) ^ stencilBitsUpTo(stencilDepth_);
    ++stencilDepth_;
    maskThreshold_ = command.alphaThreshold < 1 ? command.alphaThreshold : -1;
    glEnable(GL_STENCIL_TEST);
    glStencilMask(bit);
    glClearStencil(command.inverted ? static_cast<GLint>(bit) : 0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_ALWAYS, command.inverted ? 0 : static_cast<GLint>(bit), bit);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
}

void GlDevice::applyStencil() {
    maskThreshold_.reset();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (stencilDepth_ == 0) return glDisable(GL_STENCIL_TEST);
    const GLuint bits = stencilBitsUpTo(stencilDepth_);
    glStencilFunc(GL_EQUAL, static_cast<GLint>(bits), bits);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void GlDevice::play(const Renderer& record, const FrameLayout& layout) {
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    scissors_ = {Rect({}, layout.world)};
    const auto [x, y, width, height] = toPixels(scissors_.back(), layout);
    glViewport(x, y, width, height);
    glEnable(GL_SCISSOR_TEST);
    applyScissor(layout);
    glEnable(GL_BLEND);

    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(record.vertices().size() * sizeof(Vertex)),
                 record.vertices().data(), GL_STREAM_DRAW);
    describeAttribute(kPosition, 2, GL_FLOAT, offsetof(Vertex, position));
    describeAttribute(kColor, 4, GL_UNSIGNED_BYTE, offsetof(Vertex, color));
    describeAttribute(kTexCoord, 2, GL_FLOAT, offsetof(Vertex, uv));

    using Kind = Renderer::Command::Kind;
    for (const Renderer::Command& command : record.commands()) {
        switch (command.kind) {
            case Kind::Triangles: drawTriangles(command, layout); break;
            case Kind::PushScissor:
                scissors_.push_back(scissors_.back().intersection(command.scissor));
                applyScissor(layout);
                break;
            case Kind::PopScissor:
                if (scissors_.size() > 1) scissors_.pop_back();
                applyScissor(layout);
                break;
            case Kind::BeginStencil: beginStencil(command); break;
            case Kind::UseStencil: applyStencil(); break;
            case Kind::EndStencil:
                stencilDepth_ = std::max(stencilDepth_ - 1, 0);
                applyStencil();
                break;
        }
    }
}

std::optional<Image> GlDevice::capture(const Renderer& record, const FrameLayout& layout) {
    Image image(static_cast<int>(layout.frame.width), static_cast<int>(layout.frame.height));
    GLuint target = 0, colors = 0, stencil = 0;
    glGenTextures(1, &colors);
    glBindTexture(GL_TEXTURE_2D, colors);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    setSampling(GL_NEAREST);
    glGenRenderbuffers(1, &stencil);
    glBindRenderbuffer(GL_RENDERBUFFER, stencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, image.width, image.height);
    glGenFramebuffers(1, &target);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colors, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil);

    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        play(record, layout);
        glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &target);
    glDeleteRenderbuffers(1, &stencil);
    glDeleteTextures(1, &colors);
    if (!complete) {
        log::error("The graphics driver gives no {} by {} buffer to draw into", image.width, image.height);
        return std::nullopt;
    }

    // OpenGL hands over the bottom row first.
    const size_t row = image.width * sizeof(Color4B);
    uint8_t* const pixels = image.pixels.data();
    for (int y = 0; y < image.height / 2; ++y) {
        std::swap_ranges(pixels + y * row, pixels + (y + 1) * row, pixels + (image.height - 1 - y) * row);
    }
    image.hasAlpha = false;
    return image;
}

}  // namespace engine
