// Helpers shared by the parameter model and the voice allocation: the note-frequency and
// level-rate lookups, the per-voice recomputations that several parameters trigger, the release
// of one voice record and a few safe number conversions.
#pragma once

#include <cstdint>

#include "synth/synth.h"

namespace z8model {

// Index forms of the exp2 table (60 entries per octave, entry 1200 = 1.0).
constexpr double kIndexUnity = 1200.0;
constexpr double kIndexPerDb = 9.96578428466;      // entries per factor of 10^(1/20)
constexpr double kIndexPerNeper = 86.56170245334;  // entries per factor of e

// The bounded value that the conversions see (a host's float can carry any value).
double ConvertedValue(double v);
// The voice count of a value of the voice-count parameter, 1..32.
int32_t VoiceCountOf(double v);

// Truncates toward zero after clamping to [lo, hi]; NaN gives lo. Every conversion of a real
// number to a whole number in the parameter model and the voice allocation goes through this.
double TruncClamped(double x, double lo, double hi);
int32_t TruncToInt(double x, int32_t lo, int32_t hi);
// Truncation toward zero of a value kept as a real number, within the 32-bit integer range.
double TruncWhole(double x);

// Pitch class 0..11 of a note value (trunc(note) mod 12, never negative).
int32_t PitchClass(double note);

// Frequency in Hz of the fractional MIDI note n.
float NoteFrequency(const Z8Synth& z, double note);
// Rate per second of a level in dB: 1000 at 0 dB, a tenth for every 20 dB.
float LevelRate(const Z8Synth& z, double db);

// The two oscillator frequencies of one voice record at the given pitch, from its offsets.
void SetVoiceFrequencies(const Z8Synth& z, Z8Voice& voice, double pitch);

// Recomputations of one voice record: oscillator offsets (then frequency at the voice's pitch)
// and the cutoff base.
void RepitchOscA(const Z8Synth& z, Z8Voice& voice);
void RepitchOscB(const Z8Synth& z, Z8Voice& voice);
void UpdateCutoffBase(const Z8EngineState& e, Z8Voice& voice);

// The same over all 32 voice records.
void RepitchOscA(Z8Synth& z);
void RepitchOscB(Z8Synth& z);
void UpdateCutoffBase(Z8Synth& z);

// The glide step towards glideTarget (per 44-sample control tick).
void UpdateGlideStep(Z8Synth& z);

// Release coefficients of the amplifier and filter envelopes, pushed into releasing voices.
void UpdateAmpRelease(Z8Synth& z);
void UpdateFilterRelease(Z8Synth& z);

// Puts one voice record's two envelopes into their release stage.
void EnterRelease(const Z8EngineState& e, Z8Voice& voice);

// Conversions by concern; each answers true when it handled the index.
bool ApplyVoiceParameter(Z8Synth& z, int32_t index, double v);
bool ApplyGlobalParameter(Z8Synth& z, int32_t index, double v);

}  // namespace z8model
