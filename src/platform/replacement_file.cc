// What ReplacementFile does alike on every system: it gathers bytes in a buffer that Flush,
// each system's own, hands to the new file.
#include "platform/files.h"

#include <utility>

namespace w2forms::platform {

ReplacementFile::ReplacementFile(std::intptr_t handle, Names* names)
    : handle_(handle), names_(names) {
  buffer_.reserve(BufferBytes);
}

ReplacementFile::ReplacementFile(ReplacementFile&& other) noexcept
    : handle_(other.handle_),
      names_(other.names_),
      buffer_(std::move(other.buffer_)),
      failure_(other.failure_),
      committed_(other.committed_),
      openPending_(other.openPending_) {
  other.handle_ = ClosedHandle;
  other.names_ = nullptr;
}

bool ReplacementFile::Write(const void* bytes, size_t count) {
  if (failure_ || (handle_ == ClosedHandle && !openPending_)) return false;
  const auto* p = static_cast<const uint8_t*>(bytes);
  while (count > 0) {
    const size_t room = BufferBytes - buffer_.size();
    const size_t take = count < room ? count : room;
    buffer_.insert(buffer_.end(), p, p + take);
    p += take;
    count -= take;
    if (buffer_.size() == BufferBytes && !Flush()) return false;
  }
  return true;
}

}  // namespace w2forms::platform
