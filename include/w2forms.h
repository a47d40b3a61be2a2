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
 * wrapped lines of the instructions and up to four idle deflaters; at most about a megabyte
 * and a half, shared safely by every thread and released when the library is unloaded.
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

#ifdef __cplusplus
}
#endif

#endif /* W2FORMS_H */
