// Writes the demo piece demo.mid: nine bars in A minor with chords, a bass line and a lead,
// a filter sweep, the modulation wheel, a pitch bend, the sustain pedal and a slowing last bar.
// Usage: z8demo_midi OUT.mid
#include <cstdio>
#include <initializer_list>

#include "loader/midi_writer.h"

namespace {

constexpr int kQuarter = 480;
constexpr int kBar = 4 * kQuarter;
constexpr int kChannel = 0;

uint64_t At(int bar, double beat) {
  return static_cast<uint64_t>(bar * kBar + beat * kQuarter);
}

struct LeadNote {
  int note;
  double beat, length;
};

void Chords(MidiWriter& midi) {
  const int chords[9][3] = {{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}, {57, 60, 64},
                            {53, 57, 60}, {55, 59, 62}, {56, 59, 64}, {57, 60, 64}};
  for (int bar = 0; bar < 8; ++bar)
    for (double beat : {0.0, 2.0})
      for (int note : chords[bar])
        midi.Note(At(bar, beat), kQuarter * 2 - 60, kChannel, note, beat == 0.0 ? 80 : 68);
  // The last chord is held by the pedal.
  midi.Controller(At(8, 0) - 10, kChannel, 64, 127);
  for (int note : chords[8]) midi.Note(At(8, 0), kQuarter, kChannel, note, 84);
  midi.Controller(At(9, 0), kChannel, 64, 0);
}

void Bass(MidiWriter& midi) {
  const int roots[9] = {45, 41, 48, 43, 45, 41, 43, 40, 33};
  for (int bar = 0; bar < 8; ++bar) {
    int root = roots[bar];
    midi.Note(At(bar, 0), kQuarter - 80, kChannel, root, 100);
    midi.Note(At(bar, 1.5), kQuarter / 2 - 40, kChannel, root + 12, 84);
    midi.Note(At(bar, 2), kQuarter - 80, kChannel, root, 96);
    midi.Note(At(bar, 3), kQuarter - 80, kChannel, root + 7, 90);
  }
  midi.Note(At(8, 0), 4 * kQuarter - 40, kChannel, roots[8], 104);
}

void Lead(MidiWriter& midi) {
  const std::initializer_list<LeadNote> bars[9] = {
      {{76, 0, 1}, {74, 1, .5}, {72, 1.5, .5}, {71, 2, 1}, {72, 3, 1}},
      {{69, 0, 1.5}, {72, 1.5, .5}, {77, 2, 2}},
      {{76, 0, 1}, {79, 1, 1}, {76, 2, .5}, {74, 2.5, .5}, {72, 3, 1}},
      {{74, 0, 2}, {71, 2, 1}, {67, 3, 1}},
      {{69, 0, .5}, {72, .5, .5}, {76, 1, .5}, {81, 1.5, 1.5}, {79, 3, 1}},
      {{77, 0, 1}, {76, 1, 1}, {72, 2, 1}, {69, 3, 1}},
      {{71, 0, 1}, {74, 1, 1}, {79, 2, 2}},
      {{68, 0, 1}, {71, 1, 1}, {76, 2, 2}},
      {{69, 0, 4}},
  };
  for (int bar = 0; bar < 9; ++bar)
    for (const LeadNote& n : bars[bar])
      midi.Note(At(bar, n.beat), static_cast<uint64_t>(n.length * kQuarter) - 30, kChannel, n.note,
                110);
}

void Controllers(MidiWriter& midi) {
  // Filter cutoff (controller 70) opens over the first four bars and closes over the next two.
  for (int step = 0; step <= 32; ++step)
    midi.Controller(At(0, step * 0.5), kChannel, 70, 40 + 2 * step);
  for (int step = 0; step <= 16; ++step)
    midi.Controller(At(4, step * 0.5), kChannel, 70, 104 - 3 * step);
  // Modulation wheel up and down in bars 5 and 6.
  for (int step = 0; step <= 16; ++step) {
    int value = step <= 8 ? step * 12 : (16 - step) * 12;
    midi.Controller(At(5, step * 0.5), kChannel, 1, value > 127 ? 127 : value);
  }
  // A bend up by a whole tone and back on the long note of bar 6.
  for (int step = 0; step <= 8; ++step) {
    int offset = step <= 4 ? step * 1024 : (8 - step) * 1024;
    midi.PitchBend(At(6, 2 + step * 0.25), kChannel, 8192 + (offset > 4095 ? 4095 : offset));
  }
  midi.PitchBend(At(7, 0), kChannel, 8192);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: z8demo_midi OUT.mid\n");
    return 2;
  }
  MidiWriter midi(kQuarter);
  midi.Tempo(0, 120.0);  // the tempo track
  midi.Tempo(At(8, 0), 104.0);
  midi.Tempo(At(8, 2), 90.0);
  midi.AddTrack();
  Chords(midi);
  midi.AddTrack();
  Bass(midi);
  midi.AddTrack();
  Lead(midi);
  Controllers(midi);
  if (!midi.Write(argv[1])) {
    fprintf(stderr, "z8demo_midi: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
