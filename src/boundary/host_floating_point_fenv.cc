// The host's floating-point environment on processors other than x86, through <cfenv>:
// there the one control register holds the rounding mode and the trap enables, and the
// library needs the default of both.
#include <cfenv>
#include <new>

#include "boundary/host_floating_point.h"

namespace w2forms {

HostFloatingPoint::HostFloatingPoint() noexcept {
  static_assert(sizeof(std::fenv_t) <= SavedBytes);
  std::fenv_t* saved = new (saved_) std::fenv_t;
  // Saves the environment, clears the flags and stops every trap.
  std::feholdexcept(saved);
  std::fesetround(FE_TONEAREST);
}

HostFloatingPoint::~HostFloatingPoint() {
  // The host's environment with its own flags: those this call raised are gone.
  std::fesetenv(std::launder(reinterpret_cast<const std::fenv_t*>(saved_)));
}

}  // namespace w2forms
