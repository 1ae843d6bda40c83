#pragma once

class DBufferGraphics;

/// The stack of hand-drawn screens, and the router of their input.
class Chess {
public:
    static Chess* getInstance();

    /// Null until the frame buffer is made.
    DBufferGraphics* getGraphics() const;
};
