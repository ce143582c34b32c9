#pragma once
// What a picture for print says under the figure, so that a printed sheet
// tells whose it is: the pupil and when the session started,
// "山田 花子　2026-12-24 09:40".
#include <string>

#include "recording/header.h"

namespace recording {

std::string printCaption(const RecordingHeader& header);

}  // namespace recording
