/* w2forms: print Form W-2 employee copies to PDF and import W-2 data from Excel workbooks.
 *
 * Strings are NUL-terminated UTF-16. Every function returns an integer result and, on
 * failure, writes an English sentence into the caller's message buffer.
 *
 * The message buffer: errBuf points to errBufChars characters of the caller's. A function
 * writes it only as its comment below says; a null errBuf or an errBufChars below 1 means
 * no message is wanted. A message longer than errBufChars - 1 characters is cut there, and
 * the buffer is always NUL-terminated.
 *
 * Threads: no call changes what a later call does, so calls on different threads at the
 * same time are safe, as long as they do not write the same output file or message buffer.
 * W2CreatePdf keeps, for the calls after it, the three backgrounds as it encoded them (by
 * each file's path, size and modification time, so a changed file is read again), the
 * wrapped lines of the instructions, the instructions' fixed text as it deflated it (a few
 * KB for each of up to four namings of its fonts) and up to four idle deflaters; at most
 * about a megabyte and a half, shared safely by every thread and released when the library
 * is unloaded.
 * Each call does its work on the caller's thread, except that an import of a large .xlsx
 * or .ods worksheet inflates it on a second thread beside the parse when a processor is to
 * spare for it (the process may run on more than one and the system's load leaves one
 * idle); the call starts that thread and has ended it before it returns.
 *
 * Workbook files: an .xls workbook is mapped into memory while a call reads it. Windows
 * keeps other programs from cutting the file short meanwhile; on POSIX systems a program
 * that truncates the file in place during the call makes the process receive SIGBUS, as
 * with any mapped file, so replace a workbook by writing a new file and renaming it.
 *
 * Output files: the PDF and the packed record file are written under a hidden name beside
 * their path, readable by their owner only, and take the replaced file's permissions (or a
 * new file's usual ones) as they are renamed over it; a failed call removes the hidden file.
 * A process killed during the write can leave it behind (".w2forms-<hex>.tmp"), so a host
 * that may be stopped by a signal should let a running call end first. A path that is a
 * link is followed only where Linux's protected-symlinks rule would follow it (in a sticky
 * folder that everyone may write to, a link of the caller's own or of the folder's owner),
 * a link to nothing is refused, and so is a path that names the call's own input (the
 * workbook, or one of the three backgrounds), however it is spelt.
 *
 * Packed records: records are separated by U+001E and the 60 fields of a record by U+001F,
 * with nothing after the last record or field. Field k of a record is column k of the
 * import worksheet, A (0) to BH (59): 0 Void, 1 employee SSN (box a), 2 EIN (b), 3 to 8
 * employer name, address lines 1 and 2, city, state, ZIP (c), 9 control number (d), 10 to
 * 13 first name, initial, last name, suffix (e), 14 to 18 address lines 1 and 2, city,
 * state, ZIP (f), 19 to 26 boxes 1 to 8, 27 box 9, 28 box 10, 29 and 30 box 11, 31 to 38
 * box 12a to 12d as code and amount pairs, 39 to 41 the three box 13 check boxes, 42 to 45
 * box 14 lines 1 to 4, 46 to 52 the first state and local row (state, employer's state ID,
 * boxes 16 to 20) and 53 to 59 the second. A packed record file holds the same characters
 * in UTF-8 without a byte-order mark. The column reference (docs/columns.md, installed as
 * share/doc/w2forms/columns.md) says what each field holds and how it prints.
 *
 * Box 14b (the 2026 form's "Treasury tipped occupation code") has no field of its own: a
 * box 14 line whose text starts with "14b" followed by a blank or a colon ("14b 102",
 * "14b: 102 305") prints what follows that prefix in box 14b, and every other box 14 line
 * prints in box 14a. The import writes the codes of the worksheet's optional column BI as
 * such a line, into the first empty box 14 line. */
#ifndef W2FORMS_H
#define W2FORMS_H

/* The version of this interface and of the library that carries it. */
#define W2FORMS_VERSION_MAJOR 1
#define W2FORMS_VERSION_MINOR 20
#define W2FORMS_VERSION_PATCH 0

#include <stdint.h>

#ifdef _WIN32
#  include <wchar.h>
typedef wchar_t w2_char16;
#  define W2_CALL __stdcall
#  ifdef W2FORMS_BUILDING
#    define W2_API /* exported by name in w2forms.def */
#  else
#    define W2_API __declspec(dllimport)
#  endif
#else
#  ifdef __cplusplus
typedef char16_t w2_char16;
#  else
#    include <uchar.h>
typedef char16_t w2_char16;
#  endif
#  define W2_CALL
#  define W2_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
#  define W2_NOEXCEPT noexcept /* C++ sees the same promise the definitions make */
extern "C" {
#else
#  define W2_NOEXCEPT
#endif

/* Status codes of W2CreatePdf. */
#define W2_PDF_OK 0
#define W2_PDF_NO_OUTPUT_PATH 10
#define W2_PDF_NO_ASSET_FOLDER 11
#define W2_PDF_NO_RECORDS 12
#define W2_PDF_IMAGING_UNAVAILABLE 13
#define W2_PDF_DOCUMENT_NOT_CREATED 14
#define W2_PDF_SAVE_FAILED 20
#define W2_PDF_GENERATION_FAILED 21
#define W2_PDF_UNEXPECTED_FAILURE 22

/* Writes one PDF on US legal paper with an instructions page and a copies page per record.
 * packedRecords: packed records as above. maskSsn non-zero shows only the last four SSN
 * digits. Returns a W2_PDF_ status. The message buffer is emptied on entry and holds a
 * sentence whenever the status is not W2_PDF_OK. */
W2_API int32_t W2_CALL W2CreatePdf(const w2_char16* outPdfPath, const w2_char16* assetFolder,
                                   const w2_char16* packedRecords, int32_t maskSsn,
                                   w2_char16* errBuf, int32_t errBufChars) W2_NOEXCEPT;

/* The library's version banner; a constant string owned by the library. */
W2_API const w2_char16* W2_CALL W2HaruVersion(void) W2_NOEXCEPT;

/* The number of worksheets of a workbook, or -1: an Excel .xls or .xlsx workbook, an
 * OpenDocument .ods spreadsheet, or a .csv, .tsv or .txt text file, which is one worksheet
 * named after the file. The file's content, not its name, decides how it is read. Writes the
 * message buffer only when it returns -1. Each call opens the workbook anew. */
W2_API int32_t W2_CALL W2ExcelSheetCount(const w2_char16* workbookPath, w2_char16* errBuf,
                                         int32_t errBufChars) W2_NOEXCEPT;

/* Copies the name of worksheet sheetIndex (0-based) into outName, cut to outNameChars - 1
 * characters and terminated like a message; 1 on success, else 0. Writes the message
 * buffer only when it returns 0. Each call opens the workbook anew. */
W2_API int32_t W2_CALL W2ExcelSheetName(const w2_char16* workbookPath, int32_t sheetIndex,
                                        w2_char16* outName, int32_t outNameChars,
                                        w2_char16* errBuf, int32_t errBufChars) W2_NOEXCEPT;

/* Writes every non-blank row after the heading row of one worksheet as a record of a packed
 * record file (UTF-8). 1 when at least one record was written, else 0. The counts of
 * records and of skipped blank rows go to outRecordCount and outBlankRows when they are not
 * null. Writes the message buffer only when it returns 0. A row with box 14b codes in
 * column BI and all four box 14 lines filled fails the import, with a message naming the
 * row, and writes no file (an earlier one stays as it was). */
W2_API int32_t W2_CALL W2ExcelImportToPackedFile(const w2_char16* workbookPath,
                                                 int32_t sheetIndex,
                                                 const w2_char16* outFilePath,
                                                 int32_t* outRecordCount,
                                                 int32_t* outBlankRows, w2_char16* errBuf,
                                                 int32_t errBufChars) W2_NOEXCEPT;

/* The data check: the form's rules over a worksheet (as W2ExcelImportToPackedFile would
 * read it) or over packed records (as W2CreatePdf would print them), the same rules the
 * w2forms command's check applies. Each writes every problem it finds to a problems file
 * at outProblemsPath, replaced whole and only when it is complete, and returns 1, with the
 * counts of errors and of warnings in outErrorCount and outWarningCount (when not null);
 * a sheet or text without a problem gives an empty file and 0 and 0. An error means the
 * W-2 would print wrongly or not at all: a host should not print the records before it is
 * mended. On failure (no path, a workbook that cannot be read, a worksheet without a row of
 * data, the file not written) returns 0 with both counts 0 and writes the message buffer,
 * which it writes only then.
 *
 * The problems file: UTF-8 without a byte-order mark, one problem a line, each line ending
 * in a line feed, seven fields separated by tabs (a tab or line break inside a field is
 * written as a blank; a field that does not apply is empty):
 *   1 severity: "error" or "warning";
 *   2 the rule's code, stable from release to release (below);
 *   3 the worksheet row as a spreadsheet numbers it (1 is the heading row), or for packed
 *     records the record's number from 1;
 *   4 the column letter, A to BH, or BI for a worksheet's box 14b codes (field k of a
 *     packed record is column k);
 *   5 the W-2 box of that column ("a", "12b", "15"; "Void" for column A);
 *   6 the value as read, a social security number shown only by its last four digits;
 *   7 the sentence: what is wrong, then "; expected: " and what the form expects.
 * Problems come in row order, each row's in column order; the heading row's first.
 *
 * Rule codes. Of the heading row (worksheets only): heading.not-reference (most headings
 * are not the reference's, error), heading.data-in-row-1 (row 1 holds an employee, error),
 * heading.column-inserted, heading.column-missing and heading.columns-swapped (a column
 * added, left out or moved: the later values would print in the wrong boxes, error),
 * heading.worded-otherwise (in their places, worded otherwise, warning), heading.empty
 * (warning). Of all records: columns.shifted (every record's values stand columns away from
 * their places, error), row.template-example (the template's example employee left in place,
 * error). Of one record: void.marked; ssn.missing, ssn.not-nine-digits, ssn.padded (a text
 * of 7 or 8 digits that the import pads with zeros), ssn.hyphens, ssn.never-issued,
 * ssn.example-range; ein.missing, ein.not-nine-digits, ein.padded, ein.hyphen,
 * ein.example-prefix, ein.unassigned-prefix; value.missing; state.unknown; zip.missing,
 * zip.not-us, zip.padded; amount.invalid; box9.ignored; box12.no-code, box12.unknown-code,
 * box12.lower-case, box12.no-amount; box13.unclear; box14b.codes (a box 14b line's codes are
 * not one or two of three digits); box3.over-wage-base (boxes 3 and 7 above
 * the 2026 wage base of $184,500), box4.rate (not 6.2 %), box6.rate (not 1.45 %, plus 0.9 %
 * above $200,000); box15.no-state, box15.no-state-id; cell.number-with-decimals and
 * cell.number-truncated (a number cell in a text column, worksheets only);
 * cell.formula-without-value (a formula whose result the workbook does not hold, which the
 * import reads as empty, worksheets only, error); text.line-break,
 * text.not-in-code-page, text.too-long (measured as the copy fits it). */

/* Checks worksheet sheetIndex (0-based) of any workbook W2ExcelSheetCount reads. */
W2_API int32_t W2_CALL W2CheckWorksheet(const w2_char16* workbookPath, int32_t sheetIndex,
                                        const w2_char16* outProblemsPath, int32_t* outErrorCount,
                                        int32_t* outWarningCount, w2_char16* errBuf,
                                        int32_t errBufChars) W2_NOEXCEPT;

/* Checks packed records, the text W2CreatePdf takes. */
W2_API int32_t W2_CALL W2CheckPackedRecords(const w2_char16* packedRecords,
                                            const w2_char16* outProblemsPath,
                                            int32_t* outErrorCount, int32_t* outWarningCount,
                                            w2_char16* errBuf, int32_t errBufChars) W2_NOEXCEPT;

#ifdef __cplusplus
}
#endif

#endif /* W2FORMS_H */
