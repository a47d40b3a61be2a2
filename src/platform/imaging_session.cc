// Imaging start-up and shut-down for this platform.
#include "platform/imaging_session.h"

namespace w2forms::platform {

ImagingSession::ImagingSession() : started_(true) {}

ImagingSession::~ImagingSession() = default;

}  // namespace w2forms::platform
