#pragma once

#include "graphics/Geometry.h"
#include "platform/engine/base/Immortal.h"

/// The size that the hand-drawn screens are laid out for. The feature table may change it.
inline int DESIGN_SCREEN_SIZE_X = 900;
inline int DESIGN_SCREEN_SIZE_Y = 400;

/// Fits the design size to the device, and knows the size of the screen that the frame buffer fills.
class ChessViewTool {
public:
    static ChessViewTool* getInstance();

    /// The full size is the design size, widened or heightened to the shape of the device's frame.
    void computeFullSize(float frameWidth, float frameHeight);
    DSizeF getFullSize() const { return fullSize; }
    DSizeF getScreenSize() const { return screenSize; }
    int getScreenWidth() const { return static_cast<int>(screenSize.width); }
    int getScreenHeight() const { return static_cast<int>(screenSize.height); }

    /// For menus and story scenes.
    void setScreenDefaultSize();
    /// For battles.
    void setScreenFullSize();
    void setScreenMaxSizeParam(int width, int height);
    /// Resizes the device's frame itself, up to the caps given to setScreenMaxSizeParam.
    void setScreenMaxSize(int width, int height);
    /// Only resets the frame buffer's clip.
    void setScreenSize(float width, float height);

    void setFullScreenScale(float x, float y) { fullScreenScale = {x, y}; }
    DSizeF getFullScreenScale() const { return fullScreenScale; }

    /// Whether the frame has a tablet's shape.
    bool isPAD() const;

    /// The margins between the frame's edges and what is drawn.
    DSizeF getScreenContentOffSize() const;
    DSizeF getRedeContentOffSize() const;
    DSizeF getBattleContentOffSize() const;

    /// From screen coordinates (y downward) to the scene's (y upward).
    DPointF screen2GL(DPointF point) const;
    DRectF screen2GL(DRectF rect) const;

private:
    friend ChessViewTool& engine::immortal<ChessViewTool>();
    ChessViewTool();

    void applyScreenSize(DSizeF layerSize);
    DSizeF marginsAround(int contentWidth, int contentHeight) const;

    DSizeF designSize;
    DSizeF fullSize;
    DSizeF screenSize;
    DSizeF maxSize;
    DSizeF fullScreenScale;
};
