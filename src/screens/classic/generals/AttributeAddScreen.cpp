/*
 * Shares out points among five abilities of a general and keeps the changes to itself until the
 * player finishes. Button messages change `added_` and `pointsLeft_`, and painting shows the
 * general's base values with these changes on top. Only `finish` writes to the general, and only
 * once no points are left; the close button takes the same path as the confirm button. Abilities
 * are stored in units, each of which is worth `baseAbilityStep()` points on the screen.
 */
#include "screens/classic/generals/AttributeAddScreen.h"

#include <algorithm>

#include "app/Localization.h"
#include "data/ChessData.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/DImageButton.h"
#include "graphics/controls/Pictures.h"
#include "screens/classic/equipment/rules/AbilityPoints.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

struct AttributeRow {
    int ability;
    const char* label;
    int x, y;  ///< of its box
    int addX, reduceX, gradeY;
};
// The order of the rows is the order on the screen and also fixes the button ids. It differs from
// the order of the ability indices, so each row names its ability.
constexpr AttributeRow kAttributeRows[] = {
    {AbilityIndex::Power, "wuli", 100, 100, 165, 230, 110},
    {AbilityIndex::Burst, "minjie", 340, 100, 400, 475, 110},
    {AbilityIndex::Defence, "tongshuai", 100, 180, 165, 230, 187},
    {AbilityIndex::Fortune, "yunqi", 340, 180, 400, 475, 187},
    {AbilityIndex::Intelligence, "zhili", 100, 250, 165, 230, 257},
};

/// By ability index, from a row of the general table or the job table.
template <class Row>
int abilityColumn(const Row& row, int ability) {
    // The columns stand in the order of the ability indices, which every caller passes; changing
    // one order without the other would mix up the abilities.
    return std::array{row.atk, row.ints, row.def, row.burst, row.fortune}[ability];
}

// A grade is looked up by its `effect` value, not by its position in the table, and the result is
// null when no row has it.
const GradeType* findGrade(int grade) {
    return qvData->dicGrade.findIf([=](const GradeType& row) { return row.effect == grade; });
}

/// Chinese labels are spread out; an alphabet needs the room itself.
int labelSpacing(const std::string& text, int spacing) {
    return !text.empty() && static_cast<unsigned char>(text[0]) >= 0x80 ? spacing : 0;
}

}  // namespace

AttributeAddScreen::AttributeAddScreen(int general, int points)
    : Screen(ScreenId::AttributeAdd),
      row_(general - 1),
      general_(history->actor(row_)),
      pointsGiven_(general_ ? points : 0) {
    reset();
    controlInit();
}

const QVImage* AttributeAddScreen::picture(const std::string& name) {
    // The name is entered first, so each picture is loaded once and later calls return the stored
    // one. The map owns the pictures, and the buttons are given plain pointers to them.
    const auto [entry, isNew] = pictures_.try_emplace(name);
    if (isNew) entry->second = loadLayoutPicture("ui/AttributeAddScreen/" + name + ".png");
    return entry->second.get();
}

void AttributeAddScreen::controlInit() {
    const auto button = [this](int id, const std::string& name, int x, int y) {
        addControl<DImageButton>(DPoint(x, y), id, picture(name + "_normal"), picture(name + "_selected"),
                                 picture(name + "_disabled"));
    };
    addControl<DImageButton>(DPoint(550, 15), kClose, picture("close"));
    // The third row gets 40 for its add button and 50 for its reduce button. Five rows end at 90,
    // just below `kReset`, so a sixth would collide with the buttons for the whole screen.
    int id = 0;
    for (const AttributeRow& row : kAttributeRows) {
        button(id, "add", row.addX, row.y + 3);
        button(id + kReduce, "reduce", row.reduceX, row.y + 3);
        id += kRowIds;
    }
    button(kReset, "reset", 120, 330);
    button(kConfirm, "sure", 400, 330);
}

void AttributeAddScreen::onMessage(Message* message) {
    const int id = message->type - DImageButton::kReleased;
    if (id == kReset) reset();
    if (id == kConfirm || id == kClose) finish();
    // Example: id 50 gives row 50 / 20 = 2, and the remainder 10 marks the reduce button, so one
    // unit is taken away. The lower bound keeps out messages whose type lies below `kReleased`.
    if (id >= 0 && id < kReset && id % kReduce == 0)
        change(kAttributeRows[id / kRowIds].ability, id % kRowIds == 0 ? 1 : -1);
    // A last half step can still be spent.
    if (pointsLeft_ > 0) pointsLeft_ = std::max(pointsLeft_, baseAbilityStep());
}

void AttributeAddScreen::reset() {
    added_ = {};
    pointsLeft_ = pointsGiven_;
}

int AttributeAddScreen::baseValue(int ability) const {
    return general_ ? general_->baseAbility(ability) + added_[ability] : 0;
}

void AttributeAddScreen::change(int ability, int units) {
    const int step = baseAbilityStep();
    // Adding needs a full step of points. Reducing stops at the general's value in the hero table,
    // which is in points while the base value is in units: with a step of 2 and a table value of
    // 78, 40 units (80) may drop to 39 (78) but no further. Reducing gives the points back, so
    // they can be moved to another ability.
    const bool allowed =
        units > 0 ? pointsLeft_ >= step : baseValue(ability) * step > abilityColumn(qvData->dicHero[row_], ability);
    if (!allowed) return;
    added_[ability] += units;
    pointsLeft_ -= units * step;
}

// Nothing happens while points are left, so neither button can close the screen early. Reduced
// abilities carry negative units and are lowered by the same call.
void AttributeAddScreen::finish() {
    if (pointsLeft_ > 0) return;
    for (int ability = 0; general_ && ability < AbilityIndex::kCount; ++ability)
        raiseBaseAbility(*general_, ability, added_[ability]);
    // A second button may report before the screen has gone.
    added_ = {};
    // A reset that still arrives after this finds no points to hand out again.
    pointsGiven_ = 0;
    removeScreen(this, true);
}

void AttributeAddScreen::onPaint(DBufferGraphics* graphics) {
    graphics->drawImage(picture("bg"), 50, 10);
    graphics->resetFont();
    graphics->setColor_R_G_B(255, 255, 255).drawString(qvData->dicHero[row_].name, 100, 75);
    for (const AttributeRow& row : kAttributeRows) {
        const std::string label = LL(row.label);
        graphics->drawImage(picture("box"), row.x, row.y);
        graphics->drawString(label, row.x + 5, row.y + 10, labelSpacing(label, 10));
        graphics->drawString(std::to_string(baseValue(row.ability) * baseAbilityStep()), row.x + 100, row.y + 10);
    }
    const std::string caption = LL("shengyufenpeidian");
    graphics->drawString(caption, 380, 280, labelSpacing(caption, 3));
    graphics->setFont(kFont16);
    graphics->drawString(std::to_string(pointsLeft_), 500, 280, 3);
    for (const AttributeRow& row : kAttributeRows)
        paintGrade(graphics, row.ability, row.x + 180, row.gradeY, row.y + 10);
    graphics->resetFont();
    // The controls are painted last, so the background does not cover the buttons.
    Screen::onPaint(graphics);
}

// The growth grade of the general's first job, and the grade that the value reaches when that is another.
void AttributeAddScreen::paintGrade(DBufferGraphics* graphics, int ability, int x, int y, int arrowY) {
    const Table<GradeType>& grades = qvData->dicGrade;
    if (grades.empty()) return;
    const int grade = abilityColumn(qvData->dicJob[qvData->dicHero[row_].jobid], ability);
    // The job's grade is adjusted by the current base value, changes included, so the display
    // follows each press.
    const int reached = HistoryActor::adjustAbility(grade, baseValue(ability));
    const GradeType* own = findGrade(grade);
    if (own) graphics->drawString(own->display, x - 10, y);
    if (reached == grade) return;
    // The second grade appears only when both rows are found, but the arrow below is drawn for any
    // difference.
    if (const GradeType* other = findGrade(reached); own && other) graphics->drawString(other->display, x + 15, y);
    graphics->drawImage(picture(reached < grade ? "arrows2" : "arrows1"), x + 5, arrowY);
}
