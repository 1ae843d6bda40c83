#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/scene/Node.h"

namespace play {

/// The visible nodes of the running scene, in drawing order.
std::vector<engine::Node*> visibleNodes();

/// The topmost visible node of that name, or null. "Outer/Inner" looks below another node, and "Name[2]" takes the
/// third match in drawing order.
engine::Node* findNode(std::string_view path);

/// The topmost visible label that holds this text, or null. One that is exactly the text comes first. With a node,
/// only that node and the labels below it count.
engine::Node* findText(std::string_view text, engine::Node* within = nullptr);

/// Where a finger would press the node, in frame pixels.
engine::Vec2 pixelOf(const engine::Node& node);

/// The visible names and texts, for the report of a failed step.
std::string describeScene();

}  // namespace play
