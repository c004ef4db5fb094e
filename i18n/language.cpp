// The player's language and its texts. Depends on: the C library's gettext (libintl.h) and
// locale (clocale), platform/files.h (FileReadAll, to check a catalog before gettext opens it),
// platform/log.h (DebugLog), platform/program_names.h (the catalogs' domain).
//
// NOTE: gettext picks the catalog from the LANGUAGE variable only when the messages locale is not
// "C", and it does not need that locale to be the player's: "C.UTF-8" is built into the C library
// and always there, so the lookups work on a system without any generated locale. The chosen
// language goes to gettext through LANGUAGE; the desktop's own variables are read once, before
// that, so "automatic" keeps meaning the desktop's choice.
#include "i18n/language.h"

#include <libintl.h>  // bindtextdomain, bind_textdomain_codeset, dgettext
#include <limits.h>   // PATH_MAX
#include <stdlib.h>   // getenv, setenv, realpath

#include <clocale>  // setlocale
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/program_names.h"

// Bumped to tell gettext that the catalogs in use changed (its lookup cache is dropped).
extern "C" int _nl_msg_cat_cntr;

namespace {
// A catalog longer than this is not read (texts stay in English).
constexpr size_t kCatalogFileLimit = 16u << 20;

// The catalogs' domain: the program's own name.
const char* Domain() { return ProgramNamesGet().folder; }

struct DesktopVariables {
  bool read = false;
  std::string values[4];  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
  bool present[4] = {};
};

struct LanguageState {
  I18nLanguage current = I18N_ENGLISH;
  std::string folder = "locale";
  bool localeReady = false;
  DesktopVariables desktop;
  std::unordered_map<std::string, std::string> engineTexts;  // English -> engine encoding
  std::unordered_map<std::string, std::string> utf8Texts;    // English -> UTF-8
};
LanguageState g_language;

const char* const kCodes[I18N_LANGUAGE_COUNT] = {"en", "de", "fr", "es", "it", "pt_BR", "nl"};
// Engine encoding (Windows-1252): 0xE7 is c-cedilla, 0xF1 n-tilde, 0xEA e-circumflex.
const char* const kNames[I18N_LANGUAGE_COUNT] = {
    "English",  "Deutsch", ("Fran\xE7" "ais"), "Espa\xF1ol",
    "Italiano", ("Portugu\xEAs (Brasil)"), "Nederlands"};

void ReadDesktopVariables() {
  if (g_language.desktop.read) return;
  const char* names[4] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  for (int i = 0; i < 4; ++i) {
    const char* value = getenv(names[i]);
    g_language.desktop.present[i] = value != nullptr;
    if (value) g_language.desktop.values[i] = value;
  }
  g_language.desktop.read = true;
}

const char* DesktopVariable(int index) {
  return g_language.desktop.present[index] ? g_language.desktop.values[index].c_str() : nullptr;
}

uint32_t Word(const uint8_t* data, size_t offset, bool swapped) {
  uint32_t value = uint32_t(data[offset]) | uint32_t(data[offset + 1]) << 8 |
                   uint32_t(data[offset + 2]) << 16 | uint32_t(data[offset + 3]) << 24;
  if (swapped) {
    value = (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
  }
  return value;
}

// A table of `count` (length, offset) pairs at `table`, each naming a NUL-terminated string.
bool StringTableValid(const uint8_t* data, size_t size, uint32_t table, uint32_t count,
                      bool swapped) {
  if (table % 4 != 0 || uint64_t(table) + uint64_t(count) * 8 > size) return false;
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t length = Word(data, table + size_t(i) * 8, swapped);
    const uint64_t offset = Word(data, table + size_t(i) * 8 + 4, swapped);
    if (offset + length >= size) return false;  // the terminating NUL must be inside too
    if (data[offset + length] != 0) return false;
  }
  return true;
}

bool Prime(uint32_t value) {
  if (value < 2) return false;
  for (uint32_t divisor = 2; uint64_t(divisor) * divisor <= value; ++divisor)
    if (value % divisor == 0) return false;
  return true;
}

// Turns gettext towards the catalog folder once; false when no usable messages locale exists.
bool PrepareGettext() {
  if (g_language.localeReady) return true;
  if (!setlocale(LC_MESSAGES, "C.UTF-8") && !setlocale(LC_MESSAGES, "C.utf8")) {
    DebugLog("no C.UTF-8 messages locale: texts stay in English");
    return false;
  }
  g_language.localeReady = true;
  return true;
}

void AppendCp1252(uint32_t code, std::string* out) {
  struct Mark {
    uint32_t code;
    char byte;
  };
  static const Mark kMarks[] = {
      {0x20AC, '\x80'}, {0x201A, '\x82'}, {0x0192, '\x83'}, {0x201E, '\x84'}, {0x2026, '\x85'},
      {0x2020, '\x86'}, {0x2021, '\x87'}, {0x02C6, '\x88'}, {0x2030, '\x89'}, {0x0160, '\x8A'},
      {0x2039, '\x8B'}, {0x0152, '\x8C'}, {0x017D, '\x8E'}, {0x2018, '\x91'}, {0x2019, '\x92'},
      {0x201C, '\x93'}, {0x201D, '\x94'}, {0x2022, '\x95'}, {0x2013, '\x96'}, {0x2014, '\x97'},
      {0x02DC, '\x98'}, {0x2122, '\x99'}, {0x0161, '\x9A'}, {0x203A, '\x9B'}, {0x0153, '\x9C'},
      {0x017E, '\x9E'}, {0x0178, '\x9F'},
  };
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
    out->push_back(static_cast<char>(code));
    return;
  }
  for (const Mark& mark : kMarks) {
    if (mark.code == code) {
      out->push_back(mark.byte);
      return;
    }
  }
  // Spaces that only differ in width (the French narrow no-break space before ! and ?).
  if (code == 0x202F || code == 0x2007 || code == 0x2009) {
    out->push_back('\xA0');
    return;
  }
  out->push_back('?');
}
}  // namespace

const char* I18nLanguageCode(I18nLanguage language) {
  return language >= 0 && language < I18N_LANGUAGE_COUNT ? kCodes[language] : kCodes[0];
}

const char* I18nLanguageName(I18nLanguage language) {
  return language >= 0 && language < I18N_LANGUAGE_COUNT ? kNames[language] : kNames[0];
}

bool I18nLanguageFromCode(const char* code, I18nLanguage* language) {
  if (!code) return false;
  // The language part of a locale name: letters up to '_', '.', '@' or '-'.
  std::string part;
  for (const char* c = code; *c && *c != '_' && *c != '.' && *c != '@' && *c != '-'; ++c) {
    part.push_back(static_cast<char>(*c >= 'A' && *c <= 'Z' ? *c - 'A' + 'a' : *c));
  }
  for (int i = 0; i < I18N_LANGUAGE_COUNT; ++i) {
    // "pt_BR" is found by its language part, as any Portuguese is.
    const char* ours = kCodes[i];
    if (part == std::string(ours, std::strcspn(ours, "_"))) {
      *language = static_cast<I18nLanguage>(i);
      return true;
    }
  }
  return false;
}

I18nLanguage I18nLanguageFromVariables(const char* language, const char* lcAll,
                                       const char* lcMessages, const char* lang) {
  const char* locale = nullptr;
  for (const char* value : {lcAll, lcMessages, lang}) {
    if (value && value[0]) {
      locale = value;
      break;
    }
  }
  const bool plainC = locale && (std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0);
  if (language && language[0] && !plainC) {
    std::string list = language;
    size_t start = 0;
    while (start <= list.size()) {
      size_t end = list.find(':', start);
      if (end == std::string::npos) end = list.size();
      I18nLanguage found;
      if (end > start && I18nLanguageFromCode(list.substr(start, end - start).c_str(), &found))
        return found;
      start = end + 1;
    }
  }
  I18nLanguage found = I18N_ENGLISH;
  if (locale && I18nLanguageFromCode(locale, &found)) return found;
  return I18N_ENGLISH;
}

I18nLanguage I18nLanguageFromEnvironment() {
  ReadDesktopVariables();
  return I18nLanguageFromVariables(DesktopVariable(0), DesktopVariable(1), DesktopVariable(2),
                                   DesktopVariable(3));
}

I18nLanguage I18nLanguageForChoice(const char* choice) {
  I18nLanguage language;
  if (choice && std::strcmp(choice, "auto") != 0 && I18nLanguageFromCode(choice, &language) &&
      std::strcmp(choice, I18nLanguageCode(language)) == 0) {
    return language;
  }
  return I18nLanguageFromEnvironment();
}

const char* I18nNextChoice(const char* choice) {
  I18nLanguage language;
  if (!choice || !I18nLanguageFromCode(choice, &language) ||
      std::strcmp(choice, I18nLanguageCode(language)) != 0) {
    return kCodes[0];  // after "auto" (or anything unknown) comes English
  }
  return language + 1 < I18N_LANGUAGE_COUNT ? kCodes[language + 1] : "auto";
}

void I18nSetCatalogFolder(const char* folder) { g_language.folder = folder ? folder : "locale"; }

bool I18nSetLanguage(I18nLanguage language) {
  ReadDesktopVariables();  // before LANGUAGE is ours
  g_language.engineTexts.clear();
  g_language.utf8Texts.clear();
  g_language.current = I18N_ENGLISH;
  if (language <= I18N_ENGLISH || language >= I18N_LANGUAGE_COUNT) return language == I18N_ENGLISH;
  const std::string code = I18nLanguageCode(language);
  const std::string path = g_language.folder + "/" + code + "/LC_MESSAGES/" + Domain() + ".mo";
  std::vector<uint8_t> bytes;
  if (!FileReadAll(path.c_str(), bytes, kCatalogFileLimit)) {
    DebugLog("no catalog %s: texts stay in English", path.c_str());
    return false;
  }
  if (!I18nCatalogValid(bytes.data(), bytes.size())) {
    DebugLog("damaged catalog %s: texts stay in English", path.c_str());
    return false;
  }
  char absolute[PATH_MAX];
  if (!realpath(g_language.folder.c_str(), absolute) || !PrepareGettext()) return false;
  bind_textdomain_codeset(Domain(), "UTF-8");  // whatever the character type locale says
  bindtextdomain(Domain(), absolute);
  setenv("LANGUAGE", code.c_str(), 1);
  ++_nl_msg_cat_cntr;
  g_language.current = language;
  return true;
}

I18nLanguage I18nCurrentLanguage() { return g_language.current; }

const char* I18nTextUtf8(const char* english) {
  if (!english || !english[0] || g_language.current == I18N_ENGLISH) return english;
  auto found = g_language.utf8Texts.find(english);
  if (found != g_language.utf8Texts.end()) return found->second.c_str();
  const char* translated = dgettext(Domain(), english);
  if (!translated || translated == english || std::strcmp(translated, english) == 0)
    return english;
  return g_language.utf8Texts.emplace(english, translated).first->second.c_str();
}

const char* I18nText(const char* english) {
  if (!english || !english[0] || g_language.current == I18N_ENGLISH) return english;
  auto found = g_language.engineTexts.find(english);
  if (found != g_language.engineTexts.end()) return found->second.c_str();
  const char* translated = I18nTextUtf8(english);
  if (translated == english) return english;
  return g_language.engineTexts.emplace(english, I18nUtf8ToEngine(translated))
      .first->second.c_str();
}

std::string I18nTextWithNumber(const char* english, long long number) {
  std::string text = I18nText(english) != nullptr ? I18nText(english) : "";
  const size_t at = text.find("%d");
  if (at != std::string::npos) text.replace(at, 2, std::to_string(number));
  return text;
}

std::string I18nUtf8ToEngine(const char* utf8) {
  std::string out;
  if (!utf8) return out;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8);
  while (*p) {
    const unsigned char lead = *p;
    int extra = lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : 0;
    if (lead >= 0xF8) extra = 0;
    uint32_t code = lead;
    bool whole = extra > 0;
    if (extra > 0) {
      code = lead & (0x3F >> extra);
      for (int i = 1; i <= extra; ++i) {
        if ((p[i] & 0xC0) != 0x80) {
          whole = false;
          break;
        }
        code = (code << 6) | (p[i] & 0x3F);
      }
    }
    if (lead < 0x80) {
      out.push_back(static_cast<char>(lead));
      ++p;
    } else if (whole) {
      AppendCp1252(code, &out);
      p += extra + 1;
    } else {
      out.push_back(static_cast<char>(lead));  // not UTF-8: already an 8-bit text
      ++p;
    }
  }
  return out;
}

bool I18nCatalogValid(const uint8_t* data, size_t size) {
  if (!data || size < 28 || size > (1u << 26)) return false;
  const uint32_t magic = Word(data, 0, false);
  bool swapped = false;
  if (magic == 0xDE120495u) {
    swapped = true;
  } else if (magic != 0x950412DEu) {
    return false;
  }
  if (Word(data, 4, swapped) != 0) return false;  // only the plain revision msgfmt writes
  const uint32_t count = Word(data, 8, swapped);
  const uint32_t originals = Word(data, 12, swapped);
  const uint32_t translations = Word(data, 16, swapped);
  const uint32_t hashSize = Word(data, 20, swapped);
  const uint32_t hashTable = Word(data, 24, swapped);
  if (!StringTableValid(data, size, originals, count, swapped)) return false;
  if (!StringTableValid(data, size, translations, count, swapped)) return false;
  if (hashSize > 2) {
    // NOTE: gettext probes the hash table until it meets an empty slot. msgfmt makes its size a
    // prime with room to spare; a table of another size, or a full one, could be probed forever.
    if (!Prime(hashSize)) return false;
    if (hashTable % 4 != 0 || uint64_t(hashTable) + uint64_t(hashSize) * 4 > size) return false;
    bool empty = false;
    for (uint32_t i = 0; i < hashSize; ++i) {
      const uint32_t entry = Word(data, hashTable + size_t(i) * 4, swapped);
      if (entry > count) return false;
      if (entry == 0) empty = true;
    }
    if (!empty) return false;
  }
  return true;
}
