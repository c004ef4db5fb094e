// Sound effects by name (the file name without its extension), four voices each.
// The audio module completes this header; SoundPlay's signature is fixed.
#pragma once

void SoundPlay(const char* name);
