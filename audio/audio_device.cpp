// The sound device: buffers, the mixer, the SDL2 output and the null output, and the capture
// file. Depends on: SDL2 audio (SDL_OpenAudioDevice and its lock), libdl (ALSA's error handler),
// platform/clock.h (the null device's pace), platform/files.h (FilePath), platform/log.h
// (DebugLog), platform/window.h (headless or not).
//
// Sections: state; buffers; the mixer; outputs (SDL, null); capture.
#include "audio/audio_device.h"

#include <SDL2/SDL.h>  // SDL_OpenAudioDevice, SDL_LockAudioDevice
#include <dlfcn.h>     // dlopen, dlsym (ALSA's error handler)

#include <algorithm>  // std::find, std::min
#include <cmath>      // std::pow, std::exp, std::lround
#include <cstdio>     // FILE, fopen, fwrite
#include <cstdlib>    // getenv, atoi
#include <cstring>    // memcpy
#include <filesystem> // std::filesystem::absolute
#include <memory>     // std::shared_ptr
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/window.h"

struct AudioBuffer {
  std::shared_ptr<std::vector<uint8_t>> memory;  // shared by a buffer and its duplicates
  AudioFormat format;
  uint32_t frames;    // whole frames in the memory
  uint64_t position;  // play position in frames, 32.32 fixed point
  uint64_t step;      // source frames per device frame, 32.32 fixed point
  bool playing;
  bool looping;
  bool locked;
  int32_t volume;     // hundredths of a decibel
  int32_t gain;       // 16.16 fixed point, 65536 at full volume
  int group;          // AudioGroup: whose volume setting scales this buffer
};

namespace {

constexpr uint32_t kMinRate = 100;
constexpr uint32_t kMaxRate = 200000;
constexpr uint32_t kMaxBufferBytes = 0x0FFFFFFF;
constexpr int32_t kMinVolume = -10000;
constexpr int kDefaultBufferSamples = 1024;
constexpr int kPumpChunkFrames = 1024;
// NOTE: a pause longer than this (a stopped clock restarted, a jump backwards) resynchronises the
// null device instead of mixing minutes of sound at once.
constexpr uint32_t kMaxPumpMs = 60000;

struct DeviceState {
  AudioBackend backend = AudioBackend::kAuto;
  bool open = false;
  bool isNull = false;
  int rate = 0;
  SDL_AudioDeviceID sdlDevice = 0;
  bool sdlSubsystem = false;
  std::vector<AudioBuffer*> buffers;  // every live buffer, in creation order
  std::vector<int32_t> accumulator;   // mixer scratch, L and R per frame
  int duplicateLimit = -1;
  double ceiling = 0;        // of full scale; 0: none
  double limiterGain = 1.0;  // the ceiling's gain now, back towards 1 after each turn down
  bool muted = false;  // the program is in the background
  // The player's volume of each group, 16.16 fixed point; kept across device openings.
  int32_t groupGain[kAudioGroupCount] = {65536, 65536};
  // Null device pace: milliseconds seen and frames mixed since the device opened.
  uint32_t lastPumpMs = 0;
  uint64_t pumpedMs = 0;
  uint64_t pumpedFrames = 0;
  // Capture file.
  std::string capturePath;
  FILE* capture = nullptr;
  uint32_t captureBytes = 0;
  bool captureFailed = false;
};
DeviceState g_device;

// Holds the SDL device's lock, so the callback never sees a buffer half changed.
struct DeviceLock {
  DeviceLock() {
    if (g_device.sdlDevice != 0) SDL_LockAudioDevice(g_device.sdlDevice);
  }
  ~DeviceLock() {
    if (g_device.sdlDevice != 0) SDL_UnlockAudioDevice(g_device.sdlDevice);
  }
};

bool IsLive(const AudioBuffer* buffer) {
  return buffer != nullptr &&
         std::find(g_device.buffers.begin(), g_device.buffers.end(), buffer) != g_device.buffers.end();
}

uint64_t StepFor(uint32_t sourceRate) {
  return (static_cast<uint64_t>(sourceRate) << 32) / static_cast<uint64_t>(g_device.rate);
}

int32_t GainFor(int32_t volume) {
  if (volume <= kMinVolume) return 0;
  return static_cast<int32_t>(std::pow(10.0, volume / 2000.0) * 65536.0 + 0.5);
}

// ---- capture ----------------------------------------------------------------------------------

void PutLe32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

void CaptureWriteHeader() {
  uint8_t header[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                        16, 0, 0, 0, 1, 0, 2, 0};
  PutLe32(header + 4, 36 + g_device.captureBytes);
  PutLe32(header + 24, static_cast<uint32_t>(g_device.rate));
  PutLe32(header + 28, static_cast<uint32_t>(g_device.rate) * 4);
  header[32] = 4;   // block alignment
  header[34] = 16;  // bits per sample
  std::memcpy(header + 36, "data", 4);
  PutLe32(header + 40, g_device.captureBytes);
  bool ok = std::fseek(g_device.capture, 0, SEEK_SET) == 0 &&
            std::fwrite(header, 1, sizeof header, g_device.capture) == sizeof header &&
            std::fseek(g_device.capture, 0, SEEK_END) == 0;
  if (!ok) g_device.captureFailed = true;
}

void CaptureOpen() {
  if (g_device.capturePath.empty() || g_device.capture != nullptr) return;
  g_device.capture = std::fopen(g_device.capturePath.c_str(), "wb");
  if (g_device.capture == nullptr) {
    DebugLog("audio capture: cannot write %s", g_device.capturePath.c_str());
    g_device.captureFailed = true;
    return;
  }
  g_device.captureBytes = 0;
  CaptureWriteHeader();
}

void CaptureAppend(const int16_t* samples, int frames) {
  if (g_device.capture == nullptr) return;
  uint32_t bytes = static_cast<uint32_t>(frames) * 4;
  if (g_device.captureBytes > 0xFFFFFF00u - bytes) return;  // a WAV file ends at 4 GB
  uint8_t out[kPumpChunkFrames * 4];
  int done = 0;
  while (done < frames) {
    int count = std::min(frames - done, kPumpChunkFrames);
    for (int i = 0; i < count * 2; ++i) {
      uint16_t word = static_cast<uint16_t>(samples[(done * 2) + i]);
      out[i * 2] = static_cast<uint8_t>(word);
      out[i * 2 + 1] = static_cast<uint8_t>(word >> 8);
    }
    if (std::fwrite(out, 1, static_cast<size_t>(count) * 4, g_device.capture) != static_cast<size_t>(count) * 4) {
      g_device.captureFailed = true;
    }
    done += count;
  }
  g_device.captureBytes += bytes;
}

void CaptureClose() {
  if (g_device.capture == nullptr) return;
  CaptureWriteHeader();
  if (std::fclose(g_device.capture) != 0) g_device.captureFailed = true;
  g_device.capture = nullptr;
}

// ---- the mixer --------------------------------------------------------------------------------

template <int kChannels, int kBits>
inline void ReadFrame(const uint8_t* memory, uint32_t frame, int32_t* left, int32_t* right) {
  const uint8_t* at = memory + static_cast<size_t>(frame) * (kChannels * kBits / 8);
  if (kBits == 16) {
    *left = static_cast<int16_t>(at[0] | (at[1] << 8));
    *right = kChannels == 2 ? static_cast<int16_t>(at[2] | (at[3] << 8)) : *left;
  } else {
    *left = (at[0] - 128) * 256;
    *right = kChannels == 2 ? (at[1] - 128) * 256 : *left;
  }
}

// Adds one buffer's next `frames` device frames to the accumulator, resampling linearly.
template <int kChannels, int kBits>
void MixBuffer(AudioBuffer* buffer, int32_t* accumulator, int frames, int64_t gain) {
  const uint8_t* memory = buffer->memory->data();
  const uint32_t count = buffer->frames;
  const uint64_t end = static_cast<uint64_t>(count) << 32;
  uint64_t position = buffer->position;
  for (int i = 0; i < frames; ++i) {
    uint32_t frame = static_cast<uint32_t>(position >> 32);
    uint32_t next = frame + 1 < count ? frame + 1 : (buffer->looping ? 0 : frame);
    int64_t fraction = static_cast<int64_t>((position >> 16) & 0xFFFF);
    int32_t left0, right0, left1, right1;
    ReadFrame<kChannels, kBits>(memory, frame, &left0, &right0);
    ReadFrame<kChannels, kBits>(memory, next, &left1, &right1);
    // NOTE: 64-bit products: a full-scale step times a 16-bit fraction does not fit in 32 bits.
    int32_t left = left0 + static_cast<int32_t>(((left1 - left0) * fraction) >> 16);
    int32_t right = right0 + static_cast<int32_t>(((right1 - right0) * fraction) >> 16);
    accumulator[i * 2] += static_cast<int32_t>((left * gain) >> 16);
    accumulator[i * 2 + 1] += static_cast<int32_t>((right * gain) >> 16);
    position += buffer->step;
    if (position >= end) {
      if (buffer->looping) {
        position %= end;
      } else {
        // NOTE: a buffer that played to its end is idle and starts again from its beginning.
        buffer->playing = false;
        position = 0;
        break;
      }
    }
  }
  buffer->position = position;
}

void MixAny(AudioBuffer* buffer, int32_t* accumulator, int frames, int32_t groupGain) {
  // The buffer's own volume times its group's, both 16.16.
  const int64_t gain = (static_cast<int64_t>(buffer->gain) * groupGain) >> 16;
  bool stereo = buffer->format.channels == 2;
  if (buffer->format.bitsPerSample == 16) {
    stereo ? MixBuffer<2, 16>(buffer, accumulator, frames, gain)
           : MixBuffer<1, 16>(buffer, accumulator, frames, gain);
  } else {
    stereo ? MixBuffer<2, 8>(buffer, accumulator, frames, gain)
           : MixBuffer<1, 8>(buffer, accumulator, frames, gain);
  }
}

// A buffer at -100 dB is not heard, but its position moves on as if it were.
void AdvanceSilent(AudioBuffer* buffer, int frames) {
  const uint64_t end = static_cast<uint64_t>(buffer->frames) << 32;
  uint64_t position = buffer->position + buffer->step * static_cast<uint64_t>(frames);
  if (position >= end) {
    if (buffer->looping) {
      position %= end;
    } else {
      buffer->playing = false;
      position = 0;
    }
  }
  buffer->position = position;
}

void MixLocked(int16_t* out, int frames) {
  std::vector<int32_t>& accumulator = g_device.accumulator;
  if (accumulator.size() < static_cast<size_t>(frames) * 2) accumulator.resize(static_cast<size_t>(frames) * 2);
  std::fill(accumulator.begin(), accumulator.begin() + frames * 2, 0);
  // Muted, every buffer waits where it is: the music goes on from there when the program is back.
  for (AudioBuffer* buffer : g_device.buffers) {
    if (g_device.muted) break;
    const int32_t groupGain = g_device.groupGain[buffer->group];
    if (buffer->playing && buffer->gain > 0 && groupGain > 0) {
      MixAny(buffer, accumulator.data(), frames, groupGain);
    } else if (buffer->playing) {
      AdvanceSilent(buffer, frames);
    }
  }
  if (g_device.ceiling > 0 && g_device.rate > 0) {
    // A peak limiter without look-ahead: the gain drops at once to what keeps the frame under
    // the ceiling and recovers with a time constant of 60 ms.
    const int32_t top = static_cast<int32_t>(g_device.ceiling * 32767.0);
    const double ceiling = top;
    const double recover = 1.0 - std::exp(-1.0 / (0.06 * g_device.rate));
    double gain = g_device.limiterGain;
    for (int i = 0; i < frames * 2; i += 2) {
      const double peak = std::max(std::abs(double(accumulator[i])), std::abs(double(accumulator[i + 1])));
      if (peak * gain > ceiling) gain = ceiling / peak;
      if (gain < 1.0) {
        for (int c = 0; c < 2; ++c) {
          const int32_t scaled = static_cast<int32_t>(std::lround(accumulator[i + c] * gain));
          accumulator[i + c] = std::min(top, std::max(-top, scaled));
        }
        gain += (1.0 - gain) * recover;
        if (gain > 0.99999) gain = 1.0;
      }
    }
    g_device.limiterGain = gain;
  }
  for (int i = 0; i < frames * 2; ++i) {
    out[i] = static_cast<int16_t>(std::min(32767, std::max(-32768, accumulator[i])));
  }
  CaptureAppend(out, frames);
}

void SdlCallback(void*, Uint8* stream, int bytes) {
  // SDL holds the device lock around this call.
  MixLocked(reinterpret_cast<int16_t*>(stream), bytes / 4);
}

void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

// NOTE: ALSA's library prints its own errors on stderr while SDL probes it (eight lines on a
// machine without a sound card). Its error handler is replaced by one that says nothing; the
// library is opened here only to reach the handler, and SDL opens the same copy. Nothing is done
// where there is no ALSA.
void SilenceAlsa() {
  static bool done = false;
  if (done) return;
  done = true;
  void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (library == nullptr) return;
  using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetErrorHandler = int (*)(ErrorHandler);
  auto set = reinterpret_cast<SetErrorHandler>(dlsym(library, "snd_lib_error_set_handler"));
  if (set != nullptr) set(QuietAlsaError);
  // The library stays loaded for the rest of the run, so the handler stays in place.
}

// Opens SDL's output device (its subsystem started already); false when there is none.
bool OpenSdlDevice(int rate) {
  int samples = kDefaultBufferSamples;
  if (const char* text = std::getenv("VEXEL_AUDIO_SAMPLES")) {
    int asked = std::atoi(text);
    if (asked >= 64 && asked <= 32768) samples = asked;
  }
  SDL_AudioSpec want;
  SDL_zero(want);
  want.freq = rate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = static_cast<Uint16>(samples);
  want.callback = SdlCallback;
  SDL_AudioSpec have;
  // NOTE: no changes allowed: SDL converts our 16-bit stereo to whatever the hardware takes.
  g_device.sdlDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  return g_device.sdlDevice != 0;
}

bool OpenSdl(int rate) {
  SilenceAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    DebugLog("no sound device: the game plays silent");
    return false;
  }
  g_device.sdlSubsystem = true;
  if (!OpenSdlDevice(rate)) {
    DebugLog("no sound device: the game plays silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_device.sdlSubsystem = false;
    return false;
  }
  return true;
}

// NOTE: SDL's device thread wakes for every buffer even when all it plays is silence: in the
// background (muted) and while every volume is at nought the device is closed, the buffers
// waiting where they are, and it is opened again as soon as something can be heard. A device
// that cannot be opened again leaves the game silent, as one that never opened does.
void FollowAudible() {
  if (!g_device.open || g_device.isNull || !g_device.sdlSubsystem) return;
  bool audible = !g_device.muted;
  if (audible) {
    audible = false;
    for (int32_t gain : g_device.groupGain) audible = audible || gain > 0;
  }
  if (audible == (g_device.sdlDevice != 0)) return;
  if (!audible) {
    SDL_CloseAudioDevice(g_device.sdlDevice);  // waits for the callback to finish
    g_device.sdlDevice = 0;
  } else if (OpenSdlDevice(g_device.rate)) {
    SDL_PauseAudioDevice(g_device.sdlDevice, 0);
  } else {
    DebugLog("the sound device could not be opened again: the game plays silent");
  }
}

}  // namespace

// ---- outputs ----------------------------------------------------------------------------------

void AudioSelectBackend(AudioBackend backend) { g_device.backend = backend; }

bool AudioDeviceOpen(int bitsPerSample, int rate) {
  if (g_device.open) AudioDeviceClose();
  if (g_device.backend == AudioBackend::kNone) return false;
  if ((bitsPerSample != 8 && bitsPerSample != 16) || rate < static_cast<int>(kMinRate) ||
      rate > static_cast<int>(kMaxRate)) {
    return false;
  }
  g_device.rate = rate;
  // NOTE: headless or under the virtual clock the null device keeps every run repeatable.
  bool useSdl = g_device.backend == AudioBackend::kAuto && !ClockIsVirtual() && !PlatformIsHeadless();
  g_device.isNull = !(useSdl && OpenSdl(rate));
  g_device.open = true;
  g_device.lastPumpMs = ClockNowMs();
  g_device.pumpedMs = 0;
  g_device.pumpedFrames = 0;
  CaptureOpen();
  if (g_device.sdlDevice != 0) SDL_PauseAudioDevice(g_device.sdlDevice, 0);
  FollowAudible();
  return true;
}

void AudioDeviceClose() {
  if (!g_device.open) return;
  if (g_device.sdlDevice != 0) {
    SDL_CloseAudioDevice(g_device.sdlDevice);  // waits for the callback to finish
    g_device.sdlDevice = 0;
  }
  if (g_device.sdlSubsystem) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_device.sdlSubsystem = false;
  }
  for (AudioBuffer* buffer : g_device.buffers) delete buffer;
  g_device.buffers.clear();
  CaptureClose();
  g_device.capturePath.clear();
  g_device.muted = false;
  g_device.open = false;
  g_device.isNull = false;
  g_device.rate = 0;
}

bool AudioDeviceIsOpen() { return g_device.open; }
bool AudioDeviceIsNull() { return g_device.open && g_device.isNull; }
bool AudioDeviceOutputRunning() { return g_device.sdlDevice != 0; }
int AudioDeviceRate() { return g_device.rate; }

void AudioDeviceMix(int16_t* out, int frames) {
  if (frames <= 0) return;
  if (!g_device.open) {
    std::fill(out, out + frames * 2, static_cast<int16_t>(0));
    return;
  }
  DeviceLock lock;
  MixLocked(out, frames);
}

void AudioDeviceAdvanceFrames(int frames) {
  if (!g_device.open || !g_device.isNull) return;
  int16_t chunk[kPumpChunkFrames * 2];
  while (frames > 0) {
    int count = std::min(frames, kPumpChunkFrames);
    MixLocked(chunk, count);
    frames -= count;
  }
}

void AudioDevicePump() {
  if (!g_device.open || !g_device.isNull) return;
  uint32_t now = ClockNowMs();
  uint32_t passed = now - g_device.lastPumpMs;
  g_device.lastPumpMs = now;
  if (passed > kMaxPumpMs) return;
  // NOTE: frames follow the total of milliseconds, so rounding never drifts.
  g_device.pumpedMs += passed;
  uint64_t target = g_device.pumpedMs * static_cast<uint64_t>(g_device.rate) / 1000;
  uint64_t frames = target - g_device.pumpedFrames;
  g_device.pumpedFrames = target;
  AudioDeviceAdvanceFrames(static_cast<int>(frames));
}

void AudioCaptureStart(const char* path) {
  if (path == nullptr || *path == '\0') return;
  DeviceLock lock;
  CaptureClose();
  g_device.captureFailed = false;
  // NOTE: made absolute now, so a working directory changed before the device opens does not
  // move the file.
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(FilePath(path), error);
  g_device.capturePath = error ? FilePath(path) : absolute.string();
  if (g_device.open) CaptureOpen();
}

bool AudioCaptureFailed() { return g_device.captureFailed; }

void AudioDeviceSetDuplicateLimit(int limit) { g_device.duplicateLimit = limit; }
void AudioDeviceSetCeiling(double ceiling) {
  DeviceLock lock;
  g_device.ceiling = ceiling > 0 && ceiling < 1 ? ceiling : 0;
  g_device.limiterGain = 1.0;
}

void AudioDeviceSetMuted(bool muted) {
  if (muted == g_device.muted) return;
  // The null device first mixes the time up to now as it was: heard before the program went to
  // the background, silent (and the buffers waiting) while it was there.
  AudioDevicePump();
  {
    DeviceLock lock;
    g_device.muted = muted;
  }
  FollowAudible();
}

void AudioDeviceSetGroupVolume(int group, int percent) {
  if (group < 0 || group >= kAudioGroupCount) return;
  percent = std::max(0, std::min(100, percent));
  // NOTE: the square of the fraction: equal steps of the control sound like roughly equal steps
  // of loudness; 0 is silence, 100 the buffer's own volume.
  const int32_t gain = static_cast<int32_t>(percent * percent * 65536 / 10000);
  {
    DeviceLock lock;
    g_device.groupGain[group] = gain;
  }
  FollowAudible();
}

int32_t AudioDeviceGroupGain(int group) {
  if (group < 0 || group >= kAudioGroupCount) return 0;
  return g_device.groupGain[group];
}

bool AudioBufferSetGroup(AudioBuffer* buffer, int group) {
  if (!IsLive(buffer) || group < 0 || group >= kAudioGroupCount) return false;
  DeviceLock lock;
  buffer->group = group;
  return true;
}

bool AudioDeviceIsMuted() { return g_device.muted; }

// ---- buffers ----------------------------------------------------------------------------------

AudioBuffer* AudioBufferCreate(const AudioFormat& format, uint32_t bytes, uint32_t flags) {
  (void)flags;  // every buffer lives in system memory and has every control
  if (!g_device.open) return nullptr;
  if (format.formatTag != 1) return nullptr;
  if (format.channels != 1 && format.channels != 2) return nullptr;
  if (format.bitsPerSample != 8 && format.bitsPerSample != 16) return nullptr;
  if (format.samplesPerSec < kMinRate || format.samplesPerSec > kMaxRate) return nullptr;
  if (format.blockAlign != format.channels * format.bitsPerSample / 8) return nullptr;
  if (bytes < format.blockAlign || bytes > kMaxBufferBytes) return nullptr;
  AudioBuffer* buffer = new AudioBuffer();
  buffer->memory = std::make_shared<std::vector<uint8_t>>(bytes, format.bitsPerSample == 8 ? 0x80 : 0);
  buffer->format = format;
  buffer->frames = bytes / format.blockAlign;
  buffer->position = 0;
  buffer->step = StepFor(format.samplesPerSec);
  buffer->playing = false;
  buffer->looping = false;
  buffer->locked = false;
  buffer->volume = 0;
  buffer->gain = GainFor(0);
  buffer->group = kAudioGroupEffects;
  DeviceLock lock;
  g_device.buffers.push_back(buffer);
  return buffer;
}

AudioBuffer* AudioBufferDuplicate(AudioBuffer* source) {
  if (!IsLive(source)) return nullptr;
  if (g_device.duplicateLimit >= 0 && source->memory.use_count() - 1 >= g_device.duplicateLimit) {
    return nullptr;
  }
  AudioBuffer* buffer = new AudioBuffer(*source);
  buffer->position = 0;
  buffer->playing = false;
  buffer->looping = false;
  buffer->locked = false;
  DeviceLock lock;
  g_device.buffers.push_back(buffer);
  return buffer;
}

void AudioBufferRelease(AudioBuffer* buffer) {
  if (!IsLive(buffer)) return;
  {
    DeviceLock lock;
    g_device.buffers.erase(std::find(g_device.buffers.begin(), g_device.buffers.end(), buffer));
  }
  delete buffer;
}

bool AudioBufferLock(AudioBuffer* buffer, uint32_t offset, uint32_t bytes, void** part1,
                     uint32_t* bytes1, void** part2, uint32_t* bytes2) {
  if (!IsLive(buffer) || buffer->locked || part1 == nullptr || bytes1 == nullptr) return false;
  uint32_t size = static_cast<uint32_t>(buffer->memory->size());
  if (offset >= size || bytes == 0 || bytes > size) return false;
  uint8_t* memory = buffer->memory->data();
  uint32_t first = std::min(bytes, size - offset);
  *part1 = memory + offset;
  *bytes1 = first;
  if (first < bytes && (part2 == nullptr || bytes2 == nullptr)) return false;
  if (part2 != nullptr) *part2 = first < bytes ? memory : nullptr;
  if (bytes2 != nullptr) *bytes2 = bytes - first;
  // NOTE: no device lock here: the writer fills a part the mixer is not playing, and the
  // memory never moves while the buffer lives.
  buffer->locked = true;
  return true;
}

bool AudioBufferUnlock(AudioBuffer* buffer) {
  if (!IsLive(buffer) || !buffer->locked) return false;
  buffer->locked = false;
  return true;
}

uint32_t AudioBufferStatus(AudioBuffer* buffer) {
  if (!IsLive(buffer)) return 0;
  DeviceLock lock;
  if (!buffer->playing) return 0;
  return kAudioStatusPlaying | (buffer->looping ? kAudioStatusLooping : 0);
}

bool AudioBufferPlay(AudioBuffer* buffer, uint32_t flags) {
  if (!IsLive(buffer)) return false;
  DeviceLock lock;
  buffer->playing = true;
  buffer->looping = (flags & kAudioPlayLooping) != 0;
  return true;
}

bool AudioBufferStop(AudioBuffer* buffer) {
  if (!IsLive(buffer)) return false;
  DeviceLock lock;
  buffer->playing = false;
  return true;
}

bool AudioBufferSetPosition(AudioBuffer* buffer, uint32_t byteOffset) {
  if (!IsLive(buffer)) return false;
  uint32_t frame = byteOffset / buffer->format.blockAlign;
  if (frame >= buffer->frames) return false;
  DeviceLock lock;
  buffer->position = static_cast<uint64_t>(frame) << 32;
  return true;
}

uint32_t AudioBufferPosition(AudioBuffer* buffer) {
  if (!IsLive(buffer)) return 0;
  DeviceLock lock;
  return static_cast<uint32_t>(buffer->position >> 32) * buffer->format.blockAlign;
}

bool AudioBufferSetVolume(AudioBuffer* buffer, int32_t hundredthsOfDecibel) {
  if (!IsLive(buffer) || hundredthsOfDecibel > 0 || hundredthsOfDecibel < kMinVolume) return false;
  DeviceLock lock;
  buffer->volume = hundredthsOfDecibel;
  buffer->gain = GainFor(hundredthsOfDecibel);
  return true;
}

uint32_t AudioBufferSize(AudioBuffer* buffer) {
  if (!IsLive(buffer)) return 0;
  return static_cast<uint32_t>(buffer->memory->size());
}
