#include "service/documents/text_extraction.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tavrel::service {
namespace {

const std::filesystem::path fixtures = TAVREL_DOCUMENT_TESTDATA;

// Proves each kind of document gives up its words: text as it is, PDF through poppler, Word,
// PowerPoint and Excel from their XML parts (shared strings, inline strings and numbers; slides
// in order), and printed words in an image through OCR.
TEST(TextExtraction, ReadsTheWordsOfEachKind) {
  struct Case {
    const char* file;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"notes.txt", {"the ferry leaves at noon", "\u00c4rger \u65e5\u672c"}},
      {"budget.pdf", {"Quarterly budget review for the harbour bridge"}},
      {"festival.docx",
       {"The steering group approved the lantern festival\n",
        "Caf\u00e9 na\u00efve \u65e5\u672c\u8a9e"}},
      {"orchard.pptx",
       {"Slide about migrating the orchard database\n", "Second slide closing words"}},
      {"invoice.xlsx", {"Invoice total\tfor copper cables\t1234.5\n", "Paid in March"}},
      {"timetable.png", {"WINTER TIMETABLE"}},
  };
  for (const auto& [file, words] : cases) {
    const std::string text = extractDocumentText(fixtures / file, file);
    for (const auto& word : words) {
      EXPECT_NE(text.find(word), std::string::npos)
          << file << " lacks \"" << word << "\": " << text;
    }
  }
  const std::string slides = extractDocumentText(fixtures / "orchard.pptx", "orchard.pptx");
  EXPECT_LT(slides.find("orchard"), slides.find("Second slide"));
}

// Proves a hostile or mislabelled file fails with a reason the user can read, and that nothing a
// file holds reaches past it: no zip bomb fills memory, no entity reads the disk.
TEST(TextExtraction, RefusesHostileFilesWithAReason) {
  struct Case {
    const char* file;
    const char* name;
    const char* reason;
  };
  const Case cases[] = {
      {"zip-bomb.docx", "zip-bomb.docx", "unpacks to more than 64 MiB"},
      {"laughs.docx", "laughs.docx", "The Office document holds"},
      {"external-entity.docx", "e.docx", "document type declaration"},
      {"not-a.pdf", "not-a.pdf", "not a PDF"},
      {"latin1.txt", "latin1.txt", "not UTF-8"},
      {"budget.pdf", "budget.docx", "not an Office document"},
      {"notes.txt", "notes.xlsx", "not an Office document"},
      {"festival.docx", "festival.pptx", "no slides"},
      {"not-a.pdf", "photo.png", "image cannot be read"},
      {"notes.txt", "notes.rtf", "not supported"},
  };
  for (const auto& [file, name, reason] : cases) {
    try {
      const std::string text = extractDocumentText(fixtures / file, name);
      ADD_FAILURE() << name << " was read: " << text.substr(0, 80);
    } catch (const ExtractionFailure& failure) {
      EXPECT_NE(std::string(failure.what()).find(reason), std::string::npos)
          << name << ": " << failure.what();
    }
  }
}

// Proves the accepted names are the extensions the client offers, whatever their case, and
// that each is stored with the type it is served as.
TEST(TextExtraction, KnowsTheAcceptedExtensions) {
  for (const char* name : {"a.TXT", "b.Md", "c.pdf", "d.DOCX", "e.tiff", "f.env", "g.tar.yml"}) {
    EXPECT_TRUE(acceptedDocumentName(name)) << name;
  }
  for (const char* name : {"a.rtf", "noextension", "b.exe", "c.", ".pdf.zip", "d.doc"}) {
    EXPECT_FALSE(acceptedDocumentName(name)) << name;
  }
  EXPECT_EQ(documentMimeType("page.HTML"), "text/html");
  EXPECT_EQ(documentMimeType("deck.pptx"),
            "application/vnd.openxmlformats-officedocument.presentationml.presentation");
  EXPECT_EQ(documentMimeType("x.unknown"), "application/octet-stream");
}

}  // namespace
}  // namespace tavrel::service
