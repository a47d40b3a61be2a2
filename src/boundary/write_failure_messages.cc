// The system's reasons in the host's words, in one switch: a new reason without words here is
// a compiler warning.
#include "boundary/write_failure_messages.h"

#include <charconv>

namespace w2forms {

std::u16string WriteFailureSentence(const platform::WriteFailure& failure) {
  using platform::SystemReason;
  switch (failure.reason) {
    case SystemReason::FolderMissing: return u"The folder does not exist.";
    case SystemReason::AccessDenied: return u"Permission to write there was denied.";
    case SystemReason::DiskFull: return u"The disk is full.";
    case SystemReason::ReadOnlyDisk: return u"The disk is read-only.";
    case SystemReason::NameTooLong: return u"The file name is too long.";
    case SystemReason::IsAFolder: return u"The path names a folder.";
    case SystemReason::NotAFile: return u"The path names a device, not a file.";
    case SystemReason::InputOutput: return u"The disk reported an input/output error.";
    case SystemReason::LinkNotTrusted:
      return u"The path is a link that another user made in a shared folder, which is not followed.";
    case SystemReason::LinkDangling: return u"The path is a link that leads to no file.";
    case SystemReason::LinkLoops: return u"The path is a link that leads round in a loop.";
    case SystemReason::IsAnInput: return u"The path names a file that this call reads, which would be lost.";
    case SystemReason::Other: break;
  }
  char digits[8];
  const auto end = std::to_chars(digits, digits + sizeof digits, failure.systemCode, 16).ptr;
  return u"The system reported error 0x" + std::u16string(digits, end) + u".";
}

}  // namespace w2forms
