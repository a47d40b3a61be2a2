// The spreadsheet exports' sentences, in one switch: a new ImportErrorCode without words
// here is a compiler warning.
#include "boundary/import_messages.h"

#include "boundary/write_failure_messages.h"
#include "platform/text_conversion.h"

#include <string>

namespace w2forms {

using import::ImportErrorCode;

std::u16string ImportMessage(const import::ImportError& error) {
  switch (error.code) {
    case ImportErrorCode::NoWorkbookPath: return u"No Excel file was selected.";
    case ImportErrorCode::NotAWorkbookName: return u"Choose an Excel .xls or .xlsx workbook, an OpenDocument .ods spreadsheet, or a .csv, .tsv or .txt file.";
    case ImportErrorCode::LoadFailed:
      // The fixed part ends in one blank, and the reader's text follows it in the ANSI code
      // page.
      return u"Excel could not open the workbook. " +
             platform::AnsiToWide(error.readerReason ? *error.readerReason
                                                     : "Unknown LibXL error");
    case ImportErrorCode::SheetMissing: return u"The selected worksheet does not exist.";
    case ImportErrorCode::SheetNotOpened:
      // The reader's reason follows as a second sentence, so a clerk knows what is wrong.
      return u"The selected worksheet could not be opened." +
             (error.readerReason ? u" " + platform::AnsiToWide(*error.readerReason) : u"");
    case ImportErrorCode::NoOutputPath: return u"No temporary import output path was provided.";
    case ImportErrorCode::OutputNotCreated:
      return u"The temporary Excel import file could not be created." +
             (error.writeFailure ? u" " + WriteFailureSentence(*error.writeFailure) : u"");
    case ImportErrorCode::OutputNotWritten:
      return u"The temporary Excel import file could not be written." +
             (error.writeFailure ? u" " + WriteFailureSentence(*error.writeFailure) : u"");
    case ImportErrorCode::OutputTooLarge:
      return u"The W-2 records of this worksheet would make the temporary Excel import file "
             u"larger than 64 MB, which is more than one import can hold.";
    case ImportErrorCode::Box14bNoFreeLine: {
      const std::string row = std::to_string(error.row.value_or(0));
      return u"Row " + std::u16string(row.begin(), row.end()) +
             u" has a box 14b code in column BI, but its four box 14 lines (columns AQ to AT) "
             u"are all filled, so the code has no line to print in. Leave one of them empty.";
    }
    case ImportErrorCode::NoDataRows:
      return u"No W-2 data rows were found. The first row should contain column headings and "
             u"W-2 data should begin on the second row.";
  }
  return u"The Excel workbook could not be read because of an unexpected error.";
}

}  // namespace w2forms
