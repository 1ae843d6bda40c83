// Effects and tunes from the ".sounds" manifests.
#include <lame/lame.h>

#include <mutex>

#include "../Steps.h"
#include "Synthesiser.h"

namespace bake {
namespace {

using Samples = std::vector<std::int16_t>;

// Builds a mono 16-bit PCM file in memory. The second field counts all that follows the first
// eight bytes: 36 header bytes plus two for each sample, so 22050 samples give 44136.
Bytes wavFile(const Samples& samples) {
    Bytes file;
    const auto put = [&](std::size_t value, int size) {
        // Lowest byte first, as RIFF wants it: 44100 in four bytes is 44 AC 00 00.
        for (int i = 0; i < size; ++i) file += char(value >> (8 * i));
    };
    constexpr std::size_t kPcm = 1, kChannels = 1, kSampleBytes = 2, kFormatBytes = 16, kBytesBeforeSamples = 36;
    file += "RIFF";
    put(kBytesBeforeSamples + samples.size() * kSampleBytes, 4);
    file += "WAVEfmt ";
    put(kFormatBytes, 4);
    put(kPcm, 2);
    put(kChannels, 2);
    put(kSampleRate, 4);
    put(kSampleRate * kSampleBytes, 4);
    put(kSampleBytes, 2);
    put(kSampleBytes * 8, 2);
    file += "data";
    put(samples.size() * kSampleBytes, 4);
    for (const std::int16_t sample : samples) put(std::uint16_t(sample), 2);
    return file;
}

Bytes mp3File(const Samples& samples) {
    constexpr int kKilobits = 56, kFastQuality = 7;
    constexpr std::size_t kFlushRoom = 16384;
    // The encoder fills shared tables whenever it starts.
    static std::mutex encoderMutex;
    // Held until the function returns, so encodings run one after another. The encoder below is
    // declared later and so closed first, still under the lock, even when a throw leaves the
    // function.
    const std::lock_guard lock(encoderMutex);

    const std::unique_ptr<lame_global_flags, int (*)(lame_t)> lame(lame_init(), lame_close);
    lame_set_in_samplerate(lame.get(), kSampleRate);
    lame_set_out_samplerate(lame.get(), kSampleRate);
    lame_set_num_channels(lame.get(), 1);
    lame_set_brate(lame.get(), kKilobits);
    lame_set_quality(lame.get(), kFastQuality);
    lame_set_bWriteVbrTag(lame.get(), 0);
    if (lame_init_params(lame.get()) < 0) throw std::runtime_error("the MP3 encoder does not start");

    std::vector<unsigned char> out(samples.size() * 2 + kFlushRoom);
    // With one channel there is no right side to encode; the call still takes two pointers, so
    // both get the same samples.
    const int body = lame_encode_buffer(lame.get(), samples.data(), samples.data(), int(samples.size()), out.data(),
                                        int(out.size()));
    // A negative count is an error code, and must not become an offset into the buffer. The flush
    // writes the frames that the encoder still holds straight after the body.
    const int tail = body < 0 ? -1 : lame_encode_flush(lame.get(), out.data() + body, int(out.size()) - body);
    if (tail < 0) throw std::runtime_error("the MP3 encoder failed");
    return {out.begin(), out.begin() + body + tail};
}

// Returns one file for each output, in the order of the outputs. The layers are played once for
// all of them, and the slow MP3 encoding is done at the first .mp3 and reused.
std::vector<Bytes> soundFiles(const Recipe& recipe) {
    const Samples samples = synthesise(recipe.layers);
    std::vector<Bytes> files;
    Bytes mp3;
    for (const auto& output : recipe.outputs) {
        if (output.ends_with(".wav"))
            files.push_back(wavFile(samples));
        else if (output.ends_with(".mp3"))
            files.push_back(mp3.empty() ? mp3 = mp3File(samples) : mp3);
        else
            throw std::invalid_argument(output + " should end in .wav or .mp3");
    }
    return files;
}

}  // namespace

void planSounds(Plan& plan) {
    for (const Tree& tree : plan.trees())
        for (const auto& file : filesUnder(tree.source, ".sounds"))
            for (const Recipe& recipe : readManifest(file)) {
                Job job = recipe.job(tree);
                // Captured by value, since the recipe ends with the loop while the plan keeps the
                // job.
                job.make = [recipe] { return soundFiles(recipe); };
                plan.add(std::move(job));
            }
}

}  // namespace bake
