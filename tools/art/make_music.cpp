// Music generator: renders the score of data/art/crystal.txt (chords, energy and melody per bar)
// into a seamless stereo loop at 44.1 kHz and encodes it with libvorbisenc.
// Seamless: every note, echo and reverb tail that runs past the end wraps round to the start,
// and the effects run over the loop twice so their state at the start is the state at the end.
// Usage: art_music SCORE.txt OUT.ogg
#include <vorbis/vorbisenc.h>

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
// -8 dBFS, which leaves the effects room over it) and the corner of the master low pass.
const double kMusicLufs = -20.0;
const float kMusicCeiling = 0.4f;
const double kMasterLowPassHz = 9500;

struct Bar {
  int root = 0;        // pitch class, 0 = C
  bool minor = false;
  int energy = 1;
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
  for (const std::vector<std::string>& row : rows) {
    if (row[0] == "tempo" && row.size() == 2) {
      *tempo = std::atof(row[1].c_str());
      continue;
    }
    Bar bar;
    size_t used = 0;
    if (row.size() != 11 || std::atoi(row[0].c_str()) != int(bars->size()) + 1) return false;
    bar.root = PitchClass(row[1], &used);
    bar.minor = used < row[1].size() && row[1][used] == 'm';
    bar.energy = std::atoi(row[2].c_str());
    if (bar.root < 0 || bar.energy < 1 || bar.energy > 3) return false;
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

// The loop: two channels of float samples; Add wraps positions round the end.
struct Loop {
  std::vector<float> left, right;
  size_t length = 0;
  void Add(size_t at, float l, float r) {
    at %= length;
    left[at] += l;
    right[at] += r;
  }
};

// Renders `seconds` of a voice at `start` (seconds), panned (0 left, 1 right); `voice` gives
// the sample at time t and may return a negative value past its end to stop early.
template <typename Voice>
void Render(Loop& out, double start, double seconds, double pan, Voice voice) {
  size_t first = size_t(std::lround(start * kRate));
  size_t count = size_t(seconds * kRate);
  float l = float(std::cos(pan * kSynthPi / 2)), r = float(std::sin(pan * kSynthPi / 2));
  for (size_t i = 0; i < count; ++i) {
    float v = voice(double(i) / kRate);
    out.Add(first + i, v * l, v * r);
  }
}

// Band-limited saw table for the pads (eight harmonics).
struct SawTable {
  std::vector<float> table;
  SawTable() : table(4096) {
    for (size_t i = 0; i < table.size(); ++i) {
      double phase = 2 * kSynthPi * double(i) / double(table.size()), v = 0;
      for (int h = 1; h <= 8; ++h) v += std::sin(phase * h) / h * (1.0 - h / 10.0);
      table[i] = float(v * 0.6);
    }
  }
  float At(double phase) const {  // phase in cycles
    double p = (phase - std::floor(phase)) * double(table.size());
    size_t i = size_t(p) % table.size();
    double f = p - std::floor(p);
    return float(table[i] * (1 - f) + table[(i + 1) % table.size()] * f);
  }
};

std::vector<int> Triad(const Bar& bar, int low) {
  // The chord's three tones placed from `low` upwards (close voicing).
  int tones[3] = {bar.root, (bar.root + (bar.minor ? 3 : 4)) % 12, (bar.root + 7) % 12};
  std::vector<int> notes;
  for (int pc : tones) {
    int n = low + ((pc - low % 12) + 12) % 12;
    notes.push_back(n);
  }
  return notes;
}

void Lead(Loop& out, Loop& send, double start, double seconds, int note) {
  double hz = NoteHz(note);
  auto voice = [hz, seconds](double t) {
    double env = Gate(t, 0.012, seconds, 0.18) * (0.75 + 0.25 * std::exp(-t / 0.25));
    double vibrato = 1 + 0.0035 * std::sin(2 * kSynthPi * 5.2 * t) * std::fmin(1.0, t / 0.3);
    double p = 2 * kSynthPi * hz * vibrato * t;
    // A little brightness at the attack, like a struck glass.
    double shimmer = 0.3 * std::exp(-t / 0.06) * std::sin(3 * p);
    return float(env * (std::sin(p) + 0.22 * std::sin(2 * p) + 0.08 * std::sin(3 * p) + shimmer));
  };
  Render(out, start, seconds + 0.2, 0.5, [&](double t) { return 0.19f * voice(t); });
  Render(send, start, seconds + 0.2, 0.5, [&](double t) { return 0.10f * voice(t); });
}

void Bell(Loop& out, Loop& send, double start, int note, double gain, double pan) {
  double hz = NoteHz(note);
  auto voice = [hz](double t) {
    double p = 2 * kSynthPi * hz * t;
    return float(std::sin(p) * Pluck(t, 0.002, 0.35) + 0.35 * std::sin(2 * p) * Pluck(t, 0.002, 0.15) +
                 0.15 * std::sin(3.01 * p) * Pluck(t, 0.002, 0.08));
  };
  Render(out, start, 1.4, pan, [&](double t) { return float(gain) * voice(t); });
  Render(send, start, 1.4, pan, [&](double t) { return float(gain * 0.8) * voice(t); });
}

void Pad(Loop& out, Loop& send, const SawTable& saw, double start, double seconds, int note) {
  double hz = NoteHz(note);
  const double detune[3] = {-0.006, 0.0, 0.0065};
  const double pans[3] = {0.15, 0.5, 0.85};
  for (int v = 0; v < 3; ++v) {
    double f = hz * (1 + detune[v]);
    auto voice = [&saw, f, seconds, v](double t) {
      return float(0.05 * Gate(t, 0.35, seconds, 0.6) * saw.At(f * t + v * 0.31));
    };
    Render(out, start, seconds + 0.6, pans[v], voice);
    Render(send, start, seconds + 0.6, pans[v], voice);
  }
}

void Bass(Loop& out, double start, double seconds, int note) {
  double hz = NoteHz(note);
  Render(out, start, seconds + 0.08, 0.5, [hz, seconds](double t) {
    double p = 2 * kSynthPi * hz * t;
    double env = Pluck(t, 0.006, 0.45) * Gate(t, 0.001, seconds, 0.07);
    return float(0.24 * env * (std::sin(p) + 0.3 * std::sin(2 * p) + 0.08 * std::sin(3 * p)));
  });
}

void Kick(Loop& out, double start, float gain) {
  Render(out, start, 0.35, 0.5, [gain](double t) {
    double phase = 2 * kSynthPi * (45 * t + (110 - 45) * 0.035 * (1 - std::exp(-t / 0.035)));
    return float(gain * std::sin(phase) * Pluck(t, 0.001, 0.16));
  });
}

void NoiseDrum(Loop& out, Noise& noise, double start, double seconds, Biquad::Kind kind,
               double hz, double q, double decay, float gain, double pan, double toneHz = 0) {
  Biquad filter;
  filter.Set(kind, hz, q, kRate);
  Render(out, start, seconds, pan, [&](double t) {
    double tone = toneHz > 0 ? 0.5 * std::sin(2 * kSynthPi * toneHz * t) * Pluck(t, 0.001, 0.05) : 0;
    return float(gain * (filter.Run(noise.Next()) + tone) * Pluck(t, 0.0008, decay));
  });
}

// Echo (a dotted eighth, ping-pong) and a small room, run over the loop twice so that their
// state where the loop starts is their state where it ends.
void Effects(const Loop& send, Loop& out, double beat) {
  size_t n = send.length;
  size_t delay = size_t(beat * 0.75 * kRate);
  std::vector<float> echoL(n, 0), echoR(n, 0);
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < n; ++i) {
      size_t j = (i + n - delay) % n;
      // Ping-pong: each side feeds the other.
      float l = send.left[j] * 0.5f + echoR[j] * 0.45f;
      float r = send.right[j] * 0.5f + echoL[j] * 0.45f;
      echoL[i] = l;
      echoR[i] = r;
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
        for (size_t i = 0; i < n; ++i) {
          float y = buffer[at];
          damp = y * 0.7f + damp * 0.3f;
          buffer[at] = in[i] * 0.25f + damp * 0.82f;
          at = (at + 1) % d;
          if (pass == 1) wet[i] += y;
        }
      }
    }
    for (size_t a : allpasses) {
      std::vector<float> buffer(a, 0);
      size_t at = 0;
      std::vector<float> result(n);
      for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < n; ++i) {
          float b = buffer[at];
          float y = -wet[i] + b;
          buffer[at] = wet[i] + b * 0.5f;
          at = (at + 1) % a;
          result[i] = y;
        }
      }
      wet.swap(result);
    }
    std::vector<float>& target = side ? out.right : out.left;
    const std::vector<float>& echo = side ? echoR : echoL;
    for (size_t i = 0; i < n; ++i) target[i] += echo[i] * 0.55f + wet[i] * 0.22f;
  }
}

// The master: a gentle low pass (the game mixes at 22050 Hz, so little should lie above its
// 11 kHz), the loudness set to the game's reference and a soft ceiling over the few peaks. The
// low pass runs over the loop twice so that its state at the start is its state at the end.
void Master(Loop& mix) {
  for (int side = 0; side < 2; ++side) {
    std::vector<float>& samples = side ? mix.right : mix.left;
    Biquad first, second;
    first.Set(Biquad::LowPass, kMasterLowPassHz, 0.54, kRate);
    second.Set(Biquad::LowPass, kMasterLowPassHz, 1.31, kRate);
    std::vector<float> out(samples.size());
    for (int pass = 0; pass < 2; ++pass) {
      for (size_t i = 0; i < samples.size(); ++i) out[i] = second.Run(first.Run(samples[i]));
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
  if (vorbis_encode_init_vbr(&info, 2, kRate, 0.45f) != 0) return false;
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
  const double beat = 60.0 / tempo, eighth = beat / 2, barLength = beat * 4;
  Loop mix, send;
  mix.length = send.length = size_t(std::lround(barLength * double(bars.size()) * kRate));
  mix.left.assign(mix.length, 0);
  mix.right.assign(mix.length, 0);
  send.left = mix.left;
  send.right = mix.right;
  SawTable saw;
  Noise noise;
  for (size_t b = 0; b < bars.size(); ++b) {
    const Bar& bar = bars[b];
    double t0 = double(b) * barLength;
    // Melody: a note lasts until the next note or rest.
    for (size_t i = 0; i < 8; ++i) {
      int note = bar.melody[i];
      if (note < 0) continue;
      size_t length = 1;
      while (i + length < 8 && bar.melody[i + length] == -1) ++length;
      Lead(mix, send, t0 + double(i) * eighth, double(length) * eighth * 0.95, note);
    }
    for (int note : Triad(bar, 57)) Pad(mix, send, saw, t0, barLength, note);
    // Bass: root, root, fifth, octave on the eighths of a gentle pattern.
    int root = 38 + (bar.root - 2 + 12) % 12;  // D2 to C#3
    const int pattern[8] = {0, -1, -1, 0, 7, -1, 12, -1};
    for (int i = 0; i < 8; ++i) {
      if (pattern[i] < 0) continue;
      Bass(mix, t0 + i * eighth, (i == 0 ? 3 : 1) * eighth * 0.9, root + pattern[i]);
    }
    if (bar.energy >= 2) {
      // Bell arpeggio in sixteenths over two octaves of the chord.
      std::vector<int> tones = Triad(bar, 74);
      const int order[16] = {0, 1, 2, 3, 4, 5, 3, 2, 0, 1, 2, 3, 4, 5, 4, 2};
      for (int i = 0; i < 16; ++i) {
        int k = order[i];
        int note = tones[size_t(k % 3)] + 12 * (k / 3);
        Bell(mix, send, t0 + i * eighth / 2, note, bar.energy == 3 ? 0.07 : 0.055,
             (i % 2) ? 0.3 : 0.7);
      }
    }
    // Drums.
    for (int beatIndex = 0; beatIndex < 4; ++beatIndex) {
      double at = t0 + beatIndex * beat;
      if (beatIndex % 2 == 0) Kick(mix, at, 0.45f);
      if (beatIndex % 2 == 1) {
        NoiseDrum(mix, noise, at, 0.25, Biquad::BandPass, 1900, 0.8, 0.09,
                  bar.energy == 1 ? 0.16f : 0.26f, 0.55, 185);
      }
    }
    if (bar.energy >= 2) Kick(mix, t0 + 2.5 * beat, 0.32f);
    for (int i = 0; i < 8; ++i) {
      bool open = bar.energy >= 2 && i == 7 && b % 2 == 1;
      float gain = (i % 2 ? 0.05f : 0.08f) * (bar.energy == 1 ? 0.8f : 1.0f);
      NoiseDrum(mix, noise, t0 + i * eighth, open ? 0.3 : 0.06, Biquad::HighPass, 7500, 0.7,
                open ? 0.12 : 0.025, gain, 0.35);
    }
    if (b == 0 || bar.energy != bars[b - 1].energy) {
      NoiseDrum(mix, noise, t0, 2.0, Biquad::HighPass, 4500, 0.6, 0.7, 0.08f, 0.6);
    }
  }
  Effects(send, mix, beat);
  Master(mix);
  if (!Encode(mix, argv[2])) {
    std::fprintf(stderr, "art: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
