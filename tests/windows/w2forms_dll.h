// w2forms.dll as a Windows host sees it: loaded by LoadLibraryW, each export found by
// GetProcAddress and called through a __stdcall pointer. Nothing here links the library.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace w2win {

using CreatePdfFn = int32_t(__stdcall*)(const wchar_t* outPdfPath, const wchar_t* assetFolder,
                                        const wchar_t* packedRecords, int32_t maskSsn,
                                        wchar_t* errBuf, int32_t errBufChars);
using HaruVersionFn = const wchar_t*(__stdcall*)();
using SheetCountFn = int32_t(__stdcall*)(const wchar_t* workbookPath, wchar_t* errBuf,
                                         int32_t errBufChars);
using SheetNameFn = int32_t(__stdcall*)(const wchar_t* workbookPath, int32_t sheetIndex,
                                        wchar_t* outName, int32_t outNameChars, wchar_t* errBuf,
                                        int32_t errBufChars);
using ImportFn = int32_t(__stdcall*)(const wchar_t* workbookPath, int32_t sheetIndex,
                                     const wchar_t* outFilePath, int32_t* outRecordCount,
                                     int32_t* outBlankRows, wchar_t* errBuf, int32_t errBufChars);
using CheckWorksheetFn = int32_t(__stdcall*)(const wchar_t* workbookPath, int32_t sheetIndex,
                                             const wchar_t* outProblemsPath,
                                             int32_t* outErrorCount, int32_t* outWarningCount,
                                             wchar_t* errBuf, int32_t errBufChars);
using CheckPackedRecordsFn = int32_t(__stdcall*)(const wchar_t* packedRecords,
                                                 const wchar_t* outProblemsPath,
                                                 int32_t* outErrorCount,
                                                 int32_t* outWarningCount, wchar_t* errBuf,
                                                 int32_t errBufChars);

// The seven functions, resolved under one of their two export names.
struct Exports {
  CreatePdfFn createPdf = nullptr;
  HaruVersionFn haruVersion = nullptr;
  SheetCountFn sheetCount = nullptr;
  SheetNameFn sheetName = nullptr;
  ImportFn importToPackedFile = nullptr;
  CheckWorksheetFn checkWorksheet = nullptr;
  CheckPackedRecordsFn checkPackedRecords = nullptr;
};

enum class ExportNames { Plain, Decorated };

// w2forms.dll beside the test program, loaded once for the whole run.
HMODULE Library();
// The DLL's full path (the folder of the running program plus w2forms.dll).
std::wstring LibraryPath();
// Every export under the given names; a name that does not resolve fails the test and
// leaves its pointer null.
Exports Resolve(ExportNames names);
// The plain names, which the contract tests call through.
const Exports& Dll();

}  // namespace w2win
