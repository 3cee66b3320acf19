// Voice allocation. The voices below the voice count form a ring: from ringHead, first the free
// voices in the order of their release (longest released first, up to freeTail), then the
// voices that hold a note in the order they were started. Also note on and off, the sustain and
// sostenuto pedals, the monophonic unison mode with its fall-back to the nearest held note, the
// voice count and all notes off.
#include <cmath>

#include "synth/param_model.h"
#include "synth/voice_step.h"

namespace {

constexpr int32_t kReleasedNote = -300;  // voiceNote of a reset voice; -300 - n once n is let go
constexpr int32_t kPedalDown = 64;
constexpr double kNoHeldNote = 1000.0;

constexpr bool IsVoiceIndex(int32_t k) {
  return k >= 0 && k < kMaxVoices;
}

// The amplifier envelope of a (re)started voice: a new attack towards the peak, or, while the
// voice is still louder than that, a decay from where it is.
void StartAmpEnvelope(const Z8EngineState& e, Z8Voice& voice, double peak) {
  if (voice.ampLevel <= peak) {
    voice.ampPeak = static_cast<float>(peak);
    voice.ampAttackStep = static_cast<float>(static_cast<double>(e.ampAttackStep) * peak);
    voice.ampStage = 0;
    return;
  }
  voice.ampStage = 1;
  voice.ampPeak = voice.ampLevel;
  voice.ampCoef = e.ampDecayCoef;
  voice.ampTarget = static_cast<float>((0.02 + voice.ampLevel) * e.ampSustain - 0.02);
  voice.ampRemainder = static_cast<float>(static_cast<double>(voice.ampLevel) - voice.ampTarget);
}

void StartFilterEnvelope(const Z8EngineState& e, Z8Voice& voice, double peak) {
  if (voice.filterEnvLevel <= peak) {
    voice.filterEnvPeak = static_cast<float>(peak);
    voice.filterEnvAttackStep = static_cast<float>(static_cast<double>(e.filterAttackStep) * peak);
    voice.filterEnvStage = 0;
    voice.filterEnvRemainder = 1.0f;
    return;
  }
  voice.filterEnvStage = 1;
  voice.filterEnvPeak = voice.filterEnvLevel;
  voice.filterEnvCoef = e.filterDecayCoef;
  voice.filterEnvTarget =
      static_cast<float>(static_cast<double>(e.filterSustain) * voice.filterEnvLevel);
  voice.filterEnvRemainder =
      static_cast<float>(static_cast<double>(voice.filterEnvLevel) - voice.filterEnvTarget);
}

// Legato in unison: the envelopes go on from where they are towards the new peaks.
void ContinueEnvelopes(const Z8EngineState& e, Z8Voice& voice, double ampPeak, double filterPeak) {
  voice.ampPeak = static_cast<float>(ampPeak);
  if (voice.ampStage != 0 || ampPeak <= voice.ampLevel) {
    voice.ampStage = 1;
    voice.ampCoef = e.ampDecayCoef;
    voice.ampTarget = static_cast<float>((0.02 + ampPeak) * e.ampSustain - 0.02);
    voice.ampRemainder = static_cast<float>(static_cast<double>(voice.ampLevel) - voice.ampTarget);
  } else {
    voice.ampAttackStep = static_cast<float>(static_cast<double>(e.ampAttackStep) * ampPeak);
  }
  voice.filterEnvPeak = static_cast<float>(filterPeak);
  if (voice.filterEnvStage != 0 || filterPeak <= voice.filterEnvLevel) {
    voice.filterEnvStage = 1;
    voice.filterEnvCoef = e.filterDecayCoef;
    voice.filterEnvTarget = static_cast<float>(static_cast<double>(e.filterSustain) * filterPeak);
    voice.filterEnvRemainder =
        static_cast<float>(static_cast<double>(voice.filterEnvLevel) - voice.filterEnvTarget);
  } else {
    voice.filterEnvRemainder = 1.0f;
    voice.filterEnvAttackStep =
        static_cast<float>(static_cast<double>(e.filterAttackStep) * filterPeak);
  }
}

double TunedPitch(const Z8EngineState& e, double note) {
  return note + e.noteClassTuning[z8model::PitchClass(note)];
}

}  // namespace

void Z8Synth::MoveVoiceAfter(int32_t anchor, int32_t voice) {
  if (anchor == voice || !IsVoiceIndex(anchor) || !IsVoiceIndex(voice)) return;
  ringNext[ringPrev[voice]] = ringNext[voice];
  ringPrev[ringNext[voice]] = ringPrev[voice];
  ringNext[voice] = ringNext[anchor];
  ringPrev[voice] = anchor;
  ringPrev[ringNext[anchor]] = voice;
  ringNext[anchor] = voice;
}

// Moves a voice whose note has been let go to the end of the free segment.
static void FreeVoice(Z8Synth& z, int32_t k) {
  if (z.freeTail == -1) {
    if (k != z.ringHead) z.MoveVoiceAfter(z.ringPrev[z.ringHead], k);
    z.ringHead = k;
  } else {
    z.MoveVoiceAfter(z.freeTail, k);
  }
  z.freeTail = k;
  z.voiceNote[k] = kReleasedNote - z.voiceNote[k];
}

void Z8Synth::NoteOn(int32_t note, int32_t velocity) {
  if (engine == nullptr) return;
  int32_t k = -1;
  for (int32_t i = 0; i < numVoices; ++i) {
    if (voiceNote[i] == note || voiceNote[i] == kReleasedNote - note) {
      k = i;
      break;
    }
  }
  if (k >= 0) {
    // The voice that holds or last held this note plays it again, as the newest voice.
    if (k == ringHead) {
      ringHead = ringNext[k];
      if (k == freeTail) freeTail = -1;
    } else {
      if (k == freeTail) freeTail = ringPrev[freeTail];
      MoveVoiceAfter(ringPrev[ringHead], k);
    }
  } else {
    // The free voice released longest ago or, with none free, the voice started longest ago.
    k = ringHead;
    ringHead = ringNext[k];
    if (k == freeTail) freeTail = -1;
  }

  if (voiceNote[k] > 0 && voiceNote[k] != note && engine->unisonOn == 0) {
    listener.KeyShown(voiceNote[k], false);
  }
  voiceNote[k] = note;
  if (StartVoice(k, velocity) != 0) {
    if (engine->unisonOn != 0) {
      listener.KeyShown(lastUnisonNote, false);
      lastUnisonNote = note;
    }
    listener.KeyShown(note, true);
  }
  voiceSustained[k] = 0;
  voiceSostenuto[k] = 0;
  voiceKeyUp[k] = 0;
}

int32_t Z8Synth::StartVoice(int32_t k, int32_t velocity) {
  if (engine == nullptr || !IsVoiceIndex(k)) return 0;
  Z8EngineState& e = *engine;
  Z8Voice& v = e.voices[k];
  const double n = voiceNote[k];
  v.note = static_cast<float>(n);
  const double p = TunedPitch(e, n);

  // Velocity 0..127 around the middle; peaks of 0.5 with velocity off.
  const double x = velocity / 128.0 - 0.5;
  const double ampPeak = e.velocityAmpAmount * x + 0.5;
  const double filterPeak = e.velocityFilterAmount * x + 0.5;

  if (e.unisonOn == 0) {
    v.active = 1;
    z8voice::ClearBrokenFilter(v);
    v.filterTamed = 0;
    StartAmpEnvelope(e, v, ampPeak);
    StartFilterEnvelope(e, v, filterPeak);
    v.pitch = static_cast<float>(p);
    z8model::SetVoiceFrequencies(*this, v, p);
    e.unisonNote = static_cast<float>(n);
  } else {
    e.unisonNote = static_cast<float>(n);
    e.glideTarget = static_cast<float>(p);
    z8model::UpdateGlideStep(*this);
    int32_t held = 0;
    for (int32_t i = 0; i < numVoices; ++i) {
      if (e.voices[i].gate > 0.0f) ++held;
    }
    for (int32_t i = 0; i < numVoices; ++i) {
      Z8Voice& u = e.voices[i];
      if (held == 0) {  // a new phrase: every voice starts
        u.active = 1;
        z8voice::ClearBrokenFilter(u);
        u.filterTamed = 0;
        if (u.ampLevel < 0.0f) u.ampLevel = 0.0f;
        StartAmpEnvelope(e, u, ampPeak);
        StartFilterEnvelope(e, u, filterPeak);
      } else {
        ContinueEnvelopes(e, u, ampPeak, filterPeak);
      }
    }
  }
  v.gate = static_cast<float>(velocity);
  return 1;
}

void Z8Synth::NoteOff(int32_t note, int32_t releaseVelocity) {
  if (engine == nullptr) return;
  for (int32_t k = 0; k < numVoices; ++k) {
    if (voiceNote[k] != note) continue;
    voiceKeyUp[k] = 1;
    voiceSustained[k] = sustainPedal;
    if (sustainPedal == 0 && voiceSostenuto[k] == 0) {
      listener.KeyShown(note, false);
      ReleaseVoice(k, releaseVelocity);
      FreeVoice(*this, k);
    }
  }
}

void Z8Synth::ReleaseVoice(int32_t k, int32_t) {
  if (engine == nullptr || !IsVoiceIndex(k)) return;
  Z8EngineState& e = *engine;
  Z8Voice& v = e.voices[k];
  v.note = static_cast<float>(voiceNote[k]);
  if (e.unisonOn == 0) {
    z8model::EnterRelease(e, v);
  } else if (v.note == e.unisonNote) {
    // The sounding unison note is let go: fall back to the nearest note still held.
    const double own = v.note;
    auto distance = [own](double other) {
      double d = z8model::TruncWhole(own - other);
      return d * d;
    };
    int32_t held = 0;
    double best = kNoHeldNote;
    for (int32_t i = 0; i < numVoices; ++i) {
      if (e.voices[i].gate <= 0.0f) continue;
      ++held;
      if (i != k && distance(e.voices[i].note) < distance(best)) best = e.voices[i].note;
    }
    if (v.gate > 0.0f && held == 1) {
      for (int32_t i = 0; i < numVoices; ++i) z8model::EnterRelease(e, e.voices[i]);
    } else if (v.gate > 0.0f && held > 1) {
      const int32_t bestNote = z8model::TruncToInt(best, -1000, 1000);
      listener.KeyShown(bestNote, true);
      lastUnisonNote = bestNote;
      e.unisonNote = static_cast<float>(best);
      e.glideTarget = static_cast<float>(TunedPitch(e, best));
      z8model::UpdateGlideStep(*this);
      for (int32_t i = 0; i < numVoices; ++i) {
        e.voices[i].pitch = e.glideTarget;
        z8model::SetVoiceFrequencies(*this, e.voices[i], e.glideTarget);
      }
    }
  }
  v.gate = 0.0f;
}

void Z8Synth::SetNumVoices(int32_t count) {
  if (count < 0) return;
  if (count == 0) count = 1;
  if (count > kMaxVoices) count = kMaxVoices;
  if (count == numVoices) return;
  sustainPedal = 0;
  numVoices = count;
  listener.StopAllSound();
}

void Z8Synth::ApplyVoiceCount(int32_t count, uint32_t changes) {
  const bool changedBetween = changes != engineVoiceCountChanges;
  engineVoiceCountChanges = changes;
  if (count == numVoices && changedBetween) {
    // The count changed and came back before the engine took it: the held notes end, as they
    // did when each change reached the engine.
    sustainPedal = 0;
    listener.StopAllSound();
    return;
  }
  SetNumVoices(count);
}

void Z8Synth::AllNotesOff() {
  if (engine == nullptr) return;
  for (int32_t k = 0; k < kMaxVoices; ++k) {
    voiceSustained[k] = 0;
    voiceSostenuto[k] = 0;
    voiceKeyUp[k] = 0;
    ReleaseVoice(k, 0);
    voiceNote[k] = kReleasedNote;
  }
  const int32_t n = numVoices < 1 ? 1 : (numVoices > kMaxVoices ? kMaxVoices : numVoices);
  for (int32_t k = 0; k < n; ++k) {
    ringNext[k] = k + 1;
    ringPrev[k] = k - 1;
  }
  ringNext[n - 1] = 0;
  ringPrev[0] = n - 1;
  ringHead = 0;
  freeTail = n - 1;
  sustainPedal = 0;
  listener.MidiLight(false);
  listener.AllKeysReleased();
}

// A voice whose key is up and that no pedal holds any more is released. Each pedal keeps its
// own flag per voice, so a voice held by both sounds on until both are up, in either order,
// and a key still pressed is never released by a pedal.
void Z8Synth::SustainPedal(int32_t value) {
  if (value >= kPedalDown) {
    sustainPedal = 1;
    return;
  }
  sustainPedal = 0;
  for (int32_t k = 0; k < numVoices; ++k) {
    if (voiceSustained[k] == 0) continue;
    voiceSustained[k] = 0;
    if (voiceKeyUp[k] == 0 || voiceSostenuto[k] != 0) continue;
    ReleaseVoice(k, 0);
    listener.KeyShown(voiceNote[k], false);
    FreeVoice(*this, k);
  }
}

void Z8Synth::SostenutoPedal(int32_t value) {
  if (value >= kPedalDown) {
    for (int32_t k = 0; k < numVoices; ++k) {
      if (voiceNote[k] > kReleasedNote) voiceSostenuto[k] = 1;
    }
    return;
  }
  for (int32_t k = 0; k < numVoices; ++k) {
    if (voiceSostenuto[k] == 0) continue;
    voiceSostenuto[k] = 0;
    if (voiceKeyUp[k] == 0 || voiceSustained[k] != 0) continue;
    // The keyboard display keeps the key lit, as it does for a sostenuto release.
    ReleaseVoice(k, 0);
    FreeVoice(*this, k);
  }
}
