#include "service/Routes.h"

namespace service {

// Each is defined in a file of its own in features/.
void addTreasureHunt(Routes& routes);
void addScriptVariables(Routes& routes);

void addFeatures(Routes& routes) {
    addTreasureHunt(routes);
    addScriptVariables(routes);
}

}  // namespace service
