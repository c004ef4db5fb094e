// The registry of state snapshot sections. Depends on: platform/code_page.h (DumpQuote).
#include "platform/dump.h"

#include <cstdio>  // snprintf

#include "platform/code_page.h"  // CodePage1252ToUnicode

namespace {
// NOTE: a function-local static, so that modules may register from their static initializers
// whatever the order of initialization.
std::vector<DumpSection>& Sections() {
  static std::vector<DumpSection> sections;
  return sections;
}
}  // namespace

void DumpRegisterSection(const char* key, DumpFill fill) {
  for (DumpSection& section : Sections()) {
    if (section.key == key) {
      section.fill = fill;
      return;
    }
  }
  Sections().push_back({key, fill});
}

const std::vector<DumpSection>& DumpSections() { return Sections(); }

std::string DumpQuote(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c >= 0x80) {
          // NOTE: screen text is single-byte (Windows-1252, which is Latin-1 but for the marks at
          // 0x80..0x9F); written as \uXXXX of its character so the file stays ASCII.
          const uint32_t code = CodePage1252ToUnicode(c);
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", code ? code : c);
          out += escaped;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}
