#pragma once

namespace engine {
class Node;
}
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

    /// The main scene, parent of the game's layers.
    engine::Node* getSceneBySelf() const;
};
