#pragma once

/// The treasure hunt (xun long tan bao).
class XunLongTanBaoController {
public:
    /// Opens it.
    static XunLongTanBaoController* getInstance();
};
