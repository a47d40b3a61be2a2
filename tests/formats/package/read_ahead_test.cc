// The read-ahead thread against sources that count their calls: every answer passes through
// in order, and the thread never runs more than its slots ahead of the consumer.
#include "formats/package/read_ahead.h"

#include <gtest/gtest.h>

#if defined(__linux__)
#include <sched.h>
#endif

#include <atomic>
#include <new>
#include <string>
#include <vector>

namespace w2forms::formats::package {
namespace {

constexpr size_t kChunk = 64;

// Chunk i holds i + 1 bytes of the letter 'a' + i (a short read each time), until `chunks`
// have been given; then the source ends with `end` (0, or -1 for a failure).
struct CountingSource {
  int chunks;
  long end;
  std::atomic<int> calls{0};

  long operator()(char* buffer, size_t capacity) {
    const int i = calls++;
    if (i >= chunks) return end;
    const size_t n = std::min<size_t>(static_cast<size_t>(i) + 1, capacity);
    std::fill(buffer, buffer + n, static_cast<char>('a' + i % 26));
    return static_cast<long>(n);
  }
};

TEST(ReadAhead, GivesEveryAnswerOfTheSourceInOrderAndRepeatsItsEnd) {
  for (const long end : {0L, -1L}) {
    SCOPED_TRACE(end);
    CountingSource source{40, end};
    ReadAhead ahead([&](char* b, size_t n) { return source(b, n); }, kChunk);
    EXPECT_TRUE(ahead.threaded());
    std::vector<char> buffer(kChunk);
    for (int i = 0; i < 40; ++i) {
      ASSERT_EQ(ahead.Read(buffer.data()), std::min<long>(i + 1, kChunk)) << "chunk " << i;
      EXPECT_EQ(std::string(buffer.data(), std::min<size_t>(i + 1, kChunk)),
                std::string(std::min<size_t>(i + 1, kChunk), static_cast<char>('a' + i % 26)));
    }
    EXPECT_EQ(ahead.Read(buffer.data()), end);
    EXPECT_EQ(ahead.Read(buffer.data()), end);
    ahead.Stop();
    EXPECT_EQ(source.calls, 41);  // the end was asked for once
  }
}

TEST(ReadAhead, WhatTheSourceThrowsOnTheThreadIsThrownByRead) {
  CountingSource source{3, 0};
  ReadAhead ahead(
      [&](char* b, size_t n) -> long {
        if (source.calls == 3) throw std::bad_alloc();
        return source(b, n);
      },
      kChunk);
  std::vector<char> buffer(kChunk);
  for (long n = 1; n <= 3; ++n) ASSERT_EQ(ahead.Read(buffer.data()), n);
  EXPECT_THROW(ahead.Read(buffer.data()), std::bad_alloc);
  EXPECT_EQ(ahead.Read(buffer.data()), -1);  // a failure from then on, thrown once
}

TEST(ReadAhead, StoppingEarlyLeavesTheRestOfTheSourceUnread) {
  // A source that would never end: a thread that read on without bound would never stop.
  CountingSource endless{1 << 30, 0};
  {
    ReadAhead ahead([&](char* b, size_t n) { return endless(b, n); }, kChunk);
    std::vector<char> buffer(kChunk);
    ASSERT_EQ(ahead.Read(buffer.data()), 1);
    ASSERT_EQ(ahead.Read(buffer.data()), 2);
  }  // the destructor stops the thread
  // Two chunks read, the slots filled behind them, and at most one more being inflated.
  EXPECT_LE(endless.calls, 2 + ReadAhead::kSlots + 1);
}

#if defined(__linux__)
// A process held to one processor (a container's share, taskset) has none to spare, however
// many the machine has.
TEST(ProcessorToSpare, NoneWhereTheProcessMayRunOnOneProcessorOnly) {
  cpu_set_t before;
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  int first = 0;
  while (!CPU_ISSET(first, &before)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  const bool spare = ProcessorToSpare();
  ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
  EXPECT_FALSE(spare);
}
#endif

}  // namespace
}  // namespace w2forms::formats::package
