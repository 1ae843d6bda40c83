#pragma once

#include <vector>

#include "platform/engine/render/Renderer.h"

namespace engine {

/// The box around so many vertices; empty for none.
Rect boxAround(const Vertex* first, int count);

/// The places that a command paints over whole, hiding what was drawn there before: its quads that replace what is
/// there, or that are opaque at every corner and of flat colour or of a picture opaque throughout. Within `scissor`.
void addCovers(const Renderer::Command& command, const Vertex* first, const Rect& scissor, std::vector<Rect>& into);

/// A place that a command darkens evenly, as a gloom over a battle: there, what was drawn before keeps that share of
/// its colour.
struct Shade {
    Rect place;
    float keeps = 1;
};

/// The places that a command shades, when all that it draws is quads of flat black, each of one alpha throughout,
/// laid over what is there. Within `scissor`.
void addShades(const Renderer::Command& command, const Vertex* first, const Rect& scissor, std::vector<Shade>& into);

/// Whether what the command draws may be darkened by darkening its colours instead: so it may for a plain command
/// that lays its colour over what is there, adds it, or replaces it.
bool takesShade(const Renderer::Command& command);

}  // namespace engine
