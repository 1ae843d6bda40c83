#pragma once

/// Asks the player for a general's new name.
class RenameLayer {
public:
    /// Already on the running scene; null when it cannot be made.
    static RenameLayer* create();

    void setActorId(int general, int type);
};
