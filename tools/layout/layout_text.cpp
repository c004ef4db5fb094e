// The text form of button layouts: a line-based parser that compiles to records of the shared
// format writer, and a decompiler over the shared reader. Depends on: gui/layout.h.
#include "tools/layout/layout_text.h"

#include <cctype>   // isdigit, isalpha
#include <cstdio>   // snprintf
#include <cstdlib>  // strtoll
#include <set>

#include "gui/layout.h"

namespace {

// ---- decompiling -------------------------------------------------------------------------------

std::string Quote(const std::string& bytes) {
  std::string out = "\"";
  // Unsigned bytes keep values from 0x80 up out of the negative range, so 0xE9 comes out as \xE9.
  // Line breaks are escaped too, because the parser works line by line and a string must not span
  // two.
  for (unsigned char c : bytes) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 0x20 || c >= 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// Writes the three forms that Parser::String reads. Bytes "ab" plus a NUL become "ab" in quotes,
// the same bytes without the NUL become bytes "ab", and an absent string becomes none. Only the
// last NUL is dropped; earlier ones appear as \x00.
std::string StringValue(const LayoutString& value) {
  if (!value.present) return "none";
  const std::string& bytes = value.bytes;
  // The producer's form: characters and one terminating NUL.
  if (!bytes.empty() && bytes.back() == '\0') return Quote(bytes.substr(0, bytes.size() - 1));
  return "bytes " + Quote(bytes);
}

std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

void Field(std::string* out, const char* name, const std::string& value) {
  *out += "  ";
  *out += name;
  *out += " = " + value + "\n";
}

// ---- compiling ---------------------------------------------------------------------------------

enum TokenKind { TOKEN_WORD, TOKEN_NUMBER, TOKEN_STRING, TOKEN_SYMBOL };

// The kind keeps quoted text apart from syntax: a quoted "none" or "{" is a TOKEN_STRING and is
// not taken for the keyword or the brace.
struct Token {
  TokenKind kind;
  std::string text;  // a word, a number as written, a string's bytes, or the symbol
};

// Holds the position and the first error while LayoutCompileText goes through the lines. The
// methods report trouble through Fail and return false; error stays empty until then, which the
// compiler uses to tell whether a message has already been set.
struct Parser {
  std::string name;
  int line = 0;
  std::string error;

  bool Fail(const std::string& message) {
    error = name + ":" + std::to_string(line) + ": " + message;
    return false;
  }

  // Splits one line into tokens; '#' outside quotes ends it.
  bool Tokenise(const std::string& text, std::vector<Token>* tokens) {
    size_t i = 0;
    while (i < text.size()) {
      unsigned char c = static_cast<unsigned char>(text[i]);
      // Skipping the carriage return lets files with CRLF line ends parse like the others.
      if (c == ' ' || c == '\t' || c == '\r') {
        ++i;
      } else if (c == '#') {
        break;
      } else if (c == '{' || c == '}' || c == '=') {
        tokens->push_back({TOKEN_SYMBOL, std::string(1, static_cast<char>(c))});
        ++i;
      } else if (c == '"') {
        std::string bytes;
        ++i;
        for (;;) {
          if (i >= text.size()) return Fail("the string has no closing quote");
          char d = text[i++];
          if (d == '"') break;
          if (d != '\\') {
            bytes += d;
            continue;
          }
          if (i >= text.size()) return Fail("the string has no closing quote");
          char e = text[i++];
          if (e == 'n') bytes += '\n';
          else if (e == 't') bytes += '\t';
          else if (e == 'r') bytes += '\r';
          else if (e == '\\' || e == '"') bytes += e;
          else if (e == 'x') {
            // The length is tested first, so neither digit is read past the end of the line.
            // Exactly two digits are taken: \x41B gives the bytes for A and B.
            if (i + 2 > text.size() || !std::isxdigit(static_cast<unsigned char>(text[i])) ||
                !std::isxdigit(static_cast<unsigned char>(text[i + 1]))) {
              return Fail("\\x needs two hexadecimal digits");
            }
            bytes += static_cast<char>(std::strtol(text.substr(i, 2).c_str(), nullptr, 16));
            i += 2;
          } else {
            return Fail(std::string("unknown escape \\") + e + " (use \\\\ \\\" \\n \\r \\t \\xHH)");
          }
        }
        tokens->push_back({TOKEN_STRING, bytes});
      } else if (std::isalnum(c) || c == '_' || c == '-' || c == '+') {
        // Signs and letters belong to the run, so -5 and 0x1F are single tokens. A run also ends
        // at a symbol, so x=5 needs no spaces.
        size_t start = i;
        while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) ||
                                   text[i] == '_' || text[i] == '-' || text[i] == '+')) {
          ++i;
        }
        std::string word = text.substr(start, i - start);
        // The first character alone decides the kind. A run such as 12ab therefore counts as a
        // number here and is turned down later by Number.
        bool number = std::isdigit(c) || c == '-' || c == '+';
        tokens->push_back({number ? TOKEN_NUMBER : TOKEN_WORD, word});
      } else {
        return Fail(std::string("unexpected character '") + static_cast<char>(c) + "'");
      }
    }
    return true;
  }

  // Decimal in the signed range, or 0x hexadecimal up to 32 bits (kept as a bit pattern).
  bool Number(const Token& token, bool allowNegative, uint32_t* value) {
    if (token.kind != TOKEN_NUMBER) return Fail("expected a number, found '" + token.text + "'");
    const std::string& text = token.text;
    // A bare 0x is too short to count as hexadecimal; it goes on as decimal and fails at the x. A
    // signed form such as -0x10 fails the same way.
    bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    size_t digits = hex ? 2 : (text[0] == '-' || text[0] == '+' ? 1 : 0);
    if (digits >= text.size()) return Fail("'" + text + "' is not a number");
    for (size_t i = digits; i < text.size(); ++i) {
      unsigned char c = static_cast<unsigned char>(text[i]);
      if (hex ? !std::isxdigit(c) : !std::isdigit(c)) return Fail("'" + text + "' is not a number");
    }
    // At most 12 digits keeps strtoll far from overflowing, so the range check below sees the true
    // value. Leading zeros count towards the limit.
    if (text.size() - digits > 12) return Fail("'" + text + "' does not fit in 32 bits");
    long long parsed = std::strtoll(text.c_str() + (hex ? 2 : 0), nullptr, hex ? 16 : 10);
    // Decimal with allowNegative covers the signed 32-bit range, and hexadecimal covers 32 bits
    // either way. For x, 0xFFFFFFFF is accepted and later stored as -1, while 4294967295 is
    // refused; for colour, where allowNegative is false, the decimal form passes and -1 does not.
    long long low = allowNegative && !hex ? INT32_MIN : 0;
    long long high = hex || !allowNegative ? 0xFFFFFFFFLL : INT32_MAX;
    if (parsed < low || parsed > high) {
      return Fail("'" + text + "' does not fit in " +
                  std::string(allowNegative ? "a signed 32-bit number" : "32 bits"));
    }
    *value = static_cast<uint32_t>(parsed);
    return true;
  }

  // Takes the tokens after the equals sign and accepts the forms StringValue writes. The number of
  // tokens is part of each test, so extra words after a value are an error.
  bool String(const std::vector<Token>& value, LayoutString* out) {
    if (value.size() == 1 && value[0].kind == TOKEN_WORD && value[0].text == "none") {
      *out = LayoutString();
      return true;
    }
    if (value.size() == 1 && value[0].kind == TOKEN_STRING) {
      out->present = true;
      // Puts back the NUL that StringValue left out, so an empty pair of quotes gives a present
      // string of one byte.
      out->bytes = value[0].text + std::string(1, '\0');
      return true;
    }
    if (value.size() == 2 && value[0].kind == TOKEN_WORD && value[0].text == "bytes" &&
        value[1].kind == TOKEN_STRING) {
      // The bytes form adds no NUL, and with nothing between the quotes it means an absent string.
      out->present = !value[1].text.empty();
      out->bytes = value[1].text;
      return true;
    }
    return Fail("expected \"text\", none or bytes \"...\"");
  }

  bool Bool(const std::vector<Token>& value, bool* out) {
    if (value.size() == 1 && value[0].kind == TOKEN_WORD) {
      const std::string& word = value[0].text;
      // The comma stores the value and then returns true for success; the result says whether the
      // word was understood, not which value it had.
      if (word == "yes" || word == "true") return *out = true, true;
      if (word == "no" || word == "false") return *out = false, true;
    }
    return Fail("expected yes or no");
  }
};

// Collects one button between its braces. The two named flags and the remaining bits stay apart
// until the closing brace joins them, seen catches repeated fields, and startLine lets an error at
// the end point back to the opening.
struct ButtonBlock {
  LayoutRawRecord record;
  bool wrap = false, leftAlign = false;
  uint32_t otherFlags = 0;
  std::set<std::string> seen;
  int startLine = 0;
};

// These two lists only feed the message of KnownFields; the lookup is done by NumberField and
// StringField, so a new field has to be added in both places.
const char* const kNumberFields[] = {"id", "x", "y", "box_width", "font_size"};
const char* const kStringFields[] = {"normal", "hover", "pressed", "text", "tooltip",
                                     "font", "behaviour", "param1", "param2"};

// Returns a pointer into the record, or null when the field is of another kind. LayoutCompileText
// relies on the null to move on to its next test.
LayoutString* StringField(LayoutRawRecord* record, const std::string& field) {
  if (field == "normal") return &record->normalImage;
  if (field == "hover") return &record->hoverImage;
  if (field == "pressed") return &record->pressedImage;
  if (field == "text") return &record->text;
  if (field == "tooltip") return &record->tooltip;
  if (field == "font") return &record->fontName;
  if (field == "behaviour") return &record->behaviour;
  if (field == "param1") return &record->param1;
  if (field == "param2") return &record->param2;
  return nullptr;
}

int32_t* NumberField(LayoutRawRecord* record, const std::string& field) {
  if (field == "id") return &record->id;
  if (field == "x") return &record->x;
  if (field == "y") return &record->y;
  if (field == "box_width") return &record->boxWidth;
  if (field == "font_size") return &record->fontSize;
  return nullptr;
}

std::string KnownFields() {
  std::string list;
  for (const char* field : kNumberFields) list += std::string(field) + " ";
  list += "wrap left_align other_flags colour ";
  for (const char* field : kStringFields) list += std::string(field) + " ";
  list.pop_back();
  return list;
}

}  // namespace

// Writes one block per record until the reader stops returning LAYOUT_READ_OK, then puts the bytes
// from offset onwards into a tail line.
std::string LayoutDecompile(const std::vector<uint8_t>& bytes) {
  std::string out;
  size_t offset = 0;
  LayoutRawRecord record;
  int index = 0;
  while (LayoutReadRaw(bytes.data(), bytes.size(), &offset, &record) == LAYOUT_READ_OK) {
    if (index++ > 0) out += "\n";
    out += "button {\n";
    Field(&out, "id", std::to_string(record.id));
    Field(&out, "x", std::to_string(record.x));
    Field(&out, "y", std::to_string(record.y));
    Field(&out, "wrap", record.flags & 1u ? "yes" : "no");
    Field(&out, "left_align", record.flags & 2u ? "yes" : "no");
    // Bits 0 and 1 already have lines of their own. Flags of 7 give wrap yes, left_align yes and
    // other_flags 0x00000004; with no further bits the line is left out.
    if (record.flags & ~3u) Field(&out, "other_flags", Hex(record.flags & ~3u));
    Field(&out, "box_width", std::to_string(record.boxWidth));
    Field(&out, "colour", Hex(record.textColour));
    Field(&out, "normal", StringValue(record.normalImage));
    Field(&out, "hover", StringValue(record.hoverImage));
    Field(&out, "pressed", StringValue(record.pressedImage));
    Field(&out, "text", StringValue(record.text));
    Field(&out, "tooltip", StringValue(record.tooltip));
    Field(&out, "font", StringValue(record.fontName));
    Field(&out, "font_size", std::to_string(record.fontSize));
    Field(&out, "behaviour", StringValue(record.behaviour));
    // The parameters are written only beside a behaviour, because LayoutCompileText refuses them
    // without one.
    if (record.behaviour.present) {
      Field(&out, "param1", StringValue(record.param1));
      Field(&out, "param2", StringValue(record.param2));
    }
    out += "}\n";
  }
  if (offset < bytes.size()) {
    if (!out.empty()) out += "\n";
    out += "# These bytes do not make a whole record; the game stops reading here.\n";
    out += "tail = bytes " + Quote(std::string(bytes.begin() + offset, bytes.end())) + "\n";
  }
  return out;
}

// Works through the text line by line with two states, inside a button or outside, and appends
// each record to out at its closing brace. On failure out is empty and error, if given, holds the
// message with its line number. Text without buttons or a tail succeeds with no bytes.
bool LayoutCompileText(const std::string& text, const std::string& name, std::vector<uint8_t>* out,
                       std::string* error) {
  Parser parser;
  parser.name = name;
  out->clear();
  bool inButton = false;
  bool tailSeen = false;
  ButtonBlock block;
  size_t position = 0;
  auto fail = [&]() {
    if (error) *error = parser.error;
    out->clear();
    return false;
  };
  // Equality is allowed so that the loop also reaches the end of text without a final newline.
  // Then position becomes one more than the size, which ends the loop.
  while (position <= text.size()) {
    size_t end = text.find('\n', position);
    if (end == std::string::npos) end = text.size();
    std::string lineText = text.substr(position, end - position);
    position = end + 1;
    ++parser.line;
    std::vector<Token> tokens;
    if (!parser.Tokenise(lineText, &tokens)) return fail();
    if (tokens.empty()) continue;
    // Checks the index itself, so it can be asked about a token the line does not have.
    auto isSymbol = [&](size_t i, const char* symbol) {
      return i < tokens.size() && tokens[i].kind == TOKEN_SYMBOL && tokens[i].text == symbol;
    };
    if (tailSeen) {
      parser.Fail("nothing may follow the tail");
      return fail();
    }
    if (!inButton) {
      if (tokens.size() == 2 && tokens[0].kind == TOKEN_WORD && tokens[0].text == "button" &&
          isSymbol(1, "{")) {
        inButton = true;
        // A fresh block clears the flags and the set of seen fields, which would otherwise carry
        // over from the previous button.
        block = ButtonBlock();
        // The colour of a button that has no colour line.
        block.record.textColour = 0xFFFFFFFF;
        block.startLine = parser.line;
        continue;
      }
      if (tokens.size() >= 3 && tokens[0].kind == TOKEN_WORD && tokens[0].text == "tail" &&
          isSymbol(1, "=")) {
        LayoutString tail;
        if (!parser.String(std::vector<Token>(tokens.begin() + 2, tokens.end()), &tail)) {
          return fail();
        }
        // Bytes go out as parsed, so the plain quoted form adds a NUL here as well: tail = "ab"
        // appends three bytes, tail = bytes "ab" two.
        out->insert(out->end(), tail.bytes.begin(), tail.bytes.end());
        tailSeen = true;
        continue;
      }
      parser.Fail("expected 'button {' to start a button (or 'tail = bytes \"...\"')");
      return fail();
    }
    if (tokens.size() == 1 && isSymbol(0, "}")) {
      LayoutRawRecord& record = block.record;
      // This waits for the closing brace because fields may come in any order, and behaviour may
      // follow its parameters.
      if (!record.behaviour.present && (block.seen.count("param1") || block.seen.count("param2"))) {
        parser.Fail("param1 and param2 are only stored with a behaviour; the button starting at "
                    "line " + std::to_string(block.startLine) + " has none");
        return fail();
      }
      // other_flags was refused if it held bits 0 or 1, so the parts cannot clash: wrap with
      // other_flags of 4 gives 5.
      record.flags = (block.wrap ? 1u : 0u) | (block.leftAlign ? 2u : 0u) | block.otherFlags;
      LayoutWriteRaw(record, out);
      inButton = false;
      continue;
    }
    if (tokens.size() < 3 || tokens[0].kind != TOKEN_WORD || !isSymbol(1, "=")) {
      parser.Fail("expected 'name = value' or '}' to end the button");
      return fail();
    }
    const std::string& field = tokens[0].text;
    std::vector<Token> value(tokens.begin() + 2, tokens.end());
    // The name is recorded before it is known to be a field; an unknown one is reported at the end
    // of the chain below.
    if (!block.seen.insert(field).second) {
      parser.Fail("'" + field + "' is given twice in one button");
      return fail();
    }
    LayoutRawRecord& record = block.record;
    uint32_t number = 0;
    if (int32_t* target = NumberField(&record, field)) {
      if (value.size() != 1 || !parser.Number(value[0], true, &number)) {
        // Number leaves its own message when it fails. The error is still empty only when the
        // count of values was wrong, as in x = 1 2.
        if (parser.error.empty()) parser.Fail("expected one number for '" + field + "'");
        return fail();
      }
      *target = static_cast<int32_t>(number);
    } else if (field == "colour" || field == "other_flags") {
      if (value.size() != 1 || !parser.Number(value[0], false, &number)) {
        if (parser.error.empty()) parser.Fail("expected one number for '" + field + "'");
        return fail();
      }
      if (field == "colour") {
        record.textColour = number;
      } else if (number & 3u) {
        parser.Fail("other_flags may not hold bits 0 and 1: use wrap and left_align");
        return fail();
      } else {
        block.otherFlags = number;
      }
    } else if (field == "wrap" || field == "left_align") {
      if (!parser.Bool(value, field == "wrap" ? &block.wrap : &block.leftAlign)) return fail();
    } else if (LayoutString* target = StringField(&record, field)) {
      if (!parser.String(value, target)) return fail();
    } else {
      parser.Fail("unknown field '" + field + "' (fields: " + KnownFields() + ")");
      return fail();
    }
  }
  if (inButton) {
    // Points the message at the line that opened the button, since the current line is just the
    // end of the text.
    parser.line = block.startLine;
    parser.Fail("the button has no closing '}'");
    return fail();
  }
  return true;
}
