// Damaged layouts loaded into live buttons, then hovered, pressed, clicked and drawn: whatever
// the fields hold (huge boxes and coordinates, odd flags and font sizes, strings without their
// terminator), the button runtime must stay inside its buffers.
#include <gtest/gtest.h>

#include <string>

#include "tests/gui/gui_fixture.h"
#include "tests/hostile/mutate.h"

namespace {

class HostileLayouts : public GuiTest {};

TEST_F(HostileLayouts, DamagedLayoutsMakeButtonsThatRunAndDraw) {
  std::vector<LayoutRawRecord> records;
  for (int i = 0; i < 5; ++i) {
    LayoutRawRecord record = ImageRecord(i + 1, 40 * i, 30 * i, "n", i % 2 ? "h" : nullptr, "p");
    record.text = Str("Caption with a few words " + std::to_string(i));
    record.tooltip = Str("Tip " + std::to_string(i));
    record.fontName = Str("arial");
    record.fontSize = 10 + i;
    record.flags = static_cast<uint32_t>(i & 3);
    record.boxWidth = i * 50;
    records.push_back(record);
  }
  const std::vector<uint8_t> good = LayoutBytes(records);
  Mutator mutator(46);
  for (int round = 0; round < 120; ++round) {
    SCOPED_TRACE(round);
    const std::string path = folder + "/damaged.but";
    WriteBytes(path, mutator.Damage(good));
    ASSERT_TRUE(LayoutLoad(path.c_str()));
    uint32_t frame = 16;
    for (int step = 0; step < 24; ++step) {
      int x = static_cast<int>(mutator.Below(900)) - 50;
      int y = static_cast<int>(mutator.Below(700)) - 50;
      ButtonsUpdate(x, y, step % 3 == 1, frame);
      ButtonsDraw();
    }
    ButtonsRedrawAll();
    LayoutUnload(path.c_str());
    ButtonsDestroyAll();
  }
}

}  // namespace
