// Button layout files (resources/*.but): a run of records without header, one per button, all
// numbers 32-bit little-endian, strings stored as an int32 length L and L bytes (L = 0: none).
//   LayoutReadRaw       one record exactly as stored (every length kept), from a byte buffer
//   LayoutWriteRaw      the same record back to bytes (the one writer of the format)
//   LayoutRecordFromRaw the record as the game takes it (ButtonRecord), by the string rules
//   LayoutReadRecord    LayoutReadRaw + LayoutRecordFromRaw
//   LayoutLoad          creates one button per record at the end of the button list
//   LayoutUnload        destroys every button whose layout tag matches the path, ignoring case
//   LayoutRetranslate   captions as loaded follow a change of the player's language
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Longest font name a record may carry (its length word counts the terminating byte).
constexpr int32_t kLayoutFontNameMax = 1024;

// One stored string: absent for L = 0, otherwise exactly the L stored bytes (normally the
// characters and a terminating NUL).
struct LayoutString {
  bool present = false;
  std::string bytes;
};

// One record field by field as stored, so that a file can be written back byte for byte.
struct LayoutRawRecord {
  int32_t id = 0;
  int32_t x = 0;
  int32_t y = 0;
  uint32_t flags = 0;  // bit 0 wrap, bit 1 left-align, others ignored
  int32_t boxWidth = 0;
  uint32_t textColour = 0;
  LayoutString normalImage, hoverImage, pressedImage;
  LayoutString text, tooltip, fontName;
  int32_t fontSize = 0;
  LayoutString behaviour;       // when absent, the parameters are not in the file
  LayoutString param1, param2;
};

enum LayoutReadStatus {
  LAYOUT_READ_OK = 0,     // one record read; offset moved past it
  LAYOUT_READ_END,        // fewer than 4 bytes left where an id would start
  LAYOUT_READ_TRUNCATED,  // the file ends inside the record (the record is dropped)
  LAYOUT_READ_DAMAGED,    // a negative string length: the rest of the file is not trusted
};

// The in-memory form of one record as the game uses it. It owns its strings.
struct ButtonRecord {
  int32_t id = 0;
  int32_t x = 0;
  int32_t y = 0;
  bool wrap = false;
  bool leftAlign = false;
  int32_t boxWidth = 0;
  uint32_t textColour = 0;
  std::optional<std::string> images[3];  // normal, hover, pressed; an empty name names no bitmap
  std::optional<std::string> text;       // absent also when stored empty
  std::optional<std::string> tooltip;    // absent also when stored empty
  std::optional<std::string> fontName;
  int32_t fontSize = 0;
  std::optional<std::string> behaviour;  // parameters only mean something when present
  std::string param1, param2;
};

// Reads the record starting at *offset. Only LAYOUT_READ_OK moves *offset. No length allocates
// more than what is left of the buffer.
LayoutReadStatus LayoutReadRaw(const uint8_t* data, size_t size, size_t* offset,
                               LayoutRawRecord* record);
void LayoutWriteRaw(const LayoutRawRecord& record, std::vector<uint8_t>* out);
// False when the game rejects the record (a font name longer than kLayoutFontNameMax).
bool LayoutRecordFromRaw(const LayoutRawRecord& raw, ButtonRecord* record);
// A rejected record reads as LAYOUT_READ_OK with *accepted false; the caller goes on.
LayoutReadStatus LayoutReadRecord(const uint8_t* data, size_t size, size_t* offset,
                                  ButtonRecord* record, bool* accepted);

// False only when the file cannot be opened; an empty file is a layout without buttons.
bool LayoutLoad(const char* path);
void LayoutUnload(const char* path);
// Every loaded caption that no screen has written over since is shown in the current language.
void LayoutRetranslate();
// With no translation table file: loads every layout (*.but, any case) of the translation's layout
// folder once, its buttons destroyed again, so that the table is made with every tooltip.
void LayoutGatherTranslations();
