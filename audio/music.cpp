// The music stream: an Ogg Vorbis track decoded into the two halves of a looping device buffer,
// refilled by polling the play position once per frame. Depends on: libvorbisfile (ov_open,
// ov_read, ov_pcm_seek, ov_clear), audio/audio_device.h (the stream buffer), audio/sound.h (the
// sound-available flag), platform/files.h (FilePath).
#include "audio/music.h"

#include <vorbis/vorbisfile.h>  // OggVorbis_File, ov_*

#include <cstdio>   // FILE, fclose
#include <cstring>  // memset

#include "audio/audio_device.h"
#include "audio/sound.h"
#include "platform/files.h"

namespace {

constexpr uint32_t kStreamBytes = 200000;
constexpr uint32_t kHalfBytes = 100000;
constexpr int32_t kVolumeCeiling = 0;
// NOTE: a damaged stream can report errors again and again; after this many in a row without a
// single decoded byte the fill treats it as the end of the track, so it never spins.
constexpr int kMaxDecodeErrorsInRow = 64;

struct MusicState {
  bool fileOpen = false;        // the decoder holds an open track (and its file)
  OggVorbis_File decoder;
  AudioBuffer* buffer = nullptr;
  int repeat = 0;
  int currentHalf = 0;
  int lastHalf = 0;
  bool endReached = false;
  bool stopPending = false;
  uint32_t bytesPerSecond = 0;  // of the stream buffer
};
MusicState g_music;

void EndTrack() {
  if (!g_music.fileOpen) return;
  ov_clear(&g_music.decoder);  // also closes the file
  g_music.fileOpen = false;
}

// Decodes into memory[*filled, bytes) until it is full or the track ends; true at the end.
// A negative result (a hole or damage in the stream) is skipped: nothing is added, and the fill
// stays inside the locked memory.
bool Fill(uint8_t* memory, uint32_t bytes, uint32_t* filled) {
  int errorsInRow = 0;
  while (*filled < bytes) {
    int link = 0;
    long got = ov_read(&g_music.decoder, reinterpret_cast<char*>(memory + *filled),
                       static_cast<int>(bytes - *filled), 0 /* little-endian */, 2, 1, &link);
    if (got == 0) return true;
    if (got < 0) {
      if (++errorsInRow >= kMaxDecodeErrorsInRow) return true;
      continue;
    }
    errorsInRow = 0;
    *filled += static_cast<uint32_t>(got);
  }
  return false;
}

bool StreamReady() { return SoundIsAvailable() && g_music.fileOpen && g_music.buffer != nullptr; }

}  // namespace

void MusicResetState() {
  EndTrack();
  g_music.buffer = nullptr;  // went with the device it belonged to
  g_music.repeat = 0;
  g_music.currentHalf = 0;
  g_music.lastHalf = 0;
  g_music.endReached = false;
  g_music.stopPending = false;
}

bool MusicIsOpen() { return SoundIsAvailable() && g_music.fileOpen; }

bool MusicIsPlaying() {
  return StreamReady() && (AudioBufferStatus(g_music.buffer) & kAudioStatusPlaying) != 0;
}

uint32_t MusicMsUntilRefill() {
  if (!MusicIsPlaying() || g_music.bytesPerSecond == 0) return UINT32_MAX;
  const uint32_t position = AudioBufferPosition(g_music.buffer);
  const uint32_t boundary = position < kHalfBytes ? kHalfBytes : kStreamBytes;
  if (position >= boundary) return 0;
  return static_cast<uint32_t>(uint64_t(boundary - position) * 1000 / g_music.bytesPerSecond);
}

int MusicOpen(const char* path) {
  if (!SoundIsAvailable() || path == nullptr) return 0;
  EndTrack();
  FILE* file = FileOpenRegular(path);  // a pipe by the name is never waited on
  if (file == nullptr) return 0;
  if (ov_open(file, &g_music.decoder, nullptr, 0) != 0) {
    std::fclose(file);  // a failed attach leaves the file to us
    return 1;
  }
  g_music.fileOpen = true;
  vorbis_info* info = ov_info(&g_music.decoder, -1);

  if (g_music.buffer == nullptr && info != nullptr && info->channels > 0 && info->channels <= 0xFFFF &&
      info->rate > 0) {
    AudioFormat format = {};
    format.formatTag = 1;
    format.channels = static_cast<uint16_t>(info->channels);
    format.samplesPerSec = static_cast<uint32_t>(info->rate);
    format.bitsPerSample = 16;
    format.blockAlign = static_cast<uint16_t>(format.channels * 2);
    format.avgBytesPerSec = format.samplesPerSec * format.blockAlign;
    g_music.buffer = AudioBufferCreate(format, kStreamBytes, kAudioBufferVolume | kAudioBufferSoftware);
    g_music.bytesPerSecond = format.avgBytesPerSec;
    AudioBufferSetGroup(g_music.buffer, kAudioGroupMusic);  // scaled by the music volume
  }
  if (g_music.buffer == nullptr) {
    g_music.currentHalf = g_music.lastHalf = 0;
    return 1;
  }

  void* memory = nullptr;
  uint32_t lockedBytes = 0;
  if (!AudioBufferLock(g_music.buffer, 0, kStreamBytes, &memory, &lockedBytes, nullptr, nullptr)) {
    g_music.currentHalf = g_music.lastHalf = 0;
    return 1;
  }
  // NOTE: a track shorter than the buffer leaves the rest with its earlier content.
  uint32_t filled = 0;
  Fill(static_cast<uint8_t*>(memory), lockedBytes, &filled);
  AudioBufferUnlock(g_music.buffer);
  g_music.currentHalf = g_music.lastHalf = 0;
  return 1;
}

void MusicSetVolume(int32_t volume) {
  if (!StreamReady()) return;
  AudioBufferSetVolume(g_music.buffer, volume < kVolumeCeiling ? volume : kVolumeCeiling);
}

void MusicPlay(int repeat) {
  if (!StreamReady()) return;
  AudioBufferPlay(g_music.buffer, kAudioPlayLooping);
  g_music.repeat = repeat;
  g_music.stopPending = false;
  g_music.endReached = false;
}

void MusicStop() {
  if (!StreamReady()) return;
  AudioBufferStop(g_music.buffer);
}

void MusicClose() {
  if (!SoundIsAvailable() || !g_music.fileOpen) return;
  if (g_music.buffer != nullptr) AudioBufferStop(g_music.buffer);
  EndTrack();
  AudioBufferRelease(g_music.buffer);
  g_music.buffer = nullptr;
}

void MusicUpdate() {
  // The null device moves on with the clock here, first thing in the frame.
  AudioDevicePump();
  if (!StreamReady()) return;
  uint32_t position = AudioBufferPosition(g_music.buffer);
  g_music.currentHalf = position >= kHalfBytes ? 1 : 0;
  if (g_music.currentHalf == g_music.lastHalf) return;

  if (g_music.stopPending && g_music.repeat == 0) {
    // The last half with music has been played: the stream ends, the buffer stays.
    AudioBufferStop(g_music.buffer);
    EndTrack();
    return;
  }
  if (g_music.endReached && g_music.repeat == 0) g_music.stopPending = true;

  void* memory = nullptr;
  uint32_t lockedBytes = 0;
  if (!AudioBufferLock(g_music.buffer, static_cast<uint32_t>(g_music.lastHalf) * kHalfBytes, kHalfBytes,
                       &memory, &lockedBytes, nullptr, nullptr)) {
    g_music.lastHalf = g_music.currentHalf;  // the half plays its old samples again
    return;
  }
  uint8_t* half = static_cast<uint8_t*>(memory);
  uint32_t filled = 0;
  if (Fill(half, lockedBytes, &filled)) {
    if (g_music.repeat != 0) {
      // Straight on from the first sample, in the same half: no gap at the seam.
      ov_pcm_seek(&g_music.decoder, 0);
      Fill(half, lockedBytes, &filled);
    } else {
      std::memset(half + filled, 0, lockedBytes - filled);
      g_music.endReached = true;
    }
  }
  AudioBufferUnlock(g_music.buffer);
  g_music.lastHalf = g_music.currentHalf;
}
