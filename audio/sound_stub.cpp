// Placeholder until the sound registry exists: plays nothing.
#include "audio/sound.h"

void SoundPlay(const char* name) { (void)name; }
