// GenerationError: a failure that ends PDF generation, carrying the sentence the host sees.
// Only the PDF entry point's guard catches it.
#pragma once

#include <stdexcept>

namespace w2forms {

class GenerationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace w2forms
