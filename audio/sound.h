// The sound registry: every file under sound\autosounds\ (sub-folders too) that is a usable WAV
// file becomes a SoundEntry with up to four voices sharing its samples, found by its file name
// without extension ("click") or its full key ("sound\autosounds\click"), in any letter case.
// It also owns the sound device and the sound-available flag that the music stream uses.
//   SoundInit        opens the device (16-bit stereo at the rate) and scans sound\autosounds
//   SoundScanFolder  registers every file of folder + name + "\" and the folders below it
//   SoundLoadWave    registers one WAV file (see audio/wave_read.h for the chunk walk)
//   SoundFind        entry by short or full key
//   SoundPlay        starts a free voice, or restarts voice 0 when all four are playing
//   SoundRemove      frees one entry and its voices
//   SoundFreeAll     frees every entry and the device
//   SoundShutdown    closes the music stream, then SoundFreeAll
#pragma once

#include <cstdint>
#include <string>

struct AudioBuffer;

struct SoundEntry {
  int32_t fullKeySum;
  int32_t shortKeySum;
  std::string fullKey;    // path as scanned, extension cut, lower case: sound\autosounds\click
  std::string shortKey;   // after the last backslash: click
  bool hasShortKey;       // false when the path had no backslash
  int32_t voiceCount;     // 1 to 4
  AudioBuffer* voices[4]; // voice 0 holds the samples; 1 to 3 are its duplicates
  SoundEntry* previous;
  SoundEntry* next;
};

int SoundInit(void* window, int bitsPerSample, int sampleRate);
int SoundScanFolder(const char* folder, const char* name);
SoundEntry* SoundLoadWave(const char* path);
SoundEntry* SoundFind(const char* name);
// The game's call: plays the named sound once (silent when it is not registered).
void SoundPlay(const char* name);
// Full form: by name, or by entry when name is null; returns the voice started, or null.
AudioBuffer* SoundPlay(const char* name, SoundEntry* entry, int looping);
void SoundRemove(SoundEntry* entry);
void SoundFreeAll();
void SoundShutdown();

bool SoundIsAvailable();
SoundEntry* SoundListHead();  // newest first
// Key sum: the key's bytes as signed 8-bit values, summed in 32 bits.
int32_t SoundKeySum(const char* key);
