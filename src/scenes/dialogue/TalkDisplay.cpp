/*
 * Draws the current page into the loaded layout, called from update in each frame. The talk path
 * sets faces, name and lines, the hint path resizes its box and sets lines, and placeBox moves the
 * root. Labels and face nodes are found or cloned once per layout and then reused, so `faceNodes`
 * and `lineLabels` must be emptied when a new layout comes, as setInfo does. Text with colour
 * codes is cut into runs, and each run gets a child label, laid out from left to right.
 */
#include <algorithm>

#include "data/ChessData.h"
#include "data/ModConst.h"
#include "graphics/ChessViewTool.h"
#include "graphics/TextPalette.h"
#include "platform/engine/Director.h"
#include "platform/widgets/Widgets.h"
#include "scenes/dialogue/RichLabelViewImp.h"
#include "scenes/dialogue/TalkBoxPlaces.h"

using engine::Color3B;
using widgets::ImageView;
using widgets::require;
using widgets::Text;

namespace {

constexpr int kFirstPieceTag = 1000;
constexpr Color3B kWhite{255, 255, 255}, kBlack{0, 0, 0}, kListening{166, 166, 166}, kStageName{249, 241, 228};

struct Run {
    std::string text;
    std::optional<Color3B> color;
};

/// Nothing for a text without a colour code.
std::optional<std::vector<Run>> cutIntoRuns(std::string_view text) {
    // "ab[C1Fcd]e" becomes "ab" without a colour, "cd" with row 1 and column 15 of the palette,
    // and "e" without a colour.
    constexpr size_t kCodeBytes = 4;
    if (text.find("[C") == text.npos) return std::nullopt;

    std::vector<Run> runs(1);
    int row = 0, column = 0;
    const auto readDigit = [&](size_t at, std::string_view digits, int& value) {
        // A digit that is missing or unknown keeps the value of the code before it, or 0 in the
        // first code.
        if (const size_t digit = at < text.size() ? digits.find(text[at]) : text.npos; digit != text.npos)
            value = static_cast<int>(digit);
    };
    for (size_t at = 0; at < text.size(); ++at) {
        if (text.substr(at).starts_with("[C")) {
            // 'A' is 10, so the palette needs 11 rows of 16 colours.
            readDigit(at + 2, "0123456789A", row);
            readDigit(at + 3, "0123456789ABCDEF", column);
            const int rgb = kTextPalette[row][column];
            runs.push_back({{}, Color3B(rgb >> 16, rgb >> 8 & 0xFF, rgb & 0xFF)});
            at += kCodeBytes - 1;
        } else if (text[at] == ']') {
            runs.emplace_back();
        } else {
            runs.back().text += text[at];
        }
    }
    // A text that opens with a code leaves the first run empty, and one that ends in ']' the last;
    // dropped here, they take up no label.
    std::erase_if(runs, [](const Run& run) { return run.text.empty(); });
    return runs;
}

Text* pieceOf(Text* label, int tag) {
    if (auto* piece = label->getChildByTag<Text>(tag)) return piece;
    auto* piece = label->clone<Text>();
    piece->removeAllChildren();
    piece->setName("pieceLabel");
    piece->setPositionY(label->getHeight() * label->getAnchorPoint().y);
    label->addChild(piece, 0, tag);
    return piece;
}

/// A face node is named after the picture that it shows.
void showPicture(ImageView* face, const std::string& path) {
    if (face->getName() == path) return;
    face->loadTexture(path);
    face->setName(path);
}

std::string_view lineOrNothing(const std::vector<std::string>& lines, size_t index) {
    return index < lines.size() ? std::string_view(lines[index]) : std::string_view();
}

}  // namespace

void RichLabelViewImp::setColorString(Text* label, std::string_view text) {
    // Pieces are hidden, not removed, so a later text finds them again by tag; without the hiding,
    // a text with fewer runs would leave old ones on show.
    for (engine::Node* child : label->getChildren())
        if (child->getTag() >= kFirstPieceTag) child->setVisible(false);
    const auto runs = cutIntoRuns(text);
    label->setString(runs ? "" : text.empty() ? " " : std::string(text));
    if (!runs) return;

    float x = 0;
    int tag = kFirstPieceTag;
    for (const Run& run : *runs) {
        Text* piece = pieceOf(label, tag++);
        piece->setVisible(true);
        piece->setString(run.text);
        // A run without a code takes the label's own colour, so callers set that before the text.
        piece->setColor(run.color.value_or(label->getColor()));
        piece->setPositionX(x);
        x += piece->getTextSize().width;
    }
}

void RichLabelViewImp::placeBox() {
    constexpr float kSideMargin = 20, kStageDrop = 60;
    engine::Node* ground = rootNode->getChildByName("talkBG");
    if (!testNodeStatus(ground)) return;

    const DRect& box = placement.rect;
    ground->setContentSize(engine::Size(box.width, box.height));
    const ChessViewTool& view = *ChessViewTool::getInstance();
    const float fullWidth = view.getScreenSize().width * view.getFullScreenScale().width;
    const float fullHeight = view.getScreenSize().height * view.getFullScreenScale().height;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const float left = (window.width - fullWidth) / 2;

    if (modConst->IS_USING_NEW_TALK == 1)
        return rootNode->setPosition(left + (fullWidth - box.width) / 2, fullHeight / 2 - kStageDrop);

    const bool speech =
        kind == kTalkOnMap || kind == kTalkInStory || kind == kTalkInDuel || (kind == kTalkGuide && !talk.newFormat);
    float x = box.x;
    // With a full width of 800 at left 100 and a box 600 wide, the right side gives 280 and the
    // left 120.
    if (speech && (modConst->NEW_RICHLABEL != 1 || talk.newFormat))
        x = left + (placement.side > 0 ? fullWidth - box.width - kSideMargin : kSideMargin);
    // `box.y` counts down from the top: 20 on a screen 640 high gives 620.
    rootNode->setPosition(x, view.getScreenHeight() - box.y);
}

void RichLabelViewImp::showTalkFace() {
    constexpr float kNameCentreX = 245.42f;
    // Read once per layout, before showOneFace moves either node, or the layout's left places
    // would be lost.
    if (faceNodes.empty()) {
        faceNodes.push_back(require<ImageView>(rootNode, "face"));
        leftFaceX = faceNodes.front()->getPositionX();
        leftContentX = require(rootNode, "contentParent")->getPositionX();
    }
    modConst->IS_USING_NEW_TALK ? showSlotFaces() : showOneFace();

    auto* name = rootNode->getChildByName<Text>("name");
    if (!testNodeStatus(name)) return;
    name->setColor(modConst->IS_USING_NEW_TALK == 1 ? kStageName : kWhite);
    setColorString(name, talk.title);
    name->setPositionX(kNameCentreX - name->getWidth() / 2);
}

void RichLabelViewImp::showOneFace() {
    using talk_box::kRightContentX, talk_box::kRightFaceX;
    constexpr float kFaceMargin = 5;
    ImageView* face = faceNodes.front();
    showPicture(face, qvData->talkActors[0].slotText);
    const bool right = placement.side == 1;
    face->setPosition(right ? kRightFaceX : leftFaceX, kFaceMargin - placement.rect.height);
    require(rootNode, "contentParent")->setPositionX(right ? kRightContentX : leftContentX);
}

void RichLabelViewImp::showSlotFaces() {
    const TalkItem& item = *currentItem();
    const int count = std::max<int>(std::ssize(faceNodes), qvData->talkActors.size());
    // Three faces 120 wide in a box of 600 stand 240 apart, at 0, 240 and 480; the test on `count`
    // avoids a division by zero for a lone face.
    const int spacing =
        count > 1 ? static_cast<int>((placement.rect.width - faceNodes[0]->getWidth()) / (count - 1)) : 0;
    for (int i = 0; i < count; ++i) {
        if (i == std::ssize(faceNodes)) faceNodes.push_back(static_cast<ImageView*>(cloneNode(faceNodes[0], rootNode)));
        ImageView* face = faceNodes[i];
        const TalkActor& slot = qvData->talkActors[i];
        face->setVisible(slot.image && slot.actorId >= 0);
        if (!face->isVisible()) continue;

        showPicture(face, slot.slotText);
        face->setPositionX(i * spacing);
        // The slot must match in both speaker and position; the other faces are greyed as
        // listeners.
        face->setColor(slot.actorId == item.speakerId && item.position == i ? kWhite : kListening);
    }
}

float RichLabelViewImp::linePitch() const {
    return lineLabels.front()->getHeight() / 2 + 2;
}

void RichLabelViewImp::provideLabels(engine::Node* parent, size_t count) {
    if (lineLabels.empty()) lineLabels.push_back(require<Text>(parent, "content"));
    while (lineLabels.size() < count) {
        auto* label = static_cast<Text*>(cloneNode(lineLabels.front(), parent));
        // The list's size is the new label's index: with a first y of 100 and a pitch of 22, the
        // next two stand at 78 and 56.
        label->setPositionY(lineLabels.front()->getPositionY() - lineLabels.size() * linePitch());
        lineLabels.push_back(label);
    }
}

void RichLabelViewImp::showTalkContent(const std::vector<std::string>& lines) {
    provideLabels(require(rootNode, "contentParent"), lines.size());
    // Runs over the labels, not the lines, so that labels left from a longer page are blanked.
    for (size_t i = 0; i < lineLabels.size(); ++i) {
        if (!testNodeStatus(lineLabels[i])) continue;
        lineLabels[i]->setColor(kBlack);
        setColorString(lineLabels[i], lineOrNothing(lines, i));
    }
}

void RichLabelViewImp::showHintContent(const std::vector<std::string>& lines) {
    constexpr float kLeftMargin = 20, kTopMargin = 25;
    const engine::Size box(placement.rect.width, placement.rect.height);
    require(rootNode, "textBG")->setContentSize(box);
    provideLabels(rootNode, lines.size());
    for (size_t i = 0; i < lineLabels.size(); ++i) {
        // Counted from the centre: in a box of 400 by 200 the first line stands at -180, 75.
        lineLabels[i]->setPosition(kLeftMargin - box.width / 2, box.height / 2 - kTopMargin - i * linePitch());
        lineLabels[i]->setColor(kWhite);
        setColorString(lineLabels[i], lineOrNothing(lines, i));
    }
}
