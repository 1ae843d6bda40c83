#pragma once

/// The key codes that hand-drawn screens and controls receive.
enum GameKey : int {
    kKeyOther = 0,
    kKeyBack = 1,
    kKeyShift = 2,
    /// The arrows, which move through the rows of a choice.
    kKeyUp = 3,
    kKeyDown = 4,
    kKeySpace = ' ',
    kKeyH = 'H',
    kKeyL = 'L',
    kKeyM = 'M',
    kKeyS = 'S',
    kKeyEnter = '\r',
    /// The number keys 1 to 9 keep their characters.
    kKeyDigit1 = '1',
    kKeyDigit9 = '9',
};
