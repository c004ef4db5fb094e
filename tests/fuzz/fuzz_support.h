// Shared by the libFuzzer targets that give their input to a reader as a file: one private
// scratch folder per process, and writing the input into it.
#pragma once

#include <unistd.h>  // getpid

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "audio/audio_device.h"  // AudioSelectBackend
#include "audio/sound.h"         // SoundInit
#include "platform/clock.h"  // ClockUseVirtual

// <temp>/vexel_fuzz_<name>_<pid>/, made once per process; the same on every call.
inline const std::string& FuzzScratch(const char* name) {
  static std::string folder;
  if (folder.empty()) {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 (std::string("vexel_fuzz_") + name + "_" +
                                  std::to_string(getpid()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    folder = path.string() + "/";
  }
  return folder;
}

// Writes bytes to folder + name (its folder made as needed).
inline void FuzzPut(const std::string& path, const uint8_t* data, size_t size) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) __builtin_trap();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) __builtin_trap();
  std::fclose(file);
}

// The null sound device on the virtual clock, started once per process (the audio targets).
inline void FuzzAudioStart() {
  static bool started = false;
  if (started) return;
  AudioSelectBackend(AudioBackend::kNull);
  ClockUseVirtual(0);
  if (SoundInit(nullptr, 16, 22050) == 0) __builtin_trap();
  started = true;
}
