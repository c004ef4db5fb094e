// LayoutLoad and LayoutUnload: one button per record at the end of the button list, tied to its
// file by the layout tag. Depends on: platform/files.h (FileReadAll), gui/button.h,
// gui/behaviour.h, i18n/translation.h (tooltips pass through the translation table, which the
// gathering pass makes),
// i18n/language.h (captions in the player's language).
#include "gui/layout.h"

#include <strings.h>  // strcasecmp

#include <string>

#include "gui/behaviour.h"
#include "gui/button.h"
#include "i18n/language.h"
#include "i18n/translation.h"
#include "platform/files.h"

namespace {
// What a layout file can hold of use: bytes past it are never read.
constexpr size_t kLayoutFileLimit = 1u << 20;

// The pointer borrows the optional's own buffer, so it holds only until that string is reassigned
// or its record goes away.
const char* OrNull(const std::optional<std::string>& value) {
  return value ? value->c_str() : nullptr;
}

// Takes the record by mutable reference because the tooltip and caption are replaced in place by
// their translations before the button is built.
void CreateButton(const char* path, ButtonRecord& record) {
  if (record.tooltip) {
    const char* extra = nullptr;
    const char* found = TranslationLookup(record.tooltip->c_str(), &extra);
    if (found) {
      record.tooltip = std::string(found);
    } else {
      // Size 14 with font "arial" gives "14,arial"; without a font name it is "14,".
      std::string line = std::to_string(record.fontSize) + "," +
                         (record.fontName ? *record.fontName : std::string());
      TranslationAdd(record.tooltip->c_str(), record.tooltip->c_str(), line.c_str());
    }
  }
  // Kept before the next line overwrites the caption: LayoutRetranslate must look up the
  // untranslated text, not an already translated one.
  std::optional<std::string> source = record.text;
  if (record.text) record.text = std::string(I18nText(record.text->c_str()));
  CButton* button =
      new CButton(OrNull(record.images[0]), OrNull(record.images[1]), OrNull(record.images[2]),
                  record.x, record.y, OrNull(record.text), OrNull(record.fontName),
                  record.fontSize);
  if (record.tooltip) button->SetTooltip(record.tooltip->c_str());
  // loadedText is taken from the button itself, so a later difference from its text means
  // something has rewritten the caption.
  if (source && button->hasText) {
    button->sourceText = *source;
    button->loadedText = button->text;
    button->hasSourceText = true;
  }
  ButtonMoveToEnd(button);
  button->SetId(record.id);
  button->SetLayoutTag(path);
  button->SetWrap(record.wrap);
  button->SetLeftAlign(record.leftAlign);
  button->SetBoxWidth(record.boxWidth);
  button->SetColour(record.textColour);
  if (record.behaviour) {
    // Parameters are set before the behaviour is attached, so they are already in place during the
    // attach call.
    button->SetParams(record.param1.c_str(), record.param2.c_str());
    BehaviourAttach(button, record.behaviour->c_str());
  }
}
}  // namespace

bool LayoutLoad(const char* path) {
  if (!path) return false;
  std::vector<uint8_t> bytes;
  // NOTE: a longer file is read as far as the limit; a record cut there ends the layout.
  if (!FileReadStart(path, bytes, kLayoutFileLimit)) return false;
  size_t offset = 0;
  for (;;) {
    ButtonRecord record;
    bool accepted = false;
    LayoutReadStatus status =
        LayoutReadRecord(bytes.data(), bytes.size(), &offset, &record, &accepted);
    if (status != LAYOUT_READ_OK) break;  // end, a record cut short, or damage: stop here
    if (accepted) CreateButton(path, record);
  }
  return true;
}

void LayoutRetranslate() {
  for (CButton* button = ButtonsFirst(); button; button = button->next) {
    if (!button->hasSourceText || !button->hasText || button->text != button->loadedText) continue;
    const std::string now = I18nText(button->sourceText.c_str());
    // Updated along with the caption, so the next language change still recognises it as
    // untouched.
    button->loadedText = now;
    button->SetText(now.c_str());
  }
}

void LayoutUnload(const char* path) {
  if (!path) return;
  for (CButton* button = ButtonsFirst(); button;) {
    // Read before the delete, after which the button's next pointer is gone.
    CButton* following = button->next;
    const char* tag = button->GetLayoutTag();
    if (tag && strcasecmp(tag, path) == 0) delete button;
    button = following;
  }
}

void LayoutGatherTranslations() {
  if (TranslationTableExists()) return;
  const std::string folder = TranslationLayoutFolder();
  for (const FolderEntry& entry : FolderList(folder.c_str())) {
    const std::string& name = entry.name;
    if (entry.isFolder || name.size() < 4) continue;
    if (strcasecmp(name.c_str() + name.size() - 4, ".but") != 0) continue;
    std::string path = folder + "/" + name;
    LayoutLoad(path.c_str());
    ButtonsDestroyAll();
  }
}
