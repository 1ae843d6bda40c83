/*
 * Reloads the hall of fame's heroes and lists each with a face, name and story.
 */
#include "ui/codex/HallOfFameViewImpl.h"

#include "data/ChessData.h"
#include "platform/widgets/Widgets.h"
#include "state/FaceNumber.h"

bool HallOfFameViewImpl::init() {
    qvData->getDicFameHero();
    openLayout("HallOfFame.csb", {.zOrder = ORDER_SCREEN, .mask = true});
    onClick("Button_close", [this] { close(); });
    auto* list = part<widgets::ListView>("ListView_heroes");
    list->removeAllItems();
    for (const ActorAttr& hero : qvData->dicFamehero) {
        // Records without a name are passed over, so the list may have fewer rows than the table.
        if (hero.name.empty()) continue;
        widgets::Widget* row = widgets::require(widgets::loadLayout("HallOfFameRow.csb"), "Panel_hero");
        // The row has to leave the layout it was loaded with before the list can take it, since a
        // widget has one parent at a time.
        row->removeFromParent();
        widgets::require(row, "Image_face")->setIcon(facePicture(static_cast<int16_t>(hero.face_id)));
        widgets::require(row, "Text_name")->setText(hero.getActorName());
        widgets::require(row, "Text_info")->setText(hero.info);
        list->pushBackCustomItem(row);
    }
    return true;
}
