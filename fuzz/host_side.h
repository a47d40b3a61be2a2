// What the whole-call fuzz targets share: they stand where the host stands, so they speak
// UTF-16 paths and texts to the exports and keep their files in one scratch folder.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "w2forms.h"

namespace w2fuzz {

// A folder of its own for the life of the process, so parallel workers never share a file.
inline const std::filesystem::path& ScratchDir() {
  struct Dir {
    std::filesystem::path path;
    Dir() {
      std::string tmpl = (std::filesystem::temp_directory_path() / "w2fuzz-XXXXXX").string();
      if (!mkdtemp(tmpl.data())) std::abort();
      path = tmpl;
    }
    ~Dir() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Dir dir;
  return dir.path;
}

// Bytes to UTF-16 the way a lenient host would: well-formed UTF-8 sequences as their code
// points, every other byte as the code point of the same value. Stops at a NUL, as the
// exports read NUL-terminated strings.
inline std::u16string LenientUtf16(const uint8_t* data, size_t size) {
  std::u16string out;
  for (size_t i = 0; i < size && data[i] != 0;) {
    const uint8_t b = data[i];
    const int tail = b >= 0xF0 && b < 0xF5 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : 0;
    uint32_t cp = b;
    bool ok = tail > 0;
    if (ok) {
      cp = b & (0x3F >> tail);
      for (int k = 1; k <= tail && ok; ++k) {
        if (i + k >= size || (data[i + k] & 0xC0) != 0x80) ok = false;
        else cp = (cp << 6) | (data[i + k] & 0x3F);
      }
      // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
      if (ok && ((tail == 2 && cp < 0x800) || (tail == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
                 (cp >= 0xD800 && cp <= 0xDFFF)))
        ok = false;
    }
    if (!ok) {
      out.push_back(char16_t(b));
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      out.push_back(char16_t(0xD800 + ((cp - 0x10000) >> 10)));
      out.push_back(char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      out.push_back(char16_t(cp));
    }
    i += size_t(tail) + 1;
  }
  return out;
}

// A path under the scratch folder as the host hands it over (ASCII, so plain widening).
inline std::u16string HostPath(const std::filesystem::path& path) {
  const std::string s = path.string();
  return std::u16string(s.begin(), s.end());
}

inline std::u16string Message(const w2_char16* buf) { return std::u16string(buf); }

inline std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// A broken promise of the exports: say which, then stop the way the fuzzer notices.
[[noreturn]] inline void Fail(const char* what, const std::u16string& message = {}) {
  std::fprintf(stderr, "contract broken: %s; message: ", what);
  for (char16_t c : message) std::fputc(c < 0x80 ? char(c) : '?', stderr);
  std::fputc('\n', stderr);
  __builtin_trap();
}

// Well-formed UTF-8, as the host decodes the files the library writes.
inline bool IsUtf8(const std::string& bytes) {
  for (size_t i = 0; i < bytes.size();) {
    const auto b = uint8_t(bytes[i]);
    const int tail = b < 0x80 ? 0 : b >= 0xC2 && b < 0xE0 ? 1 : b >= 0xE0 && b < 0xF0 ? 2
                     : b >= 0xF0 && b < 0xF5 ? 3 : -1;
    if (tail < 0 || (tail > 0 && i + tail >= bytes.size())) return false;
    uint32_t cp = tail == 0 ? b : b & (0x3F >> tail);
    for (int k = 1; k <= tail; ++k) {
      const auto c = uint8_t(bytes[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    if ((tail == 2 && cp < 0x800) || (tail == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += size_t(tail) + 1;
  }
  return true;
}

}  // namespace w2fuzz
