// The voice step of Z8RenderVoice written once over lanes: V supplies a float vector F (also
// used for masks and for the bits of the int32 fields), a pair of double vectors D, and their
// operations. Every lane performs the scalar step's IEEE operations in its order: float terms
// in float lanes, double terms in double lanes, each branch as a mask and a select. The rare
// branches (an edge or a wrap in this sample) are only computed when a lane takes them; their
// results are selected into the lanes that do.
//
// Included by one translation unit per instruction set, after its V; everything here has
// internal linkage so that code built for one instruction set is never linked into another.
#pragma once

#include <cstdint>

#include "synth/voice_bank.h"

namespace {

template <class V>
struct Z8Lanes {
  using F = typename V::F;
  using D = typename V::D;

  static F Select(F mask, F a, F b) { return V::Select(mask, a, b); }

  // After a wrap a phase of 1 or more is brought back into 0..1; one that is not below 1e7
  // (also NaN and infinity) restarts at 0. Truncation is floor on 1 <= x < 1e7.
  static F BringPhaseIntoCycle(F x) {
    const F one = V::Set(1.0f);
    const F folded = Select(V::Lt(x, V::Set(1.0e7f)), V::Sub(x, V::Trunc(x)), V::Set(0.0f));
    return Select(V::Lt(x, one), x, folded);
  }

  static F LatchWidth(F width, F inc) {
    const F clear = Select(V::Lt(width, inc), V::Set(0.0f), width);
    return Select(V::Gt(width, V::Sub(V::Set(1.0f), inc)), V::Set(1.0f), clear);
  }

  // The state of one envelope or of the oscillators in a group of lanes: held in locals over
  // the samples of a stretch, so that it can stay in registers, and written back after them.
  struct EnvelopeLanes {
    F level, target, remainder, coef, stage;
  };
  struct GroupLanes {
    EnvelopeLanes amp, filter;
    F phaseB, halfB, widthB, phaseA, halfA, widthA;
    bool busyA;                // enter the block of A's edges in every sample
    int32_t edgeSamplesA = 0;  // samples of the stretch that entered it on a test
  };

  static EnvelopeLanes LoadEnvelope(const float* level, const float* target, const float* remainder,
                                    const float* coef, const int32_t* stage) {
    return {V::Load(level), V::Load(target), V::Load(remainder), V::Load(coef), V::LoadBits(stage)};
  }
  static void StoreEnvelope(const EnvelopeLanes& env, float* level, float* target, float* remainder,
                            float* coef, int32_t* stage) {
    V::Store(level, env.level);
    V::Store(target, env.target);
    V::Store(remainder, env.remainder);
    V::Store(coef, env.coef);
    V::StoreBits(stage, env.stage);
  }
  static GroupLanes LoadGroup(const Z8VoiceBank& b, int32_t g) {
    return {LoadEnvelope(b.ampLevel + g, b.ampTarget + g, b.ampRemainder + g, b.ampCoef + g,
                         b.ampStage + g),
            LoadEnvelope(b.filterEnvLevel + g, b.filterEnvTarget + g, b.filterEnvRemainder + g,
                         b.filterEnvCoef + g, b.filterEnvStage + g),
            V::Load(b.oscBPhase + g),
            V::LoadBits(b.oscBHalf + g),
            V::Load(b.oscBWidth + g),
            V::Load(b.oscAPhase + g),
            V::LoadBits(b.oscAHalf + g),
            V::Load(b.oscAWidth + g),
            b.busyEdgesA[g] > 0};
  }
  static void StoreGroup(const GroupLanes& st, Z8VoiceBank& b, int32_t g) {
    StoreEnvelope(st.amp, b.ampLevel + g, b.ampTarget + g, b.ampRemainder + g, b.ampCoef + g,
                  b.ampStage + g);
    StoreEnvelope(st.filter, b.filterEnvLevel + g, b.filterEnvTarget + g, b.filterEnvRemainder + g,
                  b.filterEnvCoef + g, b.filterEnvStage + g);
    V::Store(b.oscBPhase + g, st.phaseB);
    V::StoreBits(b.oscBHalf + g, st.halfB);
    V::Store(b.oscBWidth + g, st.widthB);
    V::Store(b.oscAPhase + g, st.phaseA);
    V::StoreBits(b.oscAHalf + g, st.halfA);
    V::Store(b.oscAWidth + g, st.widthA);
  }

  // The engine's levels the sources use in every sample, broadcast once for a stretch.
  struct SourceLevels {
    D secondsPerSample;
    F triB, pulseB, sawB, sawA, pulseA;
    F polyModFilterEnv, polyModOscB, polyModOscAFreq, polyModFilter;
    F mixOscB, radiansPerSample;

    explicit SourceLevels(const Z8EngineState& e)
        : secondsPerSample(V::SetD(static_cast<double>(e.secondsPerSample))),
          triB(V::Set(e.oscBTriLevel)),
          pulseB(V::Set(e.oscBPulseLevel)),
          sawB(V::Set(e.oscBSawLevel)),
          sawA(V::Set(e.oscASawLevel)),
          pulseA(V::Set(e.oscAPulseLevel)),
          polyModFilterEnv(V::Set(e.polyModFilterEnv)),
          polyModOscB(V::Set(e.polyModOscB)),
          polyModOscAFreq(V::Set(e.polyModOscAFreq)),
          polyModFilter(V::Set(e.polyModFilter)),
          mixOscB(V::Set(e.mixOscB)),
          radiansPerSample(V::Set(e.radiansPerSample)) {}
  };

  // One envelope: an attack that turns into the decay once it passes the peak, or the decay
  // or release towards the target.
  static F Envelope(EnvelopeLanes& env, const float* peak, const float* attackStep,
                    const float* decayTarget, const float* decayRemainder, float decayCoef) {
    const F attack = V::IsZero(env.stage);
    const F rem = env.remainder;
    const F k = env.coef;
    const F tgt = env.target;
    if (!V::Any(attack)) {  // every lane decays or releases: the usual case
      const F decayed = V::Mul(rem, k);
      const F out = V::Add(tgt, decayed);
      env.remainder = decayed;
      env.level = out;
      return out;
    }
    const F top = V::Load(peak);
    const F rising = V::Add(env.level, V::Load(attackStep));
    const F over = V::And(attack, V::Gt(rising, top));
    const F decayed = V::Mul(rem, k);
    const F falling = V::Add(tgt, decayed);
    const F out = Select(attack, Select(over, top, rising), falling);
    env.level = out;
    env.stage = Select(over, V::SetBits(1), env.stage);
    env.coef = Select(over, V::Set(decayCoef), k);
    env.target = Select(over, V::Load(decayTarget), tgt);
    env.remainder = Select(over, V::Load(decayRemainder), Select(attack, rem, decayed));
    return out;
  }

  // What the sources of one sample hand to the filters: the mixer output, the filter frequency
  // and the amplifier level.
  struct SourceOut {
    F mix, freq, amp;
  };

  // What oscillator B's half of the sources hands to oscillator A's half of the same sample.
  struct OscBOut {
    F ampLevel, Q, mixB, sync;
    D E;
  };

  // Steps 1.-4. for one sample of the lanes from `g` on: the envelopes, oscillator B, the
  // poly-mod signal, and oscillator B's term of the mixer. `between` runs once oscillator B's
  // edges are known, ahead of the branches (the caller's filters of an earlier sample: there a
  // mispredicted branch does not discard them, and their chain overlaps the sources' work).
  template <class Between>
  [[gnu::always_inline]] static OscBOut StepOscB(const Z8VoiceBank& b, const Z8EngineState& e,
                                                 const SourceLevels& c, const Z8BankInputs& in,
                                                 int32_t g, GroupLanes& st, Between between) {
    const F zero = V::Set(0.0f);
    const F one = V::Set(1.0f);
    const F half = V::Set(0.5f);
    const D secondsPerSample = c.secondsPerSample;

    // 1.-2. Envelopes.
    const F ampLevel = Envelope(st.amp, b.ampPeak + g, b.ampAttackStep + g, b.ampDecayTarget + g,
                                b.ampDecayRemainder + g, e.ampDecayCoef);
    const F filterEnv =
        Envelope(st.filter, b.filterEnvPeak + g, b.filterEnvAttackStep + g, b.filterDecayTarget + g,
                 b.filterDecayRemainder + g, e.filterDecayCoef);

    // 3. Oscillator B.
    const F dB = V::Narrow(V::MulD(
        V::AddD(V::MulD(V::LoadD(b.oscBFreqMod + g), V::SetD(in.wheelMod)), V::LoadD(b.oscBHz + g)),
        secondsPerSample));
    const F movesB = V::Gt(dB, zero);
    // A phase past the cycle's end after the pulse edge restarts at 0 (see Z8StepVoice).
    const F pastEndB = V::AndNot(V::Ge(st.phaseB, one), V::IsZero(st.halfB));
    F phaseB = st.phaseB;
    phaseB = Select(movesB, V::Add(phaseB, dB), phaseB);
    const F p = phaseB;
    const F triB = c.triB;
    const F pulseB = c.pulseB;
    const F sawB = c.sawB;
    F T = Select(V::Lt(p, half), V::Mul(V::Sub(V::Mul(V::Set(2.0f), p), half), triB),
                 V::Mul(V::Add(V::Mul(V::Set(-2.0f), p), V::Set(1.5f)), triB));
    F halfB = st.halfB;
    const F beforeEdgeB = V::IsZero(halfB);
    F widthB = st.widthB;
    const F dOfB = Select(beforeEdgeB, V::Sub(widthB, p), V::Sub(one, p));
    const F edgeB = V::Or(V::AndNot(movesB, V::Gt(dOfB, V::Mul(half, dB))), pastEndB);
    F S = V::Mul(p, sawB);
    F P = V::And(beforeEdgeB, pulseB);
    F sync = zero;
    D E = V::SetD(0.0);
    between();
    if (V::Any(edgeB)) {
      const F below1 = V::Lt(widthB, one);
      const F fast = V::Gt(dB, half);
      // An edge above half the sample rate, or a phase past the cycle's end, restarts B.
      const F fastB0 = V::And(V::And(edgeB, beforeEdgeB), fast);
      const F edgeB0 = V::AndNot(V::And(edgeB, V::And(beforeEdgeB, below1)), fastB0);
      const F wrapB0 = V::AndNot(V::AndNot(V::And(edgeB, beforeEdgeB), below1), fastB0);
      const F over = V::Or(fast, pastEndB);
      const F fastB1 = V::And(V::AndNot(edgeB, beforeEdgeB), over);
      const F wrapB1 = V::AndNot(V::AndNot(edgeB, beforeEdgeB), over);
      const F restartB = V::Or(fastB0, fastB1);
      const F r = V::Div(dOfB, dB);
      P = Select(edgeB0, V::Mul(V::Add(r, half), pulseB), P);
      halfB = Select(edgeB0, V::SetBits(1), halfB);
      phaseB = Select(restartB, zero, phaseB);
      S = Select(restartB, zero, S);
      P = Select(restartB, pulseB, P);
      T = Select(restartB, V::Mul(V::Set(-0.5f), triB), T);
      const F wrapB = V::Or(wrapB0, wrapB1);
      if (V::Any(wrapB)) {
        E = V::DivD(V::Widen(dOfB), V::Widen(dB));
        S = Select(wrapB,
                   V::Narrow(V::MulD(V::AddD(V::Widen(V::Sub(half, dOfB)), E),
                                     V::SetD(static_cast<double>(e.oscBSawLevel)))),
                   S);
        T = Select(wrapB1, V::Mul(V::Sub(dB, half), triB), T);
        const F latched = LatchWidth(V::Set(in.oscBWidthIn), dB);
        widthB = Select(wrapB, latched, widthB);
        const F open = V::Gt(latched, zero);
        const F pulseAfter =
            Select(open,
                   V::Narrow(V::MulD(V::SubD(V::SetD(0.5), E),
                                     V::SetD(static_cast<double>(e.oscBPulseLevel)))),
                   zero);
        P = Select(wrapB0, pulseB, Select(wrapB1, pulseAfter, P));
        halfB = Select(V::And(wrapB1, open), V::SetBits(0), halfB);
        phaseB = Select(wrapB, BringPhaseIntoCycle(V::Sub(phaseB, one)), phaseB);
        if (e.oscASync != 0) sync = wrapB;
      }
    }
    st.phaseB = phaseB;
    st.halfB = halfB;
    st.widthB = widthB;

    // 4. Poly-mod signal.
    const F Q = V::Add(V::Mul(V::Mul(filterEnv, V::Load(b.analogEnvScale + g)), c.polyModFilterEnv),
                       V::Mul(V::Add(V::Add(S, T), P), c.polyModOscB));

    return {ampLevel, Q, V::Mul(V::Sub(S, V::Add(T, P)), c.mixOscB), sync, E};
  }

  // Steps 5.-7. for one sample: oscillator A, the mixer and the filter frequency.
  [[gnu::always_inline]] static SourceOut StepOscA(const Z8VoiceBank& b, const Z8EngineState& e,
                                                   const SourceLevels& c, const Z8BankInputs& in,
                                                   int32_t g, GroupLanes& st, const OscBOut& ob) {
    const F zero = V::Set(0.0f);
    const F one = V::Set(1.0f);
    const F half = V::Set(0.5f);
    const D secondsPerSample = c.secondsPerSample;
    const F Q = ob.Q;
    const F sync = ob.sync;
    const D E = ob.E;

    // 5. Oscillator A.
    const D hzA = V::LoadD(b.oscAHz + g);
    const F dA = V::Narrow(V::MulD(
        V::AddD(
            V::MulD(V::AddD(V::SetD(in.oscAFreqMod), V::Widen(V::Mul(c.polyModOscAFreq, Q))), hzA),
            hzA),
        secondsPerSample));
    const F sawA = c.sawA;
    const F pulseA = c.pulseA;
    const F phaseBefore = st.phaseA;
    const F widthBefore = st.widthA;
    const F halfBefore = st.halfA;
    const F beforeEdgeA = V::IsZero(halfBefore);
    const F movesA = V::Gt(dA, zero);
    // A phase outside the cycle, or a sync above half the sample rate, restarts A at 0 (see
    // Z8StepVoice), in the branches of its edges and of the sync.
    const F outsideA = V::AndNot(
        V::SetBits(-1), V::And(V::Ge(phaseBefore, V::Set(-1.0f)), V::Lt(phaseBefore, one)));
    F phaseA = Select(movesA, V::Add(phaseBefore, dA), phaseBefore);
    const F q = phaseA;
    const F dOfA = Select(beforeEdgeA, V::Sub(widthBefore, q), V::Sub(one, q));
    const F edgeA =
        V::AndNot(V::Or(V::AndNot(movesA, V::Gt(dOfA, V::Mul(half, dA))), outsideA), sync);
    F SA = V::Mul(q, sawA);
    F PA = V::AndNot(pulseA, beforeEdgeA);
    F widthA = widthBefore;
    F halfA = halfBefore;
    // The width latched at a wrap or a sync, formed once when a lane needs it.
    F latchedA = zero;
    bool latched = false;
    const auto latchA = [&]() {
      if (latched) return;
      latched = true;
      latchedA = LatchWidth(V::Narrow(V::AddD(V::SetD(in.oscAWidthBase),
                                              V::Widen(V::Mul(V::Set(e.polyModOscAPw), Q)))),
                            dA);
    };
    // Where most samples have an edge of A, the block is entered without the test: a branch
    // that is often mispredicted, and resolved late, costs more than the lanes' work.
    if (st.busyA || V::Any(edgeA)) {
      ++st.edgeSamplesA;
      const F below1 = V::Lt(widthBefore, one);
      const F over = V::Or(V::Gt(dA, half), outsideA);
      const F fastA0 = V::And(V::And(edgeA, beforeEdgeA), over);  // as for B
      const F edgeA0 = V::AndNot(V::And(edgeA, V::And(beforeEdgeA, below1)), fastA0);
      const F wrapA0 = V::AndNot(V::AndNot(V::And(edgeA, beforeEdgeA), below1), fastA0);
      const F fastA = V::Or(fastA0, V::And(V::AndNot(edgeA, beforeEdgeA), over));
      const F wrapA1 = V::AndNot(V::AndNot(edgeA, beforeEdgeA), over);
      const F wrapA = V::Or(wrapA0, wrapA1);
      const F r = V::Div(dOfA, dA);
      PA = Select(edgeA0, V::Mul(V::Sub(half, r), pulseA), PA);
      halfA = Select(edgeA0, V::SetBits(1), halfA);
      phaseA = Select(fastA, zero, phaseA);
      SA = Select(fastA, zero, SA);
      PA = Select(V::Or(fastA, wrapA0), zero, PA);
      if (st.busyA || V::Any(wrapA)) {
        latchA();
        SA = Select(wrapA, V::Mul(V::Sub(V::Add(r, half), dOfA), sawA), SA);
        const F open = V::Gt(latchedA, zero);
        PA = Select(wrapA1, Select(open, V::Mul(V::Add(r, half), pulseA), pulseA), PA);
        halfA = Select(V::And(wrapA1, open), V::SetBits(0), halfA);
        widthA = Select(wrapA, latchedA, widthA);
        phaseA = Select(wrapA, BringPhaseIntoCycle(V::Sub(phaseA, one)), phaseA);
      }
    }
    if (V::Any(sync)) {
      latchA();
      const D dAd = V::Widen(dA);
      const D sawSync = V::MulD(
          V::SubD(V::MulD(V::Widen(phaseBefore), V::AddD(E, V::SetD(0.5))), V::MulD(E, dAd)),
          V::SetD(static_cast<double>(e.oscASawLevel)));
      SA = Select(sync, V::Narrow(sawSync), SA);
      phaseA = Select(sync, V::Narrow(V::MulD(V::NegD(E), dAd)), phaseA);
      widthA = Select(sync, latchedA, widthA);
      const F closed = V::Le(latchedA, zero);
      const F pulseSync =
          Select(closed, pulseA,
                 V::Narrow(V::MulD(V::AddD(E, V::SetD(0.5)),
                                   V::SetD(static_cast<double>(e.oscAPulseLevel)))));
      PA = Select(sync, V::AndNot(pulseSync, beforeEdgeA), PA);
      halfA = Select(V::AndNot(V::AndNot(sync, beforeEdgeA), closed), V::SetBits(0), halfA);
      const F restartA = V::And(sync, V::Or(outsideA, V::Gt(dA, half)));
      SA = Select(restartA, zero, SA);
      PA = Select(restartA, zero, PA);
      phaseA = Select(restartA, zero, phaseA);
      widthA = Select(restartA, widthBefore, widthA);
      halfA = Select(restartA, halfBefore, halfA);
    }
    st.phaseA = phaseA;
    st.widthA = widthA;
    st.halfA = halfA;

    // 6. Mixer.
    const F x = V::Add(V::Add(V::Add(PA, SA), V::Set(in.noiseAndInput)), ob.mixB);

    // 7. The filter frequency; its two stage coefficients are formed in the filter pass.
    const F cutoff = V::Load(b.cutoffHz + g);
    return {x,
            V::Mul(V::Add(V::Mul(V::Mul(Q, c.polyModFilter), cutoff), cutoff), c.radiansPerSample),
            ob.ampLevel};
  }

  // The engine's levels of the filter pass, broadcast once for all groups.
  struct FilterLevels {
    F limit1, limit2, tamed1, tamed2, damping, gain2, dcBlock;

    explicit FilterLevels(const Z8EngineState& e)
        : limit1(V::Set(e.filterCoefLimit1)),
          limit2(V::Set(e.filterCoefLimit2)),
          tamed1(V::Set(e.filterTamedLimit1)),
          tamed2(V::Set(e.filterTamedLimit2)),
          damping(V::Set(e.filterDamping)),
          gain2(V::Set(e.filterGain2)),
          dcBlock(V::Set(e.dcBlockCoef)) {}
  };

  // The filter state of a group of lanes, held in locals like GroupLanes, with each lane's
  // coefficient limits (the tamed ones where its filter ran away).
  struct FilterLanes {
    F band1, low1, band2, low2, feedback, dcState, mixPeak, limit1, limit2;
  };
  static FilterLanes LoadFilters(const Z8VoiceBank& b, int32_t g, const FilterLevels& c) {
    const F untamed = V::IsZero(V::LoadBits(b.filterTamed + g));
    return {V::Load(b.band1 + g),
            V::Load(b.low1 + g),
            V::Load(b.band2 + g),
            V::Load(b.low2 + g),
            V::Load(b.resonanceFeedback + g),
            V::Load(b.dcState + g),
            V::Load(b.mixPeak + g),
            Select(untamed, c.limit1, c.tamed1),
            Select(untamed, c.limit2, c.tamed2)};
  }
  static void StoreFilters(const FilterLanes& f, Z8VoiceBank& b, int32_t g) {
    V::Store(b.band1 + g, f.band1);
    V::Store(b.low1 + g, f.low1);
    V::Store(b.band2 + g, f.band2);
    V::Store(b.low2 + g, f.low2);
    V::Store(b.resonanceFeedback + g, f.feedback);
    V::Store(b.dcState + g, f.dcState);
    V::Store(b.mixPeak + g, f.mixPeak);
  }

  // Steps 7.-12. for one sample of a group: the stage coefficients, the loop-carried chain of
  // the filter stages and the feedback, the DC blocker. Answers the lanes' contributions to the
  // voice sum.
  [[gnu::always_inline]] static F StepFilters(FilterLanes& f, const FilterLevels& c,
                                              const SourceOut& src) {
    const F zero = V::Set(0.0f);
    const F k1 = V::Set(0.13335f);
    const F k2 = V::Set(0.01666875f);

    // The filter input's recent peak (see Z8StepVoice).
    const F mixMagnitude = V::AndNot(src.mix, V::Set(-0.0f));
    f.mixPeak = Select(V::Gt(mixMagnitude, f.mixPeak), mixMagnitude, f.mixPeak);

    // 7. Stage coefficients.
    const F w = src.freq;
    const F limit1 = f.limit1;
    const F limit2 = f.limit2;
    const F negative = V::Lt(w, zero);
    const F within2 = V::Le(w, limit2);
    const F c2 = Select(negative, zero, Select(within2, w, limit2));
    const F c1 = Select(negative, zero, Select(V::Gt(w, limit1), limit1, w));

    // 8.-9. Filter stages.
    const F h = V::Sub(V::Sub(src.mix, f.feedback), V::Add(V::Mul(f.band1, c.damping), f.low1));
    f.band1 = V::Add(f.band1, V::Mul(c1, h));
    f.low1 = V::Add(V::Add(f.low1, V::Set(0.0000001f)), V::Mul(c1, f.band1));
    const F h2 = V::Sub(V::Mul(V::Sub(f.low1, f.band2), c.gain2), f.low2);
    f.band2 = V::Add(f.band2, V::Mul(c2, h2));
    f.low2 = V::Add(f.low2, V::Mul(c2, f.band2));
    const F y = f.low2;

    // 10. Soft-clipped feedback.
    F feedback = V::Set(-0.2667f);
    feedback = Select(V::Gt(y, V::Set(-4.0f)), V::Mul(y, V::Add(k1, V::Mul(k2, y))), feedback);
    feedback = Select(V::Gt(y, zero), V::Mul(y, V::Sub(k1, V::Mul(k2, y))), feedback);
    f.feedback = Select(V::Ge(y, V::Set(4.0f)), V::Set(0.2667f), feedback);

    // 11.-12. DC blocker and the inverted output.
    const F dc = V::Sub(y, f.dcState);
    f.dcState = V::Add(f.dcState, V::Mul(c.dcBlock, dc));
    return V::Mul(V::Neg(src.amp), dc);
  }

  // A group that had an edge of A in more than 3 in 5 samples of a stretch counts as busy for
  // the next kBusyStretches stretches; then its edges are counted again.
  static constexpr int32_t kBusyStretches = 8;
  static void NoteBusyEdges(Z8VoiceBank& b, int32_t g, const GroupLanes& st, int32_t frames) {
    if (st.busyA)
      --b.busyEdgesA[g];
    else
      b.busyEdgesA[g] = st.edgeSamplesA * 5 > frames * 3 ? kBusyStretches : 0;
  }

  // Each group through all samples of the stretch (the groups are independent) as a pipeline:
  // oscillator B two samples ahead of the filters and oscillator A one. The sources do not wait
  // on the filters, so they fill the wait on the filters' chain, and the branches of A's edges,
  // whose test needs B's results, are resolved sooner.
  static void Voices(Z8VoiceBank& b, const Z8EngineState& e, const Z8BankInputs* in,
                     int32_t frames) {
    if (frames <= 0) return;
    const SourceLevels sourceLevels(e);
    const FilterLevels filterLevels(e);
    for (int32_t g = 0; g < b.count; g += V::kWidth) {
      GroupLanes st = LoadGroup(b, g);
      FilterLanes f = LoadFilters(b, g, filterLevels);
      const auto none = [] {};
      SourceOut src = StepOscA(b, e, sourceLevels, in[0], g, st,
                               StepOscB(b, e, sourceLevels, in[0], g, st, none));
      if (frames > 1) {
        OscBOut ob = StepOscB(b, e, sourceLevels, in[1], g, st, none);
        for (int32_t s = 0; s + 2 < frames; ++s) {
          const SourceOut before = src;
          const OscBOut obNext = StepOscB(b, e, sourceLevels, in[s + 2], g, st, [&] {
            V::Store(b.spanOut[s] + g, StepFilters(f, filterLevels, before));
          });
          src = StepOscA(b, e, sourceLevels, in[s + 1], g, st, ob);
          ob = obNext;
        }
        V::Store(b.spanOut[frames - 2] + g, StepFilters(f, filterLevels, src));
        src = StepOscA(b, e, sourceLevels, in[frames - 1], g, st, ob);
      }
      V::Store(b.spanOut[frames - 1] + g, StepFilters(f, filterLevels, src));
      NoteBusyEdges(b, g, st, frames);
      StoreGroup(st, b, g);
      StoreFilters(f, b, g);
    }
  }
};

}  // namespace
