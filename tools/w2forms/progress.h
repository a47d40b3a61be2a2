// Progress of a long job, shown on standard error only when it is a terminal, so that
// scripts and pipes see nothing but the result.
#pragma once

#include <string_view>

namespace w2cli {

class Progress {
 public:
  explicit Progress(int steps);
  // Shows "[step/steps] what..." on its own line.
  void Step(int step, std::string_view what) const;
  bool shown() const { return shown_; }

 private:
  int steps_;
  bool shown_;
};

}  // namespace w2cli
