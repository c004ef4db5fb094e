// Music generator: renders the score of data/art/crystal.txt (sections, chords, energy and melody
// per bar) into a seamless stereo loop at 44.1 kHz and encodes it with libvorbisenc.
// Seamless: every note, echo and reverb tail that runs past the end wraps round to the start,
// and the effects and the master filter run over the loop twice so that their state at the
// start is the state at the end.
// Voices: a bass, three detuned pads, the lead of each section (glass, pluck or flute, each with
// a softer double a few cents off on the other side), a bell arpeggio, and drums (kick, snare,
// hats, shaker, crash), all through an echo and a small room; each energy plays at its own
// level, so the quiet sections are quiet. Oscillators read one sine table and
// envelopes step by multiplication, so three minutes render in a few seconds.
// Usage: art_music SCORE.txt OUT.ogg
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "art_common.h"
#include "platform/files.h"
#include "synth.h"

namespace {

const int kRate = 44100;
// Integrated loudness of the track (LUFS), the level its peaks never reach (of full scale, about
// -4.4 dBFS: the loud sections have room over the quiet ones) and the corner of the master low
// pass.
const double kMusicLufs = -20.0;
const float kMusicCeiling = 0.6f;
const double kMasterLowPassHz = 9500;
// The presence lift: the high-passed mix added back at this gain (about +3 dB above the corner).
const double kPresenceHz = 2500;
const float kPresenceGain = 0.4f;

enum LeadVoice { LeadNone, LeadGlass, LeadPluck, LeadFlute };

struct Bar {
  int root = 0;        // pitch class, 0 = C
  bool minor = false;
  int energy = 1;      // 0 intro and outro, 1 light, 2 with the bell arpeggio, 3 full
  LeadVoice lead = LeadGlass;
  int groove = 0;      // 0 the plain bass and drums, 1 the syncopated ones (for returning themes)
  bool sectionStart = false;
  std::vector<int> melody;  // eight eighths: midi note, -1 hold, -2 rest
};

int PitchClass(const std::string& name, size_t* used) {
  static const int letters[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.empty() || name[0] < 'A' || name[0] > 'G') return -1;
  int pc = letters[name[0] - 'A'];
  size_t i = 1;
  if (i < name.size() && name[i] == '#') { ++pc; ++i; }
  else if (i < name.size() && name[i] == 'b') { --pc; ++i; }
  *used = i;
  return (pc + 12) % 12;
}

bool ReadScore(const std::string& path, double* tempo, std::vector<Bar>* bars) {
  std::vector<std::vector<std::string>> rows;
  if (!ReadTable(path, rows)) return false;
  LeadVoice lead = LeadGlass;
  int groove = 0;
  bool sectionStart = true;
  for (const std::vector<std::string>& row : rows) {
    if (row[0] == "tempo" && row.size() == 2) {
      *tempo = std::atof(row[1].c_str());
      continue;
    }
    if (row[0] == "section" && (row.size() == 3 || row.size() == 4)) {
      const std::string& voice = row[2];
      groove = row.size() == 4 ? std::atoi(row[3].c_str()) : 0;
      if (groove < 0 || groove > 1) return false;
      if (voice == "none") lead = LeadNone;
      else if (voice == "glass") lead = LeadGlass;
      else if (voice == "pluck") lead = LeadPluck;
      else if (voice == "flute") lead = LeadFlute;
      else return false;
      sectionStart = true;
      continue;
    }
    Bar bar;
    size_t used = 0;
    if (row.size() != 11 || std::atoi(row[0].c_str()) != int(bars->size()) + 1) return false;
    bar.root = PitchClass(row[1], &used);
    bar.minor = used < row[1].size() && row[1][used] == 'm';
    bar.energy = std::atoi(row[2].c_str());
    bar.lead = lead;
    bar.groove = groove;
    bar.sectionStart = sectionStart;
    sectionStart = false;
    if (bar.root < 0 || row[2].size() != 1 || bar.energy < 0 || bar.energy > 3) return false;
    for (size_t i = 3; i < 11; ++i) {
      const std::string& token = row[i];
      if (token == "-") { bar.melody.push_back(-1); continue; }
      if (token == ".") { bar.melody.push_back(-2); continue; }
      int pc = PitchClass(token, &used);
      if (pc < 0 || used >= token.size()) return false;
      int octave = std::atoi(token.c_str() + used);
      bar.melody.push_back(12 * (octave + 1) + pc);
    }
    bars->push_back(bar);
  }
  return *tempo >= 40 && *tempo <= 240 && !bars->empty();
}

// One sine table, read with linear interpolation; phases are in cycles.
struct SineTable {
  static const size_t kSize = 8192;
  std::vector<float> table;
  SineTable() : table(kSize + 1) {
    for (size_t i = 0; i <= kSize; ++i) table[i] = float(std::sin(2 * kSynthPi * double(i) / kSize));
  }
  float At(double phase) const {
    double p = (phase - std::floor(phase)) * double(kSize);
    size_t i = size_t(p);
    float f = float(p - double(i));
    return table[i] + (table[i + 1] - table[i]) * f;
  }
};
const SineTable& Sine() {
  static const SineTable sine;
  return sine;
}

// The loop: two channels of float samples; Add wraps positions round the end.
struct Loop {
  std::vector<float> left, right;
  size_t length = 0;
  void Clear(size_t frames) {
    length = frames;
    left.assign(frames, 0);
    right.assign(frames, 0);
  }
};

// Renders `seconds` of a voice starting at `start` (seconds) into the dry mix and, scaled by
// `send`, into the effects send; pan 0 is left, 1 right. `voice` gives sample after sample.
struct Mixer {
  Loop dry, wet;
  std::vector<float> scratch;
  template <typename Voice>
  void Render(double start, double seconds, double pan, double send, Voice voice) {
    size_t first = size_t(std::lround(start * kRate)), count = size_t(seconds * kRate);
    scratch.resize(count);
    for (size_t i = 0; i < count; ++i) scratch[i] = voice(i);
    float l = float(std::cos(pan * kSynthPi / 2)), r = float(std::sin(pan * kSynthPi / 2));
    float sl = float(send) * l, sr = float(send) * r;
    size_t n = dry.length;
    for (size_t i = 0, at = first % n; i < count; ++i, at = at + 1 == n ? 0 : at + 1) {
      float v = scratch[i];
      dry.left[at] += v * l;
      dry.right[at] += v * r;
      wet.left[at] += v * sl;
      wet.right[at] += v * sr;
    }
  }
};

// Envelope pieces stepped per sample: a raised-cosine attack, then an exponential decay.
struct Decay {
  double level = 1, factor = 1;
  Decay(double seconds) : factor(std::exp(-1.0 / (seconds * kRate))) {}
  float Next() {
    float v = float(level);
    level *= factor;
    return v;
  }
};
inline float Attack(size_t i, double seconds) {
  double t = double(i) / kRate;
  return t >= seconds ? 1.0f : float(0.5 - 0.5 * std::cos(kSynthPi * t / seconds));
}
// 1 until `hold` seconds, then a raised-cosine fall over `fall` seconds, then 0.
inline float Release(size_t i, double hold, double fall) {
  double t = double(i) / kRate;
  if (t < hold) return 1;
  if (t > hold + fall) return 0;
  return float(0.5 + 0.5 * std::cos(kSynthPi * (t - hold) / fall));
}

std::vector<int> Triad(const Bar& bar, int low) {
  // The chord's three tones placed from `low` upwards (close voicing).
  int tones[3] = {bar.root, (bar.root + (bar.minor ? 3 : 4)) % 12, (bar.root + 7) % 12};
  std::vector<int> notes;
  for (int pc : tones) notes.push_back(low + ((pc - low % 12) + 12) % 12);
  return notes;
}

// ---- voices -------------------------------------------------------------------------------------

// The glass lead: a sine with a little second and third harmonic, a bright struck attack and a
// slow vibrato.
void Glass(Mixer& mix, double start, double seconds, double note, double gain, double pan) {
  const SineTable& sine = Sine();
  double hz = NoteHz(note), phase = 0, vibrato = 0;
  Decay body(0.25), shimmer(0.06);
  mix.Render(start, seconds + 0.2, pan, 0.55, [&](size_t i) {
    double depth = std::fmin(1.0, double(i) / (0.3 * kRate)) * 0.0035;
    vibrato += 5.2 / kRate;
    phase += hz * (1 + depth * sine.At(vibrato)) / kRate;
    float env = Attack(i, 0.012) * Release(i, seconds, 0.18) * (0.75f + 0.25f * body.Next());
    float v = sine.At(phase) + 0.3f * sine.At(2 * phase) + 0.15f * sine.At(3 * phase) +
              0.4f * shimmer.Next() * sine.At(5 * phase) + 0.12f * sine.At(4 * phase) +
              0.08f * sine.At(6 * phase);
    return float(gain) * env * v;
  });
}

// The pluck lead: a bright string-like tone whose upper harmonics die away faster.
void Pluck(Mixer& mix, double start, double seconds, double note, double gain, double pan) {
  const SineTable& sine = Sine();
  double hz = NoteHz(note), phase = 0;
  const int harmonics = 9;
  std::vector<Decay> decays;
  for (int h = 1; h <= harmonics; ++h) decays.emplace_back(0.7 / (0.6 + 0.5 * h));
  mix.Render(start, seconds + 0.35, pan, 0.6, [&](size_t i) {
    phase += hz / kRate;
    float v = 0;
    for (int h = 1; h <= harmonics; ++h) {
      v += decays[size_t(h - 1)].Next() * sine.At(phase * h) / float(h);
    }
    return float(gain) * Attack(i, 0.003) * Release(i, seconds, 0.3) * v;
  });
}

// The flute lead: a soft sine with breath noise and a slow vibrato.
void Flute(Mixer& mix, Noise& noise, double start, double seconds, double note, double gain,
           double pan) {
  const SineTable& sine = Sine();
  double hz = NoteHz(note), phase = 0, vibrato = 0;
  Biquad breath;
  breath.Set(Biquad::BandPass, std::fmin(hz * 4, 6000), 1.2, kRate);
  mix.Render(start, seconds + 0.2, pan, 0.7, [&](size_t i) {
    double depth = std::fmin(1.0, double(i) / (0.4 * kRate)) * 0.005;
    vibrato += 4.8 / kRate;
    phase += hz * (1 + depth * sine.At(vibrato)) / kRate;
    float env = Attack(i, 0.06) * Release(i, seconds, 0.15);
    float v = sine.At(phase) + 0.18f * sine.At(2 * phase) + 0.06f * sine.At(3 * phase) +
              0.5f * breath.Run(noise.Next()) * (0.4f + 0.6f * Attack(i, 0.02));
    return float(gain) * env * v;
  });
}

void Bell(Mixer& mix, double start, int note, double gain, double pan) {
  const SineTable& sine = Sine();
  double hz = NoteHz(note), phase = 0;
  Decay first(0.35), second(0.15), third(0.08), fourth(0.04);
  mix.Render(start, 1.2, pan, 0.8, [&](size_t i) {
    phase += hz / kRate;
    float v = sine.At(phase) * first.Next() + 0.5f * sine.At(2 * phase) * second.Next() +
              0.35f * sine.At(3.01 * phase) * third.Next() + 0.3f * sine.At(5.43 * phase) * fourth.Next();
    return float(gain) * Attack(i, 0.002) * v;
  });
}

// Band-limited saw table for the pads: sixteen harmonics, gently rolled off.
struct SawTable {
  static const size_t kSize = 4096;
  std::vector<float> table;
  SawTable() : table(kSize + 1) {
    for (size_t i = 0; i <= kSize; ++i) {
      double phase = 2 * kSynthPi * double(i) / double(kSize), v = 0;
      for (int h = 1; h <= 16; ++h) v += std::sin(phase * h) / std::pow(h, 0.8) * (1.0 - h / 20.0);
      table[i] = float(v * 0.6);
    }
  }
  float At(double phase) const {
    double p = (phase - std::floor(phase)) * double(kSize);
    size_t i = size_t(p);
    float f = float(p - double(i));
    return table[i] + (table[i + 1] - table[i]) * f;
  }
};

// Pads: three detuned saws spread over the stereo field.
void Pad(Mixer& mix, double start, double seconds, int note, double gain) {
  static const SawTable saw;
  double hz = NoteHz(note);
  const double detune[3] = {-0.006, 0.0, 0.0065};
  const double pans[3] = {0.1, 0.5, 0.9};
  for (int v = 0; v < 3; ++v) {
    double f = hz * (1 + detune[v]), phase = v * 0.31;
    mix.Render(start, seconds + 0.6, pans[v], 0.9, [&](size_t i) {
      phase += f / kRate;
      return float(gain) * Attack(i, 0.35) * Release(i, seconds, 0.6) * saw.At(phase);
    });
  }
}

void Bass(Mixer& mix, double start, double seconds, int note, double gain, double decay = 0.45) {
  const SineTable& sine = Sine();
  double hz = NoteHz(note), phase = 0;
  Decay body(decay), click(0.02);
  mix.Render(start, seconds + 0.08, 0.5, 0.05, [&](size_t i) {
    phase += hz / kRate;
    float env = Attack(i, 0.006) * Release(i, seconds, 0.07) * body.Next();
    float v = sine.At(phase) + 0.35f * sine.At(2 * phase) + 0.15f * sine.At(3 * phase) +
              0.1f * click.Next() * sine.At(5 * phase);
    return float(gain) * env * v;
  });
}

void Kick(Mixer& mix, double start, double gain) {
  const SineTable& sine = Sine();
  double phase = 0;
  Decay body(0.16), sweep(0.035);
  mix.Render(start, 0.35, 0.5, 0.0, [&](size_t i) {
    phase += (45 + 65 * sweep.Next()) / kRate;
    return float(gain) * Attack(i, 0.001) * body.Next() * sine.At(phase);
  });
}

// Filtered noise under a decay, with an optional tone (the body of a snare).
void NoiseDrum(Mixer& mix, Noise& noise, double start, double seconds, Biquad::Kind kind, double hz,
               double q, double decay, double gain, double pan, double send, double toneHz = 0) {
  const SineTable& sine = Sine();
  Biquad filter;
  filter.Set(kind, hz, q, kRate);
  Decay env(decay), tone(0.05);
  double phase = 0;
  mix.Render(start, seconds, pan, send, [&](size_t i) {
    phase += toneHz / kRate;
    float body = toneHz > 0 ? 0.5f * tone.Next() * sine.At(phase) : 0.0f;
    return float(gain) * Attack(i, 0.0008) * env.Next() * (filter.Run(noise.Next()) + body);
  });
}

// Where a warm-up pass over the end of the loop starts: `seconds` before the end.
size_t WarmUpStart(size_t frames, double seconds) {
  size_t warm = size_t(seconds * kRate);
  return frames > warm ? frames - warm : 0;
}

// Echo (a dotted eighth, ping-pong) and a small room over the send, run over the loop twice so
// that their state where the loop starts is their state where it ends.
void Effects(const Loop& send, Loop& out, double beat) {
  size_t n = send.length;
  size_t delay = size_t(beat * 0.75 * kRate);
  std::vector<float> echoL(n, 0), echoR(n, 0);
  // NOTE: the first pass only has to fill the echo's memory: the last twelve seconds of the
  // loop, after which its repeats have died away under hearing.
  for (int pass = 0; pass < 2; ++pass) {
    size_t from = pass == 0 ? WarmUpStart(n, 12) : 0;
    for (size_t i = from, j = (from + n - delay) % n; i < n; ++i, j = j + 1 == n ? 0 : j + 1) {
      // Ping-pong: each side feeds the other.
      echoL[i] = send.left[j] * 0.5f + echoR[j] * 0.42f;
      echoR[i] = send.right[j] * 0.5f + echoL[j] * 0.42f;
    }
  }
  const size_t combs[4] = {1557, 1617, 1491, 1422};
  const size_t allpasses[2] = {556, 225};
  for (int side = 0; side < 2; ++side) {
    const std::vector<float>& in = side ? send.right : send.left;
    std::vector<float> wet(n, 0);
    for (int c = 0; c < 4; ++c) {
      size_t d = combs[c] + size_t(side) * 23;
      std::vector<float> buffer(d, 0);
      float damp = 0;
      size_t at = 0;
      for (int pass = 0; pass < 2; ++pass) {
        size_t from = pass == 0 ? WarmUpStart(n, 4) : 0;
        for (size_t i = from; i < n; ++i) {
          float y = buffer[at];
          damp = y * 0.7f + damp * 0.3f;
          buffer[at] = in[i] * 0.25f + damp * 0.82f;
          at = at + 1 == d ? 0 : at + 1;
          if (pass == 1) wet[i] += y;
        }
      }
    }
    for (size_t a : allpasses) {
      std::vector<float> buffer(a, 0), result(n);
      size_t at = 0;
      for (int pass = 0; pass < 2; ++pass) {
        size_t from = pass == 0 ? WarmUpStart(n, 4) : 0;
        for (size_t i = from; i < n; ++i) {
          float b = buffer[at];
          result[i] = -wet[i] + b;
          buffer[at] = wet[i] + b * 0.5f;
          at = at + 1 == a ? 0 : at + 1;
        }
      }
      wet.swap(result);
    }
    std::vector<float>& target = side ? out.right : out.left;
    const std::vector<float>& echo = side ? echoR : echoL;
    for (size_t i = 0; i < n; ++i) target[i] += echo[i] * 0.5f + wet[i] * 0.2f;
  }
}

// The master: a lift of the presence band above 2.5 kHz, a gentle low pass (the game mixes at 22050 Hz, so little should lie above its
// 11 kHz), the loudness set to the game's reference and a soft ceiling over the few peaks. The
// low pass runs over the loop twice so that its state at the start is its state at the end.
void Master(Loop& mix) {
  for (int side = 0; side < 2; ++side) {
    std::vector<float>& samples = side ? mix.right : mix.left;
    Biquad presence, first, second;
    presence.Set(Biquad::HighPass, kPresenceHz, 0.7, kRate);
    first.Set(Biquad::LowPass, kMasterLowPassHz, 0.54, kRate);
    second.Set(Biquad::LowPass, kMasterLowPassHz, 1.31, kRate);
    std::vector<float> out(samples.size());
    for (int pass = 0; pass < 2; ++pass) {
      size_t from = pass == 0 ? WarmUpStart(samples.size(), 1) : 0;
      for (size_t i = from; i < samples.size(); ++i) {
        float x = samples[i] + kPresenceGain * presence.Run(samples[i]);
        out[i] = second.Run(first.Run(x));
      }
    }
    samples.swap(out);
  }
  double gain = std::pow(10.0, (kMusicLufs - Loudness(mix.left, mix.right, kRate)) / 20);
  const float knee = kMusicCeiling * 0.6f;
  for (size_t i = 0; i < mix.length; ++i) {
    mix.left[i] = SoftCeiling(float(mix.left[i] * gain), knee, kMusicCeiling);
    mix.right[i] = SoftCeiling(float(mix.right[i] * gain), knee, kMusicCeiling);
  }
}

bool Encode(const Loop& loop, const std::string& path) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, 2, kRate, 0.4f) != 0) return false;
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "TITLE", "Crystal");
  vorbis_comment_add_tag(&comment, "ARTIST", "Tumbrix 2");
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 0x43727973);  // a fixed serial number: the same bytes every build
  std::vector<uint8_t> bytes;
  auto writePage = [&](const ogg_page& page) {
    bytes.insert(bytes.end(), page.header, page.header + page.header_len);
    bytes.insert(bytes.end(), page.body, page.body + page.body_len);
  };
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) writePage(page);
  const size_t chunk = 4096;
  for (size_t at = 0;; at += chunk) {
    size_t count = at < loop.length ? std::min(chunk, loop.length - at) : 0;
    if (count > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, int(count));
      std::memcpy(buffer[0], &loop.left[at], count * sizeof(float));
      std::memcpy(buffer[1], &loop.right[at], count * sizeof(float));
    }
    vorbis_analysis_wrote(&dsp, int(count));  // 0 marks the end of the stream
    bool end = false;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          writePage(page);
          if (ogg_page_eos(&page)) end = true;
        }
      }
    }
    if (count == 0 || end) break;
  }
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return FileWriteAtomic(path.c_str(), bytes.data(), bytes.size());
}

// How loud each energy plays: the quiet sections are quiet, so the piece breathes (a loudness
// range of several LU) instead of staying at one level.
const double kEnergyLevel[4] = {0.5, 0.66, 0.82, 1.0};

// One bar of the score, every voice.
void PlayBar(Mixer& mix, Noise& noise, const std::vector<Bar>& bars, size_t b, double beat) {
  const Bar& bar = bars[b];
  const double eighth = beat / 2, barLength = beat * 4, t0 = double(b) * barLength;
  const int energy = bar.energy;
  const double level = kEnergyLevel[energy];
  // Lead: a note lasts until the next note or rest. Each lead has a quieter double a few cents
  // sharp on the other side, which gives it width and a slow beating; the full sections add a
  // soft octave above.
  for (size_t i = 0; i < 8 && bar.lead != LeadNone; ++i) {
    int note = bar.melody[i];
    if (note < 0) continue;
    size_t length = 1;
    while (i + length < 8 && bar.melody[i + length] == -1) ++length;
    double at = t0 + double(i) * eighth, seconds = double(length) * eighth * 0.95;
    const double g = level;
    if (bar.lead == LeadGlass) {
      Glass(mix, at, seconds, note, 0.2 * g, 0.45);
      Glass(mix, at + 0.004, seconds, note + 0.07, 0.06 * g, 0.75);
    }
    if (bar.lead == LeadPluck) {
      Pluck(mix, at, seconds, note, 0.3 * g, 0.4);
      Pluck(mix, at + 0.006, seconds, note - 0.06, 0.09 * g, 0.7);
    }
    if (bar.lead == LeadFlute) {
      Flute(mix, noise, at, seconds, note, 0.2 * g, 0.6);
      Flute(mix, noise, at + 0.01, seconds, note + 0.05, 0.05 * g, 0.3);
    }
    if (energy == 3) Glass(mix, at + 0.01, seconds, note + 12, 0.05 * g, 0.7);
  }
  for (int note : Triad(bar, 57)) Pad(mix, t0, barLength, note, (energy == 0 ? 0.05 : 0.04) * level);
  // Bass: root, root, fifth, octave on the eighths (syncopated in the second groove); held notes
  // in the intro and outro.
  int root = 38 + (bar.root - 2 + 12) % 12;  // D2 to C#3
  if (energy == 0) {
    Bass(mix, t0, barLength * 0.5, root, 0.13 * level, 3.0);
    Bass(mix, t0 + 2 * beat, barLength * 0.45, root + 7, 0.13 * level, 3.0);
  } else {
    const int patterns[2][8] = {{0, -1, -1, 0, 7, -1, 12, -1}, {0, 12, -1, 7, -1, 12, 7, -1}};
    const int* pattern = patterns[bar.groove];
    for (int i = 0; i < 8; ++i) {
      if (pattern[i] < 0) continue;
      int hold = 1;
      while (i + hold < 8 && pattern[i + hold] < 0 && hold < 3) ++hold;
      Bass(mix, t0 + i * eighth, (bar.groove == 0 && i == 0 ? 3 : hold) * eighth * 0.9,
           root + pattern[i], 0.16 * level);
    }
  }
  // Bell arpeggio in sixteenths over two octaves of the chord (sparser in the intro; the second
  // groove runs it the other way round).
  if (energy == 0 || energy >= 2) {
    std::vector<int> tones = Triad(bar, 74);
    const int orders[2][16] = {{0, 1, 2, 3, 4, 5, 3, 2, 0, 1, 2, 3, 4, 5, 4, 2},
                               {5, 4, 3, 1, 2, 0, 2, 3, 5, 4, 2, 3, 1, 2, 0, 1}};
    for (int i = 0; i < 16; ++i) {
      if (energy == 0 && i % 2 == 1) continue;
      int k = orders[bar.groove][i];
      int note = tones[size_t(k % 3)] + 12 * (k / 3);
      // Higher notes a little softer, so that every chord's arpeggio rings with the same
      // brightness (the loop's last chord and its first among them).
      const double even = std::pow(NoteHz(74) / NoteHz(note), 0.7);
      Bell(mix, t0 + i * eighth / 2, note, (energy == 3 ? 0.1 : 0.085) * level * even,
           (i % 4 < 2) ? 0.2 : 0.8);
    }
  }
  // Drums.
  if (energy >= 1) {
    for (int beatIndex = 0; beatIndex < 4; ++beatIndex) {
      double at = t0 + beatIndex * beat;
      if (beatIndex % 2 == 0) Kick(mix, at, (energy == 1 ? 0.28 : 0.32) * level);
      if (beatIndex % 2 == 1) {
        NoiseDrum(mix, noise, at, 0.25, Biquad::HighPass, 1600, 0.7, 0.09,
                  (energy == 1 ? 0.18 : 0.28) * level, 0.55, 0.3, 185);
      }
    }
    if (bar.groove == 1) {
      Kick(mix, t0 + 1.5 * beat, 0.22 * level);
      NoiseDrum(mix, noise, t0 + 3.75 * beat, 0.12, Biquad::HighPass, 1800, 0.7, 0.05, 0.08 * level,
                0.5, 0.2, 190);
    } else if (energy >= 2) {
      Kick(mix, t0 + 2.5 * beat, 0.25 * level);
    }
  }
  for (int i = 0; i < 8; ++i) {
    bool open = energy >= 2 && i == 7 && b % 2 == 1;
    float gain = float((i % 2 ? 0.15 : 0.22) * (energy <= 1 ? 0.75 : 1.0) * level);
    NoiseDrum(mix, noise, t0 + i * eighth, open ? 0.3 : 0.06, Biquad::HighPass, 7000, 0.7,
              open ? 0.12 : 0.025, gain, 0.68, 0.1);
  }
  // Shaker in sixteenths, on the other side from the hats.
  if (energy != 1) {
    for (int i = 0; i < 16; ++i) {
      float gain = float((i % 2 ? 0.06 : 0.09) * (energy == 2 ? 0.7 : 1.0) * level);
      NoiseDrum(mix, noise, t0 + i * eighth / 2, 0.07, Biquad::BandPass, 5200, 1.1, 0.018, gain,
                0.3, 0.15);
    }
  }
  // A crash where a section begins (not at the very start: the loop's seam stays level).
  if (bar.sectionStart && b > 0 && energy >= 1) {
    NoiseDrum(mix, noise, t0, 2.0, Biquad::HighPass, 4500, 0.6, 0.6, 0.1 * level, 0.6, 0.4);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: art_music SCORE.txt OUT.ogg\n");
    return 2;
  }
  double tempo = 0;
  std::vector<Bar> bars;
  if (!ReadScore(argv[1], &tempo, &bars)) {
    std::fprintf(stderr, "art: %s: bad score\n", argv[1]);
    return 1;
  }
  const double beat = 60.0 / tempo;
  Mixer mix;
  size_t frames = size_t(std::lround(beat * 4 * double(bars.size()) * kRate));
  mix.dry.Clear(frames);
  mix.wet.Clear(frames);
  Noise noise;
  for (size_t b = 0; b < bars.size(); ++b) PlayBar(mix, noise, bars, b, beat);
  Effects(mix.wet, mix.dry, beat);
  Master(mix.dry);
  if (!Encode(mix.dry, argv[2])) {
    std::fprintf(stderr, "art: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
