// Error and log reporting. Depends on: platform/program_names.h (the debug variable), SDL2
// (message boxes), libc (stderr, errno).
#include "platform/log.h"

#include <SDL2/SDL.h>  // SDL_ShowSimpleMessageBox, SDL_WasInit
#include <cerrno>      // errno
#include <cstdarg>     // va_list
#include <cstdio>      // vfprintf
#include <cstdlib>     // getenv
#include <cstring>     // strerror, strcmp

#include "platform/program_names.h"

namespace {
// Characters on a line of a message box: the box does not break lines itself, and one line of a
// long text would be wider than the screen.
const int kBoxColumns = 60;
}  // namespace

std::string MessageBoxWrap(const char* text, int columns) {
  std::string out;
  if (text == nullptr) return out;
  if (columns < 1) columns = 1;
  int lineLength = 0;  // characters on the current line
  const char* p = text;
  while (*p != '\0') {
    if (*p == '\n') {
      out += '\n';
      lineLength = 0;
      ++p;
      continue;
    }
    if (*p == ' ') {
      ++p;
      continue;
    }
    const char* end = p;
    int wordLength = 0;
    while (*end != '\0' && *end != ' ' && *end != '\n') {
      // UTF-8: continuation bytes add no character.
      if ((static_cast<unsigned char>(*end) & 0xC0) != 0x80) ++wordLength;
      ++end;
    }
    // A word longer than a line stays whole, on a line of its own.
    if (lineLength > 0 && lineLength + 1 + wordLength > columns) {
      out += '\n';
      lineLength = 0;
    } else if (lineLength > 0) {
      out += ' ';
      ++lineLength;
    }
    out.append(p, end);
    lineLength += wordLength;
    p = end;
  }
  return out;
}

std::string TerminalText(const char* text, bool keepLineBreaks) {
  std::string out;
  if (text == nullptr) return out;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  auto escape = [&out](unsigned char byte) {
    static const char kHex[] = "0123456789abcdef";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
  };
  while (*p != '\0') {
    const unsigned char c = *p;
    if (c == '\n' || c == '\t') {
      if (keepLineBreaks) {
        out += char(c);
      } else {
        out += c == '\n' ? "\\n" : "\\t";
      }
      ++p;
      continue;
    }
    if (c < 0x20 || c == 0x7F) {
      if (c == '\r') {
        out += "\\r";
      } else {
        escape(c);
      }
      ++p;
      continue;
    }
    if (c < 0x80) {
      out += char(c);
      ++p;
      continue;
    }
    // UTF-8: a whole sequence is shown as it is, except the C1 controls U+0080 to U+009F that a
    // terminal obeys; a byte of no whole sequence is shown escaped.
    const int length = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3
                       : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    int whole = length > 0 ? 1 : 0;
    while (whole > 0 && whole < length && (p[whole] & 0xC0) == 0x80) ++whole;
    if (length == 0 || whole < length || (c == 0xC2 && p[1] < 0xA0)) {
      escape(c);
      ++p;
      continue;
    }
    out.append(reinterpret_cast<const char*>(p), size_t(length));
    p += length;
  }
  return out;
}

namespace {
// SDL's simple box with the text wrapped to the box's width; 0 when it was shown.
int ShowWrapped(Uint32 flags, const char* caption, const char* text) {
  return SDL_ShowSimpleMessageBox(flags, caption, MessageBoxWrap(text, kBoxColumns).c_str(),
                                  nullptr);
}
}  // namespace

void MessageBoxShow(const char* caption, const char* text) {
  if (caption == nullptr) caption = "";
  if (text == nullptr) text = "";
  // NOTE: without a video subsystem (headless runs, tests) a message box would fail or block:
  // the text goes to stderr instead.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    // NOTE: the game may have hidden the system pointer for its own; a box needs a pointer.
    const int pointer = SDL_ShowCursor(SDL_QUERY);
    SDL_ShowCursor(SDL_ENABLE);
    const int shown = ShowWrapped(SDL_MESSAGEBOX_ERROR, caption, text);
    SDL_ShowCursor(pointer);
    if (shown == 0) return;
  }
  std::fprintf(stderr, "%s: %s\n", TerminalText(caption, false).c_str(),
               TerminalText(text, true).c_str());
}

void NoticeShow(const char* caption, const char* text) {
  if (caption == nullptr) caption = "";
  if (text == nullptr) text = "";
  std::fprintf(stderr, "%s: %s\n", TerminalText(caption, false).c_str(),
               TerminalText(text, true).c_str());
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    const int pointer = SDL_ShowCursor(SDL_QUERY);
    SDL_ShowCursor(SDL_ENABLE);
    ShowWrapped(SDL_MESSAGEBOX_WARNING, caption, text);
    SDL_ShowCursor(pointer);
  }
}

void FatalMessageShow(const char* caption, const char* text, bool box) {
  if (caption == nullptr) caption = "";
  if (text == nullptr) text = "";
  std::fprintf(stderr, "%s: %s\n", TerminalText(caption, false).c_str(),
               TerminalText(text, true).c_str());
  // NOTE: SDL can show a box before its video is started (it opens its own connection to the
  // display); without a display it fails at once and the line above is all there is.
  if (box) ShowWrapped(SDL_MESSAGEBOX_ERROR, caption, text);
}

void ErrorBox(const char* text) { MessageBoxShow("Error", text); }

static const char* (*g_translate)(const char* english) = nullptr;

void LogSetTranslation(const char* (*translate)(const char* english)) { g_translate = translate; }

const char* LogText(const char* english) {
  const char* text = g_translate && english ? g_translate(english) : nullptr;
  return text ? text : english;
}

void DebugLog(const char* format, ...) {
  // The variable is read once, and again only when the program gives it another name.
  static const char* readFrom = nullptr;
  static bool enabled = false;
  const char* variable = ProgramNamesGet().debugVariable;
  if (variable != readFrom) {
    const char* value = std::getenv(variable);
    enabled = value != nullptr && std::strcmp(value, "1") == 0;
    readFrom = variable;
  }
  if (!enabled || format == nullptr) return;
  va_list arguments;
  va_start(arguments, format);
  char line[2048];
  std::vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  std::fprintf(stderr, "%s\n", TerminalText(line, true).c_str());
}

void ReportLastError() {
  int code = errno;
  if (code == 0) return;
  const char* text = std::strerror(code);
  if (text != nullptr && text[0] != '\0') ErrorBox(text);
}
