// What one LoadLibrary/FreeLibrary cycle of a DLL keeps in the process: the private bytes
// and handles after many cycles, less those after a warm-up, per cycle. A measurement for
// the README, not a test: Wine's and Windows's loaders keep some bookkeeping per load, so
// the figure is compared with a control DLL of the same toolchain.
// Usage: windows_load_cycles DLL [CYCLES [WORKBOOK]]; with a workbook, each cycle also counts
// its worksheets, so that the library's own work is part of the cycle (the control DLL
// throws and catches an exception instead).
#include <windows.h>
#include <psapi.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

struct Usage {
  double committed;     // the process's committed private memory
  double addressSpace;  // the user address space in use, views and reservations included
  DWORD handles;
  DWORD tlsSlots;       // thread-local storage slots in use, found as the next free one
};

Usage Now() {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(),
                       reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters);
  MEMORYSTATUSEX memory{};
  memory.dwLength = sizeof memory;
  GlobalMemoryStatusEx(&memory);
  DWORD handles = 0;
  GetProcessHandleCount(GetCurrentProcess(), &handles);
  const DWORD slot = TlsAlloc();
  TlsFree(slot);
  return {static_cast<double>(counters.PagefileUsage),
          static_cast<double>(memory.ullTotalVirtual - memory.ullAvailVirtual), handles, slot};
}

// One cycle: load, call the first export a host calls (when there is one) and count the
// workbook's sheets when one is given (a refused workbook measures the failure's path), unload.
bool Cycle(const wchar_t* path, const wchar_t* workbook) {
  const HMODULE dll = LoadLibraryW(path);
  if (!dll) return false;
  using VersionFn = const wchar_t*(__stdcall*)();
  if (const FARPROC f = GetProcAddress(dll, "W2HaruVersion")) {
    reinterpret_cast<VersionFn>(reinterpret_cast<void*>(f))();
  }
  using ThrowFn = int(__stdcall*)(int);
  if (const FARPROC f = GetProcAddress(dll, "ControlThrow"); f && workbook) {
    reinterpret_cast<ThrowFn>(reinterpret_cast<void*>(f))(1);
  }
  using SheetCountFn = int32_t(__stdcall*)(const wchar_t*, wchar_t*, int32_t);
  const FARPROC count = GetProcAddress(dll, "W2ExcelSheetCount");
  if (workbook && count) {
    wchar_t message[200];
    reinterpret_cast<SheetCountFn>(reinterpret_cast<void*>(count))(workbook, message, 200);
  }
  return FreeLibrary(dll) != 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fputs("usage: windows_load_cycles DLL [CYCLES]\n", stderr);
    return 2;
  }
  const int cycles = argc > 2 ? _wtoi(argv[2]) : 1000;
  const wchar_t* workbook = argc > 3 ? argv[3] : nullptr;
  for (int i = 0; i < 50; ++i) {
    if (!Cycle(argv[1], workbook)) {
      std::fprintf(stderr, "cannot load the DLL: error %lu\n", GetLastError());
      return 1;
    }
  }
  const Usage before = Now();
  for (int i = 0; i < cycles; ++i) {
    if (!Cycle(argv[1], workbook)) {
      std::fprintf(stderr, "cycle %d failed: error %lu\n", i + 1, GetLastError());
      return 1;
    }
  }
  const Usage after = Now();
  std::printf("%d cycles, per cycle: %.0f bytes committed, %.0f bytes of address space, "
              "%.2f handles, %.2f TLS slots\n",
              cycles, (after.committed - before.committed) / cycles,
              (after.addressSpace - before.addressSpace) / cycles,
              (static_cast<double>(after.handles) - before.handles) / cycles,
              (static_cast<double>(after.tlsSlots) - before.tlsSlots) / cycles);
  return 0;
}
