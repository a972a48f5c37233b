// The game's music, all in C major: a relaxed garage loop, the in-game intro (two bars
// that lead into the loop) and the driving in-game loop. Loops are whole bars and mix
// circularly, so their ends meet without a click.
#include <array>

#include "tools/synth/Clips.h"

namespace synth {

namespace {

// Chord roots as MIDI notes in octave 3, with their triads.
struct Chord {
  // Used by the bass alone; the pad and the arpeggio take their notes from `triad`.
  int root;
  // Lowest note first, which need not be the root: F is stored as A, C, F (57, 60, 65), so moving
  // there from Am (57, 60, 64) shifts one voice by one semitone.
  std::array<int, 3> triad;
};
constexpr Chord C{48, {60, 64, 67}};
constexpr Chord Am{45, {57, 60, 64}};
constexpr Chord F{41, {57, 60, 65}};
constexpr Chord G{43, {55, 59, 62}};

struct Note {
  // Slots run from 0 to 7, and a slot becomes time as slot * beat / 2: at a 0.5 s beat, slot 6
  // starts 1.5 s into the bar.
  int slot;  // eighth note within the bar
  int midi;
  int length;  // in eighths
};

// Holds the chord for 92% of its length and then releases for 0.25 s, so neighbouring chords
// overlap. A 2 s bar is held for 1.84 s and rings until 2.09 s.
void Pad(Buffer& b, double start, double length, const Chord& chord, double amp) {
  for (int note : chord.triad) {
    Tone t;
    t.start = start;
    t.duration = length * 0.92;
    t.hz = NoteHz(note);
    t.wave = Wave::Square;
    t.harmonics = 3;
    t.amp = amp;
    t.env = {0.08, 0.3, 0.7, 0.25};
    t.vibratoHz = 4.0;
    t.vibratoDepth = 0.05;
    b.Add(t);
  }
}

// The hold stops at 80% of the length so that repeated notes stay separate: a 0.2 s eighth is held
// for 0.16 s and has faded at 0.21 s.
void Bass(Buffer& b, double start, double length, int midi, double amp) {
  Tone t;
  t.start = start;
  t.duration = length * 0.8;
  t.hz = NoteHz(midi);
  t.wave = Wave::Triangle;
  t.amp = amp;
  t.env = {0.005, 0.08, 0.8, 0.05};
  b.Add(t);
}

// `harmonics` matters only for the additive waves; with Wave::Sine, as in Garage, it has no
// effect.
void Lead(Buffer& b, double start, double length, int midi, double amp, Wave wave) {
  Tone t;
  t.start = start;
  t.duration = length * 0.85;
  t.hz = NoteHz(midi);
  t.wave = wave;
  t.harmonics = 4;
  t.amp = amp;
  t.env = {0.01, 0.08, 0.6, 0.12};
  t.vibratoHz = 5.0;
  t.vibratoDepth = 0.12;
  b.Add(t);
}

Clip Garage() {
  const double beat = 0.5;  // 120 BPM
  const double bar = beat * 4;
  const std::array<Chord, 8> chords = {C, Am, F, G, C, Am, F, G};
  const std::array<std::array<Note, 4>, 8> melody = {{
      {{{0, 76, 2}, {2, 79, 2}, {4, 84, 2}, {6, 79, 2}}},
      {{{0, 81, 2}, {2, 79, 2}, {4, 76, 2}, {6, 72, 2}}},
      {{{0, 77, 2}, {2, 81, 2}, {4, 84, 2}, {6, 81, 2}}},
      {{{0, 79, 2}, {2, 83, 2}, {4, 86, 3}, {7, 83, 1}}},
      {{{0, 84, 2}, {2, 83, 2}, {4, 79, 2}, {6, 76, 2}}},
      {{{0, 76, 2}, {2, 81, 2}, {4, 79, 2}, {6, 76, 2}}},
      {{{0, 77, 2}, {2, 76, 2}, {4, 74, 2}, {6, 72, 2}}},
      {{{0, 74, 2}, {2, 79, 2}, {4, 71, 3}, {7, 74, 1}}},
  }};
  // Eight bars of 2 s make 16 s. The loop flag makes the tails of the last bar wrap into the first
  // instead of being cut.
  Buffer b(bar * 8, true);
  for (int i = 0; i < 8; ++i) {
    const double t0 = i * bar;
    Pad(b, t0, bar, chords[static_cast<std::size_t>(i)], 0.05);
    const int root = chords[static_cast<std::size_t>(i)].root;
    // The three bass notes fill the four beats as 1.5 + 0.5 + 2: root, octave, fifth. Over C that
    // is 48, 60, 55.
    Bass(b, t0, beat * 1.5, root, 0.3);
    Bass(b, t0 + beat * 1.5, beat * 0.5, root + 12, 0.2);
    Bass(b, t0 + beat * 2, beat * 2, root + 7, 0.25);
    for (const Note& n : melody[static_cast<std::size_t>(i)])
      Lead(b, t0 + n.slot * beat / 2, n.length * beat / 2, n.midi, 0.16, Wave::Sine);
    for (int k = 0; k < 4; ++k) {
      if (k % 2 == 0) b.AddKick(t0 + k * beat, 0.35);
      b.AddHat(t0 + k * beat + beat / 2, 0.05);
    }
    b.AddSnare(t0 + 3 * beat, 0.06);
  }
  // The order matters: the echo changes the peak, so levelling follows it, and the rotation comes
  // last because it judges the finished, scaled samples.
  b.Echo(beat * 1.5, 0.3, 0.35);
  b.Normalize(0.7);
  b.RotateToZeroCrossing();
  return Clip{"music_garage", std::move(b)};
}

// The in-game loop's arpeggio over a chord: root, third, fifth, octave in sixteenths.
void Arpeggio(Buffer& b, double start, double sixteenth, const Chord& chord, double amp) {
  // Steps 0 to 2 index the triad and step 3 is its lowest note an octave up. The eight steps play
  // twice per bar, all raised by 12: over C they use 72, 76, 79 and 84.
  const int pattern[] = {0, 1, 2, 3, 2, 1, 2, 3};
  for (int k = 0; k < 16; ++k) {
    const int step = pattern[k % 8];
    const int note = step == 3 ? chord.triad[0] + 12 : chord.triad[static_cast<std::size_t>(step)];
    Tone t;
    t.start = start + k * sixteenth;
    t.duration = sixteenth * 0.6;
    t.hz = NoteHz(note + 12);
    t.wave = Wave::Triangle;
    t.amp = amp;
    t.env = {0.003, 0.04, 0.4, 0.04};
    b.Add(t);
  }
}

Clip InGame() {
  const double beat = 0.4;  // 150 BPM
  const double bar = beat * 4;
  const std::array<Chord, 8> chords = {C, G, Am, F, C, G, F, G};
  const std::array<std::array<Note, 5>, 8> melody = {{
      {{{0, 79, 2}, {2, 84, 1}, {3, 83, 1}, {4, 84, 2}, {6, 79, 2}}},
      {{{0, 79, 2}, {2, 83, 1}, {3, 81, 1}, {4, 79, 2}, {6, 74, 2}}},
      {{{0, 76, 2}, {2, 81, 1}, {3, 79, 1}, {4, 76, 2}, {6, 72, 2}}},
      {{{0, 77, 2}, {2, 81, 1}, {3, 84, 1}, {4, 81, 2}, {6, 77, 2}}},
      {{{0, 84, 2}, {2, 88, 1}, {3, 86, 1}, {4, 84, 2}, {6, 79, 2}}},
      {{{0, 83, 2}, {2, 86, 1}, {3, 84, 1}, {4, 83, 2}, {6, 79, 2}}},
      {{{0, 81, 2}, {2, 77, 1}, {3, 81, 1}, {4, 84, 2}, {6, 81, 2}}},
      {{{0, 79, 2}, {2, 83, 1}, {3, 86, 1}, {4, 83, 2}, {6, 74, 2}}},
  }};
  Buffer b(bar * 8, true);
  for (int i = 0; i < 8; ++i) {
    const Chord& chord = chords[static_cast<std::size_t>(i)];
    const double t0 = i * bar;
    Pad(b, t0, bar, chord, 0.035);
    Arpeggio(b, t0, beat / 4, chord, 0.06);
    // Eighth notes that alternate between the root and its octave.
    for (int k = 0; k < 8; ++k) Bass(b, t0 + k * beat / 2, beat / 2, chord.root + (k % 2 ? 12 : 0), 0.26);
    for (const Note& n : melody[static_cast<std::size_t>(i)])
      Lead(b, t0 + n.slot * beat / 2, n.length * beat / 2, n.midi, 0.13, Wave::Square);
    // Kick on each beat, snare on the second and fourth, a hat halfway between beats and a fainter
    // one a quarter of the way in.
    for (int k = 0; k < 4; ++k) {
      b.AddKick(t0 + k * beat, 0.4);
      if (k % 2 == 1) b.AddSnare(t0 + k * beat, 0.16);
      b.AddHat(t0 + k * beat + beat / 2, 0.07);
      b.AddHat(t0 + k * beat + beat / 4, 0.03);
    }
  }
  b.Echo(beat * 0.75, 0.25, 0.3);
  b.Normalize(0.7);
  b.RotateToZeroCrossing();
  return Clip{"music_ingame", std::move(b)};
}

// Two bars at the loop's tempo: chord stabs on C, then on G under a snare fill and a
// rising run, so the loop's first C lands as the resolution.
Clip InGameIntro() {
  // Must equal the beat in InGame, or the tempo would jump where the loop takes over.
  const double beat = 0.4;
  const double bar = beat * 4;
  // A one-shot buffer of 3.2 s: whatever rings past the end is dropped, not wrapped to the start.
  Buffer b(bar * 2);
  for (int k = 0; k < 4; ++k) {
    // Stabs fall every two beats, at 0, 0.8, 1.6 and 2.4 s, so the first two fill the C bar and
    // the others the G bar.
    const Chord& chord = k < 2 ? C : G;
    Pad(b, k * beat * 2, beat * 1.2, chord, 0.05);
    Bass(b, k * beat * 2, beat, chord.root, 0.3);
    b.AddKick(k * beat * 2, 0.45);
  }
  const int run[] = {67, 69, 71, 72, 74, 76, 77, 79};
  for (int k = 0; k < 8; ++k) Lead(b, bar + k * beat / 2, beat / 2, run[k], 0.12, Wave::Square);
  // Eight snares rise from 0.08 to 0.22. The next loop adds four sixteenths over the last beat,
  // and those at 2.8 and 3.0 s land on top of these.
  for (int k = 0; k < 8; ++k) b.AddSnare(bar + k * beat / 2, 0.08 + 0.02 * k);
  for (int k = 0; k < 4; ++k) b.AddSnare(bar + 3 * beat + k * beat / 4, 0.15);
  b.Echo(beat * 0.75, 0.25, 0.3);
  b.Normalize(0.7);
  // A fade rather than a rotation: this clip plays once, and rotating it would carry samples from
  // one end to the other.
  b.FadeOutTail(0.02);
  return Clip{"music_ingame_intro", std::move(b)};
}

}  // namespace

// Appends the three finished clips to `out`, keeping what it already holds.
void AddMusic(std::vector<Clip>& out) {
  out.push_back(Garage());
  out.push_back(InGameIntro());
  out.push_back(InGame());
}

}  // namespace synth
