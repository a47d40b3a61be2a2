// A control DLL for windows_load_cycles: built with the same toolchain and options as
// w2forms.dll (static run-time libraries, C++ with exceptions and a std::string), and
// nothing else, so that what it keeps per load is the toolchain's and the loader's share.
// ControlThrow throws and catches one exception, the toolchain's share of a call that does.
#include <stdexcept>
#include <string>

extern "C" __declspec(dllexport) int __stdcall ControlLength(const char* text) noexcept {
  try {
    return static_cast<int>(std::string(text ? text : "").size());
  } catch (...) {
    return -1;
  }
}

extern "C" __declspec(dllexport) int __stdcall ControlThrow(int value) noexcept {
  try {
    if (value >= 0) throw std::runtime_error("control");
    return value;
  } catch (const std::exception&) {
    return 1;
  }
}
