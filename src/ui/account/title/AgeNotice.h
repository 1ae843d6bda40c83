#pragma once

#include "ui/common/Popup.h"

/// The age rating (shi ling ti shi) and its reasons. It takes every touch, and Back closes it.
class AgeNotice : public Popup {
public:
    enum class Manner {
        Modal,     ///< Clear.
        LikeAPage  ///< It dims the screen and counts as an open web page.
    };

    void show(engine::Node* parent, Manner manner);
    void onExit() override;

private:
    Manner manner_ = Manner::Modal;
};
