// The host's floating-point environment, kept aside for the length of one exported call.
#pragma once

#include <cstddef>

namespace w2forms {

// A payroll host may run with floating-point exceptions unmasked (Delphi's x87 control word
// $1332 traps invalid operation, division by zero and overflow) or with the x87 precision
// lowered to 24 bits. Inside the library neither may change a result or raise a trap, and
// the host must find its environment as it left it. While one of these lives, every
// exception is masked, rounding is to nearest with the precision the library's arithmetic
// assumes and no flag is raised; its end clears the flags the call raised and gives back
// the host's control words and its own flags. One per call, on the caller's thread.
class HostFloatingPoint {
 public:
  HostFloatingPoint() noexcept;
  ~HostFloatingPoint();
  HostFloatingPoint(const HostFloatingPoint&) = delete;
  HostFloatingPoint& operator=(const HostFloatingPoint&) = delete;

 private:
  // The processor's own image of the environment (host_floating_point_*.cc says which).
  static constexpr size_t SavedBytes = 64;
  alignas(16) unsigned char saved_[SavedBytes];
};

}  // namespace w2forms
