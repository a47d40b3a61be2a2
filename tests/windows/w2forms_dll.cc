#include "windows/w2forms_dll.h"

#include <gtest/gtest.h>

namespace w2win {
namespace {

// GetProcAddress gives a FARPROC; the host knows the real type of each name.
template <typename Fn>
Fn Find(HMODULE dll, const char* name) {
  FARPROC p = GetProcAddress(dll, name);
  EXPECT_NE(p, nullptr) << "export " << name << " not found";
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(p));
}

}  // namespace

std::wstring LibraryPath() {
  wchar_t self[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path(self, n);
  return path.substr(0, path.find_last_of(L"\\/") + 1) + L"w2forms.dll";
}

HMODULE Library() {
  static const HMODULE dll = LoadLibraryW(LibraryPath().c_str());
  return dll;
}

Exports Resolve(ExportNames names) {
  Exports e;
  const HMODULE dll = Library();
  EXPECT_NE(dll, nullptr) << "LoadLibraryW failed with error " << GetLastError();
  if (!dll) return e;
  const bool plain = names == ExportNames::Plain;
  e.createPdf = Find<CreatePdfFn>(dll, plain ? "W2CreatePdf" : "_W2CreatePdf@24");
  e.haruVersion = Find<HaruVersionFn>(dll, plain ? "W2HaruVersion" : "_W2HaruVersion@0");
  e.sheetCount = Find<SheetCountFn>(dll, plain ? "W2ExcelSheetCount" : "_W2ExcelSheetCount@12");
  e.sheetName = Find<SheetNameFn>(dll, plain ? "W2ExcelSheetName" : "_W2ExcelSheetName@24");
  e.importToPackedFile = Find<ImportFn>(
      dll, plain ? "W2ExcelImportToPackedFile" : "_W2ExcelImportToPackedFile@28");
  e.checkWorksheet =
      Find<CheckWorksheetFn>(dll, plain ? "W2CheckWorksheet" : "_W2CheckWorksheet@28");
  e.checkPackedRecords = Find<CheckPackedRecordsFn>(
      dll, plain ? "W2CheckPackedRecords" : "_W2CheckPackedRecords@24");
  return e;
}

const Exports& Dll() {
  static const Exports e = Resolve(ExportNames::Plain);
  return e;
}

}  // namespace w2win
