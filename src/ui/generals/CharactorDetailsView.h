#pragma once

/// The older screen of the generals.
class CharactorDetailsView {
public:
    /// Opens it.
    static CharactorDetailsView* getInstance();
};
