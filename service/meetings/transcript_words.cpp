#include "service/meetings/transcript_words.h"

#include <set>

#include "base/text.h"

namespace tavrel::service {

namespace {

const std::set<std::string, std::less<>>& stopWords() {
  static const std::set<std::string, std::less<>> words = {
      // English
      "a", "about", "after", "all", "also", "am", "an", "and", "any", "are", "as", "at", "be",
      "because", "been", "but", "by", "can", "could", "did", "do", "does", "for", "from", "get",
      "go", "going", "got", "had", "has", "have", "he", "her", "here", "him", "his", "how", "i",
      "if", "in", "into", "is", "it", "its", "just", "know", "let", "like", "me", "my", "no", "not",
      "now", "of", "ok", "okay", "on", "one", "or", "our", "out", "so", "some", "that", "the",
      "their", "them", "then", "there", "these", "they", "think", "this", "to", "um", "uh", "up",
      "us", "very", "was", "we", "well", "were", "what", "when", "which", "who", "will", "with",
      "would", "yeah", "yes", "you", "your",
      // What an apostrophe leaves of "it's", "don't", "I'd", "we'll", "they're", "I've", "I'm".
      "s", "t", "d", "ll", "re", "ve", "m",
      // Vietnamese
      "và", "là", "của", "có", "cho", "không", "được", "các", "những", "một", "này", "đó", "thì",
      "với", "trong", "để", "đã", "sẽ", "cũng", "như", "khi", "ra", "vào", "ở", "tôi", "chúng",
      "ta", "bạn", "anh", "em", "rất", "nhiều", "nên", "mà", "lại", "đang", "ạ", "nhé", "vâng",
      "thế", "vậy", "gì", "nào", "nó"};
  return words;
}

// Decodes the UTF-8 character at `at` and moves past it; a stray byte counts as itself.
char32_t nextCharacter(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead < 0x80    ? 1
                             : lead >= 0xF0 ? 4
                             : lead >= 0xE0 ? 3
                             : lead >= 0xC0 ? 2
                                            : 1;
  if (length == 1 || at + length > text.size()) {
    ++at;
    return lead;
  }
  char32_t value = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    value = (value << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
  }
  at += length;
  return value;
}

bool isIdeographic(char32_t c) {
  return (c >= 0x30A0 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0x4E00 && c <= 0x9FFF);
}

bool isHiragana(char32_t c) {
  return c >= 0x3040 && c <= 0x309F;
}

// Letters and digits of the alphabetic scripts: ASCII ones and everything beyond ASCII that is
// not punctuation, a symbol block or East Asian.
bool isWordCharacter(char32_t c) {
  if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  const bool punctuation = (c >= 0x2000 && c <= 0x2BFF) || (c >= 0x3000 && c <= 0x303F) ||
                           (c >= 0xFF00 && c <= 0xFF20) || c == 0xA0 || c == 0xAB || c == 0xBB;
  return !punctuation && !isIdeographic(c) && !isHiragana(c);
}

}  // namespace

std::vector<std::string> contentWords(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  auto finish = [&] {
    if (!word.empty() && !stopWords().contains(word)) words.push_back(word);
    word.clear();
  };
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t begin = at;
    const char32_t c = nextCharacter(text, at);
    const std::string_view bytes = text.substr(begin, at - begin);
    if (isWordCharacter(c)) {
      word += c < 0x80 ? text::asciiLower(bytes) : std::string(bytes);
    } else {
      finish();
      if (isIdeographic(c)) words.emplace_back(bytes);
    }
  }
  finish();
  return words;
}

std::vector<std::string> sentencesOf(std::string_view text) {
  std::vector<std::string> sentences;
  std::size_t begin = 0;
  auto cut = [&](std::size_t end) {
    const auto sentence = text::trimWhitespace(text.substr(begin, end - begin));
    if (!sentence.empty()) sentences.emplace_back(sentence);
    begin = end;
  };
  std::size_t at = 0;
  while (at < text.size()) {
    const char32_t c = nextCharacter(text, at);
    const bool fullWidthEnd = c == U'。' || c == U'！' || c == U'？';
    const bool end = (c == '.' || c == '!' || c == '?') &&
                     (at == text.size() || text[at] == ' ' || text[at] == '\n');
    if (fullWidthEnd || end) cut(at);
  }
  cut(text.size());
  return sentences;
}

}  // namespace tavrel::service
