#pragma once

class DBufferGraphics;
class QVControl;

/// Draws one cell of a list in place of its icon and text, and hears what the player does there.
class CellItem {
public:
    enum Code { kLongPressed = 3, kChosen = 5 };

    virtual ~CellItem() = default;
    virtual void onPaint(DBufferGraphics* g, int x, int y, int width, int height) = 0;
    virtual void notify(int code, int row, int column, QVControl* list) = 0;

    /// Only an enabled item can be chosen.
    bool enabled = true;
    /// The screen's own number for it.
    int itemId = -1;
};

/// The item of one kind of list.
template <class List>
class CellItemOf : public CellItem {
public:
    virtual void onMessage(int code, int row, int column, List* list) = 0;

private:
    void notify(int code, int row, int column, QVControl* list) final {
        onMessage(code, row, column, static_cast<List*>(list));
    }
};
