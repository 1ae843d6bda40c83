#pragma once

namespace engine {
class Node;
}

/// The scale at which a view that drops to the middle of the screen, as `dropIn` places it, keeps its top below the
/// texts that float over the game's frame, such as the place name at the frame's top, given the scale at which the
/// whole view fits the screen. For such a text it shrinks to no less than seven tenths of that scale.
float scaleBelowFrameTexts(const engine::Node& view, float fitted);
