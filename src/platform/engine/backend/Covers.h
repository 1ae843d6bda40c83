#pragma once

#include <vector>

#include "platform/engine/render/Renderer.h"

namespace engine {

/// The box around so many vertices; empty for none.
Rect boxAround(const Vertex* first, int count);

/// The places that a command paints over whole, hiding what was drawn there before: its quads that replace what is
/// there, or that are opaque at every corner and of flat colour or of a picture opaque throughout. Within `scissor`.
void addCovers(const Renderer::Command& command, const Vertex* first, const Rect& scissor, std::vector<Rect>& into);

}  // namespace engine
