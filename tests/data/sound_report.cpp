// sound_report FILE...: the figures of each sound file (Ogg Vorbis or WAV) in one line each, for
// listening by measurement: peak, full-scale samples, RMS, integrated loudness and true peak
// (ffmpeg's EBU R128 meter, when installed), the energy above 2 and 6 kHz, stereo width, DC
// offset, leading silence, and for files over two seconds the loop seam (level of the last
// against the first second, the step there against the 99th percentile step).
#include <cmath>
#include <cstdio>
#include <string>

#include "tests/data/sound_measure.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: sound_report FILE...\n");
    return 2;
  }
  int failures = 0;
  for (int a = 1; a < argc; ++a) {
    Pcm pcm;
    std::string error;
    if (!PcmRead(argv[a], pcm, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      ++failures;
      continue;
    }
    double seconds = double(pcm.Frames()) / pcm.rate;
    std::printf("%s: %d ch %d Hz %.2f s, peak %.2f dBFS, full-scale %zu, RMS %.2f dB", argv[a],
                pcm.channels, pcm.rate, seconds, 20 * std::log10(std::fmax(PcmPeak(pcm), 1e-9)),
                PcmFullScale(pcm), PcmRmsDb(pcm, 0, pcm.Frames()));
    Loudness loudness;
    if (LoudnessMeasure(argv[a], loudness, &error)) {
      std::printf(", %.1f LUFS, true peak %.1f dBFS, range %.1f LU, loudest 400 ms %.1f LUFS",
                  loudness.integrated, loudness.truePeak, loudness.range, loudness.momentaryMax);
    }
    std::printf(", above 2 kHz %.2f %%, above 6 kHz %.3f %%, width %.3f, DC %.5f, starts %.1f ms",
                100 * PcmShareAbove(pcm, 2000), 100 * PcmShareAbove(pcm, 6000), PcmWidth(pcm),
                PcmDcOffset(pcm), 1000 * PcmLeadingSilence(pcm));
    if (seconds > 60) {
      // Sections of 9.6 s (four bars at 100 beats a minute): each one's closest other section.
      std::vector<std::vector<double>> alike = PcmSectionCorrelations(pcm, 9.6);
      std::printf("\n  sections:");
      for (size_t a = 0; a < alike.size(); ++a) {
        size_t closest = a == 0 ? 1 : 0;
        for (size_t b = 0; b < alike.size(); ++b)
          if (b != a && alike[a][b] > alike[a][closest]) closest = b;
        std::printf(" %zu~%zu %.2f", a, closest, alike[a][closest]);
      }
      std::printf("\n");
    }
    if (seconds > 2) {
      Seam seam = PcmSeam(pcm);
      std::printf(", seam %+.2f dB, step %.0f (p99 %.0f)", seam.levelDb, seam.step * 32768,
                  seam.step99 * 32768);
    }
    std::printf("\n");
  }
  return failures == 0 ? 0 : 1;
}
