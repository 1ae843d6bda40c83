#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/controls/talk/TalkList.h"
#include "graphics/controls/talk/TalkPager.h"
#include "graphics/controls/talk/TalkPlace.h"
#include "scenes/dialogue/BaseView.h"

namespace widgets {
class ImageView;
class Text;
}  // namespace widgets

/// The view of RichLabelController: a talk box with faces and a name plate, or a hint box without them.
class RichLabelViewImp : public BaseView {
public:
    static RichLabelViewImp* create() { return engine::create<RichLabelViewImp>(); }

    bool init() override;
    void update(float dt) override;

    void setInfo(const std::string& text, int place, int speaker, int rightSide, bool centred, bool newFormat,
                 bool wholeList);
    void setDelay(int delay) { autoDelay = delay; }
    bool turnsItsPages() const { return autoDelay != 0; }
    /// Completes the page, or turns it.
    void press();
    void hide();

    /// Shows a line on the label or, when it has colour codes, on child labels of it, one for each run.
    static void setColorString(widgets::Text* label, std::string_view text);

    const TalkList& getTalk() const { return talk; }
    /// Null after the last.
    const TalkItem* currentItem() const;
    bool isPageComplete() const { return pager && pager->complete; }

private:
    enum class BoxType { Talk, Hint };

    void close();
    void nextItem();
    void newNextItem();
    /// Moves on, and gives the next item's general. Null when the list is over or the narrator speaks.
    HistoryActor* stepToNextItem(bool unmark);

    // ---- Display
    void placeBox();
    void showTalkFace();
    void showOneFace();
    void showSlotFaces();
    void showTalkContent(const std::vector<std::string>& lines);
    void showHintContent(const std::vector<std::string>& lines);
    /// Copies the first label under `parent` until there are `count`, each a line lower.
    void provideLabels(engine::Node* parent, size_t count);
    float linePitch() const;

    TalkList talk{TalkList::Box::Layout};
    std::optional<TalkPager> pager;
    TalkPlacement placement;
    int kind = kTalkOnMap;
    BoxType boxType = BoxType::Talk;
    bool atViewCentre = false;
    bool closeRequested = false;
    int autoDelay = 0;
    int frameCounter = 0;
    int itemIndex = -1;
    std::vector<widgets::ImageView*> faceNodes;
    std::vector<widgets::Text*> lineLabels;
    float leftFaceX = 0, leftContentX = 0;  ///< as the layout has them
};
