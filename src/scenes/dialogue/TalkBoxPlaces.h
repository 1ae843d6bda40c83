#pragma once

/// Where the talk box with one face puts the face and the lines when the face stands on the right. On the left, the
/// layout's own places hold. The bake measures the lines against the narrower room of the two.
namespace talk_box {

inline constexpr float kRightFaceX = 321, kRightContentX = 50;

}  // namespace talk_box
