#pragma once

enum LOADSAVETYPE : int { GAMESAVE = 0, GAMELOAD = 1 };

/// The save screen made from a UI package.
class GameSave {
public:
    static GameSave* getInstance();
    void setShowTypeAndShow(LOADSAVETYPE type);
};
