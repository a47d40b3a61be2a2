// Cell records of a worksheet substream [MS-XLS 2.4]: LABELSST, LABEL, RSTRING, NUMBER, RK,
// MULRK, BOOLERR, FORMULA with its STRING, BLANK and MULBLANK. Other records, SHRFMLA and
// ARRAY among them, carry nothing the import reads.
#include "formats/biff/sheet_cells.h"

#include <bit>
#include <cstring>

#include "formats/biff/biff_records.h"
#include "formats/biff/continued_reader.h"
#include "formats/biff/rk_number.h"
#include "formats/byte_reader.h"
#include "formats/sheet/cell_text_limit.h"

namespace w2forms::formats::biff {
namespace {

// Records that may stand between a FORMULA with a text result and its STRING record.
constexpr uint16_t ShrFmla = 0x04BC;
constexpr uint16_t Array = 0x0221;
constexpr uint16_t Table = 0x0236;

// FormulaValue [MS-XLS 2.5.133]: when the last two of the eight bytes are 0xFFFF, the first
// byte says what the formula's cached result is; otherwise the bytes are the number.
constexpr uint8_t FormulaString = 0, FormulaBoolean = 1, FormulaError = 2, FormulaEmpty = 3;

// The cell records that fill a sheet (LABELSST, NUMBER, RK, MULRK) read their fields
// through ByteReader's unchecked path once the body's length is checked: they are the hot
// path of an import.
inline uint16_t Le16(const uint8_t* p) { return ByteReader::LoadU16(p); }
inline uint32_t Le32(const uint8_t* p) { return ByteReader::LoadU32(p); }
inline uint64_t Le64(const uint8_t* p) { return ByteReader::LoadU64(p); }

class SheetReader {
 public:
  SheetReader(const SharedStrings& sst, CellSink& sink) : sst_(sst), sink_(sink) {}

  // False when the record is damaged; the error is then in error_.
  bool Cell(const Record& rec, RecordStream& more);
  bool FlushPendingFormula() {
    if (pending_) {
      if (!Room(1)) return false;
      pending_ = false;
      // A text result announced but never stored: the formula's value is not in the file.
      return Given(sink_.FormulaWithoutValue(pendingRow_, pendingCol_));
    }
    return true;
  }
  bool pending() const { return pending_; }
  WorkbookError error() const { return error_; }

 private:
  bool Damaged(WorkbookError e) {
    error_ = e;
    return false;
  }
  // The cap counts the cells given to the sink, as the table holding them would.
  bool Room(uint64_t count) {
    if (given_ + count > MaxCellsPerSheet) return Damaged(WorkbookError::TooManyCells);
    return true;
  }
  // Counts a cell given to the sink; a sink that wants no more ends the reading.
  bool Given(bool more) {
    ++given_;
    return more || Damaged(WorkbookError::BadRecord);
  }
  // A NUMBER's or a formula's eight bytes. Excel stores no NaN or infinity; such bits are
  // damage and must not become an amount. They are told by their bits before they are ever
  // a double: on the x87 merely loading a signalling NaN raises invalid operation.
  bool AddNumber(uint16_t row, uint16_t col, uint64_t bits) {
    if (IsFiniteDouble(bits)) return Given(sink_.Number(row, col, std::bit_cast<double>(bits)));
    return Given(sink_.NoValue(row, col));
  }
  bool AddRk(uint16_t row, uint16_t col, uint32_t rk) {
    if (IsFiniteRk(rk)) return Given(sink_.Number(row, col, DecodeRk(rk)));
    return Given(sink_.NoValue(row, col));
  }
  bool AddText(uint16_t row, uint16_t col, std::u16string& text) {
    return Given(sink_.Text(row, col, text));
  }
  bool String(const Record& rec, RecordStream& more);
  bool Formula(ByteReader& r, uint16_t row, uint16_t col);

  const SharedStrings& sst_;
  CellSink& sink_;
  std::u16string sharedText_;  // the shared string at hand, decoded for the sink
  uint64_t given_ = 0;
  bool pending_ = false;  // a FORMULA's text result waits for its STRING record
  uint16_t pendingRow_ = 0, pendingCol_ = 0;
  WorkbookError error_ = WorkbookError::BadRecord;
};

bool SheetReader::Formula(ByteReader& r, uint16_t row, uint16_t col) {
  const std::span<const uint8_t> value = r.Bytes(8);
  if (!r.ok()) return Damaged(WorkbookError::BadRecord);
  if (value[6] != 0xFF || value[7] != 0xFF) {
    return AddNumber(row, col, ByteReader::LoadU64(value.data()));
  }
  switch (value[0]) {
    case FormulaString:
      pending_ = true;
      pendingRow_ = row;
      pendingCol_ = col;
      return true;
    case FormulaBoolean: return Given(sink_.Boolean(row, col, value[2] != 0));
    case FormulaEmpty: {
      std::u16string empty;
      return AddText(row, col, empty);
    }
    case FormulaError: return Given(sink_.NoValue(row, col));
    // No result type Excel writes: a writer that left the result out (all eight bytes 0xFF).
    default: return Given(sink_.FormulaWithoutValue(row, col));
  }
}

bool SheetReader::String(const Record& rec, RecordStream& more) {
  if (!pending_) return true;  // a STRING without its FORMULA gives no cell
  ContinuedReader r(rec.body, &more);
  std::u16string text;
  r.XlUnicodeString(text);
  if (!r.ok()) return Damaged(WorkbookError::BadRecord);
  if (text.size() > MaxCellTextChars) return Damaged(WorkbookError::CellTextTooLong);
  pending_ = false;
  return AddText(pendingRow_, pendingCol_, text);
}

bool SheetReader::Cell(const Record& rec, RecordStream& more) {
  if (rec.type == record::String) return String(rec, more);
  if (rec.type == ShrFmla || rec.type == Array || rec.type == Table || rec.type == record::Continue)
    return true;
  if (!FlushPendingFormula()) return false;

  ByteReader r(rec.body);
  switch (rec.type) {
    case record::LabelSst: {
      if (rec.body.size() < 10) return Damaged(WorkbookError::BadRecord);
      const uint8_t* p = rec.body.data();
      const uint32_t index = Le32(p + 6);
      if (index >= sst_.size()) return Damaged(WorkbookError::BadSharedStrings);
      if (!Room(1)) return false;
      return Given(sink_.SharedText(Le16(p), Le16(p + 2), index, sst_.Text(index, sharedText_)));
    }
    case record::Label:
    case record::RString: {  // RSTRING's formatting runs follow the text and are not read
      const uint16_t row = r.U16(), col = r.U16();
      r.U16();
      if (!r.ok()) return Damaged(WorkbookError::BadRecord);
      ContinuedReader text(rec.body.subspan(6), nullptr);
      std::u16string value;
      text.XlUnicodeString(value);
      if (!text.ok()) return Damaged(WorkbookError::BadRecord);
      if (value.size() > MaxCellTextChars) return Damaged(WorkbookError::CellTextTooLong);
      if (!Room(1)) return false;
      return AddText(row, col, value);
    }
    case record::Number: {
      if (rec.body.size() < 14) return Damaged(WorkbookError::BadRecord);
      if (!Room(1)) return false;
      const uint8_t* p = rec.body.data();
      return AddNumber(Le16(p), Le16(p + 2), Le64(p + 6));
    }
    case record::Rk: {
      if (rec.body.size() < 10) return Damaged(WorkbookError::BadRecord);
      if (!Room(1)) return false;
      const uint8_t* p = rec.body.data();
      return AddRk(Le16(p), Le16(p + 2), Le32(p + 6));
    }
    case record::MulRk:
    case record::MulBlank: {
      // A row, the first column, one entry per cell (format and RK value, or format only),
      // and the last column.
      const size_t entryBytes = rec.type == record::MulRk ? 6 : 2;
      const uint16_t row = r.U16(), first = r.U16();
      if (!r.ok() || rec.body.size() < 6 || (rec.body.size() - 6) % entryBytes != 0)
        return Damaged(WorkbookError::BadRecord);
      const size_t count = (rec.body.size() - 6) / entryBytes;
      ByteReader tail(rec.body.subspan(rec.body.size() - 2));
      const uint16_t last = tail.U16();
      if (count == 0 || uint32_t{first} + count - 1 != last) return Damaged(WorkbookError::BadRecord);
      if (!Room(count)) return false;
      const uint8_t* entry = rec.body.data() + 4;  // each entry: format, then the RK value
      for (size_t i = 0; i < count; ++i, entry += entryBytes) {
        const auto col = static_cast<uint16_t>(first + i);
        const bool given = rec.type == record::MulRk
                               ? AddRk(row, col, Le32(entry + 2))
                               : Given(sink_.NoValue(row, col));
        if (!given) return false;
      }
      return true;
    }
    case record::BoolErr: {
      const uint16_t row = r.U16(), col = r.U16();
      r.U16();
      const uint8_t value = r.U8(), isError = r.U8();
      if (!r.ok()) return Damaged(WorkbookError::BadRecord);
      if (!Room(1)) return false;
      if (isError) return Given(sink_.NoValue(row, col));
      return Given(sink_.Boolean(row, col, value != 0));
    }
    case record::Blank: {
      const uint16_t row = r.U16(), col = r.U16();
      if (!r.ok()) return Damaged(WorkbookError::BadRecord);
      if (!Room(1)) return false;
      return Given(sink_.NoValue(row, col));
    }
    case record::Formula: {
      const uint16_t row = r.U16(), col = r.U16();
      r.U16();
      if (!r.ok()) return Damaged(WorkbookError::BadRecord);
      if (!Room(1)) return false;
      return Formula(r, row, col);
    }
    default: return true;
  }
}

}  // namespace

std::optional<WorkbookError> StreamSheetCells(std::span<const uint8_t> stream, uint32_t offset,
                                              const SharedStrings& sharedStrings, CellSink& sink) {
  RecordStream records(stream, offset);
  Record rec;
  if (!records.Next(rec) || rec.type != record::Bof) return WorkbookError::BadSheetOffset;
  SheetReader reader(sharedStrings, sink);
  int depth = 1;  // charts embedded in the sheet bring BOF ... EOF substreams of their own
  while (records.Next(rec)) {
    if (rec.type == record::Bof) {
      ++depth;
    } else if (rec.type == record::Eof) {
      if (--depth == 0) {
        if (!reader.FlushPendingFormula()) return reader.error();
        return std::nullopt;
      }
    } else if (depth == 1 && !reader.Cell(rec, records)) {
      return reader.error();
    }
  }
  return WorkbookError::BadRecord;  // the sheet never reached its EOF
}

Result<CellTable, WorkbookError> ReadSheetCells(std::span<const uint8_t> stream, uint32_t offset,
                                               const SharedStrings& sharedStrings) {
  CellTableSink sink(sharedStrings.size());
  if (auto failure = StreamSheetCells(stream, offset, sharedStrings, sink)) return Fail(*failure);
  sink.cells.Finish();
  return std::move(sink.cells);
}

}  // namespace w2forms::formats::biff
