// The .ods writer: the mimetype first and stored, the manifest, and content.xml with one
// table per sheet (ODF 1.2 part 1, section 9; part 3, section 3).
#include "ods_writer.h"

#include "xml_text.h"
#include "zip_writer.h"

namespace w2cli {
namespace {

constexpr const char* Mimetype = "application/vnd.oasis.opendocument.spreadsheet";

std::string Manifest() {
  return std::string(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\""
             " manifest:version=\"1.2\">"
             "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" manifest:media-type=\"") +
         Mimetype +
         "\"/>"
         "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
         "</manifest:manifest>";
}

// A paragraph's text: a line break and a tab are elements, and each blank after the first
// of a run a text:s, since XML white space in a paragraph collapses.
std::string Paragraph(const std::string& text) {
  std::string out;
  bool afterBlank = true;
  for (const char c : text) {
    if (c == ' ') {
      out += afterBlank ? "<text:s/>" : " ";
      afterBlank = true;
      continue;
    }
    afterBlank = false;
    if (c == '\n') out += "<text:line-break/>";
    else if (c == '\t') out += "<text:tab/>";
    else out += Escaped(std::string(1, c));
  }
  return "<text:p>" + out + "</text:p>";
}

std::string Content(const std::vector<XlsxSheet>& sheets) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<office:document-content"
      " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
      " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
      " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\">"
      "<office:body><office:spreadsheet>";
  for (const XlsxSheet& sheet : sheets) {
    xml += "<table:table table:name=\"" + Escaped(sheet.name) + "\">";
    for (const auto& row : sheet.rows) {
      xml += "<table:table-row>";
      for (const XlsxCell& cell : row) {
        switch (cell.type) {
          case XlsxCell::Type::Empty: xml += "<table:table-cell/>"; break;
          case XlsxCell::Type::Text:
            xml += "<table:table-cell office:value-type=\"string\">" + Paragraph(cell.value) +
                   "</table:table-cell>";
            break;
          case XlsxCell::Type::Number:
            xml += "<table:table-cell office:value-type=\"float\" office:value=\"" +
                   Escaped(cell.value) + "\">" + Paragraph(cell.value) + "</table:table-cell>";
            break;
        }
      }
      xml += "</table:table-row>";
    }
    xml += "</table:table>";
  }
  return xml + "</office:spreadsheet></office:body></office:document-content>";
}

}  // namespace

std::string OdsWorkbook(const std::vector<XlsxSheet>& sheets) {
  return Zip({{"mimetype", Mimetype},
              {"META-INF/manifest.xml", Manifest()},
              {"content.xml", Content(sheets)}});
}

}  // namespace w2cli
