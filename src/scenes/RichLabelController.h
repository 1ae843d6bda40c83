#pragma once

#include <string>

#include "scenes/dialogue/BaseController.h"

class RichLabelViewImp;

/// The dialogue box that is made from layout files. Give it a text, then add it to the main scene; `isShow` holds until
/// the player has read it all. A text that comes while it shows is dropped.
///
/// `kind` is a TalkPlace. `control` is the id that the hand-drawn box would send, and means nothing here.
class RichLabelController : public BaseController {
public:
    static RichLabelController* getInstance();

    bool init() override;

    /// A whole talk list.
    void setInfo(const std::string& text, int control, int kind);
    void setInfo(const std::string& text, int control, int speaker, int kind);
    void setInfo(const std::string& text, int control, int speaker, int kind, int rightSide);
    void setInfo(const std::string& text, int control, int speaker, int kind, bool atViewCentre);
    /// With a speaker of -1, or with `wholeList`, the text names its own speakers.
    void setInfo(const std::string& text, int control, int kind, bool newFormat, int speaker, bool wholeList);

    /// Not 0: the box turns its pages by itself.
    void setDelay(int delay);
    void press();
    void hide();

    RichLabelViewImp* getView() const { return view; }

private:
    RichLabelViewImp* view = nullptr;
};
