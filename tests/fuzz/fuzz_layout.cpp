// libFuzzer target: the layout record reader over a whole file, as the layout load walks it.
#include <cstdint>

#include "gui/layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t offset = 0;
  for (;;) {
    ButtonRecord record;
    bool accepted = false;
    size_t before = offset;
    if (LayoutReadRecord(data, size, &offset, &record, &accepted) != LAYOUT_READ_OK) break;
    if (offset <= before || offset > size) __builtin_trap();  // every record moves on, in bounds
  }
  return 0;
}
