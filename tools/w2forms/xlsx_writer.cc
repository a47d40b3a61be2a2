// The .xlsx writer: the package parts of SpreadsheetML (ECMA-376 Part 1) with inline
// strings, in a zip archive of stored entries (PKWARE APPNOTE 4.3).
#include "xlsx_writer.h"

#include <cstdint>

#include "xml_text.h"
#include "zip_writer.h"

namespace w2cli {
namespace {

std::string ColumnName(size_t index) {
  std::string name;
  for (size_t n = index + 1; n > 0; n = (n - 1) / 26) {
    name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
  }
  return name;
}

constexpr const char* XmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr const char* MainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* RelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

std::string SheetXml(const XlsxSheet& sheet) {
  std::string xml = std::string(XmlHead) + "<worksheet xmlns=\"" + MainNs + "\"><sheetData>";
  for (size_t r = 0; r < sheet.rows.size(); ++r) {
    const std::string rowNumber = std::to_string(r + 1);
    xml += "<row r=\"" + rowNumber + "\">";
    for (size_t c = 0; c < sheet.rows[r].size(); ++c) {
      const XlsxCell& cell = sheet.rows[r][c];
      const std::string ref = ColumnName(c) + rowNumber;
      if (cell.type == XlsxCell::Type::Text) {
        xml += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" +
               Escaped(cell.value) + "</t></is></c>";
      } else if (cell.type == XlsxCell::Type::Number) {
        xml += "<c r=\"" + ref + "\"><v>" + Escaped(cell.value) + "</v></c>";
      }
    }
    xml += "</row>";
  }
  return xml + "</sheetData></worksheet>";
}

}  // namespace

std::string XlsxWorkbook(const std::vector<XlsxSheet>& sheets) {
  std::vector<ZipEntry> entries;
  std::string types = std::string(XmlHead) +
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
  std::string workbook = std::string(XmlHead) + "<workbook xmlns=\"" + MainNs + "\" xmlns:r=\"" +
                         RelNs + "\"><sheets>";
  std::string workbookRels = std::string(XmlHead) +
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  for (size_t i = 0; i < sheets.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    types += "<Override PartName=\"/xl/worksheets/sheet" + n +
             ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    workbook += "<sheet name=\"" + Escaped(sheets[i].name) + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
    workbookRels += "<Relationship Id=\"rId" + n + "\" Type=\"" + RelNs +
                    "/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
  }
  types += "</Types>";
  workbook += "</sheets></workbook>";
  workbookRels += "</Relationships>";
  const std::string rootRels = std::string(XmlHead) +
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"" + RelNs + "/officeDocument\" Target=\"xl/workbook.xml\"/>"
      "</Relationships>";
  entries.push_back({"[Content_Types].xml", types});
  entries.push_back({"_rels/.rels", rootRels});
  entries.push_back({"xl/workbook.xml", workbook});
  entries.push_back({"xl/_rels/workbook.xml.rels", workbookRels});
  for (size_t i = 0; i < sheets.size(); ++i) {
    entries.push_back({"xl/worksheets/sheet" + std::to_string(i + 1) + ".xml", SheetXml(sheets[i])});
  }
  return Zip(entries);
}

}  // namespace w2cli
