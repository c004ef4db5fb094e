// Small synthesis helpers shared by the sound effect and music generators: a fixed noise
// source, filters, envelopes and the finishing pass. Everything is plain float arithmetic in a
// fixed order, so the same sources give the same samples on every build.
#pragma once

#include <cmath>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

const double kSynthPi = 3.14159265358979323846;

// White noise from a fixed linear congruential generator, -1 to 1.
struct Noise {
  uint32_t state = 12345;
  float Next() {
    state = state * 1664525u + 1013904223u;
    return float(int32_t(state)) / 2147483648.0f;
  }
  float Unit() { return (Next() + 1.0f) * 0.5f; }  // 0 to 1
};

// RBJ biquad: low pass, high pass or band pass.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  enum Kind { LowPass, HighPass, BandPass };
  void Set(Kind kind, double frequency, double q, double rate) {
    double w = 2 * kSynthPi * std::fmin(frequency, rate * 0.45) / rate;
    double alpha = std::sin(w) / (2 * q), c = std::cos(w);
    double a0 = 1 + alpha;
    if (kind == LowPass) {
      b0 = (1 - c) / 2; b1 = 1 - c; b2 = (1 - c) / 2;
    } else if (kind == HighPass) {
      b0 = (1 + c) / 2; b1 = -(1 + c); b2 = (1 + c) / 2;
    } else {
      b0 = alpha; b1 = 0; b2 = -alpha;
    }
    a1 = -2 * c; a2 = 1 - alpha;
    b0 /= a0; b1 /= a0; b2 /= a0; a1 /= a0; a2 /= a0;
  }
  float Run(float x) {
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1; x1 = x; y2 = y1; y1 = y;
    return float(y);
  }
};

// Attack then exponential decay with time constant `decay` (seconds).
inline float Pluck(double t, double attack, double decay) {
  if (t < 0) return 0;
  if (t < attack) return float(0.5 - 0.5 * std::cos(kSynthPi * t / attack));
  return float(std::exp(-(t - attack) / decay));
}

// Attack, hold at 1 until `release` starts, then a raised-cosine fall over `fall` seconds.
inline float Gate(double t, double attack, double release, double fall) {
  if (t < 0) return 0;
  double up = t < attack ? 0.5 - 0.5 * std::cos(kSynthPi * t / attack) : 1.0;
  if (t < release) return float(up);
  if (t > release + fall) return 0;
  return float(up * (0.5 + 0.5 * std::cos(kSynthPi * (t - release) / fall)));
}

inline double NoteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Removes any DC offset, cuts leading silence (below 1/1000 of the peak), optionally drives the
// sound through a soft saturation (drive > 0: louder at the same peak, for short noisy hits),
// fades both ends to exact silence and scales the peak to `peak` (below full scale), so an
// effect never clicks when it starts or stops and starts the moment it is played.
inline void Finish(std::vector<float>& samples, int rate, float peak, double drive = 0,
                   double fadeIn = 0.001, double fadeOut = 0.015) {
  if (samples.empty()) return;
  float top = 0;
  for (float s : samples) top = std::fmax(top, std::fabs(s));
  size_t lead = 0;
  while (lead + 1 < samples.size() && std::fabs(samples[lead]) < top * 0.001f) ++lead;
  lead = lead > size_t(fadeIn * rate) ? lead - size_t(fadeIn * rate) : 0;
  samples.erase(samples.begin(), samples.begin() + std::ptrdiff_t(lead));
  if (drive > 0 && top > 0) {
    double norm = std::tanh(drive);
    for (float& s : samples) s = float(std::tanh(drive * s / top) / norm);
  }
  // The DC offset comes off after the saturation, which can leave one of its own.
  double mean = 0;
  for (float s : samples) mean += s;
  mean /= double(samples.size());
  for (float& s : samples) s -= float(mean);
  size_t in = size_t(fadeIn * rate), out = size_t(fadeOut * rate);
  for (size_t i = 0; i < samples.size(); ++i) {
    double g = 1;
    if (i < in) g *= 0.5 - 0.5 * std::cos(kSynthPi * double(i) / double(in));
    size_t fromEnd = samples.size() - 1 - i;
    if (fromEnd < out) g *= 0.5 - 0.5 * std::cos(kSynthPi * double(fromEnd) / double(out));
    samples[i] *= float(g);
  }
  top = 0;
  for (float s : samples) top = std::fmax(top, std::fabs(s));
  if (top > 0) {
    for (float& s : samples) s *= peak / top;
  }
}

// Integrated loudness in LUFS of a stereo signal, the broadcast way: K-weighting (a high shelf
// of +4 dB from about 1.7 kHz and a high pass at 38 Hz), mean squares over 400 ms blocks every
// 100 ms, then an absolute gate at -70 LUFS and a relative one 10 LU under the mean.
inline double Loudness(const std::vector<float>& left, const std::vector<float>& right, int rate) {
  struct Filter {
    double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double Run(double x) {
      double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
      x2 = x1; x1 = x; y2 = y1; y1 = y;
      return y;
    }
  };
  auto shelf = [rate]() {
    double k = std::tan(kSynthPi * 1681.974450955533 / rate), q = 0.7071752369554196;
    double vh = std::pow(10.0, 3.999843853973347 / 20), vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1 + k / q + k * k;
    return Filter{(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                  2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
  };
  auto highPass = [rate]() {
    double k = std::tan(kSynthPi * 38.13547087602444 / rate), q = 0.5003270373238773;
    double a0 = 1 + k / q + k * k;
    return Filter{1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
  };
  size_t n = std::min(left.size(), right.size()), step = size_t(rate) / 10;
  std::vector<double> power(n / step + 1, 0.0);  // K-weighted energy of each 100 ms step
  for (int side = 0; side < 2; ++side) {
    const std::vector<float>& in = side ? right : left;
    Filter a = shelf(), b = highPass();
    for (size_t i = 0; i < n; ++i) {
      double y = b.Run(a.Run(in[i]));
      power[i / step] += y * y;
    }
  }
  std::vector<double> blocks;
  for (size_t s = 0; s + 4 <= n / step; ++s) {
    double sum = power[s] + power[s + 1] + power[s + 2] + power[s + 3];
    blocks.push_back(sum / double(4 * step));
  }
  auto lufs = [](double meanSquare) { return -0.691 + 10 * std::log10(std::fmax(meanSquare, 1e-20)); };
  double gate = -70;
  for (int pass = 0; pass < 2; ++pass) {
    double sum = 0;
    size_t count = 0;
    for (double z : blocks) {
      if (lufs(z) > gate) { sum += z; ++count; }
    }
    if (count == 0) return -70;
    if (pass == 1) return lufs(sum / double(count));
    gate = lufs(sum / double(count)) - 10;
  }
  return -70;
}

// A soft ceiling: samples below `knee` pass unchanged, louder ones bend smoothly towards
// `ceiling` and never reach it.
inline float SoftCeiling(float x, float knee, float ceiling) {
  float a = std::fabs(x);
  if (a <= knee) return x;
  float room = ceiling - knee;
  float bent = knee + room * float(std::tanh((a - knee) / room));
  return x < 0 ? -bent : bent;
}
