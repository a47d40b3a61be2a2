// Guarded: the one try/catch of each spreadsheet export, so that no exception reaches the host.
#pragma once

#include <new>

#include "boundary/host_floating_point.h"
#include "boundary/message_buffer.h"

namespace w2forms {

inline constexpr char16_t OutOfMemoryMessage[] =
    u"There is not enough memory to read the Excel workbook.";
inline constexpr char16_t UnexpectedFailureMessage[] =
    u"The Excel workbook could not be read because of an unexpected error.";

// Runs body and returns its result. Whatever escapes it becomes onFailure with a sentence in
// the message buffer: running out of memory says so, anything else is an unexpected error.
// Both sentences are literals, so writing them cannot fail in turn. Objects that body owns
// (a workbook, an open file) are released by their destructors as the exception leaves.
// body runs in the library's floating-point environment, and the host's is back however
// the call ends.
template <class Result, class Body>
Result Guarded(const MessageBuffer& msg, Result onFailure, Body&& body) noexcept {
  const HostFloatingPoint hostFloatingPoint;
  try {
    return body();
  } catch (const std::bad_alloc&) {
    msg.Write(OutOfMemoryMessage);
  } catch (...) {
    msg.Write(UnexpectedFailureMessage);
  }
  return onFailure;
}

}  // namespace w2forms
