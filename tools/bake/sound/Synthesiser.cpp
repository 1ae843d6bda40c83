/*
 * Turns the written notes of a sound into 16-bit samples by adding up sine waves and filtered
 * noise. Each layer is read word by word into timed notes, and each note is added to one shared
 * buffer of doubles that grows as later notes need it. Only when all layers are in is the sum
 * squeezed into the sample range, so the order of the layers hardly matters to the loudness. The
 * noise is computed from a note's start, which makes the same input give the same sound again.
 */
#include "Synthesiser.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bake {
namespace {

// A sine at a multiple of the note's pitch: ratio 2.76 on a 440 Hz note sounds at 1214.4 Hz.
struct Partial {
    double ratio, level;
};

struct Instrument {
    std::string_view name;
    Partial partials[3];
    double noise;    ///< level of noise, low-passed at the note's pitch
    double attack;   ///< seconds
    double decay;    ///< how many times the level falls by e in a second
    double release;  ///< seconds that it rings on after the note
};

// Rows with {} for partials have three of level 0 and sound by noise alone. Attack and release
// must stay above 0, because play() divides by both.
constexpr Instrument kInstruments[] = {
    {"pluck", {{1, 1}, {2, 0.45}, {3, 0.22}}, 0, 0.003, 5, 0.25},
    {"flute", {{1, 1}, {2, 0.18}, {3, 0.06}}, 0.04, 0.05, 0.4, 0.08},
    {"horn", {{1, 0.8}, {2, 0.6}, {3, 0.4}}, 0, 0.03, 0.8, 0.08},
    {"drone", {{1, 0.8}, {1.004, 0.5}, {2, 0.25}}, 0, 0.25, 0.1, 0.3},
    {"bell", {{1, 1}, {2.76, 0.4}, {5.4, 0.15}}, 0, 0.002, 6, 0.4},
    {"drum", {{1, 1.2}, {1.6, 0.4}, {2.3, 0.2}}, 1.5, 0.002, 18, 0.1},
    {"hit", {}, 2.5, 0.001, 22, 0.05},
    {"wind", {}, 2.5, 0.12, 1.2, 0.2},
};

/// "A4" is 440 Hz; "F#3" and "Bb2" are sharp and flat.
double pitch(const std::string& note, double transpose) {
    // A letter's index is its semitone above C, with spaces for the black keys: C is 0, E 4, F 5,
    // A 9.
    constexpr std::string_view kScale = "C D EF G A B";
    const auto step = note.size() < 2 ? kScale.npos : kScale.find(note[0]);
    if (step == kScale.npos) throw std::invalid_argument("'" + note + "' is not a note");
    const int accidental = (note[1] == '#') - (note[1] == 'b');
    // A4 gives 9 + 48 = 57, the reference; F#3 gives 5 + 1 + 36 = 42, fifteen semitones lower,
    // about 185 Hz.
    const double semitone = double(step) + accidental + 12 * toNumber(note.substr(accidental == 0 ? 1 : 2));
    constexpr int kConcertA = 57;
    return 440 * std::exp2((semitone + transpose - kConcertA) / 12);
}

struct Note {
    double start, length, hertz;
    double slide;  ///< semitones that the pitch moves over the note
    double gain;
};

void play(const Instrument& instrument, const Note& note, std::vector<double>& mix) {
    const auto first = std::size_t(note.start * kSampleRate);
    const auto count = std::size_t((note.length + instrument.release) * kSampleRate);
    mix.resize(std::max(mix.size(), first + count));
    // Taken after the resize, which may move the buffer.
    double* const out = mix.data() + first;

    // Factors for one sample: fade multiplies up to e^-decay over a second. The glide is spread
    // over the release as well, so a slide of 12 reaches the octave when the release ends.
    const double fade = std::exp(-instrument.decay / kSampleRate), glide = std::exp2(note.slide / 12 / double(count));
    double phase = 0, turn = 2 * std::numbers::pi * note.hertz / kSampleRate, level = note.gain, hiss = 0;
    auto chance = std::uint32_t(first + 1);
    for (std::size_t i = 0; i < count; ++i, phase += turn, turn *= glide, level *= fade) {
        chance = chance * 1664525 + 1013904223;
        // A one-pole low-pass whose cutoff follows the pitch: at 440 Hz turn is about 0.125, so
        // hiss moves about 0.11 of the way to each new random value.
        hiss += (std::int32_t(chance) / 2147483648.0 - hiss) * turn / (turn + 1);
        double value = instrument.noise * hiss;
        for (const Partial& partial : instrument.partials) value += partial.level * std::sin(phase * partial.ratio);
        const double time = double(i) / kSampleRate;
        if (time < instrument.attack) value *= time / instrument.attack;
        if (time > note.length) value *= 1 - (time - note.length) / instrument.release;
        out[i] += value * level;
    }
}

// With a beat of 0.1, "A4:3 - C4" plays A4 at 0 for 0.3 seconds, rests for one beat and plays C4
// at 0.4. Bars "|" take no time. A negative "at" counts as 0, since play() turns the start into an
// unsigned index.
void playLayer(const std::string& name, const Scope& scope, std::vector<double>& mix) {
    const auto instrument = std::ranges::find(kInstruments, name, &Instrument::name);
    if (instrument == std::end(kInstruments)) throw std::invalid_argument("there is no instrument '" + name + "'");
    const auto notes = words(scope.expand("$notes"));
    double time = std::max(scope.number("at", 0), 0.0);
    for (int round = 0; round < scope.number("times", 1); ++round)
        for (const auto& word : notes) {
            if (word == "|") continue;
            const auto parts = split(word, ':');
            const double length = scope.number("beat", 0.1) * (parts.size() > 1 ? toNumber(parts[1]) : 1);
            if (length <= 0) throw std::invalid_argument("'" + word + "' has no length");
            if (parts[0] != "-")
                play(*instrument,
                     {time, length, pitch(parts[0], scope.number("key", 0)), scope.number("slide", 0),
                      scope.number("gain", 0.3)},
                     mix);
            time += length;
        }
}

}  // namespace

std::vector<std::int16_t> synthesise(const std::vector<Layer>& layers) {
    Scope first;
    first.setAll(layers.front().parameters);
    std::vector<double> mix;
    for (const Layer& layer : layers) {
        // The players share the beat and the key of the first; the rest is each one's own.
        Scope scope(&first);
        // Set before the layer's own parameters, which may replace them; otherwise a layer without
        // a gain would take that of the first.
        scope.setAll({{"at", "0"}, {"times", "1"}, {"slide", "0"}, {"gain", "0.3"}});
        scope.setAll(layer.parameters);
        playLayer(layer.name, scope, mix);
    }
    std::vector<std::int16_t> samples;
    samples.reserve(mix.size());
    // tanh keeps any sum within -1 to 1, so loud mixes are rounded off instead of overflowing: 0.3
    // becomes 9545 and 2 becomes 31588.
    for (const double value : mix) samples.push_back(std::int16_t(std::tanh(value) * INT16_MAX));
    return samples;
}

}  // namespace bake
