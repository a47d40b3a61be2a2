// The one place where a failed PDF generation becomes a status and a message.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "boundary/haru_error_state.h"
#include "boundary/message_buffer.h"

namespace w2forms {

inline constexpr int32_t StatusGenerationFailed = 21;
inline constexpr int32_t StatusUnexpectedFailure = 22;

// v as lower-case hexadecimal without leading zeros ("0" for 0).
std::u16string Hex(uint32_t v);

// Runs body, which returns the call's status. A standard exception becomes status 21 with
// its own (ASCII) text; anything else becomes status 22 with libHaru's last error codes.
template <class Body>
int32_t GuardGeneration(const MessageBuffer& msg, const HaruErrorState& haru, Body&& body) noexcept {
  try {
    return body();
  } catch (const std::exception& e) {
    try {
      const std::string what = e.what();
      msg.Write(std::u16string(what.begin(), what.end()));
    } catch (...) {
      msg.Write(u"There is not enough memory to create the PDF.");
    }
    return StatusGenerationFailed;
  } catch (...) {
    try {
      msg.Write(u"LibHaru PDF generation failed (error 0x" + Hex(haru.errorNo) + u", detail 0x" +
                Hex(haru.detailNo) + u").");
    } catch (...) {
      msg.Write(u"LibHaru PDF generation failed.");
    }
    return StatusUnexpectedFailure;
  }
}

}  // namespace w2forms
