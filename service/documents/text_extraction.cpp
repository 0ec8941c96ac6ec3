#include "service/documents/text_extraction.h"

#include <archive.h>
#include <archive_entry.h>
#include <leptonica/allheaders.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <tesseract/baseapi.h>

#include <poppler-document.h>
#include <poppler-page.h>
#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "base/text.h"

namespace tavrel::service {

namespace {

enum class Kind { text, pdf, docx, pptx, xlsx, image };

struct KnownExtension {
  const char* extension;
  Kind kind;
  const char* mime;
};

// Every accepted extension with how it is read and the type it is served as. HTML, SVG and XML
// are served as themselves but only ever as attachments.
constexpr KnownExtension knownExtensions[] = {
    {"txt", Kind::text, "text/plain"},
    {"md", Kind::text, "text/markdown"},
    {"markdown", Kind::text, "text/markdown"},
    {"json", Kind::text, "application/json"},
    {"jsonl", Kind::text, "application/jsonl"},
    {"sql", Kind::text, "application/sql"},
    {"csv", Kind::text, "text/csv"},
    {"tsv", Kind::text, "text/tab-separated-values"},
    {"log", Kind::text, "text/plain"},
    {"py", Kind::text, "text/x-python"},
    {"js", Kind::text, "text/javascript"},
    {"jsx", Kind::text, "text/javascript"},
    {"ts", Kind::text, "text/plain"},
    {"tsx", Kind::text, "text/plain"},
    {"html", Kind::text, "text/html"},
    {"htm", Kind::text, "text/html"},
    {"css", Kind::text, "text/css"},
    {"xml", Kind::text, "application/xml"},
    {"yaml", Kind::text, "application/yaml"},
    {"yml", Kind::text, "application/yaml"},
    {"toml", Kind::text, "application/toml"},
    {"ini", Kind::text, "text/plain"},
    {"env", Kind::text, "text/plain"},
    {"pdf", Kind::pdf, "application/pdf"},
    {"docx", Kind::docx, "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
    {"pptx", Kind::pptx,
     "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
    {"xlsx", Kind::xlsx, "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
    {"png", Kind::image, "image/png"},
    {"jpg", Kind::image, "image/jpeg"},
    {"jpeg", Kind::image, "image/jpeg"},
    {"webp", Kind::image, "image/webp"},
    {"tif", Kind::image, "image/tiff"},
    {"tiff", Kind::image, "image/tiff"},
    {"bmp", Kind::image, "image/bmp"},
};

const KnownExtension* extensionOf(std::string_view name) {
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return nullptr;
  std::string extension(name.substr(dot + 1));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const auto& known : knownExtensions) {
    if (extension == known.extension) return &known;
  }
  return nullptr;
}

std::string readWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ExtractionFailure("The stored file cannot be read.");
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string plainText(const std::filesystem::path& file) {
  std::string content = readWholeFile(file);
  if (content.starts_with("\xEF\xBB\xBF")) content.erase(0, 3);
  if (!text::isUtf8(content)) throw ExtractionFailure("The file is not UTF-8 text.");
  return content;
}

std::string pdfText(const std::filesystem::path& file) {
  const std::string bytes = readWholeFile(file);
  if (!bytes.starts_with("%PDF-")) throw ExtractionFailure("The file is not a PDF document.");
  std::vector<char> data(bytes.begin(), bytes.end());
  std::unique_ptr<poppler::document> document(poppler::document::load_from_data(&data));
  if (!document) throw ExtractionFailure("The PDF document cannot be read.");
  if (document->is_locked())
    throw ExtractionFailure("The PDF document is protected by a password.");
  std::string text;
  for (int index = 0; index < document->pages(); ++index) {
    std::unique_ptr<poppler::page> page(document->create_page(index));
    if (!page) continue;
    const auto utf8 = page->text().to_utf8();
    text.append(utf8.begin(), utf8.end());
    text += "\n";
  }
  return text;
}

// The parts of a zip archive whose names `wanted` accepts, by name; the bytes they unpack to are
// counted as they arrive, so a zip bomb stops at the limit instead of filling memory.
std::map<std::string, std::string> officeParts(const std::filesystem::path& file,
                                               bool (*wanted)(const std::string&)) {
  std::unique_ptr<archive, decltype(&archive_read_free)> zip(archive_read_new(),
                                                             &archive_read_free);
  archive_read_support_format_zip(zip.get());
  if (archive_read_open_filename(zip.get(), file.c_str(), 64 * 1024) != ARCHIVE_OK) {
    throw ExtractionFailure("The file is not an Office document.");
  }
  std::map<std::string, std::string> parts;
  std::size_t unpacked = 0;
  archive_entry* entry = nullptr;
  int result = ARCHIVE_OK;
  while ((result = archive_read_next_header(zip.get(), &entry)) == ARCHIVE_OK) {
    const char* path = archive_entry_pathname(entry);
    if (path == nullptr || !wanted(path)) continue;
    std::string& part = parts[path];
    char block[64 * 1024];
    la_ssize_t read = 0;
    while ((read = archive_read_data(zip.get(), block, sizeof block)) > 0) {
      unpacked += static_cast<std::size_t>(read);
      if (unpacked > maxUnpackedOfficeBytes) {
        throw ExtractionFailure("The document unpacks to more than 64 MiB.");
      }
      part.append(block, static_cast<std::size_t>(read));
    }
    if (read < 0) throw ExtractionFailure("The Office document is damaged.");
  }
  if (result != ARCHIVE_EOF) throw ExtractionFailure("The file is not an Office document.");
  return parts;
}

using XmlDocument = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

XmlDocument parseXml(const std::string& bytes) {
  // No network, no entities expanded, no DTD loaded: the part is data, never instructions.
  XmlDocument document(xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                     XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
                       &xmlFreeDoc);
  if (!document) throw ExtractionFailure("The Office document holds a part that is not XML.");
  // Office parts never declare a document type; one that does may define entities that expand
  // without end when the text is read.
  if (document->intSubset != nullptr) {
    throw ExtractionFailure("The Office document holds a document type declaration.");
  }
  return document;
}

bool named(const xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, BAD_CAST name) == 0;
}

std::string nodeText(const xmlNode* node) {
  xmlChar* content = xmlNodeGetContent(node);
  std::string text = content ? reinterpret_cast<const char*>(content) : "";
  xmlFree(content);
  return text;
}

// The text runs (`run`) of a part, a line for each paragraph (`paragraph`).
void collectRuns(const xmlNode* node, const char* paragraph, const char* run, std::string& out) {
  for (const xmlNode* child = node; child != nullptr; child = child->next) {
    if (named(child, run)) {
      out += nodeText(child);
      continue;
    }
    collectRuns(child->children, paragraph, run, out);
    if (named(child, paragraph) && !out.empty() && out.back() != '\n') out += '\n';
  }
}

std::string runsText(const std::string& part, const char* paragraph, const char* run) {
  const auto document = parseXml(part);
  std::string text;
  collectRuns(xmlDocGetRootElement(document.get()), paragraph, run, text);
  return text;
}

// Slides and sheets in their own order ("slide2" before "slide10").
std::vector<std::pair<std::string, std::string>> numbered(std::map<std::string, std::string> parts,
                                                          const std::string& prefix) {
  std::vector<std::pair<std::string, std::string>> found;
  for (auto& [name, bytes] : parts) {
    if (name.starts_with(prefix)) found.emplace_back(name, std::move(bytes));
  }
  const auto number = [&](const std::string& name) {
    return std::atoi(name.c_str() + prefix.size());
  };
  std::sort(found.begin(), found.end(),
            [&](const auto& a, const auto& b) { return number(a.first) < number(b.first); });
  return found;
}

std::string docxText(const std::filesystem::path& file) {
  const auto parts =
      officeParts(file, [](const std::string& name) { return name == "word/document.xml"; });
  const auto body = parts.find("word/document.xml");
  if (body == parts.end()) throw ExtractionFailure("The Word document has no text part.");
  return runsText(body->second, "p", "t");
}

bool slidePart(const std::string& name) {
  return name.starts_with("ppt/slides/slide") && name.ends_with(".xml");
}

std::string pptxText(const std::filesystem::path& file) {
  const auto slides = numbered(officeParts(file, slidePart), "ppt/slides/slide");
  if (slides.empty()) throw ExtractionFailure("The presentation has no slides.");
  std::string text;
  for (const auto& [name, bytes] : slides) text += runsText(bytes, "p", "t") + "\n";
  return text;
}

bool sheetPart(const std::string& name) {
  return name == "xl/sharedStrings.xml" ||
         (name.starts_with("xl/worksheets/sheet") && name.ends_with(".xml"));
}

const xmlNode* firstChild(const xmlNode* node, const char* name) {
  for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
    if (named(child, name)) return child;
  }
  return nullptr;
}

std::string attribute(const xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, BAD_CAST name);
  std::string text = value ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return text;
}

// Each row of a sheet is a line, its cells separated by tabs; shared strings are looked up.
std::string sheetText(const std::string& part, const std::vector<std::string>& shared) {
  const auto document = parseXml(part);
  const xmlNode* data = firstChild(xmlDocGetRootElement(document.get()), "sheetData");
  std::string text;
  if (data == nullptr) return text;
  for (const xmlNode* row = data->children; row != nullptr; row = row->next) {
    if (!named(row, "row")) continue;
    std::string line;
    for (const xmlNode* cell = row->children; cell != nullptr; cell = cell->next) {
      if (!named(cell, "c")) continue;
      std::string value;
      const std::string type = attribute(cell, "t");
      if (type == "inlineStr") {
        if (const xmlNode* inlineText = firstChild(cell, "is")) value = nodeText(inlineText);
      } else if (const xmlNode* v = firstChild(cell, "v")) {
        value = nodeText(v);
        if (type == "s") {
          const auto index = static_cast<std::size_t>(std::atoll(value.c_str()));
          value = index < shared.size() ? shared[index] : "";
        }
      }
      if (value.empty()) continue;
      if (!line.empty()) line += '\t';
      line += value;
    }
    if (!line.empty()) text += line + "\n";
  }
  return text;
}

std::string xlsxText(const std::filesystem::path& file) {
  auto parts = officeParts(file, sheetPart);
  std::vector<std::string> shared;
  if (const auto strings = parts.find("xl/sharedStrings.xml"); strings != parts.end()) {
    const auto document = parseXml(strings->second);
    for (const xmlNode* item = xmlDocGetRootElement(document.get())->children; item != nullptr;
         item = item->next) {
      if (named(item, "si")) shared.push_back(nodeText(item));
    }
  }
  const auto sheets = numbered(std::move(parts), "xl/worksheets/sheet");
  if (sheets.empty()) throw ExtractionFailure("The workbook has no sheets.");
  std::string text;
  for (const auto& [name, bytes] : sheets) text += sheetText(bytes, shared) + "\n";
  return text;
}

std::string imageText(const std::filesystem::path& file) {
  setMsgSeverity(L_SEVERITY_NONE);  // the reason is told to the user, not to the log
  std::unique_ptr<Pix, void (*)(Pix*)> image(pixRead(file.c_str()),
                                             [](Pix* pix) { pixDestroy(&pix); });
  if (!image) throw ExtractionFailure("The image cannot be read.");
  if (pixGetWidth(image.get()) * pixGetHeight(image.get()) > 40'000'000) {
    throw ExtractionFailure("The image is larger than 40 million pixels.");
  }
  tesseract::TessBaseAPI ocr;
  if (ocr.Init(nullptr, "eng") != 0) throw ExtractionFailure("Text recognition is not installed.");
  ocr.SetImage(image.get());
  std::unique_ptr<char[]> text(ocr.GetUTF8Text());
  ocr.End();
  if (!text) throw ExtractionFailure("Text recognition failed.");
  return text.get();
}

}  // namespace

bool acceptedDocumentName(std::string_view name) {
  return extensionOf(name) != nullptr;
}

std::string documentMimeType(std::string_view name) {
  const auto* known = extensionOf(name);
  return known ? known->mime : "application/octet-stream";
}

std::string extractDocumentText(const std::filesystem::path& file, std::string_view name) {
  const auto* known = extensionOf(name);
  if (known == nullptr) throw ExtractionFailure("This kind of document is not supported.");
  switch (known->kind) {
    case Kind::text:
      return plainText(file);
    case Kind::pdf:
      return pdfText(file);
    case Kind::docx:
      return docxText(file);
    case Kind::pptx:
      return pptxText(file);
    case Kind::xlsx:
      return xlsxText(file);
    case Kind::image:
      return imageText(file);
  }
  throw ExtractionFailure("This kind of document is not supported.");
}

}  // namespace tavrel::service
