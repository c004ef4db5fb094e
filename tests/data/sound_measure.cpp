// Listening by measurement (see sound_measure.h). Depends on: audio/wave_read.h (the WAV chunk
// walk), platform/files.h (FileReadAll), libvorbisfile (decoding), ffmpeg on the PATH (loudness).
#include "tests/data/sound_measure.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>   // popen
#include <cstdlib>  // system
#include <cstring>

#include "audio/wave_read.h"
#include "platform/files.h"

namespace {

const double kPi = 3.14159265358979323846;

// Decodes the whole stream into interleaved floats and replaces what pcm held. Once ov_fopen has
// succeeded, every way out has to pass through ov_clear, which also closes the file.
bool ReadVorbis(const std::string& path, Pcm& pcm, std::string* error) {
  OggVorbis_File file;
  if (ov_fopen(path.c_str(), &file) != 0) {
    *error = path + ": not an Ogg Vorbis stream";
    return false;
  }
  vorbis_info* info = ov_info(&file, -1);
  pcm.channels = info->channels;
  pcm.rate = int(info->rate);
  pcm.samples.clear();
  char buffer[16384];
  int section = 0;
  for (;;) {
    // The arguments ask for little-endian, two-byte, signed samples. One call may return less than
    // the buffer holds, so the loop runs until 0 marks the end; a negative result is an error.
    long got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section);
    if (got == 0) break;
    if (got < 0) {
      ov_clear(&file);
      *error = path + ": damaged stream";
      return false;
    }
    for (long i = 0; i + 1 < got; i += 2) {
      int16_t value;
      std::memcpy(&value, buffer + i, 2);
      // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1. PcmFullScale tests
      // for these two values, so the scale has to stay the same here, in ReadWave and there.
      pcm.samples.push_back(float(value) / 32768.0f);
    }
  }
  ov_clear(&file);
  return true;
}

bool ReadWave(const std::vector<uint8_t>& bytes, const std::string& path, Pcm& pcm, std::string* error) {
  WaveInfo info;
  if (!WaveParse(bytes.data(), bytes.size(), &info) || info.format.formatTag != 1 ||
      info.format.bitsPerSample != 16 || info.format.channels < 1) {
    *error = path + ": not a 16-bit PCM WAV file";
    return false;
  }
  pcm.channels = info.format.channels;
  pcm.rate = int(info.format.samplesPerSec);
  // Two bytes make a sample and an odd last byte is dropped: 7 bytes give 3 samples.
  size_t count = info.dataPresent / 2;
  pcm.samples.resize(count);
  for (size_t i = 0; i < count; ++i) {
    int16_t value;
    std::memcpy(&value, bytes.data() + info.dataOffset + i * 2, 2);
    pcm.samples[i] = float(value) / 32768.0f;
  }
  return true;
}

// In-place radix-2 FFT; the size is a power of two.
void Fft(std::vector<std::complex<double>>& data) {
  size_t n = data.size();
  // Puts the data in bit-reversed order first, as the passes below expect. j counts upwards with
  // its carry running from the top bit down: for n = 8 it takes 4, 2, 6, 1, 5, 3, 7. Swapping only
  // when i < j keeps a pair from being swapped back.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(data[i], data[j]);
  }
  // Each pass joins neighbouring transforms of half the length into one, until a single transform
  // spans the data. w steps round the unit circle by one turn per k.
  for (size_t length = 2; length <= n; length <<= 1) {
    std::complex<double> turn = std::polar(1.0, -2 * kPi / double(length));
    for (size_t i = 0; i < n; i += length) {
      std::complex<double> w = 1;
      for (size_t k = 0; k < length / 2; ++k) {
        std::complex<double> a = data[i + k], b = data[i + k + length / 2] * w;
        data[i + k] = a + b;
        data[i + k + length / 2] = a - b;
        w *= turn;
      }
    }
  }
}

// Power spectrum (bins 1 to size / 2 - 1) summed over Hann-windowed blocks of the stretch and
// the channels.
std::vector<double> PowerSpectrum(const Pcm& pcm, size_t first, size_t last, size_t size) {
  std::vector<double> power(size / 2, 0.0);
  std::vector<std::complex<double>> block(size);
  // Blocks lie end to end and only whole ones count: 10000 frames at size 4096 give two blocks and
  // leave the last 1808 frames out. A stretch shorter than one block returns all zeros, which the
  // callers turn into their own result for silence.
  for (size_t start = first; start + size <= last; start += size) {
    for (int c = 0; c < pcm.channels; ++c) {
      for (size_t i = 0; i < size; ++i) {
        // The window fades each block towards zero at its ends, so that the cut edges do not smear
        // energy over distant frequencies.
        double window = 0.5 - 0.5 * std::cos(2 * kPi * double(i) / double(size));
        block[i] = window * pcm.samples[(start + i) * size_t(pcm.channels) + size_t(c)];
      }
      Fft(block);
      // Bin k stands for k * rate / size Hz. Bin 0, the constant part, stays zero, and the upper
      // half only mirrors the lower for real input.
      for (size_t k = 1; k < size / 2; ++k) power[k] += std::norm(block[k]);
    }
  }
  return power;
}

}  // namespace

bool PcmRead(const std::string& path, Pcm& pcm, std::string* error) {
  std::vector<uint8_t> bytes;
  // The length check also keeps the four-byte comparison below inside the buffer.
  if (!FileReadAll(path.c_str(), bytes) || bytes.size() < 12) {
    *error = path + ": cannot be read";
    return false;
  }
  if (std::memcmp(bytes.data(), "OggS", 4) == 0) return ReadVorbis(path, pcm, error);
  return ReadWave(bytes, path, pcm, error);
}

double PcmPeak(const Pcm& pcm) {
  double top = 0;
  for (float s : pcm.samples) top = std::max(top, double(std::fabs(s)));
  return top;
}

size_t PcmFullScale(const Pcm& pcm) {
  size_t count = 0;
  for (float s : pcm.samples) count += (s >= 32767.0f / 32768.0f || s <= -1.0f) ? 1 : 0;
  return count;
}

double PcmRmsDb(const Pcm& pcm, size_t firstFrame, size_t frames) {
  size_t from = firstFrame * size_t(pcm.channels);
  // A stretch running past the end is measured on the part that exists.
  size_t to = std::min(pcm.samples.size(), (firstFrame + frames) * size_t(pcm.channels));
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(pcm.samples[i]) * pcm.samples[i];
  // The mean of squares makes 10 * log10 equal to 20 * log10 of the RMS. The floor of 1e-20 comes
  // out as -200 dB, so digital silence and an empty stretch give the same figure.
  return to > from ? 10 * std::log10(std::max(sum / double(to - from), 1e-20)) : -200;
}

double PcmDcOffset(const Pcm& pcm) {
  double worst = 0;
  for (int c = 0; c < pcm.channels; ++c) {
    double sum = 0;
    for (size_t i = size_t(c); i < pcm.samples.size(); i += size_t(pcm.channels)) sum += pcm.samples[i];
    // Each channel is averaged by itself, so opposite offsets in left and right cannot cancel out.
    worst = std::max(worst, std::fabs(sum / double(std::max<size_t>(pcm.Frames(), 1))));
  }
  return worst;
}

double PcmShareAbove(const Pcm& pcm, double hz) {
  size_t size = 4096;
  while (size > 256 && size > pcm.Frames()) size /= 2;  // short effects get shorter blocks
  // A sound of 1000 frames is measured in blocks of 512. Below 256 frames no block fits, the total
  // stays zero and the share is 0.
  std::vector<double> power = PowerSpectrum(pcm, 0, pcm.Frames(), size);
  double total = 0, above = 0;
  for (size_t k = 1; k < power.size(); ++k) {
    total += power[k];
    if (double(k) * pcm.rate / double(size) >= hz) above += power[k];
  }
  return total > 0 ? above / total : 0;
}

Seam PcmSeam(const Pcm& pcm) {
  Seam seam{};
  size_t n = pcm.Frames(), channels = size_t(pcm.channels), second = size_t(pcm.rate);
  // Under two seconds the first and last second would overlap, so all figures stay zero.
  if (n < 2 * second) return seam;
  seam.levelDb = PcmRmsDb(pcm, n - second, second) - PcmRmsDb(pcm, 0, second);
  // The jumps counted in 16-bit steps (the decoded samples are 16-bit anyway).
  std::vector<size_t> histogram(65537, 0);
  for (size_t i = 1; i < n; ++i) {
    for (size_t c = 0; c < channels; ++c) {
      float jump = std::fabs(pcm.samples[i * channels + c] - pcm.samples[(i - 1) * channels + c]);
      // Adding 0.5 rounds to the nearest step. The widest 16-bit jump, from -32768 to 32767, is
      // 65535 steps; the cap keeps anything larger inside the table.
      ++histogram[std::min<size_t>(size_t(jump * 32768.0f + 0.5f), 65536)];
    }
  }
  // Walks up the histogram until more than 99 % of the jumps are passed: of 200 jumps, the 199th
  // smallest is taken.
  size_t wanted = (n - 1) * channels * 99 / 100, seen = 0;
  for (size_t k = 0; k < histogram.size(); ++k) {
    seen += histogram[k];
    if (seen > wanted) {
      seam.step99 = double(k) / 32768.0;
      break;
    }
  }
  for (size_t c = 0; c < channels; ++c) {
    seam.step = std::max(seam.step, double(std::fabs(pcm.samples[c] - pcm.samples[(n - 1) * channels + c])));
  }
  return seam;
}

std::vector<double> PcmBandsDb(const Pcm& pcm, size_t firstFrame, size_t frames) {
  const size_t size = 4096;
  // PowerSpectrum indexes the stretch as given, so it has to lie within the recording. Energy is
  // summed over blocks, not averaged, so levels compare directly only between stretches of equal
  // length.
  std::vector<double> power = PowerSpectrum(pcm, firstFrame, firstFrame + frames, size);
  const double edges[] = {250, 500, 1000, 2000, 4000};
  std::vector<double> bands(6, 1e-12);
  for (size_t k = 1; k < power.size(); ++k) {
    const double hz = double(k) * pcm.rate / double(size);
    // An edge belongs to the band above it: exactly 500 Hz passes 250 and 500 and lands in band 2.
    size_t band = 0;
    while (band < 5 && hz >= edges[band]) ++band;
    bands[band] += power[k];
  }
  for (double& band : bands) band = 10 * std::log10(band);
  return bands;
}

std::vector<std::vector<double>> PcmSectionCorrelations(const Pcm& pcm, double seconds) {
  const size_t length = size_t(seconds * pcm.rate), channels = size_t(pcm.channels);
  // A remainder shorter than a section is left out, and a length of zero frames gives an empty
  // table.
  const size_t count = length > 0 ? pcm.Frames() / length : 0;
  std::vector<std::vector<double>> sums(count, std::vector<double>(length));
  for (size_t s = 0; s < count; ++s) {
    double mean = 0;
    for (size_t i = 0; i < length; ++i) {
      double v = 0;
      for (size_t c = 0; c < channels; ++c) v += pcm.samples[(s * length + i) * channels + c];
      sums[s][i] = v;
      mean += v;
    }
    mean /= double(length);
    // Without its mean, a section is compared by its waveform alone; a shared constant offset
    // would otherwise look like likeness.
    for (double& v : sums[s]) v -= mean;
  }
  std::vector<std::vector<double>> correlation(count, std::vector<double>(count, 1.0));
  for (size_t a = 0; a < count; ++a) {
    for (size_t b = a + 1; b < count; ++b) {
      double ab = 0, aa = 0, bb = 0;
      for (size_t i = 0; i < length; ++i) {
        ab += sums[a][i] * sums[b][i];
        aa += sums[a][i] * sums[a][i];
        bb += sums[b][i] * sums[b][i];
      }
      // A section without any variation would divide by zero, so its pairs are set to 1.
      correlation[a][b] = correlation[b][a] = aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 1.0;
    }
  }
  return correlation;
}

double PcmLeadingSilence(const Pcm& pcm, double belowPeak) {
  // The threshold follows the sound's own peak: a peak of 0.5 and 0.01 give 0.005. In pure silence
  // nothing exceeds zero, and the whole duration is returned.
  double threshold = PcmPeak(pcm) * belowPeak;
  for (size_t i = 0; i < pcm.samples.size(); ++i) {
    if (std::fabs(pcm.samples[i]) > threshold) return double(i / size_t(pcm.channels)) / pcm.rate;
  }
  return double(pcm.Frames()) / std::max(pcm.rate, 1);
}

double PcmCentroidHz(const Pcm& pcm, double fromSeconds, double toSeconds) {
  size_t first = size_t(std::max(0.0, fromSeconds) * pcm.rate);
  size_t last = std::min(pcm.Frames(), size_t(toSeconds * pcm.rate));
  size_t size = 1024;
  while (size > 64 && first + size > last) size /= 2;  // short stretches get shorter blocks
  std::vector<double> power = PowerSpectrum(pcm, first, last, size);
  double total = 0, weighted = 0;
  for (size_t k = 1; k < power.size(); ++k) {
    total += power[k];
    // The mean frequency weighted by power: equal power at 1000 and 3000 Hz gives 2000. A stretch
    // too short for 64 frames has no power and returns 0.
    weighted += power[k] * double(k) * pcm.rate / double(size);
  }
  return total > 0 ? weighted / total : 0;
}

double PcmWidth(const Pcm& pcm) {
  if (pcm.channels != 2) return 0;
  double side = 0, all = 0;
  for (size_t i = 0; i + 1 < pcm.samples.size(); i += 2) {
    double l = pcm.samples[i], r = pcm.samples[i + 1];
    side += (l - r) * (l - r);
    // The sum of side and middle energy. Identical channels give 0, one silent channel 0.5, and
    // opposite channels 1.
    all += (l - r) * (l - r) + (l + r) * (l + r);
  }
  return all > 0 ? side / all : 0;
}

bool FfmpegAvailable() { return std::system("ffmpeg -version > /dev/null 2>&1") == 0; }

bool LoudnessMeasure(const std::string& path, Loudness& loudness, std::string* error) {
  if (!FfmpegAvailable()) {
    *error = "ffmpeg is not installed (scripts/setup installs it)";
    return false;
  }
  // NOTE: the path is quoted for the shell; the tests' own paths never hold a quote.
  if (path.find('\'') != std::string::npos) {
    *error = path + ": a quote in the path";
    return false;
  }
  // ffmpeg logs to stderr, hence the redirection into the pipe. framelog=info prints the running
  // lines that momentaryMax is read from.
  std::string command = "ffmpeg -hide_banner -nostats -i '" + path +
                        "' -af apad=pad_dur=0.5,ebur128=peak=true:framelog=info -f null - 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    *error = "ffmpeg cannot be started";
    return false;
  }
  std::string output;
  char chunk[4096];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, got);
  pclose(pipe);
  // The summary comes last: "I:  -20.1 LUFS" and, under "True peak:", "Peak:  -6.8 dBFS".
  size_t summary = output.rfind("Summary:");
  // Searching from the summary onwards skips the "I:" of the running lines. A missing summary is
  // passed on as npos, so the one test below covers all three.
  size_t integrated = summary == std::string::npos ? summary : output.find("I:", summary);
  size_t peak = summary == std::string::npos ? summary : output.find("Peak:", summary);
  if (integrated == std::string::npos || peak == std::string::npos) {
    *error = "ffmpeg gave no loudness summary for " + path;
    return false;
  }
  // The offsets step over "I:" and "Peak:"; strtod skips the spaces and stops at the unit.
  loudness.integrated = std::strtod(output.c_str() + integrated + 2, nullptr);
  loudness.truePeak = std::strtod(output.c_str() + peak + 5, nullptr);
  // A missing range counts as 0 and does not fail the measurement.
  const size_t range = output.find("LRA:", summary);
  loudness.range = range == std::string::npos ? 0 : std::strtod(output.c_str() + range + 4, nullptr);
  // Every 100 ms line before the summary: "... M: -23.4 S: ..." (the sound padded with silence,
  // so a sound shorter than the meter's window is measured whole).
  loudness.momentaryMax = -120;
  for (size_t at = output.find(" M:"); at != std::string::npos && at < summary;
       at = output.find(" M:", at + 3)) {
    loudness.momentaryMax = std::max(loudness.momentaryMax, std::strtod(output.c_str() + at + 3, nullptr));
  }
  return true;
}
