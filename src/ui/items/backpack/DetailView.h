#pragma once

#include "platform/ui/Ui.h"

struct CuriosData;
struct GoodData;

/// The panel of a backpack page that shows the chosen record. It owns none of the objects that it fills; a part that
/// the package lacks is left out.
class DetailView {
public:
    /// Once, with the page's "view_info".
    void loadDetailView(ui::Component* component);
    void setDetailView(const GoodData& data);
    void setCuriosDetailView(const CuriosData& data);

private:
    ui::Component* root = nullptr;
    ui::Component* iconButton = nullptr;
    ui::Object* expImage = nullptr;
    ui::Loader* iconLoader = nullptr;
    ui::List* sectionList = nullptr;
    ui::Object* amountLabel = nullptr;
    ui::Object* nameLabel = nullptr;
    ui::Object* expLabel = nullptr;
    ui::Component* attrBlock = nullptr;
    ui::Component* infoBlock = nullptr;
    ui::Component* troopBlock = nullptr;
    ui::Object* troopHeading = nullptr;
    ui::Object* effectCaption = nullptr;
    ui::Object* effectValue = nullptr;
    ui::Object* kindLabel = nullptr;
    ui::Object* seidLabel = nullptr;
    ui::Object* infoLabel = nullptr;
    ui::Object* troopLabel = nullptr;
    ui::Object* kmzLabel = nullptr;
};
