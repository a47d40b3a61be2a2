// The chunks pass through a ring of slots: the thread fills the free ones in turn, the
// consumer copies them out in the same turn and frees them.
#include "formats/package/read_ahead.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <system_error>
#include <utility>

#if defined(__linux__)
#include <sched.h>
#endif

namespace w2forms::formats::package {

bool ProcessorToSpare() {
  unsigned processors = std::thread::hardware_concurrency();
#if defined(__linux__)
  // The processors this process may run on, which a container or taskset may narrow.
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    processors = static_cast<unsigned>(CPU_COUNT(&allowed));
  }
#endif
  if (processors < 2) return false;
#if defined(_WIN32)
  return true;
#else
  // The load counts the threads running or waiting to run, this parse's own among them.
  double load = 0;
  if (getloadavg(&load, 1) != 1) return true;
  return load + 1 <= processors;
#endif
}

ReadAhead::ReadAhead(Source source, size_t chunkBytes)
    : source_(std::move(source)), chunkBytes_(chunkBytes) {
  try {
    // Left unset: every byte is written by the source before it is read.
    for (Slot& s : slots_) s.bytes.reset(new char[chunkBytes]);
    thread_ = std::thread(&ReadAhead::Run, this);
  } catch (const std::bad_alloc&) {
  } catch (const std::system_error&) {
  }
  // Without its chunks or its thread, Read inflates in the caller's turn as before.
  threaded_ = thread_.joinable();
  if (!threaded_) {
    for (Slot& s : slots_) s.bytes.reset();
  }
}

ReadAhead::~ReadAhead() { Stop(); }

void ReadAhead::Stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  freedOne_.notify_one();
  thread_.join();
}

void ReadAhead::Run() {
  int write = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      if (filled_ == kSlots && !stopping_) {
        threadWaits_ = true;
        freedOne_.wait(lock, [this] { return stopping_ || filled_ <= kRefillAt; });
        threadWaits_ = false;
      }
      if (stopping_) return;
    }
    Slot& slot = slots_[write];
    try {
      slot.length = source_(slot.bytes.get(), chunkBytes_);
    } catch (...) {  // an exception must not end the process from this thread
      thrown_ = std::current_exception();
      slot.length = -1;
    }
    const bool end = slot.length <= 0;
    bool wake;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++filled_;
      wake = consumerWaits_;
    }
    if (wake) filledOne_.notify_one();
    if (end) return;
    write = (write + 1) % kSlots;
  }
}

long ReadAhead::Read(char* buffer) {
  if (ended_) return last_;
  if (!threaded_) {
    const long n = source_(buffer, chunkBytes_);
    if (n <= 0) {
      ended_ = true;
      last_ = n;
    }
    return n;
  }
  {
    std::unique_lock<std::mutex> lock(mutex_);
    if (filled_ == 0) {
      consumerWaits_ = true;
      filledOne_.wait(lock, [this] { return filled_ > 0; });
      consumerWaits_ = false;
    }
  }
  // The thread leaves a filled slot alone until it is freed below.
  const Slot& slot = slots_[nextRead_];
  const long n = slot.length;
  if (n > 0) {
    std::memcpy(buffer, slot.bytes.get(), static_cast<size_t>(n));
  } else {
    ended_ = true;
    last_ = n;
  }
  bool wake;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    --filled_;
    wake = threadWaits_ && filled_ <= kRefillAt;
  }
  if (wake) freedOne_.notify_one();
  nextRead_ = (nextRead_ + 1) % kSlots;
  // The thread set it before it gave its last answer, and has stopped since.
  if (ended_ && thrown_) std::rethrow_exception(std::exchange(thrown_, nullptr));
  return n;
}

}  // namespace w2forms::formats::package
