// Text written into an XML element or attribute by the command's workbook writers.
#pragma once

#include <string>

namespace w2cli {

// Text for an XML element or attribute; the control characters XML 1.0 forbids are left out.
inline std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r') out += c;
    }
  }
  return out;
}

}  // namespace w2cli
