// Small synthesis helpers shared by the sound effect and music generators: a fixed noise
// source, filters, envelopes and the finishing pass. Everything is plain float arithmetic in a
// fixed order, so the same sources give the same samples on every build.
#pragma once

#include <cmath>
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

// Removes any DC offset, fades both ends to exact silence and scales the peak to `peak`
// (below full scale), so an effect never clicks when it starts or stops.
inline void Finish(std::vector<float>& samples, int rate, float peak, double fadeIn = 0.002,
                   double fadeOut = 0.015) {
  if (samples.empty()) return;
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
  float top = 0;
  for (float s : samples) top = std::fmax(top, std::fabs(s));
  if (top > 0) {
    for (float& s : samples) s *= peak / top;
  }
}
