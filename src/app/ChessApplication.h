#pragma once

class ChessLayer;

/// The application object.
class ChessApplication {
public:
    /// Null until the application is made.
    static ChessApplication* getInstance();

    /// Null until the layer is made; the setters do nothing until then.
    ChessLayer* getChessLayer() const;
    void setChessLayerPointX(float x);
    void setChessLayerPointY(float y);
};
