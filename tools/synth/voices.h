// Instrument voices shared by the effects and the music: each renders one note, from its
// onset to the end of its tail, into a fresh buffer.
#pragma once

#include "dsp.h"

namespace synth {

// Struck metal (music box, chime): a few slightly inharmonic partials, the higher ones
// dying sooner. `decay` is the time constant of the fundamental in seconds; `attack` the
// rise, short for a struck effect, a few milliseconds for music so no onset clicks.
Buffer bell(double hz, double decay, float gain = 1.0f, double attack = 0.002);

// Round plucked bass: a sine with a little second harmonic.
Buffer softBass(double hz, double decay, float gain = 1.0f);

// A low body hit whose pitch falls from `fromHz` to `toHz` (footstep, thud).
Buffer thump(double fromHz, double toHz, double decay, float gain, uint32_t seed);

// A short filtered-noise click, centred on `hz` (wood tick, latch, key press).
Buffer tick(double hz, double q, double decay, float gain, uint32_t seed);

// Adds `src` into `loop` starting at `offset`, wrapping past the end to the beginning, so
// that tails of notes near the end of a loop sound at its start.
void mixLooped(Buffer& loop, const Buffer& src, int offset, float gain = 1.0f);

}  // namespace synth
