#include "ui/activities/ActivitySignInView.h"

#include "unbuilt/Unbuilt.h"

// It opens by itself, so the player is not told that it is missing.
void ActivitySignInView::open() {
    unbuilt::note("ActivitySignInView::open");
}
