// The game's sound effects. Everything sits in C major so effects never clash with the
// music; each clip ends on silence.
#include "tools/synth/Clips.h"

namespace synth {

namespace {

// Fills in the common fields and leaves glide, harmonics and vibrato at Tone's defaults for the
// caller to override. `duration` is only the hold: the sound ends at start + duration +
// env.release, and the clip's buffer has to be long enough for that.
Tone Blip(double start, double duration, double midi, Wave wave, double amp, Envelope env) {
  Tone t;
  t.start = start;
  t.duration = duration;
  t.hz = NoteHz(midi);
  t.wave = wave;
  t.amp = amp;
  t.env = env;
  return t;
}

// Scales first and fades second: the fade only lowers samples, so the peak still holds as an upper
// limit. The buffer is moved into the clip, so the caller's is spent afterwards.
Clip Finish(std::string name, Buffer&& b, double peak) {
  b.Normalize(peak);
  b.FadeOutTail(0.004);
  return Clip{std::move(name), std::move(b)};
}

// A pellet: a soft rising blip. The variants differ by a few cents so a long streak of
// pellets shimmers instead of repeating one sample.
Clip Pellet(int variant) {
  // `variant` indexes this table unchecked and must be 0 to 3. Variant 1 gives 84 + 0.18 = 84.18;
  // the tone starts 0.6 semitones lower, at 83.58, and glides up to it within 35 ms.
  static const double cents[] = {0.0, 18.0, -14.0, 32.0};
  const double midi = 84.0 + cents[variant] / 100.0;  // C6
  Buffer b(0.09);
  Tone t = Blip(0.0, 0.035, midi - 0.6, Wave::Sine, 0.7, {0.002, 0.03, 0.4, 0.045});
  t.endHz = NoteHz(midi);
  b.Add(t);
  b.Add(Blip(0.0, 0.02, midi + 12.0, Wave::Triangle, 0.12, {0.002, 0.02, 0.2, 0.03}));
  return Finish("pellet_" + std::to_string(variant + 1), std::move(b), 0.55);
}

// Two notes: the second starts at 0.07 s, while the first is still releasing until 0.08 s. It ends
// at 0.07 + 0.1 + 0.25 = 0.42 s, exactly the buffer's length, so a longer bell needs a longer
// buffer.
Clip Coin() {
  Buffer b(0.42);
  Envelope bell{0.002, 0.08, 0.35, 0.25};
  Tone first = Blip(0.0, 0.06, 83, Wave::Square, 0.35, {0.002, 0.04, 0.6, 0.02});  // B5
  first.harmonics = 4;
  b.Add(first);
  Tone second = Blip(0.07, 0.1, 88, Wave::Square, 0.4, bell);  // E6
  second.harmonics = 4;
  b.Add(second);
  b.Add(Blip(0.07, 0.1, 100, Wave::Sine, 0.1, bell));
  return Finish("coin", std::move(b), 0.6);
}

Clip PresentPickup() {
  Buffer b(0.7);
  const int notes[] = {72, 76, 79, 84, 88};  // C E G C E
  for (int i = 0; i < 5; ++i) {
    const double start = i * 0.055;
    // The short notes release for 0.2 s and ring into one another; the last is held longer and
    // ends at 0.22 + 0.2 + 0.2 = 0.62 s, inside the 0.7 s buffer.
    const double hold = i == 4 ? 0.2 : 0.05;
    b.Add(Blip(start, hold, notes[i], Wave::Triangle, 0.45, {0.003, 0.05, 0.5, 0.2}));
    b.Add(Blip(start, hold, notes[i] + 12, Wave::Sine, 0.12, {0.003, 0.05, 0.4, 0.2}));
  }
  return Finish("present_pickup", std::move(b), 0.6);
}

Clip Fail() {
  Buffer b(1.25);
  const int notes[] = {67, 64, 60};  // G E C, falling
  for (int i = 0; i < 3; ++i) {
    Tone t = Blip(i * 0.2, 0.17, notes[i], Wave::Square, 0.4, {0.004, 0.06, 0.7, 0.05});
    t.harmonics = 5;
    b.Add(t);
  }
  // The last C sags seven semitones to F over its 0.45 s hold, with a vibrato, and has died away
  // by 1.2 s.
  Tone slide = Blip(0.6, 0.45, 60, Wave::Square, 0.4, {0.004, 0.1, 0.75, 0.15});
  slide.endHz = NoteHz(53);
  slide.harmonics = 5;
  slide.vibratoHz = 6.0;
  slide.vibratoDepth = 0.3;
  b.Add(slide);
  return Finish("fail", std::move(b), 0.6);
}

// Turns: a quiet tyre tick with a pitch per variant.
Clip Turn(int variant) {
  // `variant` must be 0 to 3. The tone drops two semitones during its hold while the noise burst
  // supplies the tick.
  static const int notes[] = {72, 74, 76, 79};
  Buffer b(0.1);
  b.AddNoise(0.0, 0.04, 0.35, 1500.0, 6000.0, 90.0);
  Tone t = Blip(0.0, 0.03, notes[variant], Wave::Sine, 0.4, {0.001, 0.03, 0.2, 0.04});
  t.endHz = NoteHz(notes[variant] - 2);
  b.Add(t);
  return Finish("turn_" + std::to_string(variant + 1), std::move(b), 0.4);
}

// The coin storm climbs a pentatonic ladder, one rung per coin.
Clip CoinStorm(int index) {
  // `index` must be 0 to 9; the loop in AddEffects has to match this table's length.
  static const int notes[] = {79, 81, 84, 86, 88, 91, 93, 96, 98, 100};  // G5 .. E7
  Buffer b(0.3);
  Envelope bell{0.002, 0.06, 0.3, 0.18};
  b.Add(Blip(0.0, 0.06, notes[index], Wave::Triangle, 0.45, bell));
  b.Add(Blip(0.0, 0.06, notes[index] + 12, Wave::Sine, 0.15, bell));
  return Finish("coin_storm_" + std::to_string(index + 1), std::move(b), 0.5);
}

Clip ScrollWheel() {
  Buffer b(0.05);
  b.AddNoise(0.0, 0.02, 0.4, 2000.0, 8000.0, 200.0);
  b.Add(Blip(0.0, 0.012, 96, Wave::Sine, 0.3, {0.001, 0.01, 0.2, 0.02}));
  return Finish("scroll_wheel", std::move(b), 0.45);
}

// The build-up before a car is revealed: a snare roll that speeds up under a rising tone.
Clip UnlockCar() {
  Buffer b(1.1);
  double t = 0.0;
  double gap = 0.11;
  while (t < 0.95) {
    b.AddSnare(t, 0.15 + 0.25 * t);
    t += gap;
    // The floor on the gap also lets the loop end. Shrinking by 0.88 without it, the gaps would
    // add up to at most 0.11 / 0.12 = 0.917 s, and t would never reach 0.95.
    gap = gap * 0.88 > 0.035 ? gap * 0.88 : 0.035;
  }
  Tone rise = Blip(0.0, 0.95, 55, Wave::Saw, 0.25, {0.3, 0.2, 1.0, 0.08});
  rise.endHz = NoteHz(79);
  rise.harmonics = 6;
  b.Add(rise);
  return Finish("unlock_car", std::move(b), 0.6);
}

Clip CharacterUnlock() {
  Buffer b(1.6);
  const int run[] = {72, 76, 79};
  for (int i = 0; i < 3; ++i) b.Add(Blip(i * 0.08, 0.07, run[i], Wave::Triangle, 0.4, {0.003, 0.04, 0.6, 0.05}));
  // The chord enters at 0.26 s, after the three-note run, and its release ends at 1.46 s, within
  // the 1.6 s buffer.
  const int chord[] = {72, 76, 79, 84};
  for (int note : chord) {
    Tone t = Blip(0.26, 0.7, note, Wave::Square, 0.22, {0.01, 0.2, 0.6, 0.5});
    t.harmonics = 4;
    t.vibratoHz = 5.5;
    t.vibratoDepth = 0.08;
    b.Add(t);
  }
  // Six quiet high notes over the held chord, going through 96, 100, 104 twice.
  for (int i = 0; i < 6; ++i)
    b.Add(Blip(0.3 + i * 0.09, 0.03, 96 + (i % 3) * 4, Wave::Sine, 0.1, {0.002, 0.03, 0.3, 0.1}));
  return Finish("character_unlock", std::move(b), 0.65);
}

Clip DoorOpen() {
  Buffer b(0.7);
  b.AddKick(0.0, 0.5);
  // The noise swells in over 0.12 s and closes at 0.52 s, so it bridges the two thuds at 0 and 0.5
  // s.
  b.AddNoise(0.02, 0.5, 0.5, 150.0, 1200.0, 4.0, 0.12);
  b.AddKick(0.5, 0.35);
  return Finish("door_open", std::move(b), 0.6);
}

Clip ButtonClick() {
  Buffer b(0.07);
  Tone t = Blip(0.0, 0.02, 81, Wave::Sine, 0.6, {0.001, 0.02, 0.3, 0.035});
  t.endHz = NoteHz(76);
  b.Add(t);
  b.AddNoise(0.0, 0.012, 0.15, 2000.0, 8000.0, 300.0);
  return Finish("button_click", std::move(b), 0.5);
}

// Both directions share the same envelope and noise; only the start and end pitches swap, so
// closing mirrors opening.
Clip PanelSweep(bool open) {
  Buffer b(0.22);
  Tone t = Blip(0.0, 0.14, open ? 72 : 79, Wave::Sine, 0.5, {0.01, 0.05, 0.7, 0.06});
  t.endHz = NoteHz(open ? 79 : 72);
  b.Add(t);
  b.AddNoise(0.0, 0.16, 0.12, 800.0, 4000.0, 12.0, 0.04);
  return Finish(open ? "panel_open" : "panel_close", std::move(b), 0.4);
}

}  // namespace

// Appends to `out` without clearing it. The loop bounds must stay within the tables that Pellet,
// Turn and CoinStorm index.
void AddEffects(std::vector<Clip>& out) {
  for (int i = 0; i < 4; ++i) out.push_back(Pellet(i));
  out.push_back(Coin());
  out.push_back(PresentPickup());
  out.push_back(Fail());
  for (int i = 0; i < 4; ++i) out.push_back(Turn(i));
  for (int i = 0; i < 10; ++i) out.push_back(CoinStorm(i));
  out.push_back(ScrollWheel());
  out.push_back(UnlockCar());
  out.push_back(CharacterUnlock());
  out.push_back(DoorOpen());
  out.push_back(ButtonClick());
  out.push_back(PanelSweep(true));
  out.push_back(PanelSweep(false));
}

}  // namespace synth
