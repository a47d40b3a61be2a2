// Zips for the reader's tests.
#include "formats/package/zip_builder.h"

#include <minizip/zip.h>
#include <zlib.h>

#include <stdexcept>

#include "support/test_support.h"

namespace w2test {

// Negative window bits give bare deflate data without zlib's header and checksum, the form a zip
// entry holds. With final false the stream is flushed to a byte boundary without a last block, so
// a caller can append bytes that an inflater takes as the next block.
std::string RawDeflate(const std::string& data, bool final) {
  z_stream z{};
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2");
  // deflate is called just once, so the whole output has to fit: deflateBound covers a finished
  // stream, and 16 bytes are added to it.
  std::string out(deflateBound(&z, data.size()) + 16, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&z, final ? Z_FINISH : Z_FULL_FLUSH);
  // A finish that ran out of room would return Z_OK instead of Z_STREAM_END, and input left over
  // would mean a cut stream.
  if (status != (final ? Z_STREAM_END : Z_OK) || z.avail_in != 0) throw std::runtime_error("deflate");
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

namespace {

// Turns a minizip status into an exception, so a test never goes on with a half-written package.
void Check(int status, const char* what) {
  if (status != ZIP_OK) throw std::runtime_error(what);
}

// Writes the mimetype if given, then the parts in the order of the map, then the raw part last.
// minizip opens its file by path, so the package is made in a temporary directory and read back.
std::string BuildPackage(const std::string* mimetype, const Parts& parts, const RawPart* raw) {
  TempDir dir;
  const std::string path = (dir / "package.zip").string();
  zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (!zf) throw std::runtime_error("zipOpen64");
  zip_fileinfo info{};
  if (mimetype) {
    // Stored, first, without an extra field: the type then stands at a fixed offset.
    Check(zipOpenNewFileInZip64(zf, "mimetype", &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 0),
          "zipOpenNewFileInZip64");
    // The content starts at byte 38, after a local header of 30 bytes and the 8 letters of the
    // name.
    Check(zipWriteInFileInZip(zf, mimetype->data(), static_cast<unsigned>(mimetype->size())),
          "zipWriteInFileInZip");
    Check(zipCloseFileInZip(zf), "zipCloseFileInZip");
  }
  for (const auto& [name, content] : parts) {
    Check(zipOpenNewFileInZip64(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0),
          "zipOpenNewFileInZip64");
    Check(zipWriteInFileInZip(zf, content.data(), static_cast<unsigned>(content.size())),
          "zipWriteInFileInZip");
    Check(zipCloseFileInZip(zf), "zipCloseFileInZip");
  }
  if (raw) {
    // Given data wins even when it is an empty string, which makes an entry with no bytes at all.
    const std::string deflated = raw->data ? *raw->data : raw->stored ? raw->content : RawDeflate(raw->content);
    // In raw mode minizip writes the bytes as they come and only records the method, so data need
    // not be valid deflate.
    Check(zipOpenNewFileInZip2_64(zf, raw->name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                  raw->stored ? 0 : Z_DEFLATED, raw->stored ? 0 : Z_BEST_COMPRESSION,
                                  /*raw=*/1, /*zip64=*/0),
          "zipOpenNewFileInZip2_64");
    Check(zipWriteInFileInZip(zf, deflated.data(), static_cast<unsigned>(deflated.size())),
          "zipWriteInFileInZip");
    // Taken from content, not from the bytes written. A crcFlip of 0 keeps it right, and 0x80
    // inverts one bit.
    const uLong crc = raw->crcFlip ^ crc32(0, reinterpret_cast<const Bytef*>(raw->content.data()),
                                           static_cast<uInt>(raw->content.size()));
    // A raw entry's size and CRC are taken from the caller, so declaredSize may differ from what
    // the data inflates to.
    Check(zipCloseFileInZipRaw64(zf, raw->declaredSize, crc), "zipCloseFileInZipRaw64");
  }
  // Writes the central directory, without which the file read next would be no complete zip.
  Check(zipClose(zf, nullptr), "zipClose");
  return ReadFile(path);
}

}  // namespace

std::string BuildZip(const Parts& parts, const RawPart* raw) {
  return BuildPackage(nullptr, parts, raw);
}

std::string BuildOpenDocument(const std::string& mimetype, const Parts& parts, const RawPart* raw) {
  return BuildPackage(&mimetype, parts, raw);
}

// Both arguments are XML fragments inserted without escaping: rows for sheetData, the children of
// sst for sharedStrings.
Parts MinimalWorkbook(const std::string& sheetData, const std::string& sharedStrings) {
  Parts parts;
  parts["[Content_Types].xml"] =
      R"(<?xml version="1.0" encoding="UTF-8"?>)"
      R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
      R"(<Default Extension="xml" ContentType="application/xml"/></Types>)";
  parts["_rels/.rels"] =
      R"(<?xml version="1.0" encoding="UTF-8"?>)"
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
      R"(</Relationships>)";
  parts["xl/workbook.xml"] =
      R"(<?xml version="1.0" encoding="UTF-8"?>)"
      R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
      R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
      R"(<sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>)";
  // The rId1 here must match the sheet's r:id in xl/workbook.xml. Targets are relative to xl/, so
  // worksheets/sheet1.xml names the part xl/worksheets/sheet1.xml.
  parts["xl/_rels/workbook.xml.rels"] =
      R"(<?xml version="1.0" encoding="UTF-8"?>)"
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
      R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)"
      R"(</Relationships>)";
  parts["xl/worksheets/sheet1.xml"] =
      R"(<?xml version="1.0" encoding="UTF-8"?>)"
      R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" +
      sheetData + "</sheetData></worksheet>";
  parts["xl/sharedStrings.xml"] =
      R"(<?xml version="1.0" encoding="UTF-8"?>)"
      R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)" +
      sharedStrings + "</sst>";
  return parts;
}

}  // namespace w2test
