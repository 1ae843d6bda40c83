#pragma once

class ImageSlots;

/// The battle sheets of the generals, read again where a change of job or skin may have left them out of date.
namespace unit_sheets {

/// Reads the general's sheets of that kind ("mov", "atk", "spc") again, unless each of the slots still holds the
/// picture of the file that the general would now be shown from, as that file is.
void refresh(ImageSlots& slots, int actorId, const char* kind);

}  // namespace unit_sheets
