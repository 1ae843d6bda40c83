#pragma once

/// The hub of the generals.
class CharactorDetailsViewNew {
public:
    /// Opens it.
    static CharactorDetailsViewNew* getInstance();
};
