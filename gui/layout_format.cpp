// The layout file format over byte buffers: one reader and one writer for the game, the layout
// compiler and the tests. Depends on: nothing but the standard library.
#include "gui/layout.h"

#include <utility>  // move

namespace {
// A cursor over the file's bytes; every read checks what is left first.
struct ByteReader {
  const uint8_t* data;
  size_t size;
  size_t pos;

  bool Word(uint32_t* value) {
    if (size - pos < 4) return false;
    *value = static_cast<uint32_t>(data[pos]) | static_cast<uint32_t>(data[pos + 1]) << 8 |
             static_cast<uint32_t>(data[pos + 2]) << 16 | static_cast<uint32_t>(data[pos + 3]) << 24;
    pos += 4;
    return true;
  }
  bool Int(int32_t* value) {
    uint32_t word;
    if (!Word(&word)) return false;
    *value = static_cast<int32_t>(word);
    return true;
  }
  LayoutReadStatus String(LayoutString* out) {
    int32_t length;
    if (!Int(&length)) return LAYOUT_READ_TRUNCATED;
    if (length < 0) return LAYOUT_READ_DAMAGED;
    // NOTE: the length is checked against what is left before anything is allocated, so a
    // hostile length cannot ask for more memory than the file holds.
    if (static_cast<size_t>(length) > size - pos) return LAYOUT_READ_TRUNCATED;
    out->present = length != 0;
    out->bytes.assign(reinterpret_cast<const char*>(data + pos), static_cast<size_t>(length));
    pos += static_cast<size_t>(length);
    return LAYOUT_READ_OK;
  }
};

void PutWord(std::vector<uint8_t>* out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out->push_back(static_cast<uint8_t>(value >> shift));
}

void PutString(std::vector<uint8_t>* out, const LayoutString& value) {
  if (!value.present) {
    PutWord(out, 0);
    return;
  }
  PutWord(out, static_cast<uint32_t>(value.bytes.size()));
  out->insert(out->end(), value.bytes.begin(), value.bytes.end());
}

// The stored bytes as a C string: up to the first NUL (a producer always ends with one).
std::string CString(const LayoutString& value) {
  size_t end = value.bytes.find('\0');
  return end == std::string::npos ? value.bytes : value.bytes.substr(0, end);
}

std::optional<std::string> NameField(const LayoutString& value) {
  if (!value.present) return std::nullopt;
  return CString(value);
}

// Text and tooltip: an empty string counts as no string.
std::optional<std::string> TextField(const LayoutString& value) {
  if (!value.present) return std::nullopt;
  std::string text = CString(value);
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace

LayoutReadStatus LayoutReadRaw(const uint8_t* data, size_t size, size_t* offset,
                               LayoutRawRecord* record) {
  if (!offset || *offset > size || !record || (size && !data)) return LAYOUT_READ_END;
  ByteReader reader{data, size, *offset};
  LayoutRawRecord raw;
  if (!reader.Int(&raw.id)) return LAYOUT_READ_END;
  if (!reader.Int(&raw.x) || !reader.Int(&raw.y) || !reader.Word(&raw.flags) ||
      !reader.Int(&raw.boxWidth) || !reader.Word(&raw.textColour)) {
    return LAYOUT_READ_TRUNCATED;
  }
  LayoutString* strings[] = {&raw.normalImage, &raw.hoverImage, &raw.pressedImage,
                             &raw.text,        &raw.tooltip,    &raw.fontName};
  for (LayoutString* field : strings) {
    LayoutReadStatus status = reader.String(field);
    if (status != LAYOUT_READ_OK) return status;
  }
  if (!reader.Int(&raw.fontSize)) return LAYOUT_READ_TRUNCATED;
  LayoutReadStatus status = reader.String(&raw.behaviour);
  if (status != LAYOUT_READ_OK) return status;
  if (raw.behaviour.present) {
    if ((status = reader.String(&raw.param1)) != LAYOUT_READ_OK) return status;
    if ((status = reader.String(&raw.param2)) != LAYOUT_READ_OK) return status;
  }
  *record = std::move(raw);
  *offset = reader.pos;
  return LAYOUT_READ_OK;
}

void LayoutWriteRaw(const LayoutRawRecord& record, std::vector<uint8_t>* out) {
  PutWord(out, static_cast<uint32_t>(record.id));
  PutWord(out, static_cast<uint32_t>(record.x));
  PutWord(out, static_cast<uint32_t>(record.y));
  PutWord(out, record.flags);
  PutWord(out, static_cast<uint32_t>(record.boxWidth));
  PutWord(out, record.textColour);
  PutString(out, record.normalImage);
  PutString(out, record.hoverImage);
  PutString(out, record.pressedImage);
  PutString(out, record.text);
  PutString(out, record.tooltip);
  PutString(out, record.fontName);
  PutWord(out, static_cast<uint32_t>(record.fontSize));
  PutString(out, record.behaviour);
  if (record.behaviour.present) {
    PutString(out, record.param1);
    PutString(out, record.param2);
  }
}

bool LayoutRecordFromRaw(const LayoutRawRecord& raw, ButtonRecord* record) {
  if (raw.fontName.bytes.size() > static_cast<size_t>(kLayoutFontNameMax)) return false;
  ButtonRecord out;
  out.id = raw.id;
  out.x = raw.x;
  out.y = raw.y;
  out.wrap = (raw.flags & 1u) != 0;
  out.leftAlign = (raw.flags & 2u) != 0;
  out.boxWidth = raw.boxWidth;
  out.textColour = raw.textColour;
  out.images[0] = NameField(raw.normalImage);
  out.images[1] = NameField(raw.hoverImage);
  out.images[2] = NameField(raw.pressedImage);
  out.text = TextField(raw.text);
  out.tooltip = TextField(raw.tooltip);
  // NOTE: a record without a font name has no font; nothing carries over from earlier records.
  out.fontName = NameField(raw.fontName);
  out.fontSize = raw.fontSize;
  out.behaviour = NameField(raw.behaviour);
  if (out.behaviour) {
    out.param1 = CString(raw.param1);
    out.param2 = CString(raw.param2);
  }
  *record = std::move(out);
  return true;
}

LayoutReadStatus LayoutReadRecord(const uint8_t* data, size_t size, size_t* offset,
                                  ButtonRecord* record, bool* accepted) {
  LayoutRawRecord raw;
  LayoutReadStatus status = LayoutReadRaw(data, size, offset, &raw);
  bool ok = status == LAYOUT_READ_OK && LayoutRecordFromRaw(raw, record);
  if (accepted) *accepted = ok;
  return status;
}

