/*
 * A payment result is logged once per run and its pointer left unread.
 */
#include "ui/activities/tasks/ActivityTaskViewImpl.h"

#include "unbuilt/Unbuilt.h"

void ActivityTaskViewImpl::onPayResult(void*) {
    unbuilt::note("ActivityTaskViewImpl::onPayResult");
}
