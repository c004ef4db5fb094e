// The sound device: our own small layer that the sound registry and the music stream play
// through. It offers what those modules need from a device and nothing more:
//   - one output opened at a given rate, always 16-bit stereo (SDL converts for the hardware);
//   - buffers with their own PCM format (8 or 16 bits, mono or stereo, 100 to 200000 Hz);
//   - duplicates that share a buffer's sample memory but keep their own position and state;
//   - a status with the playing bit, play from the current position with or without looping,
//     stop where it is, rewind, volume in hundredths of a decibel (-10000 to 0);
//   - a readable play position, lock and unlock to write samples.
// The mixer resamples every playing buffer to the device rate and mixes them with clipping.
// Back ends: SDL2 audio (mixing in SDL's callback under the device lock), or the null device,
// which mixes the same way but only when told to: by the clock (AudioDevicePump, once per
// frame) or by a test (AudioDeviceAdvanceFrames). Headless runs use the null device so that voice
// states, play positions and the music's half changes advance with the virtual clock.
#pragma once

#include <cstdint>

// The format record of a buffer, as read from a WAV file's format chunk (18 bytes there).
struct AudioFormat {
  uint16_t formatTag;        // 1: integer PCM, the only kind the device takes
  uint16_t channels;         // 1 or 2
  uint32_t samplesPerSec;    // 100 to 200000
  uint32_t avgBytesPerSec;
  uint16_t blockAlign;       // bytes per frame: channels * bitsPerSample / 8
  uint16_t bitsPerSample;    // 8 (unsigned) or 16 (signed little-endian)
  uint16_t extraSize;
};

struct AudioBuffer;  // opaque: one voice or stream buffer

// Buffer creation flags (only what the callers say about a buffer; the device is all software).
constexpr uint32_t kAudioBufferStatic = 0x02;     // filled once, played many times
constexpr uint32_t kAudioBufferSoftware = 0x08;   // kept in system memory
constexpr uint32_t kAudioBufferFrequency = 0x20;  // frequency control
constexpr uint32_t kAudioBufferPan = 0x40;        // pan control
constexpr uint32_t kAudioBufferVolume = 0x80;     // volume control
// Play flags and status bits.
constexpr uint32_t kAudioPlayLooping = 0x01;      // play flag: repeat from the start at the end
constexpr uint32_t kAudioStatusPlaying = 0x01;    // status bit: the buffer is playing
constexpr uint32_t kAudioStatusLooping = 0x04;    // status bit: the buffer is playing and repeats

// Which output SoundInit opens. Auto: SDL audio, except the null device when headless, under the
// virtual clock, or when no SDL audio device opens. None: no device at all (the sound stays unavailable).
enum class AudioBackend { kAuto, kNull, kNone };
void AudioSelectBackend(AudioBackend backend);  // takes effect at the next AudioDeviceOpen

// Opens the output: 16-bit stereo at `rate` (bits must be 8 or 16). False when there is none.
bool AudioDeviceOpen(int bitsPerSample, int rate);
void AudioDeviceClose();  // releases every buffer left, finishes the capture file
bool AudioDeviceIsOpen();
bool AudioDeviceIsNull();
// The SDL output is open and its thread mixes: not in the background (muted) nor while every
// group's volume is at nought, when it is closed and nothing wakes for it.
bool AudioDeviceOutputRunning();
int AudioDeviceRate();     // 0 while closed

AudioBuffer* AudioBufferCreate(const AudioFormat& format, uint32_t bytes, uint32_t flags);
AudioBuffer* AudioBufferDuplicate(AudioBuffer* source);  // shares the samples; stopped, position 0
void AudioBufferRelease(AudioBuffer* buffer);            // stops it; memory goes with the last copy
// Lock part of the buffer to write it: the region may wrap, giving a second part at the start.
bool AudioBufferLock(AudioBuffer* buffer, uint32_t offset, uint32_t bytes, void** part1,
                     uint32_t* bytes1, void** part2, uint32_t* bytes2);
bool AudioBufferUnlock(AudioBuffer* buffer);
uint32_t AudioBufferStatus(AudioBuffer* buffer);         // kAudioStatus* bits
bool AudioBufferPlay(AudioBuffer* buffer, uint32_t flags);  // from the current position
bool AudioBufferStop(AudioBuffer* buffer);               // keeps the position
bool AudioBufferSetPosition(AudioBuffer* buffer, uint32_t byteOffset);
uint32_t AudioBufferPosition(AudioBuffer* buffer);       // play position in bytes
bool AudioBufferSetVolume(AudioBuffer* buffer, int32_t hundredthsOfDecibel);
uint32_t AudioBufferSize(AudioBuffer* buffer);

// The mixer: `frames` stereo frames at the device rate into `out` (interleaved L, R), advancing
// every playing buffer. The SDL callback and the null device both come here.
void AudioDeviceMix(int16_t* out, int frames);
// Null device: mixes the time passed on ClockNowMs since the last pump (called by MusicUpdate,
// which the main loop runs first thing every frame). Does nothing on the SDL device.
void AudioDevicePump();
// Null device: mixes exactly `frames` frames now (tests and benchmarks).
void AudioDeviceAdvanceFrames(int frames);

// While the program is in the background (inactive or minimised: no frame runs, nothing refills
// the music) the output is silent, as a sound device makes it for a program without focus, and
// every buffer waits where it is; unmuted, they go on from there. The frame calls this when it
// starts and stops waiting.
void AudioDeviceSetMuted(bool muted);
bool AudioDeviceIsMuted();

// Two volume groups, each scaled by the player's setting: the music stream and every effect.
// A buffer starts in the effects group; duplicates keep the group of their source.
enum AudioGroup { kAudioGroupEffects = 0, kAudioGroupMusic = 1, kAudioGroupCount = 2 };
void AudioDeviceSetGroupVolume(int group, int percent);  // 0 (silent) to 100 (as the buffer is)
int32_t AudioDeviceGroupGain(int group);                 // 16.16, 65536 at 100 %
bool AudioBufferSetGroup(AudioBuffer* buffer, int group);

// Writes everything the device mixes (device rate, 16-bit stereo) to a WAV file from now, or
// from the opening of the device when it is not open yet; the header is finished at close.
void AudioCaptureStart(const char* path);
// Whether the capture file asked for could not be opened, or a write to it failed (kept until the
// next AudioCaptureStart).
bool AudioCaptureFailed();

// Test hook: the most duplicates a buffer may have (-1: no limit).
void AudioDeviceSetDuplicateLimit(int limit);
// The mix's ceiling, of full scale (0 < ceiling < 1; anything else: none, the mix clips at full
// scale). With a ceiling, a mix that would rise above it is turned down at once by just enough
// and comes back up over about 60 ms, instead of clipping: many loud sounds at once stay clean.
// A mix that stays under the ceiling passes sample for sample. Kept across device openings.
void AudioDeviceSetCeiling(double ceiling);
