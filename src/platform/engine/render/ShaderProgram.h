#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/base/Geometry.h"
#include "platform/engine/base/Ref.h"

namespace engine {

/// A GLSL ES 1.00 program, compiled at its first showing; one that fails is logged and draws the ordinary way.
///
/// A fragment source declares what it uses of `varying vec4 v_color`, `varying vec2 v_texCoord`,
/// `uniform sampler2D u_texture` and `uniform float u_time` (seconds). Texels, `v_color` and the output have
/// premultiplied alpha. A vertex source gets `a_position` (vec2, world space), `a_color`, `a_texCoord` and
/// `uniform mat4 u_projection`.
class ShaderProgram : public RefCounted {
public:
    /// One or more elements of `width` numbers each; a matrix is 4, 9 or 16 wide.
    struct Uniform {
        enum class Kind { Float, Int, Matrix };

        Kind kind = Kind::Float;
        size_t width = 1;
        std::vector<float> values;

        bool operator==(const Uniform&) const = default;
    };

    /// An empty vertex source is the ordinary one.
    explicit ShaderProgram(std::string fragment, std::string vertex = {})
        : fragment_(std::move(fragment)), vertex_(std::move(vertex)) {}
    static ShaderProgram* create(std::string fragment, std::string vertex = {}) {
        return engine::create<ShaderProgram>(std::move(fragment), std::move(vertex));
    }
    /// Shades of grey that keep the node's tint and opacity: the look of a disabled control.
    static ShaderProgram* grayscale();

    void setUniform(const std::string& name, float value) { setUniformValues(name, {.values = {value}}); }
    void setUniform(const std::string& name, Vec2 value) {
        setUniformValues(name, {.width = 2, .values = {value.x, value.y}});
    }
    /// A vec2, vec3, vec4 or (sixteen values) mat4.
    void setUniform(const std::string& name, std::initializer_list<float> values) {
        setUniformValues(name,
                         {values.size() > 4 ? Uniform::Kind::Matrix : Uniform::Kind::Float, values.size(), values});
    }
    void setUniformValues(const std::string& name, Uniform uniform) { uniforms_[name] = std::move(uniform); }

    const std::string& getFragmentSource() const { return fragment_; }
    const std::string& getVertexSource() const { return vertex_; }
    const std::map<std::string, Uniform>& getUniforms() const { return uniforms_; }

private:
    std::string fragment_;
    std::string vertex_;
    std::map<std::string, Uniform> uniforms_;
};

}  // namespace engine
