// The music stream: one Ogg Vorbis track at a time, decoded into a looping 200000-byte device
// buffer of two halves. MusicUpdate (once per frame) refills the half the play position has just
// left; at the end of the track it starts again with no gap (repeat) or ends after two halves of
// silence. Everything does nothing while the sound is unavailable (audio/sound.h); everything but
// MusicOpen does nothing while no track is open.
#pragma once

#include <cstdint>

int MusicOpen(const char* path);      // 1 when the file opened (even if unusable), else 0
void MusicSetVolume(int32_t volume);  // hundredths of a decibel; positive values mean 0
void MusicPlay(int repeat);           // starts (or goes on) looping; every call in the game: 1
void MusicStop();                     // stops where it is
void MusicClose();                    // ends the stream and releases the buffer
void MusicUpdate();                   // once per frame, first thing
// Milliseconds until the play position enters the other half, when MusicUpdate has a half to
// refill; UINT32_MAX while no stream plays.
uint32_t MusicMsUntilRefill();

bool MusicIsOpen();
bool MusicIsPlaying();
// Called by SoundInit: forgets any stream and buffer without releasing them (fresh device).
void MusicResetState();
