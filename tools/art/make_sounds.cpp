// Sound effect generator: every line of data/art/sounds.txt ("name recipe seconds peak [drive]") is
// synthesised by its recipe and written as sound/autosounds/NAME.wav, 22050 Hz 16-bit mono.
// Usage: art_sounds SOUNDS.txt OUTFOLDER [SHEET.png]
// The optional sheet draws every effect's waveform on one time scale, for review.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "art_common.h"
#include "audio/wave_write.h"
#include "synth.h"

namespace {

// One rate for synthesis, filter tuning, the WAV header and the sheet's time scale. A filter set
// or a file written with another rate would shift pitch or length.
const int kRate = 22050;

// The buffer and random source that a recipe works on. The buffer already has its final length and
// is all zero when the recipe starts; layers add into it, so they may overlap freely. All layers
// draw from the same noise, so adding, removing or reordering a layer that uses it changes the
// random values that later layers of that sound receive, while other sounds keep theirs.
struct Sound {
  std::vector<float> samples;
  Noise noise;
  double Time(size_t i) const { return double(i) / kRate; }
  size_t Length() const { return samples.size(); }
};

// A bell-like tone: a few inharmonic partials decaying at different speeds.
void Bell(Sound& s, double start, double hz, double gain, double decay) {
  // Each row is a frequency ratio, a level and a share of the decay time. With hz 1000 and decay
  // 0.25 the last partial is 4200 Hz at level 0.12 with a decay of 0.0625, so the bright part dies
  // first and the fundamental rings on.
  const double partials[4][3] = {{1.0, 1.0, 1.0}, {2.0, 0.45, 0.6}, {3.01, 0.22, 0.4},
                                 {4.2, 0.12, 0.25}};
  // The index rounds down, so the first t can lie up to one sample below zero: start 0.07 gives
  // index 1543. A start beyond the buffer adds nothing, and a tone still ringing at the end is cut
  // there.
  for (size_t i = size_t(start * kRate); i < s.Length(); ++i) {
    double t = s.Time(i) - start;
    double v = 0;
    for (const auto& p : partials) {
      v += p[1] * std::sin(2 * kSynthPi * hz * p[0] * t) * Pluck(t, 0.003, decay * p[2]);
    }
    s.samples[i] += float(gain * v);
  }
}

// A soft brass-like note: odd and even harmonics with a gentle attack and vibrato.
void Horn(Sound& s, double start, double hz, double length, double gain) {
  for (size_t i = size_t(start * kRate); i < s.Length(); ++i) {
    double t = s.Time(i) - start;
    // Leaves 0.3 s after the held length for the envelope's tail, then skips the rest of the
    // buffer.
    if (t > length + 0.3) break;
    // The wobble fades in and has full weight from 0.25 s. A 0.1 s note reaches only 0.4 of it
    // while held, so short notes stay steady.
    double vibrato = 1 + 0.004 * std::sin(2 * kSynthPi * 5.5 * t) * std::fmin(1.0, t * 4);
    double v = 0;
    for (int h = 1; h <= 6; ++h) v += std::sin(2 * kSynthPi * hz * vibrato * h * t) / (h * 1.3);
    s.samples[i] += float(gain * v * Gate(t, 0.02, length, 0.25));
  }
}

// A tone gliding from `from` to `to` Hz (exponentially) under a pluck envelope.
void Glide(Sound& s, double start, double from, double to, double glide, double gain,
           double attack, double decay, int harmonics = 1) {
  // Phase is summed sample by sample because the frequency keeps moving. Computing it as hz times
  // t would apply the current pitch to all the time already past and bend the glide.
  double phase = 0;
  for (size_t i = size_t(start * kRate); i < s.Length(); ++i) {
    double t = s.Time(i) - start;
    // After `glide` seconds about 37% of the distance remains: 170 to 62 Hz with glide 0.04 is
    // near 102 Hz at 0.04 s. Equal ends give a fixed pitch, but glide must still not be zero.
    double hz = to + (from - to) * std::exp(-t / glide);
    phase += 2 * kSynthPi * hz / kRate;
    double v = 0;
    // Levels fall with the square of the harmonic, so the second has a quarter of the first. This
    // is rounder than Horn, where they fall in plain proportion.
    for (int h = 1; h <= harmonics; ++h) v += std::sin(phase * h) / (h * h);
    s.samples[i] += float(gain * v * Pluck(t, attack, decay));
  }
}

// Filtered noise under a pluck envelope.
void NoiseHit(Sound& s, double start, Biquad::Kind kind, double hz, double q, double gain,
              double attack, double decay) {
  // Each hit has its own filter, so overlapping hits do not disturb each other's filter memory.
  Biquad filter;
  filter.Set(kind, hz, q, kRate);
  // Runs to the end of the buffer even once the hit has faded, taking one noise value per sample.
  // An early exit would change the random values of everything that follows in the same sound.
  for (size_t i = size_t(start * kRate); i < s.Length(); ++i) {
    double t = s.Time(i) - start;
    s.samples[i] += float(gain * filter.Run(s.noise.Next()) * Pluck(t, attack, decay));
  }
}

// A crowd of voices: formant-filtered buzzes with their own pitch contours, plus claps.
// One voice of a crowd: a voiced tone (harmonics up to the formants, no buzz of noise) whose pitch
// follows the call's contour with vibrato and a little jitter, shaped by three formants that
// glide from one vowel to the next ("yay": ah to ee; "aww": aw to oh).
struct Vowel {
  double f1, f2, f3;
};
void Voice(Sound& s, double start, double length, double base, double rise, const Vowel& from,
           const Vowel& to, double gain, int seed) {
  Biquad formant[3];
  double phase = 0;
  size_t begin = size_t(start * kRate);
  size_t end = std::min(s.Length(), begin + size_t(length * kRate));
  std::vector<double> harmonics;
  for (size_t i = begin; i < end; ++i) {
    double t = s.Time(i) - start;
    double along = t / length;
    // The call's pitch: up (or down) over the first third, then easing back a little.
    double shape = std::fmin(1.0, along * 3) - 0.25 * std::fmax(0.0, along - 0.6);
    double hz = base * (1 + (rise - 1) * shape) *
                (1 + 0.015 * std::sin(2 * kSynthPi * (5.2 + 0.3 * (seed % 5)) * t + seed));
    if ((i - begin) % 64 == 0) {
      double mix = std::fmin(1.0, along * 1.6);
      formant[0].Set(Biquad::BandPass, from.f1 + (to.f1 - from.f1) * mix, 5, kRate);
      formant[1].Set(Biquad::BandPass, from.f2 + (to.f2 - from.f2) * mix, 7, kRate);
      formant[2].Set(Biquad::BandPass, from.f3 + (to.f3 - from.f3) * mix, 8, kRate);
    }
    phase += hz / kRate;
    phase -= std::floor(phase);
    double tone = 0;
    const int count = std::max(1, int(3800 / hz));
    for (int h = 1; h <= count; ++h) tone += std::sin(2 * kSynthPi * phase * h) / h;
    float source = float(tone * 0.6);
    double voiced = formant[0].Run(source) + 0.7 * formant[1].Run(source) +
                    0.35 * formant[2].Run(source);
    double env = Gate(t, 0.06, length * 0.7, length * 0.3);
    s.samples[i] += float(gain * env * voiced);
  }
}

// A clap: two quick noise bursts a few milliseconds apart (the hands' slap), bright but short.
void Clap(Sound& s, double at, double gain, double tone) {
  NoiseHit(s, at, Biquad::BandPass, 1100 * tone, 1.0, gain, 0.0005, 0.006);
  NoiseHit(s, at + 0.004, Biquad::BandPass, 1900 * tone, 1.4, gain * 0.8, 0.0005, 0.009);
}

// A crowd: men's and women's voices calling together, each its own pitch, start and length,
// over a soft room; the happy one claps in time as it goes on.
void Crowd(Sound& s, bool happy) {
  double length = double(s.Length()) / kRate;
  const Vowel ah{750, 1250, 2600}, ee{350, 2200, 2900}, aw{640, 1000, 2500}, oh{480, 850, 2400};
  int voices = happy ? 18 : 14;
  for (int v = 0; v < voices; ++v) {
    double start = s.noise.Unit() * (happy ? 0.3 : 0.2);
    bool high = v % 2 == 1;
    double base = (high ? 215 : 118) * (0.88 + 0.25 * s.noise.Unit());
    double rise = happy ? 1.3 + 0.25 * s.noise.Unit() : 0.66 + 0.08 * s.noise.Unit();
    double voiceLength = length * (0.5 + 0.35 * s.noise.Unit()) - start;
    if (happy && v % 3 == 0) {
      // Short "hey!" shouts in the middle of the cheer.
      start = 0.4 + s.noise.Unit() * (length - 1.4);
      voiceLength = 0.25 + 0.15 * s.noise.Unit();
    }
    Voice(s, start, voiceLength, base, rise, happy ? ah : aw, happy ? ee : oh,
          0.5 * (0.7 + 0.3 * s.noise.Unit()), v);
  }
  // Breath of the room, low.
  Biquad room;
  room.Set(Biquad::LowPass, 900, 0.7, kRate);
  for (size_t i = 0; i < s.Length(); ++i) {
    double t = s.Time(i);
    s.samples[i] += float(0.05 * room.Run(s.noise.Next()) * Gate(t, 0.3, length - 1.0, 0.9));
  }
  if (happy) {
    // Eight people clapping, each near its own steady beat, from a little after the start.
    for (int person = 0; person < 8; ++person) {
      double beat = 0.2 + 0.06 * s.noise.Unit(), tone = 0.8 + 0.5 * s.noise.Unit();
      for (double at = 0.25 + 0.2 * s.noise.Unit(); at < length - 0.5; at += beat) {
        double fade = std::fmin(1.0, (length - 0.5 - at) / 0.8);
        Clap(s, at + 0.01 * s.noise.Next(), 0.22 * fade * (0.7 + 0.3 * s.noise.Unit()), tone);
      }
    }
  }
}

using Recipe = std::function<void(Sound&)>;

const std::map<std::string, Recipe>& Recipes() {
  static const std::map<std::string, Recipe> recipes = {
      {"tock",
       [](Sound& s) {
         // A light click: a bright tick over a small wooden body that rings a moment, so it is
         // heard over the music without a sharp peak.
         NoiseHit(s, 0, Biquad::BandPass, 4200, 2.0, 1.0, 0.0003, 0.005);
         Glide(s, 0, 2600, 1900, 0.006, 0.5, 0.0005, 0.02, 2);
         Glide(s, 0, 1300, 1000, 0.01, 0.35, 0.001, 0.035);
         Glide(s, 0.002, 2100, 2050, 0.02, 0.3, 0.002, 0.03);
       }},
      {"thud",
       [](Sound& s) {
         Glide(s, 0, 170, 62, 0.04, 1.0, 0.002, 0.07, 2);
         NoiseHit(s, 0, Biquad::LowPass, 500, 0.7, 0.6, 0.001, 0.03);
       }},
      {"whoosh",
       [](Sound& s) {
         Biquad band;
         double length = double(s.Length()) / kRate;
         for (size_t i = 0; i < s.Length(); ++i) {
           double t = s.Time(i), x = t / length;
           band.Set(Biquad::BandPass, 350 + 2600 * std::sin(kSynthPi * x) * std::sin(kSynthPi * x), 2.2, kRate);
           s.samples[i] += float(band.Run(s.noise.Next()) * std::sin(kSynthPi * x));
         }
         Glide(s, 0.05, 420, 130, 0.25, 0.35, 0.08, 0.3);
       }},
      {"chime3",
       [](Sound& s) {
         // Three bells rising over a tone that glides up with them.
         const double notes[3] = {84, 88, 91};  // C6 E6 G6
         for (int i = 0; i < 3; ++i) Bell(s, i * 0.07, NoteHz(notes[i]), 0.5, 0.25);
         Glide(s, 0, NoteHz(72), NoteHz(79), 0.12, 0.18, 0.01, 0.12);
       }},
      {"sparkle5",
       [](Sound& s) {
         // A run of bells climbing a pentatonic scale, with a shimmer that rises under it.
         const double notes[6] = {79, 81, 84, 86, 88, 91};  // G5 A5 C6 D6 E6 G6
         for (int i = 0; i < 6; ++i) Bell(s, i * 0.06, NoteHz(notes[i]), 0.4 + 0.03 * i, 0.2);
         Biquad band;
         double length = double(s.Length()) / kRate;
         for (size_t i = 0; i < s.Length(); ++i) {
           double t = s.Time(i), x = t / length;
           if (i % 64 == 0) band.Set(Biquad::BandPass, 2500 + 5000 * x, 3, kRate);
           s.samples[i] += float(0.15 * band.Run(s.noise.Next()) * std::sin(kSynthPi * x));
         }
       }},
      {"burst",
       [](Sound& s) {
         double length = double(s.Length()) / kRate;
         double size = (length - 0.4) / 0.75;  // 0 small, 1 big
         NoiseHit(s, 0, Biquad::LowPass, 3600 - 1800 * size, 0.8, 1.5, 0.002, 0.07 + 0.28 * size);
         Glide(s, 0, 140 - 50 * size, 40, 0.06 + 0.1 * size, 0.7, 0.002, 0.08 + 0.25 * size, 2);
         // Crackles fading out.
         int crackles = int(6 + 30 * size);
         for (int c = 0; c < crackles; ++c) {
           double at = s.noise.Unit() * (length * 0.7);
           NoiseHit(s, at, Biquad::BandPass, 1500 + 2500 * s.noise.Unit(), 2,
                    0.5 * std::exp(-at / (0.2 + 0.3 * size)), 0.0005, 0.008);
         }
       }},
      {"ding",
       [](Sound& s) {
         Bell(s, 0, NoteHz(88), 0.5, 0.12);
         Bell(s, 0.04, NoteHz(95), 0.3, 0.1);
       }},
      {"fanfare",
       [](Sound& s) {
         const double notes[4] = {72, 76, 79, 84};  // C5 E5 G5 C6
         for (int i = 0; i < 4; ++i) Horn(s, i * 0.12, NoteHz(notes[i]), i < 3 ? 0.1 : 0.9, 0.3);
         for (double n : {60.0, 64.0, 67.0}) Horn(s, 0.48, NoteHz(n), 0.9, 0.18);
         for (int i = 0; i < 10; ++i) {
           Bell(s, 0.5 + i * 0.08, NoteHz(96 + (i * 5) % 12), 0.12, 0.15);
         }
       }},
      {"cheer", [](Sound& s) { Crowd(s, true); }},
      {"aww",
       [](Sound& s) {
         Crowd(s, false);
         // The failure sting: a muted horn sinking by semitones, the last note sagging further.
         const double notes[4][3] = {{67, 0, 0.28}, {66, 0.3, 0.28}, {65, 0.6, 0.28}, {64, 0.9, 0.9}};
         for (const auto& n : notes) {
           Glide(s, n[1], NoteHz(n[0]), NoteHz(n[0] - (n[2] > 0.5 ? 1.5 : 0.2)), n[2], 0.35, 0.03,
                 n[2], 4);
         }
       }},
      {"countdown",
       [](Sound& s) {
         // A warning: five hard two-tone beeps, one per second left, played quickly; the last
         // one higher and longer. Odd harmonics give the buzz of an alarm.
         for (int i = 0; i < 5; ++i) {
           double at = i * 0.28;
           double hz = i == 4 ? 1480 : 988, hold = i == 4 ? 0.22 : 0.1;
           for (size_t k = size_t(at * kRate); k < s.Length(); ++k) {
             double t = s.Time(k) - at;
             if (t > hold + 0.05) break;
             double f = t < hold / 2 ? hz : hz * 0.84;
             double p = 2 * kSynthPi * f * t, v = 0;
             for (int h = 1; h <= 7; h += 2) v += std::sin(p * h) / h;
             s.samples[k] += float(0.5 * v * Gate(t, 0.003, hold, 0.04));
           }
         }
       }},
      {"jingle",
       [](Sound& s) {
         const double melody[6][2] = {{72, 0}, {76, 0.13}, {79, 0.26}, {76, 0.39}, {79, 0.52}, {84, 0.7}};
         for (const auto& n : melody) Bell(s, n[1], NoteHz(n[0]), 0.45, 0.35);
         for (double n : {60.0, 64.0, 67.0, 72.0}) Horn(s, 0.7, NoteHz(n), 0.8, 0.12);
       }},
      {"jinglehigh",
       [](Sound& s) {
         const double melody[7][2] = {{79, 0}, {84, 0.11}, {88, 0.22}, {91, 0.33},
                                      {88, 0.5}, {91, 0.58}, {96, 0.72}};
         for (const auto& n : melody) Bell(s, n[1], NoteHz(n[0]), 0.42, 0.35);
         for (double n : {67.0, 72.0, 76.0, 79.0}) Horn(s, 0.72, NoteHz(n), 0.8, 0.11);
         for (int i = 0; i < 12; ++i) Bell(s, 0.75 + i * 0.06, NoteHz(100 + (i * 7) % 12), 0.07, 0.12);
       }},
      {"blip", [](Sound& s) { Glide(s, 0, 1500, 1700, 0.02, 0.6, 0.002, 0.02); }},
      {"press",
       [](Sound& s) {
         Glide(s, 0, 760, 520, 0.02, 0.8, 0.001, 0.03, 2);
         NoiseHit(s, 0, Biquad::BandPass, 2500, 1.5, 0.4, 0.0005, 0.005);
       }},
      {"confirm",
       [](Sound& s) {
         Glide(s, 0, 880, 880, 1, 0.6, 0.002, 0.04);
         Glide(s, 0.06, 1320, 1320, 1, 0.6, 0.002, 0.05);
       }},
      {"release", [](Sound& s) { Glide(s, 0, 900, 560, 0.03, 0.6, 0.002, 0.035); }},
  };
  return recipes;
}

}  // namespace

// One row per effect: its waveform (peak envelope) over a 4-second scale, scaled to the row's
// height by its own peak, with its name and that peak in dBFS.
bool WriteSheet(const std::vector<std::pair<std::string, std::vector<float>>>& sounds,
                const char* path) {
  const int width = 1000, row = 56;
  Canvas sheet = CanvasCreate(width, row * int(sounds.size()) + 30);
  cairo_t* cr = sheet.cr;
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.14);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 15);
  cairo_move_to(cr, 8, 20);
  cairo_show_text(cr, "Sound effects (4 s across; each row scaled to its own peak)");
  cairo_set_font_size(cr, 11);
  for (size_t k = 0; k < sounds.size(); ++k) {
    const std::vector<float>& samples = sounds[k].second;
    float top = 1e-6f;
    for (float s : samples) top = std::fmax(top, std::fabs(s));
    double middle = 30 + row * double(k) + row / 2.0;
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.38);
    cairo_rectangle(cr, 0, middle, width, 1);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.5, 0.9, 0.65);
    for (int x = 0; x < width; ++x) {
      size_t from = size_t(x * 4.0 * kRate / width), to = size_t((x + 1) * 4.0 * kRate / width);
      if (from >= samples.size()) break;
      float low = 0, high = 0;
      for (size_t i = from; i < to && i < samples.size(); ++i) {
        low = std::fmin(low, samples[i]);
        high = std::fmax(high, samples[i]);
      }
      double scale = (row / 2.0 - 2) / top;
      cairo_rectangle(cr, x, middle - high * scale, 1, (high - low) * scale + 0.5);
    }
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, 760, middle - 12);
    char label[96];
    std::snprintf(label, sizeof label, "%s  (peak %.1f dBFS)", sounds[k].first.c_str(), 20 * std::log10(top));
    cairo_show_text(cr, label);
  }
  bool ok = PngWrite(sheet.surface, path);
  CanvasFree(sheet);
  return ok;
}

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: art_sounds SOUNDS.txt OUTFOLDER [SHEET.png]\n");
    return 2;
  }
  std::vector<std::vector<std::string>> rows;
  if (!ReadTable(argv[1], rows)) return 1;
  int failures = 0;
  uint32_t seed = 1;
  std::vector<std::pair<std::string, std::vector<float>>> made;
  for (const std::vector<std::string>& row : rows) {
    // Guards the column reads below; a row of another width gets zeros and the end iterator, which
    // the check then rejects.
    bool shaped = row.size() == 4 || row.size() == 5;
    // atof returns 0 for text that is not a number. That fails the range checks for seconds and
    // peak, but counts as a drive of 0.
    double seconds = shaped ? std::atof(row[2].c_str()) : 0;
    double peak = shaped ? std::atof(row[3].c_str()) : 0;
    double drive = row.size() == 5 ? std::atof(row[4].c_str()) : 0;
    auto recipe = shaped ? Recipes().find(row[1]) : Recipes().end();
    // The 4 s limit matches the width of the sheet. A bad row stops the run at once: files for
    // earlier rows are already written, and no sheet is drawn.
    if (recipe == Recipes().end() || seconds <= 0 || seconds > 4 || peak <= 0 || peak >= 1 ||
        drive < 0 || drive > 8) {
      std::fprintf(stderr, "art: %s: bad sound line starting '%s'\n", argv[1], row[0].c_str());
      return 1;
    }
    Sound sound;
    // The seed follows the row's position, so the same table gives the same noise on each run, but
    // inserting or moving a row changes the noise of the rows whose position shifts.
    sound.noise.state = seed++ * 2654435761u;  // each sound its own fixed noise
    sound.samples.assign(size_t(seconds * kRate), 0.0f);
    recipe->second(sound);
    // Must come before the copy and the conversion below, so that the sheet and the WAV show the
    // same finished signal.
    Finish(sound.samples, kRate, float(peak), drive);
    made.emplace_back(row[0], sound.samples);
    std::vector<int16_t> pcm = WaveFromFloat(sound.samples);
    std::string path = std::string(argv[2]) + "/" + row[0] + ".wav";
    // A failed write is counted and the loop goes on, so one run reports every file it could not
    // write and still exits with 1.
    if (!WaveWrite(path.c_str(), pcm.data(), pcm.size(), 1, kRate)) {
      std::fprintf(stderr, "art: cannot write %s\n", path.c_str());
      ++failures;
    }
  }
  if (argc == 4 && !WriteSheet(made, argv[3])) {
    std::fprintf(stderr, "art: cannot write %s\n", argv[3]);
    ++failures;
  }
  return failures == 0 ? 0 : 1;
}
