// The .xlsx import's own streaming path with the reader's caps lifted, for the memory figure
// at 1,000,000 rows only: such a sheet passes the caps that keep a hostile package from
// exhausting the machine (a 1 GiB part, 16 million cells, a 64 MiB packed file), so
// W2ExcelImportToPackedFile refuses it. The rows go through the same pieces as the import: the worksheet streamed
// into a RowAssembler, the blank-row test, RowToW2Record and the packed file writer.
//
//   import_uncapped BOOK.xlsx OUT.packed
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "formats/ooxml/xlsx_reader.h"
#include "import/packed_file_export.h"
#include "import/row_assembler.h"
#include "import/row_to_record.h"
#include "platform/files.h"
#include "platform/text_conversion.h"
#include "record/packed_file_writer.h"

namespace {

using namespace w2forms;

class Export final : public import::RowConsumer {
 public:
  explicit Export(PackedFileWriter& writer) : writer_(writer) {}
  bool Row(const import::Sheet& sheet, int row) override {
    if (row == 0) return true;
    blanks += row - next_;
    next_ = row + 1;
    if (import::IsBlankRow(sheet, row)) {
      ++blanks;
      return true;
    }
    // As the import, a row whose box 14b codes find no box 14 line ends the run.
    if (!import::RowToW2Record(sheet, row, record_)) return false;
    return writer_.Add(record_) == PackedAdd::Added;
  }
  long blanks = 0;

 private:
  PackedFileWriter& writer_;
  W2Record record_;
  int next_ = 1;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: import_uncapped BOOK.xlsx OUT.packed\n");
    return 2;
  }
  const uint64_t unbounded = UINT64_MAX / 4;
  auto file = platform::InputFile::Open(platform::Utf8ToUtf16(argv[1]));
  if (!file) return 1;
  formats::package::PackageLimits limits;
  limits.partBytes = limits.totalBytes = limits.cells = unbounded;
  auto reader = formats::ooxml::XlsxReader::Open(
      std::make_unique<platform::InputFile>(std::move(file.value())), limits);
  if (!reader) return 1;
  auto writer = PackedFileWriter::Create(platform::Utf8ToUtf16(argv[2]));
  if (!writer) return 1;
  writer->SetMaxBytes(UINT64_MAX);  // past the bound a 32-bit host can read back
  Export rows(writer.value());
  import::RowAssembler assembler(rows);
  if (reader.value()->StreamSheet(0, assembler) || assembler.ended() ||
      assembler.Finish() != import::StreamOutcome::Read) {
    std::fprintf(stderr, "import_uncapped: the sheet was not read\n");
    return 1;
  }
  std::printf("%d records, %ld blank rows\n", writer->recordCount(), rows.blanks);
  return writer->Commit() ? 1 : 0;
}
