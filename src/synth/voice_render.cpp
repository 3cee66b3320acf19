// The voice part of the control tick: glide, the oscillator frequencies while gliding, each
// active voice's cutoff, the end of voices whose amplifier has died away, and a filter state
// that is no number any more cleared.
#include "synth/synth.h"
#include "synth/voice_step.h"

namespace {

// Index of the interpolated exponential for a pitch in semitones (69 gives 440 Hz).
inline float PitchIndex(float pitch) {
  return static_cast<float>(pitch * 5.0f + 1381.88158);
}

}  // namespace

void Z8TickVoices(Z8Synth& z, double wheelMod) {
  Z8EngineState& e = *z.engine;
  const int32_t count = z.numVoices < 0 ? 0 : (z.numVoices > kMaxVoices ? kMaxVoices : z.numVoices);

  // 1. Glide, only while it moves.
  if (e.glideStep != 0.0f) {
    e.glidePitch += e.glideStep;
    if ((e.glidePitch - e.glideTarget) * e.glideStep > 0.0f) {
      e.glidePitch = e.glideTarget;
      e.glideStep = 0.0f;
    }
    for (int32_t k = 0; k < count; ++k) {
      Z8Voice& v = e.voices[k];
      v.pitch = e.glidePitch + v.voiceDetune;
      v.oscAHz = z.Exp2Lookup(PitchIndex(v.oscAOffset + v.pitch));
      v.oscBHz = z.Exp2Lookup(PitchIndex(v.pitch * e.oscBKeyTrack + v.oscBOffset));
    }
  }

  // 2. Cutoff and the end of each active voice.
  for (int32_t k = 0; k < count; ++k) {
    Z8Voice& v = e.voices[k];
    if (v.active == 0) continue;
    // The wheel-mod signal is a double, so the whole index is formed in double precision.
    const double cutoffPitch = e.wheelModFilter * wheelMod + e.filterEnvAmount * v.filterEnvLevel +
                               v.cutoffBase + e.filterKeyTrack * v.pitch;
    v.cutoffHz = z.Exp2Lookup(static_cast<float>(cutoffPitch * 5 + 1381.88158));
    if (v.ampLevel < 0.0f) {
      v.active = 0;
      v.filterEnvLevel = 0.0f;
      v.ampTarget = 0.0f;
      v.ampRemainder = 0.0f;
      v.ampLevel = 0.0f;
    } else if (v.ampRemainder > -0.0001f && v.ampRemainder < 0.0001f) {
      v.ampRemainder = 0.0f;
      v.ampTarget = v.ampLevel;
    }
    if (v.filterEnvRemainder > -0.0001f && v.filterEnvRemainder < 0.0001f) {
      v.filterEnvRemainder = 0.0f;
      v.filterEnvTarget = v.filterEnvLevel;
    }
    if (v.dcState * v.dcState < 0.0000001f) v.dcState = 0.0f;
    z8voice::ClearBrokenFilter(v);
    z8voice::TameRunawayFilter(v);
  }
}
