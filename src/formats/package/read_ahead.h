// Inflating a large part on a second thread, a few chunks ahead of its parse, so that
// inflate and the XML tokeniser run side by side instead of taking turns.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace w2forms::formats::package {

// Whether a second thread would find a processor of its own: the process may run on more
// than one, and the system's load leaves one of them idle. A thread that has to share a
// processor shortens nothing and still costs the copies and hand-overs of its chunks.
bool ProcessorToSpare();

// Reads a source of chunks ahead of its consumer. The source answers as PartReader::Read
// does: a count of bytes, 0 at the end, -1 on a failure. Read gives the same answers in the
// same order, each chunk's bytes unchanged; after the 0 or -1 it gives that again without
// asking the source. While the thread runs only it calls the source, and once Stop has
// returned nothing does, so the source's state may then be read by the caller. What the
// source throws on the thread (std::bad_alloc, when a failure's message cannot be stored)
// is thrown by Read in its turn, as it would have been without the thread.
class ReadAhead {
 public:
  using Source = std::function<long(char* buffer, size_t capacity)>;

  // Every call of the source asks for chunkBytes. When no thread can be started (or its
  // chunks cannot be allocated) Read calls the source itself, one chunk at a time.
  ReadAhead(Source source, size_t chunkBytes);
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;
  ~ReadAhead();

  // The source's next answer, its bytes copied into buffer, which holds chunkBytes.
  long Read(char* buffer);
  // Ends the thread, which at most finishes the chunk it is inflating.
  void Stop();

  bool threaded() const { return threaded_; }

  // Inflate outruns the parse, so the thread finds the ring full after nearly every chunk
  // and sleeps; woken only once the parse has taken all but kRefillAt, it refills the rest
  // at one go. A sleep and a wake-up cost both threads far more than a chunk's hand-over
  // (on a virtual machine each wake-up interrupts another processor), so the ring is long:
  // sixteen chunks (2 MiB) wake the thread once for fifteen; four woke it once for three,
  // which cost 2 % more CPU time.
  static constexpr int kSlots = 16;
  static constexpr int kRefillAt = 1;

 private:
  struct Slot {
    std::unique_ptr<char[]> bytes;
    long length = 0;
  };

  void Run();

  Source source_;
  size_t chunkBytes_;
  bool threaded_ = false;
  Slot slots_[kSlots];
  std::mutex mutex_;
  std::condition_variable filledOne_;  // the consumer waits on it
  std::condition_variable freedOne_;   // the thread waits on it
  int filled_ = 0;         // slots holding an answer not yet read
  bool stopping_ = false;  // the thread is to end
  bool threadWaits_ = false;    // the thread sleeps until the ring is down to kRefillAt
  bool consumerWaits_ = false;  // the consumer sleeps until a slot is filled
  std::exception_ptr thrown_;  // what the source threw, in place of its last answer
  // The consumer's own.
  int nextRead_ = 0;       // the slot Read takes next
  bool ended_ = false;     // the source gave its 0 or -1...
  long last_ = 0;          // ...which Read then repeats
  std::thread thread_;
};

}  // namespace w2forms::formats::package
