// The player's music and effects volume, in percent from 0 to 100, kept in the per-user settings
// file (platform/user_settings.h) as music_volume and effects_volume and applied to the sound
// device's two groups at once. A missing or damaged value is 100.
//   VolumeLoad     reads both from the settings already loaded and applies them
//   VolumeStep     moves one by a step of 10 (snapped to the steps), applies and saves the file
//   VolumeMusic, VolumeEffects   the current percentages
#pragma once

enum VolumeKind { VOLUME_MUSIC = 0, VOLUME_EFFECTS = 1 };

void VolumeLoad();
int VolumeGet(int kind);
void VolumeSet(int kind, int percent);   // clamped to 0..100; applied and saved
void VolumeStep(int kind, int steps);    // steps of 10, up (positive) or down
inline int VolumeMusic() { return VolumeGet(VOLUME_MUSIC); }
inline int VolumeEffects() { return VolumeGet(VOLUME_EFFECTS); }
