// Music and effects volume. Depends on: audio/audio_device.h (the groups' gains),
// platform/user_settings.h (where they are kept), platform/dump.h (the "volume" field).
#include "audio/volume.h"

#include <algorithm>  // std::min, std::max

#include <string>

#include "audio/audio_device.h"
#include "platform/dump.h"
#include "platform/log.h"
#include "platform/user_settings.h"

namespace {
const char* const kKeys[2] = {"music_volume", "effects_volume"};
const int kGroups[2] = {kAudioGroupMusic, kAudioGroupEffects};
const int kStep = 10;

struct VolumeState {
  int percent[2] = {100, 100};
};
VolumeState g_volume;

bool ValidKind(int kind) { return kind == VOLUME_MUSIC || kind == VOLUME_EFFECTS; }

std::string DumpVolume() {
  return "{\"music\": " + std::to_string(g_volume.percent[VOLUME_MUSIC]) +
         ", \"effects\": " + std::to_string(g_volume.percent[VOLUME_EFFECTS]) + "}";
}

struct DumpRegistration {
  DumpRegistration() { DumpRegisterSection("volume", DumpVolume); }
};
DumpRegistration g_dumpRegistration;
}  // namespace

void VolumeLoad() {
  for (int kind = 0; kind < 2; ++kind) {
    g_volume.percent[kind] = UserSettingsGetInt(kKeys[kind], 100, 0, 100);
    AudioDeviceSetGroupVolume(kGroups[kind], g_volume.percent[kind]);
  }
}

int VolumeGet(int kind) { return ValidKind(kind) ? g_volume.percent[kind] : 0; }

void VolumeSet(int kind, int percent) {
  if (!ValidKind(kind)) return;
  percent = std::max(0, std::min(100, percent));
  g_volume.percent[kind] = percent;
  AudioDeviceSetGroupVolume(kGroups[kind], percent);
  UserSettingsSetInt(kKeys[kind], percent);
  if (!UserSettingsSave()) DebugLog("the settings file %s could not be written", UserSettingsPath().c_str());
}

void VolumeStep(int kind, int steps) {
  if (!ValidKind(kind)) return;
  // A value off the steps (edited by hand) first snaps to the step below it.
  int snapped = g_volume.percent[kind] / kStep * kStep;
  int target = snapped + steps * kStep;
  if (steps < 0 && snapped != g_volume.percent[kind]) target += kStep;
  VolumeSet(kind, target);
}
