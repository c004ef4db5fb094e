// Sound files that no one here wrote: the WAV files of Debian's alsa-utils and the Ogg Vorbis
// files of sound-theme-freedesktop (mono and stereo, 8000 to 96000 Hz) through the sound registry
// and the music stream. With the device at a file's own rate the captured mix must be the file's
// samples exactly. Skipped, with a message, where the packages are not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/audio_device.h"
#include "audio/music.h"
#include "audio/sound.h"
#include "audio/wave_read.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "tests/audio/audio_fixture.h"

namespace fs = std::filesystem;

namespace {

const char* const kAlsaFolder = "/usr/share/sounds/alsa";
const char* const kThemeFolder = "/usr/share/sounds/freedesktop/stereo";

// The regular files (not links) of a folder with the given extension, in name order.
std::vector<fs::path> FilesIn(const char* folder, const char* extension) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    if (entry.is_symlink() || !entry.is_regular_file() || entry.path().extension() != extension) continue;
    files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<uint8_t> Bytes(const fs::path& path) {
  std::vector<uint8_t> bytes;
  FileReadAll(path.c_str(), bytes);
  return bytes;
}

// Frames as the device mixes them: mono samples go to both channels.
std::vector<int16_t> AsStereo(const std::vector<int16_t>& samples, int channels) {
  if (channels == 2) return samples;
  std::vector<int16_t> stereo;
  for (int16_t sample : samples) {
    stereo.push_back(sample);
    stereo.push_back(sample);
  }
  return stereo;
}

// The index of the first difference, or -1.
long FirstDifference(const std::vector<int16_t>& capture, const std::vector<int16_t>& expected) {
  if (capture.size() < expected.size()) return static_cast<long>(capture.size());
  auto where = std::mismatch(expected.begin(), expected.end(), capture.begin());
  return where.first == expected.end() ? -1 : static_cast<long>(where.first - expected.begin());
}

using RealWorldSounds = AudioTest;

TEST_F(RealWorldSounds, AlsaWavFilesRegisterAndPlayTheirSamples) {
  std::vector<fs::path> files = FilesIn(kAlsaFolder, ".wav");
  if (files.empty()) GTEST_SKIP() << "no WAV files in " << kAlsaFolder << " (install alsa-utils)";
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    std::vector<uint8_t> bytes = Bytes(file);
    WaveInfo info = {};
    ASSERT_TRUE(WaveParse(bytes.data(), bytes.size(), &info));
    ASSERT_EQ(info.format.bitsPerSample, 16);
    Put("sound/autosounds/" + file.filename().string(), bytes);
    AudioCaptureStart("capture.wav");
    ASSERT_EQ(1, SoundInit(nullptr, 16, static_cast<int>(info.format.samplesPerSec)));
    ASSERT_NE(nullptr, SoundPlay(file.stem().string().c_str(), nullptr, 0));
    const int frames = static_cast<int>(info.dataPresent / info.format.blockAlign);
    AudioDeviceAdvanceFrames(frames + 100);
    SoundShutdown();
    std::vector<int16_t> samples(info.dataPresent / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
      samples[i] = static_cast<int16_t>(bytes[info.dataOffset + i * 2] | (bytes[info.dataOffset + i * 2 + 1] << 8));
    }
    std::vector<int16_t> expected = AsStereo(samples, info.format.channels);
    expected.resize(expected.size() + 200, 0);  // and silence once the sound has ended
    std::vector<int16_t> capture = ReadCapture(folder_ + "/capture.wav", nullptr);
    EXPECT_EQ(-1, FirstDifference(capture, expected));
    fs::remove(folder_ + "/sound/autosounds/" + file.filename().string());
  }
}

TEST_F(RealWorldSounds, FreedesktopOggFilesStreamAsTheMusic) {
  std::vector<fs::path> files = FilesIn(kThemeFolder, ".oga");
  if (files.empty()) GTEST_SKIP() << "no Ogg files in " << kThemeFolder << " (install sound-theme-freedesktop)";
  ClockUseVirtual(0);
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    std::vector<uint8_t> bytes = Bytes(file);
    std::vector<int16_t> decoded = OggDecodeAll(bytes);
    ASSERT_FALSE(decoded.empty());
    int channels = 0;
    int rate = 0;
    std::string text = std::string(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), 64));
    size_t header = text.find("\x01vorbis");
    ASSERT_NE(header, std::string::npos);
    channels = bytes[header + 11];
    rate = bytes[header + 12] | (bytes[header + 13] << 8) | (bytes[header + 14] << 16);
    Put("sound/music/track.ogg", bytes);
    AudioCaptureStart("capture.wav");
    ASSERT_EQ(1, SoundInit(nullptr, 16, rate));
    ASSERT_EQ(1, MusicOpen("sound\\music\\track.ogg"));
    MusicSetVolume(0);
    MusicPlay(1);
    const size_t trackFrames = decoded.size() / static_cast<size_t>(channels);
    const uint32_t runMs = static_cast<uint32_t>(trackFrames * 1000 / static_cast<size_t>(rate)) + 200;
    for (uint32_t ms = 0; ms < runMs; ms += 16) {
      ClockAdvanceVirtual(16);
      MusicUpdate();
    }
    EXPECT_TRUE(MusicIsPlaying());
    SoundShutdown();
    std::vector<int16_t> capture = ReadCapture(folder_ + "/capture.wav", nullptr);
    EXPECT_EQ(-1, FirstDifference(capture, AsStereo(decoded, channels)));
    size_t heard = static_cast<size_t>(std::count_if(capture.begin(), capture.end(), [](int16_t v) { return v != 0; }));
    EXPECT_GT(heard, trackFrames / 4);
  }
}

}  // namespace
