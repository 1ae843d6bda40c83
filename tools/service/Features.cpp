#include "service/Routes.h"

namespace service {

// Each is defined in a file of its own in features/.

void addFeatures([[maybe_unused]] Routes& routes) {}

}  // namespace service
