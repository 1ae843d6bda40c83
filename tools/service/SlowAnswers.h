#pragma once

#include <functional>

namespace service {

/// Hears, from every service of the process, each slow answer (`Service::Fault::Slow`) by the ports of its connection,
/// the caller's and the service's, as its wait begins, with `sendNow`, which ends the wait, and with none as it ends.
/// A client in the same process whose ticks wait for every answer, as a headless run's, has it sent once it waits for
/// nothing else: then no call of its own can come meanwhile to be answered first, and the rest of the wait is idle. A
/// test that sets a wait of its own (`Service::setSlowAnswersWait`) plays on through it, and is told of a hold instead
/// (`Service::tellHolds`).
using SlowAnswersHearer = std::function<void(int callerPort, int servicePort, std::function<void()> sendNow)>;
void tellSlowAnswers(SlowAnswersHearer hearer);

}  // namespace service
