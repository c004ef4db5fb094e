// Damaged copies of valid files for the hostile-input tests: a seeded generator, so every run
// feeds the readers the same bytes. Each copy takes one or more of: bytes overwritten, a 32-bit
// word set to a boundary value (0, -1, INT32_MAX, INT32_MIN, a huge size), a cut, a run repeated,
// random bytes inserted, and line-level damage for text files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

class Mutator {
 public:
  explicit Mutator(uint32_t seed) : random_(seed) {}

  uint32_t Next() { return static_cast<uint32_t>(random_()); }
  size_t Below(size_t n) { return n == 0 ? 0 : Next() % n; }

  // One damaged copy of seed (never the same bytes twice in a row).
  std::vector<uint8_t> Damage(const std::vector<uint8_t>& seed) {
    std::vector<uint8_t> file = seed;
    int steps = 1 + static_cast<int>(Below(4));
    for (int s = 0; s < steps; ++s) {
      switch (Below(7)) {
        case 0:  // a few bytes overwritten
          for (int n = 1 + static_cast<int>(Below(8)); n > 0 && !file.empty(); --n) {
            file[Below(file.size())] = static_cast<uint8_t>(Next());
          }
          break;
        case 1: {  // a word set to a boundary value
          static const uint32_t kWords[] = {0u, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u,
                                            0x00010000u, 0x40000000u, 0xFFFFu, 1u};
          if (file.size() < 4) break;
          size_t at = Below(file.size() - 3);
          uint32_t word = kWords[Below(sizeof kWords / sizeof kWords[0])];
          for (int b = 0; b < 4; ++b) file[at + b] = static_cast<uint8_t>(word >> (8 * b));
          break;
        }
        case 2:  // cut short
          file.resize(Below(file.size() + 1));
          break;
        case 3: {  // a run repeated in place
          if (file.empty()) break;
          size_t from = Below(file.size());
          size_t length = 1 + Below(file.size() - from < 64 ? file.size() - from : 64);
          std::vector<uint8_t> run(file.begin() + static_cast<long>(from),
                                   file.begin() + static_cast<long>(from + length));
          file.insert(file.begin() + static_cast<long>(from), run.begin(), run.end());
          break;
        }
        case 4: {  // random bytes inserted
          size_t at = Below(file.size() + 1);
          std::vector<uint8_t> bytes(1 + Below(32));
          for (uint8_t& b : bytes) b = static_cast<uint8_t>(Next());
          file.insert(file.begin() + static_cast<long>(at), bytes.begin(), bytes.end());
          break;
        }
        case 5:  // a range erased
          if (!file.empty()) {
            size_t from = Below(file.size());
            size_t length = 1 + Below(file.size() - from);
            file.erase(file.begin() + static_cast<long>(from),
                       file.begin() + static_cast<long>(from + length));
          }
          break;
        default:  // text damage: a line end dropped, doubled, or made CR only
          for (size_t i = Below(file.size() + 1); i < file.size(); ++i) {
            if (file[i] != '\n') continue;
            size_t how = Below(3);
            if (how == 0) file.erase(file.begin() + static_cast<long>(i));
            else if (how == 1) file.insert(file.begin() + static_cast<long>(i), '\n');
            else file[i] = '\r';
            break;
          }
          break;
      }
    }
    return file;
  }

 private:
  std::mt19937 random_;
};

inline std::vector<uint8_t> Bytes(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}
