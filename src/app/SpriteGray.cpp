/*
 * Greys a node or its whole subtree by setting one shared shader program, and undoes it by setting
 * a null one.
 */
#include "app/SpriteGray.h"

#include "platform/engine/render/ShaderProgram.h"
#include "platform/engine/scene/Node.h"
#include "platform/engine/system/Log.h"

using engine::Node;

namespace {

// The weights add up to 1, so white stays white, while pure red becomes a grey of 0.299.
constexpr const char* kGrayFragment = R"(
    varying vec2 v_texCoord;
    uniform sampler2D u_texture;
    void main() {
        vec4 pixel = texture2D(u_texture, v_texCoord);
        gl_FragColor = vec4(vec3(dot(pixel.rgb, vec3(0.299, 0.587, 0.114))), pixel.a);
    })";

}  // namespace

void addSpriteGray(Node* node) {
    // It has no uniforms of its own, so one program serves every node.
    static const engine::Ref<engine::ShaderProgram> program = engine::ShaderProgram::create(kGrayFragment);
    if (node) node->setShaderProgram(program);
}

void removeSpriteGray(Node* node) {
    // This replaces whatever program the node has, not just the grey one.
    if (node) node->setShaderProgram(nullptr);
}

void addSpriteGrayAndChild(Node* node, int skipIndex) {
    if (!node) return;
    addSpriteGray(node);
    for (int index = 0; Node * child : node->getChildren()) {
        engine::log::debug("child:{}", child->getChildrenCount());
        // The recursion leaves out `skipIndex`, so only a direct child of the first node can be
        // skipped; -1 matches none, as `index` starts at 0.
        if (index++ != skipIndex) addSpriteGrayAndChild(child);
    }
}

void removeSpriteGrayAndChild(Node* node, int skipIndex) {
    if (!node) return;
    removeSpriteGray(node);
    for (int index = 0; Node * child : node->getChildren()) {
        if (index++ != skipIndex) removeSpriteGrayAndChild(child);
    }
}
