#include "service/Routes.h"

namespace service {

// Each is defined in a file of its own in features/.
void addScriptVariables(Routes& routes);

void addFeatures(Routes& routes) {
    addScriptVariables(routes);
}

}  // namespace service
