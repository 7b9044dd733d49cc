/*
 * Builds the game's short sound effects out of tones and filtered noise, and lists them in one
 * table. Each recipe opens a Synth of a fixed length in seconds, lays its parts on it with Add at
 * their own start times, and returns it. Recipes share nothing but the note frequencies, so one
 * can be retuned without touching the others, while changing a note constant moves every recipe
 * that uses it. The recipes are local to this file and are reached through the rows of the table,
 * so a new sound needs both a function and a row.
 */
#include "soundgen/SoundTable.hpp"

namespace bw::soundgen {

namespace {

// Equal-tempered notes used below (Hz).
constexpr double C5 = 523.25, E5 = 659.26, G5 = 783.99, C6 = 1046.50, E6 = 1318.51, G6 = 1567.98,
                 C7 = 2093.00;
// A further note follows from 440 * 2^(n / 12), with n the semitones above A4. G4 has n = -2,
// which gives 440 * 0.8909 = 392.00.
constexpr double G4 = 392.00, Fs4 = 369.99, F4 = 349.23, E4 = 329.63, B5 = 987.77, Gs6 = 1661.22,
                 B6 = 1975.53, E7 = 2637.02, D6 = 1174.66;

// Two notes back to back: B5 stops at 0.075 s, exactly where E6 begins, so the ear hears one quick
// upward step. E6 then dies away until 0.415 s, just inside the 0.42 s of the sound.
Synth Coin(std::uint32_t seed) {
    Synth s(0.42, seed);
    s.Add(
        Tone{.start = 0, .length = 0.075, .from = B5, .wave = Wave::Square, .volume = 0.3, .release = 0.004});
    s.Add(
        Tone{.start = 0.075, .length = 0.34, .from = E6, .wave = Wave::Square, .volume = 0.3, .decay = 0.12});
    // A quiet sine an octave above the second note adds shine. It starts together with that note
    // but decays twice as fast, so only the strike is bright.
    s.Add(Tone{
        .start = 0.075, .length = 0.3, .from = 2 * E6, .wave = Wave::Sine, .volume = 0.1, .decay = 0.06});
    return s;
}

Synth ChestOpen(std::uint32_t seed) {
    Synth s(0.95, seed);
    // Hinge creak, then a rising sparkle for what is inside.
    s.Add(Tone{.start = 0,
               .length = 0.34,
               .from = 85,
               .to = 150,
               .wave = Wave::Saw,
               .volume = 0.5,
               .attack = 0.03,
               .release = 0.06,
               .vibratoHz = 13,
               .vibratoDepth = 0.08,
               .formants = {420, 950, 2100}});
    // The lid's knock starts at 0.3 s, under the last 0.04 s of the creak, which joins the two
    // without a gap.
    s.Add(Noise{.start = 0.3, .length = 0.08, .volume = 0.35, .decay = 0.025, .lowFrom = 900});
    // The four notes climb a C major chord and start 0.07 s apart, at 0.36, 0.43, 0.50 and 0.57 s.
    // Each rings for longer than that step, so they pile up into a shimmer.
    const double notes[] = {C6, E6, G6, C7};
    for (int i = 0; i < 4; ++i)
        s.Add(Tone{.start = 0.36 + 0.07 * i,
                   .length = 0.45,
                   .from = notes[i],
                   .wave = Wave::Sine,
                   .volume = 0.28,
                   .decay = 0.16,
                   .tremoloHz = 9,
                   .tremoloDepth = 0.2});
    return s;
}

Synth KeyPickup(std::uint32_t seed) {
    Synth s(0.5, seed);
    // Two clinks of a small metal key: a bright partial plus an inharmonic one.
    for (int i = 0; i < 2; ++i) {
        const double at = 0.11 * i;
        // The second clink is higher, at about E7 after C7, and comes 0.11 s later while the first
        // is still ringing.
        const double base = i == 0 ? 2093 : 2637;
        s.Add(Tone{.start = at,
                   .length = 0.38,
                   .from = base,
                   .wave = Wave::Sine,
                   .volume = 0.3,
                   .attack = 0.001,
                   .decay = 0.09});
        // The factor 2.76 is no whole number, so this partial falls outside the harmonic series
        // and the ear takes it for metal: 2093 Hz gets a partner near 5777 Hz. Rounding it to 3
        // would make the clink sound like a plain musical note.
        s.Add(Tone{.start = at,
                   .length = 0.3,
                   .from = base * 2.76,
                   .wave = Wave::Sine,
                   .volume = 0.12,
                   .attack = 0.001,
                   .decay = 0.04});
        s.Add(Noise{
            .start = at, .length = 0.02, .volume = 0.15, .decay = 0.004, .lowFrom = 9000, .highPass = 3000});
    }
    return s;
}

// Noise whose filter closes from 1400 to 400 Hz gives the scrape of the sole, and a sine dropping
// from 130 to 60 Hz gives the weight. Both are over by 0.12 s.
Synth Footstep(std::uint32_t seed) {
    Synth s(0.13, seed);
    s.Add(Noise{.start = 0, .length = 0.12, .volume = 0.8, .decay = 0.03, .lowFrom = 1400, .lowTo = 400});
    s.Add(Tone{.start = 0,
               .length = 0.1,
               .from = 130,
               .to = 60,
               .wave = Wave::Sine,
               .volume = 0.45,
               .attack = 0.002,
               .decay = 0.03});
    return s;
}

Synth Alarm(std::uint32_t seed) {
    // One second of a rising and falling siren. The pitch wobbles once per second around a whole
    // number of hertz, so the wave ends on a whole cycle and the loop has no seam.
    Synth s(1.0, seed);
    // Attack and release are zero on purpose: a fade at either end would be heard as a dip on each
    // pass of the loop.
    const Tone siren{.start = 0,
                     .length = 1.0,
                     .from = 900,
                     .wave = Wave::Square,
                     .volume = 0.22,
                     .attack = 0,
                     .release = 0,
                     .duty = 0.5,
                     .vibratoHz = 1,
                     .vibratoDepth = 1.0 / 3};
    s.Add(siren);
    // The body is a copy, so it keeps the siren's pitch, wobble and timing and the two voices move
    // together. A change to the siren's pitch reaches both, while wave and volume are set apart.
    Tone body = siren;
    body.wave = Wave::Sine;
    body.volume = 0.3;
    s.Add(body);
    return s;
}

// Three voices an octave apart, at 55, 110 and 220 Hz. A new voice must also finish whole cycles
// within the second: 55 Hz completes 55 of them, but 55.5 Hz would stop half way through one and
// click at the seam. Noise would need blending as well, since its end does not match its start.
Synth LaserHum(std::uint32_t seed) {
    // Whole-number frequencies and modulation rates over one second: a seamless loop.
    Synth s(1.0, seed);
    s.Add(Tone{.start = 0,
               .length = 1.0,
               .from = 55,
               .wave = Wave::Sine,
               .volume = 0.35,
               .attack = 0,
               .release = 0});
    s.Add(Tone{.start = 0,
               .length = 1.0,
               .from = 110,
               .wave = Wave::Saw,
               .volume = 0.18,
               .attack = 0,
               .release = 0,
               .tremoloHz = 6,
               .tremoloDepth = 0.3});
    s.Add(Tone{.start = 0,
               .length = 1.0,
               .from = 220,
               .wave = Wave::Saw,
               .volume = 0.06,
               .attack = 0,
               .release = 0,
               .vibratoHz = 4,
               .vibratoDepth = 0.01});
    return s;
}

// A power-up sweep. The sine starts and ends at twice the pitch of the saw, 320 to 3000 Hz against
// 160 to 1500 Hz, so it stays an octave above and the two fuse into one sound.
Synth LaserOn(std::uint32_t seed) {
    Synth s(0.4, seed);
    s.Add(Tone{.start = 0,
               .length = 0.3,
               .from = 160,
               .to = 1500,
               .wave = Wave::Saw,
               .volume = 0.25,
               .attack = 0.01,
               .release = 0.08});
    s.Add(Tone{.start = 0,
               .length = 0.3,
               .from = 320,
               .to = 3000,
               .wave = Wave::Sine,
               .volume = 0.15,
               .attack = 0.01,
               .release = 0.08});
    // The low tone enters 0.05 s before the sweeps end and fades over the last 0.1 s. Its 110 Hz
    // is the pitch of the middle voice in LaserHum, which lets the hum follow on naturally.
    s.Add(Tone{.start = 0.25, .length = 0.15, .from = 110, .wave = Wave::Saw, .volume = 0.2, .release = 0.1});
    return s;
}

// The reverse of LaserOn: both voices fall, again an octave apart, from the 1500 and 3000 Hz where
// that sweep peaks. They come down to 110 and 220 Hz, the two upper pitches of LaserHum.
Synth LaserOff(std::uint32_t seed) {
    Synth s(0.4, seed);
    s.Add(Tone{.start = 0,
               .length = 0.38,
               .from = 1500,
               .to = 110,
               .wave = Wave::Saw,
               .volume = 0.25,
               .attack = 0.005,
               .decay = 0.2});
    s.Add(Tone{.start = 0,
               .length = 0.38,
               .from = 3000,
               .to = 220,
               .wave = Wave::Sine,
               .volume = 0.12,
               .decay = 0.12});
    return s;
}

// A low saw with a fast, deep vibrato passes through formants to make the creak of the hinge, and
// its pitch climbs as the door swings.
Synth DoorOpen(std::uint32_t seed) {
    Synth s(0.62, seed);
    s.Add(Tone{.start = 0,
               .length = 0.46,
               .from = 70,
               .to = 115,
               .wave = Wave::Saw,
               .volume = 0.5,
               .attack = 0.04,
               .release = 0.08,
               .vibratoHz = 11,
               .vibratoDepth = 0.1,
               .formants = {320, 820, 1800}});
    // The door's stop is a dull noise with a falling sine beneath it. Both start at 0.44 s, so
    // move them together; the creak runs on to 0.46 s and covers the join.
    s.Add(Noise{.start = 0.44, .length = 0.16, .volume = 0.6, .decay = 0.04, .lowFrom = 600});
    s.Add(Tone{.start = 0.44,
               .length = 0.16,
               .from = 90,
               .to = 50,
               .wave = Wave::Sine,
               .volume = 0.45,
               .decay = 0.05});
    return s;
}

Synth GateOpen(std::uint32_t seed) {
    Synth s(1.05, seed);
    // A heavy gate rattling up its rails, then a clank as it stops.
    s.Add(Noise{.start = 0,
                .length = 0.85,
                .volume = 0.6,
                .attack = 0.05,
                .release = 0.1,
                .lowFrom = 350,
                .tremoloHz = 18,
                .tremoloDepth = 0.6});
    // A quiet, steady 55 Hz drone under the rattle gives the gate its mass. It shares the rattle's
    // length and fades, so both stop as the clank hits.
    s.Add(Tone{.start = 0,
               .length = 0.85,
               .from = 55,
               .wave = Wave::Square,
               .volume = 0.08,
               .attack = 0.05,
               .release = 0.1,
               .duty = 0.3});
    s.Add(Tone{.start = 0.85,
               .length = 0.2,
               .from = 523,
               .wave = Wave::Sine,
               .volume = 0.25,
               .attack = 0.001,
               .decay = 0.06});
    // The ratio 1442 / 523 is about 2.76, the same inharmonic spacing as in KeyPickup, but two
    // octaves lower, so it reads as a large piece of metal. All three parts of the clank must keep
    // the same start.
    s.Add(Tone{.start = 0.85,
               .length = 0.2,
               .from = 1442,
               .wave = Wave::Sine,
               .volume = 0.12,
               .attack = 0.001,
               .decay = 0.03});
    s.Add(Noise{.start = 0.85, .length = 0.1, .volume = 0.4, .decay = 0.02, .lowFrom = 2500});
    return s;
}

// A tiny noise tick for the contact and a sine falling from 1800 to 1100 Hz for the travel. The
// downward glide is what tells a press from a release.
Synth ButtonPress(std::uint32_t seed) {
    Synth s(0.08, seed);
    s.Add(
        Noise{.start = 0, .length = 0.02, .volume = 0.3, .decay = 0.004, .lowFrom = 6000, .highPass = 1500});
    s.Add(Tone{.start = 0,
               .length = 0.07,
               .from = 1800,
               .to = 1100,
               .wave = Wave::Sine,
               .volume = 0.4,
               .attack = 0.001,
               .decay = 0.018});
    return s;
}

// The counterpart of ButtonPress: the pitch rises, from 1150 to 1550 Hz, and both parts are
// shorter and quieter than those of the press.
Synth ButtonRelease(std::uint32_t seed) {
    Synth s(0.07, seed);
    s.Add(
        Noise{.start = 0, .length = 0.015, .volume = 0.2, .decay = 0.003, .lowFrom = 6000, .highPass = 1500});
    s.Add(Tone{.start = 0,
               .length = 0.06,
               .from = 1150,
               .to = 1550,
               .wave = Wave::Sine,
               .volume = 0.3,
               .attack = 0.001,
               .decay = 0.014});
    return s;
}

// One recipe serves both directions. With `in` set, the noise filter closes from 4000 to 500 Hz
// while the tone falls from 700 to 250 Hz; otherwise the filter opens over the same range and the
// tone rises from 250 to 800 Hz. Lengths and envelopes are shared, so the two sounds stay a
// matched pair.
Synth Jump(std::uint32_t seed, bool in) {
    Synth s(0.36, seed);
    s.Add(Noise{.start = 0,
                .length = 0.34,
                .volume = 0.45,
                .attack = 0.05,
                .release = 0.15,
                .lowFrom = in ? 4000.0 : 500.0,
                .lowTo = in ? 500.0 : 4000.0});
    s.Add(Tone{.start = 0,
               .length = 0.3,
               .from = in ? 700.0 : 250.0,
               .to = in ? 250.0 : 800.0,
               .wave = Wave::Triangle,
               .volume = 0.3,
               .attack = 0.01,
               .decay = 0.15});
    return s;
}

Synth Fight(std::uint32_t seed) {
    Synth s(0.72, seed);
    // A cartoon scuffle: four thumps of different weight.
    const double low[] = {150, 120, 170, 100};
    for (int i = 0; i < 4; ++i) {
        // Odd thumps come 0.02 s late, which breaks the even beat: the starts are 0, 0.17, 0.30
        // and 0.47 s. The last one ends at 0.59 s, inside the 0.72 s of the sound.
        const double at = 0.15 * i + (i % 2) * 0.02;
        s.Add(
            Noise{.start = at, .length = 0.12, .volume = 0.7, .decay = 0.03, .lowFrom = 2200, .lowTo = 700});
        // Each thump drops to 40 percent of its own starting pitch, so 150 Hz falls to 60 and 100
        // Hz to 40.
        s.Add(Tone{.start = at,
                   .length = 0.12,
                   .from = low[i],
                   .to = low[i] * 0.4,
                   .wave = Wave::Sine,
                   .volume = 0.6,
                   .attack = 0.002,
                   .decay = 0.04});
    }
    return s;
}

// An E major arpeggio with starts 0.06 s apart, so the notes overlap and ring as a chord. The last
// begins at 0.18 s and ends at 0.68 s, inside the 0.75 s.
Synth Star(std::uint32_t seed) {
    Synth s(0.75, seed);
    const double notes[] = {E6, Gs6, B6, E7};
    for (int i = 0; i < 4; ++i) {
        s.Add(Tone{.start = 0.06 * i,
                   .length = 0.5,
                   .from = notes[i],
                   .wave = Wave::Sine,
                   .volume = 0.3,
                   .attack = 0.002,
                   .decay = 0.18});
        // A faint octave above each note that fades sooner and brightens the attack.
        s.Add(Tone{.start = 0.06 * i,
                   .length = 0.3,
                   .from = notes[i] * 2,
                   .wave = Wave::Triangle,
                   .volume = 0.06,
                   .attack = 0.002,
                   .decay = 0.08});
    }
    return s;
}

// Everything fits in 0.03 s, so the attacks are only half a millisecond; a longer rise would use
// up much of the noise burst, which lasts 0.01 s, and blunt the click.
Synth Click(std::uint32_t seed) {
    Synth s(0.035, seed);
    s.Add(Tone{.start = 0,
               .length = 0.03,
               .from = 2000,
               .to = 1500,
               .wave = Wave::Sine,
               .volume = 0.4,
               .attack = 0.0005,
               .decay = 0.006});
    s.Add(Noise{.start = 0,
                .length = 0.01,
                .volume = 0.2,
                .attack = 0.0005,
                .decay = 0.002,
                .lowFrom = 8000,
                .highPass = 2000});
    return s;
}

// Noise alone, with no pitch: the filter opens from 800 to 5000 Hz to suggest a hand rushing past.
// The rise of 0.06 s and the fade of 0.14 s leave just 0.05 s between them, so the sound never
// settles into a steady hiss.
Synth Swipe(std::uint32_t seed) {
    Synth s(0.26, seed);
    s.Add(Noise{.start = 0,
                .length = 0.25,
                .volume = 0.5,
                .attack = 0.06,
                .release = 0.14,
                .lowFrom = 800,
                .lowTo = 5000,
                .highPass = 300});
    return s;
}

// A C major arpeggio through five notes, with starts from 0 to 0.36 s in steps of 0.09 s.
Synth Revive(std::uint32_t seed) {
    Synth s(0.95, seed);
    const double notes[] = {C5, E5, G5, C6, E6};
    for (int i = 0; i < 5; ++i)
        s.Add(Tone{.start = 0.09 * i,
                   .length = 0.5,
                   .from = notes[i],
                   .wave = Wave::Triangle,
                   .volume = 0.3,
                   .attack = 0.01,
                   .decay = 0.2,
                   .vibratoHz = 6,
                   .vibratoDepth = 0.006});
    // A soft C6 swells in after the last note has started and holds the chord together. It ends at
    // 0.95 s, the full length of the sound, so a longer note needs a longer Synth.
    s.Add(Tone{.start = 0.4,
               .length = 0.55,
               .from = C6,
               .wave = Wave::Sine,
               .volume = 0.2,
               .attack = 0.15,
               .release = 0.25});
    return s;
}

Synth Win(std::uint32_t seed) {
    Synth s(1.45, seed);
    // The run starts a note every 0.12 s, and each lasts 0.11 s, so a gap of 0.01 s keeps them
    // apart. The last ends at 0.47 s, shortly before the chord at 0.5 s.
    const double run[] = {G4, C5, E5, G5};
    for (int i = 0; i < 4; ++i)
        s.Add(Tone{.start = 0.12 * i,
                   .length = 0.11,
                   .from = run[i],
                   .wave = Wave::Square,
                   .volume = 0.2,
                   .release = 0.02,
                   .duty = 0.25});
    // The held chord at the end, with a little vibrato.
    for (double note : {C6, E5, G5})
        s.Add(Tone{.start = 0.5,
                   .length = 0.9,
                   .from = note,
                   .wave = Wave::Square,
                   .volume = 0.14,
                   .attack = 0.01,
                   .release = 0.35,
                   .duty = 0.25,
                   .vibratoHz = 5,
                   .vibratoDepth = 0.008});
    // C5 in a rounder wave is the root under the chord. It shares the chord's start, length and
    // release, so all four voices end together.
    s.Add(Tone{
        .start = 0.5, .length = 0.9, .from = C5, .wave = Wave::Triangle, .volume = 0.25, .release = 0.35});
    return s;
}

// Four notes step down a semitone at a time, from G4 to E4, in the manner of a sad trombone.
Synth Lose(std::uint32_t seed) {
    Synth s(1.5, seed);
    const double notes[] = {G4, Fs4, F4, E4};
    for (int i = 0; i < 4; ++i) {
        // The first three notes last 0.28 s of their 0.3 s step. The final one starts at 0.9 s and
        // is held for 0.6 s, up to the 1.5 s end, with a vibrato and a slow fade that the others
        // lack.
        const bool last = i == 3;
        s.Add(Tone{.start = 0.3 * i,
                   .length = last ? 0.6 : 0.28,
                   .from = notes[i],
                   .wave = Wave::Saw,
                   .volume = 0.15,
                   .attack = 0.02,
                   .release = last ? 0.3 : 0.05,
                   .vibratoHz = last ? 5.0 : 0.0,
                   .vibratoDepth = last ? 0.02 : 0.0,
                   .formants = {600, 1000, 0}});
        // A triangle doubles the saw at the same pitch and twice its volume, which fills out the
        // thin, nasal voice. Both need the same timing or the notes blur.
        s.Add(Tone{.start = 0.3 * i,
                   .length = last ? 0.6 : 0.28,
                   .from = notes[i],
                   .wave = Wave::Triangle,
                   .volume = 0.3,
                   .attack = 0.02,
                   .release = last ? 0.3 : 0.05});
    }
    return s;
}

// G6 and D6 alternate every 0.15 s. Each beep lasts 0.12 s, and the 0.03 s of silence after it
// keeps them separate and urgent.
Synth CameraAlert(std::uint32_t seed) {
    Synth s(0.62, seed);
    for (int i = 0; i < 4; ++i)
        s.Add(Tone{.start = 0.15 * i,
                   .length = 0.12,
                   .from = i % 2 == 0 ? G6 : D6,
                   .wave = Wave::Square,
                   .volume = 0.25,
                   .attack = 0.003,
                   .release = 0.02});
    return s;
}

Synth GuardHuh(std::uint32_t seed) {
    Synth s(0.5, seed);
    // A breathy "h" and a short "uh" whose pitch rises like a question.
    s.Add(Noise{.start = 0,
                .length = 0.09,
                .volume = 0.25,
                .attack = 0.02,
                .release = 0.04,
                .lowFrom = 2500,
                .highPass = 700});
    // The voice enters at 0.06 s while the breath still sounds until 0.09 s, so the two run
    // together as one syllable. The glide from 140 to 235 Hz makes the question; a falling pitch
    // would sound like a statement.
    s.Add(Tone{.start = 0.06,
               .length = 0.38,
               .from = 140,
               .to = 235,
               .wave = Wave::Saw,
               .volume = 0.6,
               .attack = 0.04,
               .release = 0.12,
               .vibratoHz = 7,
               .vibratoDepth = 0.01,
               .formants = {640, 1190, 2600}});
    return s;
}

}  // namespace

// The table is built on the first call and kept for the rest of the program, so callers may hold
// on to the reference.
const std::vector<SoundRecipe>& SoundTable::All() {
    // The flag after the name is true for alarm and laser_hum, the two recipes whose end runs into
    // their start. Setting it on another row needs a recipe built that way. Jump takes a second
    // argument, so its two rows wrap it in lambdas that fix the direction.
    static const std::vector<SoundRecipe> table = {
        {"coin", false, 0.7, Coin},
        {"chest_open", false, 0.8, ChestOpen},
        {"key_pickup", false, 0.7, KeyPickup},
        {"footstep", false, 0.6, Footstep},
        {"alarm", true, 0.6, Alarm},
        {"laser_hum", true, 0.5, LaserHum},
        {"laser_on", false, 0.7, LaserOn},
        {"laser_off", false, 0.7, LaserOff},
        {"door_open", false, 0.8, DoorOpen},
        {"gate_open", false, 0.8, GateOpen},
        {"button_press", false, 0.7, ButtonPress},
        {"button_release", false, 0.6, ButtonRelease},
        {"jump_in", false, 0.7, [](std::uint32_t seed) { return Jump(seed, true); }},
        {"jump_out", false, 0.7, [](std::uint32_t seed) { return Jump(seed, false); }},
        {"fight", false, 0.85, Fight},
        {"star", false, 0.7, Star},
        {"click", false, 0.6, Click},
        {"swipe", false, 0.6, Swipe},
        {"revive", false, 0.75, Revive},
        {"win", false, 0.8, Win},
        {"lose", false, 0.8, Lose},
        {"camera_alert", false, 0.7, CameraAlert},
        {"guard_huh", false, 0.8, GuardHuh},
    };
    return table;
}

}  // namespace bw::soundgen
