// Listening by measurement: the figures the sound tests and `sound_report` take from the game's
// music, its effects and captures of play.
//   PcmRead            an Ogg Vorbis or 16-bit PCM WAV file as float samples (full scale 1)
//   PcmPeak / PcmFullScale / PcmRmsDb / PcmDcOffset   levels
//   PcmShareAbove      the share of the energy above a frequency (windowed FFT)
//   PcmSeam            the loop point: level of the last against the first second, the step
//   PcmBandsDb / PcmSectionCorrelations   the spectrum's shape; how alike the sections are
//   PcmLeadingSilence  how long a sound takes to start
//   PcmCentroidHz      the spectral centre of a stretch (rising or falling sounds)
//   LoudnessMeasure    integrated loudness, true peak, loudness range and the loudest 400 ms by
//                      ffmpeg's EBU R128 meter
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct Pcm {
  int channels = 0;
  int rate = 0;
  std::vector<float> samples;  // interleaved
  size_t Frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
};

// By the file's first bytes ("OggS" or "RIFF"); false with a message in *error.
bool PcmRead(const std::string& path, Pcm& pcm, std::string* error);

double PcmPeak(const Pcm& pcm);         // of full scale
size_t PcmFullScale(const Pcm& pcm);    // samples at the 16-bit limits
double PcmRmsDb(const Pcm& pcm, size_t firstFrame, size_t frames);  // all channels
double PcmDcOffset(const Pcm& pcm);     // the largest channel mean, of full scale
double PcmShareAbove(const Pcm& pcm, double hz);  // 0 to 1, of the channels' sum

struct Seam {
  double levelDb;  // RMS of the last second minus that of the first
  double step;     // the largest jump from the last frame to the first over the channels
  double step99;   // the 99th percentile of the jumps between neighbouring frames
};
Seam PcmSeam(const Pcm& pcm);

// The energy in octave-wide bands (below 250 Hz, to 500, 1000, 2000, 4000, above), in dB, of a
// stretch of frames: the spectrum's shape to compare two stretches by.
std::vector<double> PcmBandsDb(const Pcm& pcm, size_t firstFrame, size_t frames);
// The music cut into whole sections of `seconds`: the correlation of every pair (the channels'
// sum, sample against sample), 1 for a section heard again exactly.
std::vector<std::vector<double>> PcmSectionCorrelations(const Pcm& pcm, double seconds);

double PcmLeadingSilence(const Pcm& pcm, double belowPeak = 0.01);  // seconds
double PcmCentroidHz(const Pcm& pcm, double fromSeconds, double toSeconds);
// The fraction of the side (left minus right) in the energy: 0 for mono.
double PcmWidth(const Pcm& pcm);

struct Loudness {
  double integrated = 0;     // LUFS
  double truePeak = 0;       // dBFS
  double range = 0;          // LU, the loudness range (LRA)
  double momentaryMax = 0;   // LUFS, the loudest 400 ms (a short effect's loudness)
};
// False when ffmpeg is not installed or gave no summary (message in *error).
bool LoudnessMeasure(const std::string& path, Loudness& loudness, std::string* error);
bool FfmpegAvailable();
