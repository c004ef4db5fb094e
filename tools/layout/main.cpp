// vexel_layout: compiles the text form of a button layout to a .but file, or turns any .but file
// back into text. Depends on: tools/layout/layout_text.h, platform/files.h.
//   vexel_layout compile LAYOUT.layout OUT.but
//   vexel_layout decompile IN.but [OUT.layout]  (standard output without OUT.layout)
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tools/layout/layout_text.h"

namespace {
int Usage() {
  std::fprintf(stderr,
               "usage: vexel_layout compile LAYOUT.layout OUT.but\n"
               "       vexel_layout decompile IN.but [OUT.layout]\n");
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const char* mode = argv[1];
  const char* input = argv[2];
  std::vector<uint8_t> bytes;
  if (!FileReadAll(input, bytes)) {
    std::fprintf(stderr, "%s: cannot read the file\n", input);
    return 1;
  }
  if (std::strcmp(mode, "compile") == 0 && argc == 4) {
    std::vector<uint8_t> out;
    std::string error;
    if (!LayoutCompileText(std::string(bytes.begin(), bytes.end()), input, &out, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    if (!FileWriteAtomic(argv[3], out.data(), out.size())) {
      std::fprintf(stderr, "%s: cannot write the file\n", argv[3]);
      return 1;
    }
    return 0;
  }
  if (std::strcmp(mode, "decompile") == 0 && (argc == 3 || argc == 4)) {
    std::string text = LayoutDecompile(bytes);
    if (argc == 3) {
      std::fwrite(text.data(), 1, text.size(), stdout);
      return 0;
    }
    if (!FileWriteAtomic(argv[3], text.data(), text.size())) {
      std::fprintf(stderr, "%s: cannot write the file\n", argv[3]);
      return 1;
    }
    return 0;
  }
  return Usage();
}
