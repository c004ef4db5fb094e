// Placeholder bodies for the audio surface until the device, registry and stream land: the
// sound stays unavailable and every call does nothing.
#include "audio/audio_device.h"
#include "audio/music.h"
#include "audio/sound.h"
#include "audio/wave_read.h"

// Answers the audio calls with fixed results (false, zero or nullptr) and keeps no state, so they
// may come in any order. No call here hands out a buffer or sound entry, so callers have to cope
// with nullptr. Only the mix call and the key sum compute anything.
void AudioSelectBackend(AudioBackend) {}
bool AudioDeviceOpen(int, int) { return false; }
void AudioDeviceClose() {}
bool AudioDeviceIsOpen() { return false; }
bool AudioDeviceIsNull() { return false; }
int AudioDeviceRate() { return 0; }
AudioBuffer* AudioBufferCreate(const AudioFormat&, uint32_t, uint32_t) { return nullptr; }
AudioBuffer* AudioBufferDuplicate(AudioBuffer*) { return nullptr; }
void AudioBufferRelease(AudioBuffer*) {}
// The part pointers and sizes are left unwritten, so a caller must test the result before using
// them.
bool AudioBufferLock(AudioBuffer*, uint32_t, uint32_t, void**, uint32_t*, void**, uint32_t*) {
  return false;
}
bool AudioBufferUnlock(AudioBuffer*) { return false; }
uint32_t AudioBufferStatus(AudioBuffer*) { return 0; }
bool AudioBufferPlay(AudioBuffer*, uint32_t) { return false; }
bool AudioBufferStop(AudioBuffer*) { return false; }
bool AudioBufferSetPosition(AudioBuffer*, uint32_t) { return false; }
uint32_t AudioBufferPosition(AudioBuffer*) { return 0; }
bool AudioBufferSetVolume(AudioBuffer*, int32_t) { return false; }
uint32_t AudioBufferSize(AudioBuffer*) { return 0; }
// Still writes silence, so the caller does not play uninitialised memory: 3 frames clear 6
// samples, and zero or negative counts write nothing.
void AudioDeviceMix(int16_t* out, int frames) {
  for (int i = 0; i < frames * 2; ++i) out[i] = 0;
}
void AudioDevicePump() {}
void AudioDeviceAdvanceFrames(int) {}
void AudioCaptureStart(const char*) {}
void AudioDeviceSetDuplicateLimit(int) {}

int SoundInit(void*, int, int) { return 0; }
int SoundScanFolder(const char*, const char*) { return 0; }
SoundEntry* SoundLoadWave(const char*) { return nullptr; }
SoundEntry* SoundFind(const char*) { return nullptr; }
void SoundPlay(const char*) {}
AudioBuffer* SoundPlay(const char*, SoundEntry*, int) { return nullptr; }
void SoundRemove(SoundEntry*) {}
void SoundFreeAll() {}
void SoundShutdown() {}
bool SoundIsAvailable() { return false; }
SoundEntry* SoundListHead() { return nullptr; }
// Bytes are added as signed values, so 0xE9 counts as -23. Order does not matter: "AB" and "BA"
// both give 65 + 66 = 131. A null or empty key gives 0.
int32_t SoundKeySum(const char* key) {
  int32_t sum = 0;
  for (; key && *key; ++key) sum += static_cast<signed char>(*key);
  return sum;
}

int MusicOpen(const char*) { return 0; }
void MusicSetVolume(int32_t) {}
void MusicPlay(int) {}
void MusicStop() {}
void MusicClose() {}
void MusicUpdate() {}
bool MusicIsOpen() { return false; }
bool MusicIsPlaying() { return false; }
void MusicResetState() {}

// The WaveInfo is not filled in, so its fields mean nothing after this false.
bool WaveParse(const uint8_t*, size_t, WaveInfo*) { return false; }
