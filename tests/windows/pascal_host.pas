{ A payroll host as a Delphi programmer writes one: the exports declared from w2forms.h with
  PWideChar, Integer and stdcall, bound statically (external) and found at run time by
  GetProcAddress under both export names, and every call made under the floating-point
  control words such hosts run with. Delphi's $1332 unmasks invalid operation, division by
  zero and overflow, so a trap inside the library would come back here as an exception;
  $007F and $027F lower the x87 precision. After each call the host's x87 control word and
  MXCSR must be as it set them and no x87 exception flag raised.

  Usage: pascal_host SOURCE_FOLDER BOOKS_FOLDER, where BOOKS_FOLDER holds what
  windows_pascal_books wrote. Prints each failure, and ends with exit code 1 after any.
  pascal_host import CONTROL_WORD BOOK OUT imports the first worksheet of BOOK to OUT under
  that x87 control word (hexadecimal), to compare with another build's file. }
program PascalHost;

{$mode delphi}
{$apptype console}
{$asmmode intel}

uses
  Windows, SysUtils, Classes;

const
  Lib = 'w2forms.dll';

function W2CreatePdf(OutPdfPath, AssetFolder, PackedRecords: PWideChar; MaskSsn: Integer;
  ErrBuf: PWideChar; ErrBufChars: Integer): Integer; stdcall; external Lib name 'W2CreatePdf';
function W2HaruVersion: PWideChar; stdcall; external Lib name 'W2HaruVersion';
function W2ExcelSheetCount(WorkbookPath, ErrBuf: PWideChar; ErrBufChars: Integer): Integer;
  stdcall; external Lib name 'W2ExcelSheetCount';
function W2ExcelSheetName(WorkbookPath: PWideChar; SheetIndex: Integer; OutName: PWideChar;
  OutNameChars: Integer; ErrBuf: PWideChar; ErrBufChars: Integer): Integer; stdcall;
  external Lib name 'W2ExcelSheetName';
function W2ExcelImportToPackedFile(WorkbookPath: PWideChar; SheetIndex: Integer;
  OutFilePath: PWideChar; var OutRecordCount, OutBlankRows: Integer; ErrBuf: PWideChar;
  ErrBufChars: Integer): Integer; stdcall; external Lib name 'W2ExcelImportToPackedFile';
{ The counts may be nil, so they are pointers here. }
function W2CheckWorksheet(WorkbookPath: PWideChar; SheetIndex: Integer;
  OutProblemsPath: PWideChar; OutErrorCount, OutWarningCount: PInteger; ErrBuf: PWideChar;
  ErrBufChars: Integer): Integer; stdcall; external Lib name 'W2CheckWorksheet';
function W2CheckPackedRecords(PackedRecords, OutProblemsPath: PWideChar;
  OutErrorCount, OutWarningCount: PInteger; ErrBuf: PWideChar; ErrBufChars: Integer): Integer;
  stdcall; external Lib name 'W2CheckPackedRecords';

type
  TCreatePdf = function(OutPdfPath, AssetFolder, PackedRecords: PWideChar; MaskSsn: Integer;
    ErrBuf: PWideChar; ErrBufChars: Integer): Integer; stdcall;
  THaruVersion = function: PWideChar; stdcall;
  TSheetCount = function(WorkbookPath, ErrBuf: PWideChar; ErrBufChars: Integer): Integer;
    stdcall;
  TSheetName = function(WorkbookPath: PWideChar; SheetIndex: Integer; OutName: PWideChar;
    OutNameChars: Integer; ErrBuf: PWideChar; ErrBufChars: Integer): Integer; stdcall;
  TImport = function(WorkbookPath: PWideChar; SheetIndex: Integer; OutFilePath: PWideChar;
    var OutRecordCount, OutBlankRows: Integer; ErrBuf: PWideChar;
    ErrBufChars: Integer): Integer; stdcall;
  TCheckWorksheet = function(WorkbookPath: PWideChar; SheetIndex: Integer;
    OutProblemsPath: PWideChar; OutErrorCount, OutWarningCount: PInteger; ErrBuf: PWideChar;
    ErrBufChars: Integer): Integer; stdcall;
  TCheckPackedRecords = function(PackedRecords, OutProblemsPath: PWideChar;
    OutErrorCount, OutWarningCount: PInteger; ErrBuf: PWideChar;
    ErrBufChars: Integer): Integer; stdcall;

  TExports = record
    Binding: string;
    CreatePdf: TCreatePdf;
    HaruVersion: THaruVersion;
    SheetCount: TSheetCount;
    SheetName: TSheetName;
    Import: TImport;
    CheckWorksheet: TCheckWorksheet;
    CheckPackedRecords: TCheckPackedRecords;
  end;

  { What a check gave: its status, its counts and the problems file's bytes ('' when the
    call failed). }
  TCheckResult = record
    Status, Errors, Warnings: Integer;
    Problems: RawByteString;
  end;

  TMode = record
    Name: string;
    X87: Word;
    Mxcsr: LongWord;
  end;

const
  { Delphi also unmasks SSE's invalid operation, division by zero and overflow ($1900). }
  Modes: array[0..3] of TMode = (
    (Name: '$1332'; X87: $1332; Mxcsr: $1900),
    (Name: '$137F'; X87: $137F; Mxcsr: $1F80),
    (Name: '$027F'; X87: $027F; Mxcsr: $1F80),
    (Name: '$007F'; X87: $007F; Mxcsr: $1F80));
  NonFiniteBooks: array[0..2] of UnicodeString = ('number.xls', 'rk.xls', 'formula.xls');
  Masked: TMode = (Name: 'masked'; X87: $137F; Mxcsr: $1F80);
  MessageChars = 400;

var
  Failures: Integer = 0;
  SourceFolder, Books: UnicodeString;
  Msg: array[0..MessageChars - 1] of WideChar;

procedure Fail(const What: string);
begin
  Inc(Failures);
  WriteLn('FAILED: ', What);
end;

procedure Check(Ok: Boolean; const What: string);
begin
  if not Ok then
    Fail(What);
end;

function X87Status: Word;
var
  W: Word;
begin
  asm
    fnstsw W
  end;
  Result := W;
end;

var
  { The words as the processor reports them once the mode is set: the x87 word's reserved
    bit 6 reads as set, so $1332 reads $1372. }
  HostX87: Word;
  HostMxcsr: LongWord;

procedure Enter(const Mode: TMode);
begin
  Set8087CW(Mode.X87);
  SetMXCSR(Mode.Mxcsr);
  HostX87 := Get8087CW;
  HostMxcsr := GetMXCSR;
end;

{ Reads the words the call left, goes back to a masked environment for this program's own
  work, and checks the words. }
procedure Leave(const Mode: TMode; const What: string);
var
  X87, Status: Word;
  Mxcsr: LongWord;
begin
  X87 := Get8087CW;
  Status := X87Status;
  Mxcsr := GetMXCSR;
  Set8087CW(Masked.X87);
  SetMXCSR(Masked.Mxcsr);
  Check(HostX87 or $40 = Mode.X87 or $40, Format('%s: x87 control word set as $%.4x', [What, HostX87]));
  Check(X87 = HostX87, Format('%s: x87 control word $%.4x after the call', [What, X87]));
  Check(Status and $3F = 0, Format('%s: x87 exception flags $%.2x raised', [What, Status and $3F]));
  Check(Mxcsr = HostMxcsr, Format('%s: MXCSR $%.4x after the call', [What, Mxcsr]));
end;

function ReadBytes(const Path: UnicodeString): RawByteString;
var
  F: TFileStream;
begin
  Result := '';
  F := TFileStream.Create(Path, fmOpenRead or fmShareDenyNone);
  try
    SetLength(Result, F.Size);
    if F.Size > 0 then
      F.ReadBuffer(Result[1], F.Size);
  finally
    F.Free;
  end;
end;

{ Field Index of each record of a packed file. }
function Fields(const PackedText: RawByteString; Index: Integer): TStringList;
var
  I, Field: Integer;
  Current: RawByteString;
begin
  Result := TStringList.Create;
  Current := '';
  Field := 0;
  for I := 1 to Length(PackedText) do
    case PackedText[I] of
      #$1E:
        begin
          if Field = Index then Result.Add(Current);
          Current := '';
          Field := 0;
        end;
      #$1F:
        begin
          if Field = Index then Result.Add(Current);
          Current := '';
          Inc(Field);
        end;
    else
      Current := Current + PackedText[I];
    end;
  if Field = Index then Result.Add(Current);
end;

function Resolve(Dll: HMODULE; Decorated: Boolean): TExports;

  function Find(const Plain, Decoration: AnsiString): Pointer;
  var
    Name: AnsiString;
  begin
    if Decorated then Name := '_' + Plain + Decoration else Name := Plain;
    Result := GetProcAddress(Dll, PAnsiChar(Name));
    Check(Result <> nil, 'GetProcAddress ' + Name);
  end;

begin
  if Decorated then Result.Binding := 'GetProcAddress, decorated'
  else Result.Binding := 'GetProcAddress, plain';
  Result.CreatePdf := Find('W2CreatePdf', '@24');
  Result.HaruVersion := Find('W2HaruVersion', '@0');
  Result.SheetCount := Find('W2ExcelSheetCount', '@12');
  Result.SheetName := Find('W2ExcelSheetName', '@24');
  Result.Import := Find('W2ExcelImportToPackedFile', '@28');
  Result.CheckWorksheet := Find('W2CheckWorksheet', '@28');
  Result.CheckPackedRecords := Find('W2CheckPackedRecords', '@24');
end;

function Static: TExports;
begin
  Result.Binding := 'external';
  Result.CreatePdf := @W2CreatePdf;
  Result.HaruVersion := @W2HaruVersion;
  Result.SheetCount := @W2ExcelSheetCount;
  Result.SheetName := @W2ExcelSheetName;
  Result.Import := @W2ExcelImportToPackedFile;
  Result.CheckWorksheet := @W2CheckWorksheet;
  Result.CheckPackedRecords := @W2CheckPackedRecords;
end;

{ One import under the mode; the packed file's bytes, or '' when it failed. }
function Import(const E: TExports; const Mode: TMode; const Book, OutPath: UnicodeString;
  const What: string; out Records: Integer): RawByteString;
var
  Result1, Blanks: Integer;
begin
  Result := '';
  Records := -1;
  Blanks := -1;
  Enter(Mode);
  try
    Result1 := E.Import(PWideChar(Book), 0, PWideChar(OutPath), Records, Blanks, Msg, MessageChars);
  except
    on X: Exception do
    begin
      Leave(Mode, What);
      Fail(What + ': ' + X.ClassName + ' ' + X.Message);
      Exit;
    end;
  end;
  Leave(Mode, What);
  if Result1 <> 1 then
    Fail(Format('%s: import gave %d: %s', [What, Result1, UTF8Encode(UnicodeString(Msg))]))
  else
    Result := ReadBytes(OutPath);
end;

{ A check of the first worksheet of Book (when Book is not '') or of PackedText under the
  mode, its problems file written to Books\problems.tsv. }
function RunCheck(const E: TExports; const Mode: TMode; const Book, PackedText: UnicodeString;
  const What: string): TCheckResult;
var
  OutPath: UnicodeString;
begin
  OutPath := Books + '\problems.tsv';
  Result.Status := -100;
  Result.Errors := -1;
  Result.Warnings := -1;
  Result.Problems := '';
  FillChar(Msg, SizeOf(Msg), 0);
  Enter(Mode);
  try
    if Book <> '' then
      Result.Status := E.CheckWorksheet(PWideChar(Book), 0, PWideChar(OutPath), @Result.Errors,
        @Result.Warnings, Msg, MessageChars)
    else
      Result.Status := E.CheckPackedRecords(PWideChar(PackedText), PWideChar(OutPath),
        @Result.Errors, @Result.Warnings, Msg, MessageChars);
  except
    on X: Exception do
    begin
      Leave(Mode, What);
      Fail(What + ': ' + X.ClassName + ' ' + X.Message);
      Exit;
    end;
  end;
  Leave(Mode, What);
  if Result.Status = 1 then
    Result.Problems := ReadBytes(OutPath);
end;

{ The check under the mode must give what it gave under masked exceptions. }
procedure CheckAsMasked(const E: TExports; const Mode: TMode; const Book,
  PackedText: UnicodeString; const Want: TCheckResult; const What: string);
var
  Got: TCheckResult;
begin
  Got := RunCheck(E, Mode, Book, PackedText, What);
  Check((Got.Status = Want.Status) and (Got.Errors = Want.Errors) and
    (Got.Warnings = Want.Warnings),
    Format('%s: gave %d with %d errors and %d warnings, not %d with %d and %d: %s',
      [What, Got.Status, Got.Errors, Got.Warnings, Want.Status, Want.Errors,
       Want.Warnings, UTF8Encode(UnicodeString(Msg))]));
  Check(Got.Problems = Want.Problems, What + ': problems file differs from the masked one''s');
end;

var
  { The checks as they came out under masked exceptions, each mode's to equal them: the
    sample, a worksheet with an error, the sample's packed records, the same with an SSN
    the SSA never issues, and each non-finite workbook. }
  SampleCheck, ErrorSheetCheck, PackedCheck, BadPackedCheck: TCheckResult;
  NonFiniteChecks: array[0..High(NonFiniteBooks)] of TCheckResult;
  SampleText, BadText: UnicodeString;

procedure Calls(const E: TExports; const Mode: TMode; const Sample: RawByteString);
var
  What, Got: string;
  R, I, K, Records: Integer;
  Name: array[0..31] of WideChar;
  Book, OutPath, Pdf, PackedText: UnicodeString;
  Expected, Box1, Names, Lines: TStringList;
  Bytes: RawByteString;
  Version: PWideChar;
begin
  What := E.Binding + ' under ' + Mode.Name;
  OutPath := Books + '\out.w2p';

  Enter(Mode);
  try
    Version := E.HaruVersion();
  except
    Version := nil;
  end;
  Leave(Mode, What + ', W2HaruVersion');
  Check((Version <> nil) and (UnicodeString(Version) = 'Corvantil 1.20'),
    What + ': W2HaruVersion');

  Book := SourceFolder + '\tests\data\import\w2_import.xls';
  Enter(Mode);
  try
    R := E.SheetCount(PWideChar(Book), Msg, MessageChars);
  except
    R := -100;
  end;
  Leave(Mode, What + ', W2ExcelSheetCount');
  Check(R = 3, Format('%s: W2ExcelSheetCount gave %d', [What, R]));

  FillChar(Name, SizeOf(Name), 0);
  Enter(Mode);
  try
    R := E.SheetName(PWideChar(Book), 0, Name, 32, Msg, MessageChars);
  except
    R := -100;
  end;
  Leave(Mode, What + ', W2ExcelSheetName');
  Check((R = 1) and (UnicodeString(PWideChar(@Name[0])) = 'Employees'),
    What + ': W2ExcelSheetName');

  Bytes := Import(E, Mode, Book, OutPath, What + ', w2_import.xls', Records);
  Check(Bytes = ReadBytes(Books + '\employees.w2p'), What + ': w2_import.xls packed file');

  Bytes := Import(E, Mode, SourceFolder + '\examples\employees.xls', OutPath,
    What + ', employees.xls', Records);
  Check(Bytes = Sample, What + ': employees.xls differs from its import under $137F');

  { The PDF of w2_import.xls's records, and a refusal. }
  PackedText := UTF8Decode(ReadBytes(Books + '\employees.w2p'));
  Pdf := Books + '\out.pdf';
  Enter(Mode);
  try
    R := E.CreatePdf(PWideChar(Pdf), PWideChar(SourceFolder + '\assets'), PWideChar(PackedText), 1,
      Msg, MessageChars);
  except
    R := -100;
  end;
  Leave(Mode, What + ', W2CreatePdf');
  Check(R = 0, Format('%s: W2CreatePdf gave %d: %s', [What, R, UTF8Encode(UnicodeString(Msg))]));
  Enter(Mode);
  try
    R := E.CreatePdf(nil, nil, nil, 0, Msg, MessageChars);
  except
    R := -100;
  end;
  Leave(Mode, What + ', W2CreatePdf refusal');
  Check((R = 10) and (UnicodeString(Msg) = 'No PDF output path was supplied.'),
    What + ': W2CreatePdf refusal');

  { The data check, on worksheets and on packed records, and a refusal. }
  CheckAsMasked(E, Mode, SourceFolder + '\examples\employees.xls', '', SampleCheck,
    What + ', W2CheckWorksheet employees.xls');
  CheckAsMasked(E, Mode, SourceFolder + '\tests\data\import\w2_import.xls', '',
    ErrorSheetCheck, What + ', W2CheckWorksheet w2_import.xls');
  CheckAsMasked(E, Mode, '', SampleText, PackedCheck, What + ', W2CheckPackedRecords');
  CheckAsMasked(E, Mode, '', BadText, BadPackedCheck,
    What + ', W2CheckPackedRecords with SSN 666');
  for K := 0 to High(NonFiniteBooks) do
    CheckAsMasked(E, Mode, Books + '\' + NonFiniteBooks[K], '', NonFiniteChecks[K],
      What + ', W2CheckWorksheet ' + NonFiniteBooks[K]);
  with RunCheck(E, Mode, '', '', What + ', W2CheckPackedRecords refusal') do
    Check((Status = 0) and (Errors = 0) and (Warnings = 0) and
      (UnicodeString(Msg) = 'There are no W-2 records to check.'),
      What + ': W2CheckPackedRecords refusal');

  { Every NaN, infinity, largest double and denormal in NUMBER, RK and FORMULA records. }
  Expected := TStringList.Create;
  Lines := TStringList.Create;
  try
    Lines.LoadFromFile(Books + '\expected.txt');
    for K := 0 to High(NonFiniteBooks) do
    begin
      Book := NonFiniteBooks[K];
      Expected.Clear;
      for I := 0 to Lines.Count - 1 do
        if Copy(Lines[I], 1, Length(Book) + 1) = Book + #9 then
          Expected.Add(Copy(Lines[I], Length(Book) + 2, MaxInt));
      Bytes := Import(E, Mode, Books + '\' + Book, OutPath, What + ', ' + Book, Records);
      if Bytes = '' then
        Continue;
      Check(Records = Expected.Count, Format('%s, %s: %d records', [What, Book, Records]));
      Names := Fields(Bytes, 10);
      Box1 := Fields(Bytes, 19);
      try
        for I := 0 to Expected.Count - 1 do
        begin
          if I >= Box1.Count then
            Break;
          Got := Names[I] + #9 + Box1[I];
          Check(Got = Expected[I],
            Format('%s, %s: record %d is "%s", not "%s"', [What, Book, I + 1, Got, Expected[I]]));
        end;
      finally
        Names.Free;
        Box1.Free;
      end;
    end;
  finally
    Expected.Free;
    Lines.Free;
  end;
end;

{ The checks' masked results, and what they must hold: the sample's warnings (box 4's rate
  is arithmetic on amounts, box 20's width is measured in the font) and no error; the
  worksheet whose headings are not the column reference's, one error. }
procedure ChecksUnderMasked(const Sample: RawByteString);
const
  { The worksheet names its rows (the headings are row 1), packed records their records. }
  Rate = 'warning'#9'box4.rate'#9'3'#9'W'#9'4'#9'1976.25'#9;
  PackedRate = 'warning'#9'box4.rate'#9'2'#9'W'#9'4'#9'1976.25'#9;
  TooLong = 'warning'#9'text.too-long'#9'4'#9'BA'#9'20'#9'CHICAGO HEIGHTS LOCAL DIST'#9;
  Headings = 'error'#9'heading.not-reference'#9'1'#9'A'#9;
  NeverIssued = 'error'#9'ssn.never-issued'#9;
var
  K: Integer;
begin
  SampleText := UTF8Decode(Sample);
  BadText := UTF8Decode(StringReplace(Sample, #$1F'900120002'#$1F, #$1F'666120002'#$1F, []));
  SampleCheck := RunCheck(Static, Masked, SourceFolder + '\examples\employees.xls', '',
    'W2CheckWorksheet employees.xls under $137F');
  with SampleCheck do
    Check((Status = 1) and (Errors = 0) and (Warnings = 10) and (Pos(Rate, Problems) > 0) and
      (Pos(TooLong, Problems) > 0),
      Format('W2CheckWorksheet employees.xls gave %d with %d errors and %d warnings:'#10'%s',
        [Status, Errors, Warnings, Problems]));
  ErrorSheetCheck := RunCheck(Static, Masked, SourceFolder + '\tests\data\import\w2_import.xls',
    '', 'W2CheckWorksheet w2_import.xls under $137F');
  with ErrorSheetCheck do
    Check((Status = 1) and (Errors = 1) and (Warnings = 0) and (Pos(Headings, Problems) = 1),
      Format('W2CheckWorksheet w2_import.xls gave %d with %d errors and %d warnings:'#10'%s',
        [Status, Errors, Warnings, Problems]));
  PackedCheck := RunCheck(Static, Masked, '', SampleText, 'W2CheckPackedRecords under $137F');
  with PackedCheck do
    Check((Status = 1) and (Errors = 0) and (Warnings = 10) and (Pos(PackedRate, Problems) > 0),
      Format('W2CheckPackedRecords on the sample gave %d with %d errors and %d warnings:'#10'%s',
        [Status, Errors, Warnings, Problems]));
  BadPackedCheck := RunCheck(Static, Masked, '', BadText, 'W2CheckPackedRecords, SSN 666');
  with BadPackedCheck do
    Check((Status = 1) and (Errors = 1) and (Warnings = PackedCheck.Warnings - 1) and
      (Pos(NeverIssued, Problems) > 0),
      Format('W2CheckPackedRecords with SSN 666 gave %d with %d errors and %d warnings:'#10'%s',
        [Status, Errors, Warnings, Problems]));
  for K := 0 to High(NonFiniteBooks) do
  begin
    NonFiniteChecks[K] := RunCheck(Static, Masked, Books + '\' + NonFiniteBooks[K], '',
      'W2CheckWorksheet ' + NonFiniteBooks[K] + ' under $137F');
    Check(NonFiniteChecks[K].Status = 1, Format('W2CheckWorksheet %s gave %d: %s',
      [NonFiniteBooks[K], NonFiniteChecks[K].Status, UTF8Encode(UnicodeString(Msg))]));
  end;
end;

function CustomMode(X87: Word): TMode;
begin
  Result.Name := Format('$%.4x', [X87]);
  Result.X87 := X87;
  Result.Mxcsr := $1F80;
end;

var
  Dll: HMODULE;
  Bindings: array of TExports;
  Sample: RawByteString;
  Records, B, M: Integer;

begin
  if (ParamCount = 4) and (ParamStr(1) = 'import') then
  begin
    Sample := Import(Static, CustomMode(StrToInt('$' + ParamStr(2))),
      UnicodeString(ParamStr(3)), UnicodeString(ParamStr(4)), 'import', Records);
    WriteLn(Records, ' records');
    if Failures > 0 then
      Halt(1);
  end;
  if ParamCount <> 2 then
  begin
    WriteLn('usage: pascal_host SOURCE_FOLDER BOOKS_FOLDER | import CONTROL_WORD BOOK OUT');
    Halt(100);
  end;
  SourceFolder := UnicodeString(ParamStr(1));
  Books := UnicodeString(ParamStr(2));
  Dll := GetModuleHandle(Lib);  { loaded for the external declarations }
  Check(Dll <> 0, 'w2forms.dll is not loaded');
  SetLength(Bindings, 2);
  Bindings[0] := Static;
  Bindings[1] := Resolve(Dll, False);
{$ifdef CPU386}
  { x64 has one calling convention and no decorated names. }
  SetLength(Bindings, 3);
  Bindings[2] := Resolve(Dll, True);
{$endif}
  { The sample imported under masked exceptions and a 64-bit significand, where the x87 and
    SSE agree: every mode must give the same bytes. }
  Sample := Import(Bindings[0], Masked, SourceFolder + '\examples\employees.xls',
    Books + '\sample.w2p', 'the sample under $137F', Records);
  Check(Pos(#$1F'900120002'#$1F, Sample) > 0, 'the sample''s SSN 900120002');
  ChecksUnderMasked(Sample);
  for B := 0 to High(Bindings) do
    for M := 0 to High(Modes) do
      Calls(Bindings[B], Modes[M], Sample);
  if Failures = 0 then
    WriteLn('every call under every control word: results and the host''s words as expected')
  else
  begin
    WriteLn(Failures, ' failures');
    Halt(1);
  end;
end.
