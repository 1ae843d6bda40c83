#pragma once

namespace widgets {
class Widget;
}
class HistoryActor;

/// Fills the sortie layout's data panel with one general.
void setShowActorData(widgets::Widget* layout, HistoryActor& general);
