// The globals substream: BOF, FILEPASS, BOUNDSHEET, SST, EOF.
//
// CODEPAGE is not needed: every BIFF8 string is UTF-16, stored either whole or "compressed"
// as the low bytes of units below U+0100, so the code page matters only to the byte strings
// of BIFF5 and older, which are refused. DATEMODE is not needed either: a date is handed on
// as the serial number the cell stores, whichever date system the workbook counts from.
#include "formats/biff/workbook_globals.h"

#include "formats/biff/biff_records.h"
#include "formats/biff/continued_reader.h"
#include "formats/byte_reader.h"

namespace w2forms::formats::biff {
namespace {

// BoundSheet8 sheet types [MS-XLS 2.4.28]: only worksheets hold the rows of an import.
// Chart sheets hold no cells; macro sheets and Visual Basic modules hold code, not data.
constexpr uint8_t WorksheetType = 0x00;
// A host lists a workbook's sheets by opening it once for the count and once for each name,
// so its sheets cost it their number squared; a payroll workbook has a few. A workbook of
// more than this is refused as too large, as its .xlsx form is.
constexpr size_t MaxSheets = 4'096;

Result<SheetEntry, WorkbookError> ReadBoundSheet(std::span<const uint8_t> body,
                                                 bool& isWorksheet) {
  ContinuedReader r(body, nullptr);
  SheetEntry sheet;
  sheet.streamOffset = r.U32();
  sheet.hidden = (r.U8() & 0x03) != 0;  // 1 hidden, 2 very hidden
  isWorksheet = r.U8() == WorksheetType;
  // ShortXLUnicodeString: an 8-bit character count, a flag byte, the characters.
  const uint8_t count = r.U8();
  const uint8_t flags = r.U8();
  r.Chars(count, (flags & 0x01) != 0, sheet.name);
  if (!r.ok()) return Fail(WorkbookError::BadRecord);
  return sheet;
}

// The BOF record at `offset` opens a BIFF8 substream of the given type.
bool IsBof(std::span<const uint8_t> stream, uint32_t offset, uint16_t substream) {
  RecordStream records(stream, offset);
  Record bof;
  if (offset >= stream.size() || !records.Next(bof) || bof.type != record::Bof) return false;
  ByteReader r(bof.body);
  r.U16();  // the version: the globals' BOF has settled it for the whole stream
  const uint16_t type = r.U16();
  return r.ok() && type == substream;
}

}  // namespace

Result<WorkbookGlobals, WorkbookError> ReadWorkbookGlobals(std::span<const uint8_t> stream) {
  RecordStream records(stream, 0);
  Record rec;
  if (!records.Next(rec) || rec.type != record::Bof) return Fail(WorkbookError::BadRecord);
  {
    ByteReader r(rec.body);
    const uint16_t version = r.U16(), type = r.U16();
    if (!r.ok()) return Fail(WorkbookError::BadRecord);
    if (version < Biff8Version) return Fail(WorkbookError::OlderVersion);
    if (type != BofWorkbookGlobals) return Fail(WorkbookError::BadRecord);
  }

  WorkbookGlobals globals;
  bool haveSst = false;
  while (records.Next(rec)) {
    switch (rec.type) {
      case record::FilePass: return Fail(WorkbookError::Encrypted);
      case record::BoundSheet: {
        bool isWorksheet = false;
        auto sheet = ReadBoundSheet(rec.body, isWorksheet);
        if (!sheet) return Fail(sheet.error());
        if (isWorksheet && globals.sheets.size() == MaxSheets) return Fail(WorkbookError::TooLarge);
        if (isWorksheet) globals.sheets.push_back(std::move(*sheet));
        break;
      }
      case record::Sst: {
        if (haveSst) break;  // a workbook has one table; a stray second one is not used
        auto sst = SharedStrings::Read(rec.body, records);
        if (!sst) return Fail(sst.error());
        globals.sharedStrings = std::move(*sst);
        haveSst = true;
        break;
      }
      case record::Eof:
        for (const SheetEntry& s : globals.sheets)
          if (!IsBof(stream, s.streamOffset, BofWorksheet))
            return Fail(WorkbookError::BadSheetOffset);
        return globals;
      default: break;
    }
  }
  return Fail(WorkbookError::BadRecord);  // the globals never reached their EOF
}

}  // namespace w2forms::formats::biff
