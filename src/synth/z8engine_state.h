// The engine block: the global synthesis state followed by the 32 voice records. The whole
// block is zeroed when the plug-in is built; the field order is kept as the engine lays it out.
#pragma once

#include <cstdint>

constexpr int kMaxVoices = 32;
constexpr int kDelayLineLength = 131072;
constexpr int kExp2TableSize = 2401;
constexpr int kSavedOutLength = 16384;

struct Z8Voice {
  float gate;  // velocity of the held note; 0 = released or idle
  float note;  // MIDI note of the voice; 255.0 = idle
  float pitch;  // current pitch = glided pitch + voiceDetune (or the note's tuned pitch)
  float voiceDetune;  // per-voice pitch offset in semitones (random with Analog, a fixed fan without)
  float analogOscB;  // per-voice analog offset of oscillator B in semitones
  float oscBOffset;  // oscillator B pitch offset in semitones, all sources
  float analogOscA;  // per-voice analog offset of oscillator A in semitones
  float oscAOffset;  // oscillator A pitch offset in semitones, all sources
  int32_t active;  // 1 while the voice sounds; the renderer skips voices with 0
  float ampLevel;  // amplifier envelope output
  float ampTarget;  // level that the amplifier envelope decays or releases towards
  float ampPeak;  // attack peak of the amplifier envelope
  float ampAttackStep;  // amplifier attack increment per sample for this voice
  float ampRemainder;  // distance from ampTarget, multiplied by ampCoef each sample
  float ampCoef;  // current decay or release multiplier
  int32_t ampStage;  // 0 attack, 1 decay and sustain, 2 release
  float filterEnvLevel;  // filter envelope output
  float filterEnvTarget;  // level that the filter envelope decays or releases towards
  float filterEnvPeak;  // attack peak of the filter envelope
  float filterEnvAttackStep;  // filter attack increment per sample for this voice
  float filterEnvRemainder;  // distance from filterEnvTarget
  float filterEnvCoef;  // current decay or release multiplier of the filter envelope
  int32_t filterEnvStage;  // 0 attack, 1 decay and sustain, 2 release
  float oscBHz;  // oscillator B frequency in Hz
  float oscBPhase;  // oscillator B phase 0..1
  int32_t oscBHalf;  // 0 before oscillator B's pulse edge in the current cycle, 1 after it
  float oscBWidth;  // oscillator B pulse width latched at the start of the current cycle
  float analogEnvScale;  // per-voice factor of the filter-envelope poly-mod depth
  float oscAHz;  // oscillator A frequency in Hz
  float oscAWidth;  // oscillator A pulse width latched at the start of the current cycle
  float oscAPhase;  // oscillator A phase 0..1
  int32_t oscAHalf;  // 0 before oscillator A's pulse edge in the current cycle, 1 after it
  float cutoffBase;  // cutoff in semitones before envelope, keyboard, wheel and poly modulation
  float band1;  // band-pass state of filter stage 1
  float low1;  // low-pass state of filter stage 1
  float cutoffHz;  // cutoff frequency in Hz
  float analogCutoff;  // per-voice analog cutoff offset in semitones
  float band2;  // band-pass state of filter stage 2
  float low2;  // low-pass state of filter stage 2 (the filter output)
  float resonanceFeedback;  // soft-clipped filter output fed back into the filter input
  float dcState;  // state of the per-voice DC blocker
  int32_t filterTamed;  // 1 once the filter ran away in this note: it uses the tamed limits
  float mixPeak;  // recent peak magnitude of the filter input; decays at every control tick
};

struct Z8EngineState {
  int32_t controlCounter;  // samples left until the next control tick
  float glideRate;  // glide speed in semitones per second (Glide)
  float glideTarget;  // pitch that glide moves towards
  float glidePitch;  // current glided pitch
  float glideStep;  // signed pitch change per control tick while gliding; 0 = not gliding
  float lfoPhase;  // LFO phase 0..1
  float lfoRate;  // LFO frequency in Hz
  float lfoSawLevel;  // level of the LFO sawtooth component
  float lfoTriLevel;  // level of the LFO triangle component
  float lfoPulseLevel;  // level of the LFO pulse component
  int32_t lfoHalf;  // 0 while the LFO phase is in its first half, 1 in the second
  float lfoSampleHoldLevel;  // level of the sample-and-hold component
  float lfoSampleHold;  // held sample-and-hold value
  float lfoOffset;  // constant added to the LFO sum (used when no LFO waveform is selected)
  uint32_t noiseRegister;  // 32-bit shift register of the noise generator
  float noiseSmoothCoef;  // coefficient of the smoothed noise, about 146.8 Hz
  float noiseSmooth;  // low-passed noise: wheel-mod noise source and sample-and-hold input
  float wheelModMix;  // WM Mix: 0 = LFO only, 1 = smoothed noise only
  float modWheel;  // Mod-Whl: depth of the wheel-mod signal
  float ampDecayCoef;  // per-sample multiplier of the amplifier envelope remainder in decay
  float ampReleaseCoef;  // per-sample multiplier in release
  float ampReleaseDb;  // Amp Rel on its dB scale before the Release switch
  float ampAttackStep;  // amplifier attack increment per sample before velocity
  float ampSustain;  // Amp Sus: sustain factor
  float filterDecayCoef;  // per-sample multiplier of the filter envelope remainder in decay
  float filterReleaseCoef;  // per-sample multiplier in release
  float filterReleaseDb;  // Flt Rel on its dB scale before the Release switch
  float filterAttackStep;  // filter attack increment per sample before velocity
  float filterSustain;  // Flt Sus: sustain factor of the filter envelope
  float oscBPulseLevel;  // oscillator B pulse output level
  float oscBSawLevel;  // oscillator B sawtooth output level
  float oscBTriLevel;  // oscillator B triangle output level
  float wheelModOscBFreq;  // wheel-mod depth on oscillator B frequency
  float oscBPulseWidth;  // oscillator B pulse width setting
  float wheelModOscBPw;  // wheel-mod depth on oscillator B pulse width
  float oscBLow;  // oscillator B low-range offset in semitones (0 when the switch is off)
  float oscBKeyTrack;  // oscillator B keyboard tracking factor, 0 or 1
  float oscBCoarse;  // oscillator B coarse frequency setting, scaled
  float oscBBase;  // oscillator B offset common to all voices, in semitones
  float oscBFine;  // oscillator B fine tuning in semitones
  float polyModOscB;  // poly-mod depth of oscillator B
  float polyModFilterEnv;  // poly-mod depth of the filter envelope
  float oscAPulseLevel;  // oscillator A pulse output level (pulse switch × oscillator A mixer level)
  float oscASawLevel;  // oscillator A sawtooth output level (saw switch × oscillator A mixer level)
  float wheelModOscAFreq;  // wheel-mod depth on oscillator A frequency
  float polyModOscAFreq;  // poly-mod depth on oscillator A frequency
  float oscAPulseWidth;  // oscillator A pulse width setting
  float wheelModOscAPw;  // wheel-mod depth on oscillator A pulse width
  float polyModOscAPw;  // poly-mod depth on oscillator A pulse width
  float oscAPulseOn;  // oscillator A pulse switch
  float oscASawOn;  // oscillator A sawtooth switch
  float oscACoarse;  // oscillator A frequency offset in semitones
  int32_t oscASync;  // 1 = oscillator A hard-synced to oscillator B
  float mixOscA;  // oscillator A mixer level
  float mixOscB;  // oscillator B mixer level
  float mixNoise;  // noise mixer level
  float mixExtIn;  // external input mixer level
  float wheelModFilter;  // wheel-mod depth on the cutoff, in semitones
  float polyModFilter;  // poly-mod depth on the cutoff
  float filterEnvAmount;  // filter envelope depth in semitones
  float filterDamping;  // damping of the first filter stage
  float filterCoefLimit1;  // upper limit of the first stage's frequency coefficient
  float filterKeyTrack;  // keyboard tracking of the cutoff
  float cutoffNote;  // cutoff setting as a pitch
  float resonance;  // resonance setting
  float filterGain2;  // input gain of the second filter stage
  float filterCoefLimit2;  // upper limit of the second stage's frequency coefficient
  float filterTamedLimit1;  // filterCoefLimit1 where no sequence of coefficients pumps stage 1 up
  float filterTamedLimit2;  // the same for stage 2
  float dcBlockCoef;  // coefficient of the per-voice DC blocker, about 0.81 Hz
  float radiansPerSample;  // 6.283 / sample rate
  float secondsPerSample;  // 1 / sample rate
  float voiceSum;  // sum of the voice outputs of one sample
  int32_t rampCount;  // samples left in the current gain ramp
  float outputGain;  // current master output gain
  float outputGainStep;  // per-sample change of outputGain during a ramp
  int32_t delayOn;  // 1 = delay effect active
  float dryGain;  // current dry gain
  float dryGainStep;  // per-sample change of dryGain
  float wetGain;  // current delay wet gain
  float wetGainStep;  // per-sample change of wetGain
  float feedbackGain;  // current delay feedback gain
  float feedbackGainStep;  // per-sample change of feedbackGain
  float delayHighPassCoef;  // coefficient of the delay input high-pass
  float delayHighPassState;  // state of the delay input high-pass
  float delayLowPassCoef;  // coefficient of the delay input low-pass
  float delayLowPassState;  // state of the delay input low-pass (the sample written into the delay line)
  float tapDelay[4];  // current delay of each tap in samples, fractional
  float tapDelayStep[4];  // per-sample change of each tapDelay
  int32_t delayWriteIndex;  // write position in delayLine, 0..131071
  int32_t refToneOn;  // 1 = 440 Hz reference tone on
  float refToneStep;  // 440 / sample rate
  float refTonePhase;  // reference tone phase 0..1
  int32_t refToneHalf;  // 0 in the first half of the reference tone period, 1 in the second
  float refToneLowPassCoef;  // coefficient of the reference tone low-pass, about 196 Hz
  float refToneState;  // reference tone low-pass state (the tone sample)
  float targetOutputGain;  // master gain that the next ramp moves to (Volume)
  float delayWetMix;  // delay wet/dry setting
  float targetWetGain;  // wet gain that the next ramp moves to
  float targetDryGain;  // dry gain that the next ramp moves to
  float delayFeedback;  // delay feedback setting
  float targetFeedbackGain;  // feedback gain that the next ramp moves to
  float delayPolarity;  // +1 or -1 (wet polarity)
  float delayTapSum;  // sum of the four tap outputs of the previous sample (feedback source)
  float delayTime;  // delay time in seconds
  float delayBeats;  // synced delay length in seconds at one beat per minute (so that time = delayBeats / tempo)
  float tapBase[4];  // centre delay of each tap in samples
  float delayModRate;  // delay modulation rate in Hz
  float tapModRate[4];  // modulation rate of each tap in Hz
  float delayDepthSeconds;  // delay modulation depth in seconds
  float delayDepth;  // delay modulation depth in samples = delayDepthSeconds × sample rate
  float tapModPhase[4];  // phase of each tap's triangle modulation
  float delaySpread;  // tap spacing setting
  int32_t delayTempoSync;  // 1 = delay time follows the host tempo
  int32_t delayModSync;  // 1 = all taps follow the first tap's modulation phase
  float lfoBeatRate;  // LFO cycles per beat while LFO sync is on
  float lfoTempoSync;  // LFO sync switch, 0.0 or 1.0
  float pitchBend;  // pitch-bend offset in semitones
  float masterTune;  // master tune offset in semitones
  float tuneOffset;  // masterTune + pitchBend, added to every oscillator offset
  float analogAmount;  // depth of the per-voice analog offsets
  float velocityAmpAmount;  // velocity sensitivity of the amplifier envelope
  float velocityFilterAmount;  // velocity sensitivity of the filter envelope
  float releaseOn;  // 1.0 with the Release switch on, 0.0 off (multiplies the release dB values)
  int32_t unisonOn;  // 1 = unison mode
  float unisonNote;  // note played in unison mode
  float noteClassTuning[12];  // tuning offset in semitones of each pitch class from C upwards (12 semitone classes, C first, B last)
  Z8Voice voices[kMaxVoices];  // the 32 voices, in order; voiceTable[k] points to record k
};
