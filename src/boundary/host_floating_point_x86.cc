// The host's floating-point environment on x86 and x86-64: the x87 unit and SSE each have
// their own control word and flags, and a host can set either (a Delphi program sets the
// x87 one, a C runtime may set MXCSR).
#include <cstdint>
#include <new>

#include "boundary/host_floating_point.h"

namespace w2forms {
namespace {

// FNSTENV's 28-byte image in 32-bit form [Intel SDM vol. 1, 8.1.10]: control word, status
// word (the flags), tag word, and the last instruction's and operand's addresses.
struct X87Environment {
  uint16_t control, unused0, status, unused1, tag, unused2;
  uint32_t instruction;
  uint16_t selector, opcode;
  uint32_t operand;
  uint16_t operandSelector, unused3;
};
static_assert(sizeof(X87Environment) == 28);

struct Saved {
  X87Environment x87;
  uint32_t mxcsr;
};

// Every exception masked, a 64-bit significand, round to nearest: the x87 word that a
// MinGW program and Linux start with, under which long double gives the same results on
// both.
constexpr uint16_t LibraryX87Control = 0x037F;
// Every exception masked, round to nearest, denormals kept (neither flush to zero nor
// denormals are zero): IEEE arithmetic in SSE, the state both systems start a thread with.
constexpr uint32_t LibraryMxcsr = 0x1F80;

}  // namespace

HostFloatingPoint::HostFloatingPoint() noexcept {
  static_assert(sizeof(Saved) <= SavedBytes);
  Saved* saved = new (saved_) Saved;
  // FNSTENV stores the whole x87 environment, flags included, and then masks every x87
  // exception; FNCLEX drops any pending flag so that loading our control word cannot trap.
  asm volatile("fnstenv %0" : "=m"(saved->x87) : : "memory");
  asm volatile("stmxcsr %0" : "=m"(saved->mxcsr) : : "memory");
  asm volatile("fnclex\n\tfldcw %0" : : "m"(LibraryX87Control) : "memory");
  asm volatile("ldmxcsr %0" : : "m"(LibraryMxcsr) : "memory");
}

HostFloatingPoint::~HostFloatingPoint() {
  const Saved* saved = std::launder(reinterpret_cast<const Saved*>(saved_));
  // FLDENV gives back the host's control word and its flags as they were, so the flags this
  // call raised are gone; the x87 stack is empty at a call's end, as it was at its start.
  asm volatile("fldenv %0" : : "m"(saved->x87) : "memory");
  asm volatile("ldmxcsr %0" : : "m"(saved->mxcsr) : "memory");
}

}  // namespace w2forms
