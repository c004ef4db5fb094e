// The sound registry: scan, keys, lookup and voice choice over the sound device. Depends on:
// audio/audio_device.h (buffers), audio/wave_read.h (the chunk walk), audio/music.h (reset and
// close of the stream), platform/files.h (FileReadAll, FolderList), platform/dump.h
// (the "sounds" and "music" fields of the harness's snapshot).
#include "audio/sound.h"

#include <cstring>  // strcmp
#include <string>
#include <vector>

#include "audio/audio_device.h"
#include "audio/music.h"
#include "audio/wave_read.h"
#include "platform/dump.h"
#include "platform/files.h"

namespace {

constexpr int kVoices = 4;
// A sound file longer than this is not read.
constexpr size_t kSoundFileLimit = 64u << 20;
constexpr size_t kMaxNameChars = 2047;
// NOTE: paths are kept under the 260 characters the scan has always had room for; this also
// ends the descent into a folder that links back to one above it.
constexpr size_t kMaxPathChars = 259;
constexpr size_t kMaxRecordedNames = 10000;

struct SoundState {
  bool available = false;
  SoundEntry* head = nullptr;
  std::vector<std::string> playedNames;  // for the harness: names given since the last dump
  bool dumpRegistered = false;
};
SoundState g_sound;

void LowerAscii(std::string& text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
}

std::string DumpSounds() {
  std::string out = "[";
  for (size_t i = 0; i < g_sound.playedNames.size(); ++i) {
    if (i > 0) out += ", ";
    out += DumpQuote(g_sound.playedNames[i]);
  }
  g_sound.playedNames.clear();
  return out + "]";
}

std::string DumpMusic() {
  return std::string("{\"open\": ") + (MusicIsOpen() ? "true" : "false") +
         ", \"playing\": " + (MusicIsPlaying() ? "true" : "false") + "}";
}

void ReleaseVoices(SoundEntry* entry) {
  for (int i = 0; i < kVoices; ++i) {
    if (entry->voices[i] != nullptr) AudioBufferRelease(entry->voices[i]);
    entry->voices[i] = nullptr;
  }
}

}  // namespace

int32_t SoundKeySum(const char* key) {
  int32_t sum = 0;
  for (; key != nullptr && *key != '\0'; ++key) sum += static_cast<signed char>(*key);
  return sum;
}

bool SoundIsAvailable() { return g_sound.available; }
SoundEntry* SoundListHead() { return g_sound.head; }

int SoundInit(void* window, int bitsPerSample, int sampleRate) {
  (void)window;  // the device is not tied to a window here
  if (!g_sound.dumpRegistered) {
    DumpRegisterSection("sounds", DumpSounds);
    DumpRegisterSection("music", DumpMusic);
    g_sound.dumpRegistered = true;
  }
  if (g_sound.available) SoundShutdown();
  g_sound.available = false;
  // The output always mixes in stereo; the primary format is the bits and rate asked for.
  if (!AudioDeviceOpen(bitsPerSample, sampleRate)) return 0;
  g_sound.available = true;
  MusicResetState();
  SoundScanFolder("sound\\", "autosounds");
  return 1;
}

int SoundScanFolder(const char* folder, const char* name) {
  if (folder == nullptr || name == nullptr) return 0;
  if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return 0;
  std::string folderPath = std::string(folder) + name + "\\";
  if (folderPath.size() > kMaxPathChars) return 0;
  std::vector<FolderEntry> items = FolderList(folderPath.c_str());
  if (items.empty()) return 0;
  for (const FolderEntry& item : items) {
    if (folderPath.size() + item.name.size() > kMaxPathChars) continue;
    if (item.isFolder) {
      SoundScanFolder(folderPath.c_str(), item.name.c_str());
    } else {
      // Every file is offered: one that is not a usable WAV file is simply not registered.
      SoundLoadWave((folderPath + item.name).c_str());
    }
  }
  return 1;
}

SoundEntry* SoundLoadWave(const char* path) {
  if (!g_sound.available || path == nullptr) return nullptr;
  // NOTE: the path still has its extension, so this finds only a key registered with that text.
  if (SoundEntry* known = SoundFind(path)) return known;

  std::vector<uint8_t> file;
  if (!FileReadAll(path, file, kSoundFileLimit)) return nullptr;
  WaveInfo wave;
  if (!WaveParse(file.data(), file.size(), &wave)) return nullptr;
  // A data chunk that claims more than the file holds keeps only the samples really there.
  uint32_t length = wave.dataPresent;

  const uint32_t flags = kAudioBufferStatic | kAudioBufferSoftware | kAudioBufferFrequency |
                         kAudioBufferPan | kAudioBufferVolume;
  AudioBuffer* voice0 = AudioBufferCreate(wave.format, length, flags);
  if (voice0 == nullptr) voice0 = AudioBufferCreate(wave.format, length, flags | kAudioBufferSoftware);
  if (voice0 == nullptr) return nullptr;

  void* memory = nullptr;
  uint32_t lockedBytes = 0;
  if (!AudioBufferLock(voice0, 0, length, &memory, &lockedBytes, nullptr, nullptr)) {
    AudioBufferRelease(voice0);
    return nullptr;
  }
  std::memcpy(memory, file.data() + wave.dataOffset, lockedBytes);
  if (!AudioBufferUnlock(voice0)) {
    AudioBufferRelease(voice0);
    return nullptr;
  }

  SoundEntry* entry = new SoundEntry();
  entry->voices[0] = voice0;
  entry->voiceCount = kVoices;
  // Keys: the path without its extension, and the part after the last backslash.
  std::string fullKey = path;
  size_t slash = fullKey.rfind('\\');
  size_t dot = fullKey.rfind('.');
  entry->hasShortKey = slash != std::string::npos;
  std::string shortKey = entry->hasShortKey ? fullKey.substr(slash + 1) : std::string();
  if (dot != std::string::npos) {
    fullKey.resize(dot);
    if (entry->hasShortKey && dot > slash) shortKey.resize(dot - slash - 1);
  }
  LowerAscii(fullKey);
  LowerAscii(shortKey);
  entry->fullKey = fullKey;
  entry->shortKey = shortKey;
  entry->fullKeySum = SoundKeySum(entry->fullKey.c_str());
  entry->shortKeySum = SoundKeySum(entry->shortKey.c_str());

  for (int i = 1; i < kVoices; ++i) {
    entry->voices[i] = AudioBufferDuplicate(voice0);
    if (entry->voices[i] == nullptr) {
      entry->voiceCount = i;
      break;
    }
  }

  entry->previous = nullptr;
  entry->next = g_sound.head;
  if (g_sound.head != nullptr) g_sound.head->previous = entry;
  g_sound.head = entry;
  return entry;
}

SoundEntry* SoundFind(const char* name) {
  if (name == nullptr) return nullptr;
  std::string key(name, strnlen(name, kMaxNameChars));
  LowerAscii(key);
  int32_t sum = SoundKeySum(key.c_str());
  for (SoundEntry* entry = g_sound.head; entry != nullptr; entry = entry->next) {
    if (entry->fullKeySum == sum && entry->fullKey == key) return entry;
    if (entry->shortKeySum == sum && entry->hasShortKey && entry->shortKey == key) return entry;
  }
  return nullptr;
}

void SoundPlay(const char* name) { SoundPlay(name, nullptr, 0); }

AudioBuffer* SoundPlay(const char* name, SoundEntry* entry, int looping) {
  if (name != nullptr && g_sound.playedNames.size() < kMaxRecordedNames) {
    g_sound.playedNames.push_back(name);
  }
  if (!g_sound.available) return nullptr;
  if (name != nullptr) entry = SoundFind(name);
  if (entry == nullptr) return nullptr;
  uint32_t flags = looping != 0 ? kAudioPlayLooping : 0;
  for (int i = 0; i < entry->voiceCount; ++i) {
    AudioBuffer* voice = entry->voices[i];
    if ((AudioBufferStatus(voice) & kAudioStatusPlaying) == 0) {
      AudioBufferPlay(voice, flags);
      return voice;
    }
  }
  // Every voice is busy: voice 0 is cut off and starts again, so the new request is never lost.
  AudioBufferSetPosition(entry->voices[0], 0);
  AudioBufferPlay(entry->voices[0], flags);
  return entry->voices[0];
}

void SoundRemove(SoundEntry* entry) {
  if (!g_sound.available || entry == nullptr) return;
  ReleaseVoices(entry);
  if (entry->previous != nullptr) entry->previous->next = entry->next;
  if (entry->next != nullptr) entry->next->previous = entry->previous;
  if (g_sound.head == entry) g_sound.head = entry->next;
  delete entry;
}

void SoundFreeAll() {
  while (g_sound.available && g_sound.head != nullptr) SoundRemove(g_sound.head);
  AudioDeviceClose();
  g_sound.available = false;
}

void SoundShutdown() {
  MusicClose();
  SoundFreeAll();
}
