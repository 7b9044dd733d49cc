#include "soundgen/MusicTable.hpp"

#include <cmath>
#include <initializer_list>

namespace bw::soundgen {

namespace {

constexpr double kBeat = 0.5;         // 120 beats a minute
constexpr double kLoop = 32 * kBeat;  // eight bars of four
constexpr double kTail = 2.0;         // the longest ring past the loop's end

double Hz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// MIDI note numbers.
constexpr int A2 = 45, C3 = 48, D3 = 50, E3 = 52, F3 = 53, G3 = 55, A3 = 57, B3 = 59, C4 = 60, D4 = 62,
              E4 = 64, F4 = 65, G4 = 67, A4 = 69, B4 = 71, C5 = 72, D5 = 74, E5 = 76, G5 = 79, Gs3 = 56,
              Gs4 = 68, Ds4 = 63;

struct Chord {
    int root;      // bass note
    int tones[3];  // pad notes
};

// A soft plucked note: a triangle with a touch of sine an octave up.
void Pluck(Synth& s, double at, int note, double volume, double decay = 0.18) {
    s.Add(Tone{.start = at,
               .length = decay * 5,
               .from = Hz(note),
               .wave = Wave::Triangle,
               .volume = volume,
               .attack = 0.004,
               .decay = decay,
               .release = 0.05});
    s.Add(Tone{.start = at,
               .length = decay * 3,
               .from = 2 * Hz(note),
               .wave = Wave::Sine,
               .volume = volume * 0.25,
               .attack = 0.003,
               .decay = decay * 0.5,
               .release = 0.03});
}

// A bell for melodies: sine partials that die away.
void Bell(Synth& s, double at, int note, double volume) {
    const double f = Hz(note);
    s.Add(Tone{.start = at,
               .length = 1.4,
               .from = f,
               .wave = Wave::Sine,
               .volume = volume,
               .attack = 0.002,
               .decay = 0.35,
               .release = 0.1});
    s.Add(Tone{.start = at,
               .length = 0.8,
               .from = f * 2.0,
               .wave = Wave::Sine,
               .volume = volume * 0.3,
               .attack = 0.002,
               .decay = 0.15,
               .release = 0.05});
    s.Add(Tone{.start = at,
               .length = 0.4,
               .from = f * 3.01,
               .wave = Wave::Sine,
               .volume = volume * 0.12,
               .attack = 0.001,
               .decay = 0.06,
               .release = 0.03});
}

// A slow swelling chord that holds for `length` and fades on past it.
void Pad(Synth& s, double at, double length, const int (&tones)[3], double volume) {
    for (int note : tones) {
        s.Add(Tone{.start = at,
                   .length = length + 0.8,
                   .from = Hz(note),
                   .wave = Wave::Triangle,
                   .volume = volume,
                   .attack = 0.6,
                   .release = 0.9,
                   .tremoloHz = 3,
                   .tremoloDepth = 0.15});
        s.Add(Tone{.start = at,
                   .length = length + 0.8,
                   .from = Hz(note) * 1.003,  // a slow beat against the first voice
                   .wave = Wave::Saw,
                   .volume = volume * 0.25,
                   .attack = 0.8,
                   .release = 0.9,
                   .formants = {500, 1100, 0}});
    }
}

void Brush(Synth& s, double at, double volume) {
    s.Add(Noise{.start = at,
                .length = 0.12,
                .volume = volume,
                .attack = 0.003,
                .decay = 0.035,
                .lowFrom = 9000,
                .highPass = 3500});
}

// The calm tune of a level: a creeping pizzicato bass, a soft pad and a sparse bell line in A minor.
Synth LevelLoop(std::uint32_t seed) {
    Synth s(kLoop + kTail, seed);
    const Chord chords[4] = {
        {A2, {A3, C4, E4}}, {F3 - 12, {F3, A3, C4}}, {D3, {D4, F4, A3}}, {E3 - 12, {Gs3, B3, E4}}};
    for (int c = 0; c < 4; ++c) {
        const double bar = c * 8 * kBeat;
        Pad(s, bar, 8 * kBeat, chords[c].tones, 0.045);
        // Bass on one and three, a creeping step before each next chord.
        const int root = chords[c].root;
        const int steps[8] = {root, 0, root + 7, 0, root, 0, root + 7, root + 5};
        for (int b = 0; b < 8; ++b)
            if (steps[b] != 0) Pluck(s, bar + b * kBeat, steps[b], b % 2 == 0 ? 0.5 : 0.32);
        for (int b = 1; b < 8; b += 2) Brush(s, bar + b * kBeat, 0.05);
    }
    // The bell line: (beat, note).
    const std::initializer_list<std::pair<double, int>> melody = {
        {2, E5},    {3, C5},    {3.5, B4}, {4, A4},    {6.5, C5}, {7, B4},    {10, F4},
        {11, A4},   {11.5, C5}, {12, A4},  {18, D5},   {19, C5},  {19.5, A4}, {20, F4},
        {22.5, A4}, {26, E5},   {27, D5},  {27.5, B4}, {28, Gs4}, {30, B4},   {31, E4}};
    for (const auto& [beat, note] : melody) Bell(s, beat * kBeat, note, 0.16);
    return std::move(s.WrapAround(kLoop));
}

// Laid over the level loop while a guard chases: a driving low ostinato, ticking hats, a thump on
// every bar and a rising string drone. Same length and chords as the level loop, so it runs in step.
Synth TensionLayer(std::uint32_t seed) {
    Synth s(kLoop + kTail, seed);
    const int roots[4] = {A2 + 12, F3, D3, E3};
    for (int c = 0; c < 4; ++c) {
        const double bar = c * 8 * kBeat;
        for (int e = 0; e < 16; ++e) {
            const int note = roots[c] + (e % 4 == 3 ? 7 : 0);
            s.Add(Tone{.start = bar + e * kBeat / 2,
                       .length = 0.22,
                       .from = Hz(note),
                       .wave = Wave::Square,
                       .volume = e % 2 == 0 ? 0.2 : 0.13,
                       .attack = 0.003,
                       .decay = 0.07,
                       .release = 0.03,
                       .duty = 0.3,
                       .formants = {700, 1400, 0}});
        }
        for (int t = 0; t < 32; ++t)
            s.Add(Noise{.start = bar + t * kBeat / 4,
                        .length = 0.05,
                        .volume = t % 4 == 2 ? 0.09 : 0.045,
                        .attack = 0.001,
                        .decay = 0.012,
                        .lowFrom = 11000,
                        .highPass = 6000});
        for (int b = 0; b < 2; ++b)
            s.Add(Tone{.start = bar + b * 4 * kBeat,
                       .length = 0.5,
                       .from = 110,
                       .to = 45,
                       .wave = Wave::Sine,
                       .volume = 0.5,
                       .attack = 0.002,
                       .decay = 0.16});
        s.Add(Tone{.start = bar,
                   .length = 8 * kBeat + 0.4,
                   .from = Hz(roots[c] + 12),
                   .to = Hz(roots[c] + 13),
                   .wave = Wave::Saw,
                   .volume = 0.1,
                   .attack = 1.5,
                   .release = 0.4,
                   .vibratoHz = 6,
                   .vibratoDepth = 0.006,
                   .formants = {600, 1250, 2400}});
    }
    return std::move(s.WrapAround(kLoop));
}

// The moment an alarm goes up: a stabbed diminished chord over a falling boom and a crash.
Synth AlarmStinger(std::uint32_t seed) {
    Synth s(1.8, seed);
    for (int note : {A3, C4, Ds4, A4})
        s.Add(Tone{.start = 0,
                   .length = 1.2,
                   .from = Hz(note),
                   .wave = Wave::Saw,
                   .volume = 0.22,
                   .attack = 0.01,
                   .decay = 0.35,
                   .release = 0.2,
                   .vibratoHz = 5,
                   .vibratoDepth = 0.004,
                   .formants = {650, 1300, 2600}});
    s.Add(Tone{.start = 0,
               .length = 1.4,
               .from = 220,
               .to = 45,
               .wave = Wave::Sine,
               .volume = 0.6,
               .attack = 0.003,
               .decay = 0.4,
               .release = 0.3});
    s.Add(Noise{.start = 0,
                .length = 1.6,
                .volume = 0.35,
                .attack = 0.002,
                .decay = 0.3,
                .release = 0.3,
                .lowFrom = 7000,
                .lowTo = 1500});
    return s;
}

// Results, won: a bell arpeggio up to a warm C major chord.
Synth WinPhrase(std::uint32_t seed) {
    Synth s(2.8, seed);
    const int notes[] = {C5 - 12, E4, G4, C5, E5, G5};
    for (int i = 0; i < 6; ++i) Bell(s, 0.12 * i, notes[i], 0.2);
    const int chord[3] = {C4, E4, G4};
    Pad(s, 0.6, 1.4, chord, 0.08);
    Pluck(s, 0.6, C3, 0.5, 0.4);
    return s;
}

// Results, lost: a slow falling line settling on A minor.
Synth LosePhrase(std::uint32_t seed) {
    Synth s(3.0, seed);
    const int notes[] = {E4, D4, C4, B3};
    for (int i = 0; i < 4; ++i)
        s.Add(Tone{.start = 0.35 * i,
                   .length = 0.55,
                   .from = Hz(notes[i]),
                   .to = Hz(notes[i]) * 0.985,
                   .wave = Wave::Triangle,
                   .volume = 0.3,
                   .attack = 0.03,
                   .release = 0.2,
                   .vibratoHz = 5,
                   .vibratoDepth = 0.01});
    const int chord[3] = {A3, C4, E4};
    Pad(s, 1.4, 1.0, chord, 0.08);
    Pluck(s, 1.4, A2, 0.5, 0.5);
    return s;
}

// The main menu: an easy-going tune in C major, bouncing bass, pad and bells.
Synth MenuTheme(std::uint32_t seed) {
    Synth s(kLoop + kTail, seed);
    const Chord chords[4] = {
        {C3, {C4, E4, G4}}, {A2, {A3, C4, E4}}, {F3 - 12, {F3, A3, C4}}, {G3 - 12, {G3, B3, D4}}};
    for (int c = 0; c < 4; ++c) {
        const double bar = c * 8 * kBeat;
        Pad(s, bar, 8 * kBeat, chords[c].tones, 0.04);
        for (int b = 0; b < 8; ++b) {
            const int root = chords[c].root + 12;
            Pluck(s, bar + b * kBeat, b % 2 == 0 ? root : root + 7, b % 2 == 0 ? 0.42 : 0.26, 0.12);
            Brush(s, bar + b * kBeat + kBeat / 2, 0.035);
        }
    }
    const std::initializer_list<std::pair<double, int>> melody = {
        {0, E5},  {1, G5},  {2, E5},  {3, D5},  {3.5, C5}, {5, D5},       {6, E5},  {8, C5},
        {9, E5},  {10, A4}, {12, C5}, {14, B4}, {16, A4},  {17, C5},      {18, F4}, {19, A4},
        {20, C5}, {22, D5}, {24, B4}, {25, D5}, {26, G5},  {27, F4 + 12}, {28, D5}, {30, B4}};
    for (const auto& [beat, note] : melody) Bell(s, beat * kBeat, note, 0.15);
    return std::move(s.WrapAround(kLoop));
}

constexpr double kAmbience = 8.0;
constexpr double kAmbienceBlend = 1.0;  // the loop's end blends into its start over this long

// The tone of a quiet indoor room: dark noise with a slow breath and a little air.
Synth RoomTone(std::uint32_t seed) {
    Synth s(kAmbience + kAmbienceBlend, seed);
    s.Add(Noise{.start = 0,
                .length = kAmbience + kAmbienceBlend,
                .volume = 0.9,
                .attack = kAmbienceBlend,
                .release = kAmbienceBlend,
                .lowFrom = 260,
                .tremoloHz = 0.25,
                .tremoloDepth = 0.3});
    s.Add(Noise{.start = 0,
                .length = kAmbience + kAmbienceBlend,
                .volume = 0.12,
                .attack = kAmbienceBlend,
                .release = kAmbienceBlend,
                .lowFrom = 5000,
                .highPass = 2500});
    return std::move(s.WrapAround(kAmbience));
}

// Machinery somewhere in the building: mains hum and its harmonics over a low rumble.
Synth DistantHum(std::uint32_t seed, double mains) {
    Synth s(kAmbience + kAmbienceBlend, seed);
    for (int h = 1; h <= 3; ++h)
        // Whole cycles over the loop, so the hum itself needs no blending.
        s.Add(Tone{.start = 0,
                   .length = kAmbience,
                   .from = mains * h,
                   .wave = Wave::Sine,
                   .volume = 0.3 / h,
                   .attack = 0,
                   .release = 0,
                   .tremoloHz = 0.5 * h,
                   .tremoloDepth = 0.25});
    s.Add(Noise{.start = 0,
                .length = kAmbience + kAmbienceBlend,
                .volume = 0.6,
                .attack = kAmbienceBlend,
                .release = kAmbienceBlend,
                .lowFrom = 120});
    return std::move(s.WrapAround(kAmbience));
}

}  // namespace

const std::vector<SoundRecipe>& MusicTable::All() {
    static const std::vector<SoundRecipe> table = {
        {"music_level", true, 0.42, LevelLoop},
        {"music_tension", true, 0.5, TensionLayer},
        {"music_alarm", false, 0.5, AlarmStinger},
        {"music_win", false, 0.5, WinPhrase},
        {"music_lose", false, 0.5, LosePhrase},
        {"music_menu", true, 0.45, MenuTheme},
        {"ambience_room", true, 0.5, RoomTone},
        {"ambience_hum", true, 0.5, [](std::uint32_t seed) { return DistantHum(seed, 50); }},
        {"ambience_vent", true, 0.5, [](std::uint32_t seed) { return DistantHum(seed, 30); }},
    };
    return table;
}

}  // namespace bw::soundgen
