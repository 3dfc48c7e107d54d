/*
 * Turns a wave into things a developer can inspect: a 16-bit WAV file, a list of frequency
 * magnitudes, or a PNG with the waveforms above a spectrogram. The picture is 1024 columns wide
 * whatever the sound's length, so each column stands for an equal share of the frames. For the
 * spectrogram, each column's window goes through the same public spectrum function that callers
 * can use, which weights the samples and runs the Fourier transform. No state is kept between
 * calls.
 */
#include "art/sounds/SoundSheet.h"

#include "art/sounds/Dsp.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <fstream>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace Art {

namespace {

constexpr int Width = 1024;
constexpr int WaveHeight = 160; ///< per channel
constexpr int SpectrumHeight = 256;
// Frames per transform. Both are powers of two, so halving one reaches the other and Spectrum
// never shortens a window. A sound of 10000 frames gets 512, since sixteen windows of 1024 would
// exceed it.
constexpr size_t LongestWindow = 2048, ShortestWindow = 256;
constexpr float LowestHz = 30, HighestHz = 20000, FloorDb = -90;

// In-place radix-2 transform; the length must be a power of two, which Spectrum ensures.
void Fft(std::vector<std::complex<float>>& data) {
    size_t n = data.size();
    // Here j follows i with its bits reversed: for n = 8, i = 3 meets j = 6. Swapping only when i
    // < j keeps a pair from being swapped back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(data[i], data[j]);
    }
    // Each pass joins neighbouring transforms of half the length into one, which relies on the
    // reordering above.
    for (size_t length = 2; length <= n; length <<= 1) {
        std::complex<float> root = std::polar(1.0f, -TwoPi / float(length));
        for (size_t i = 0; i < n; i += length) {
            std::complex<float> w = 1;
            for (size_t k = 0; k < length / 2; ++k, w *= root) {
                std::complex<float> even = data[i + k], odd = data[i + k + length / 2] * w;
                data[i + k] = even + odd;
                data[i + k + length / 2] = even - odd;
            }
        }
    }
}

// Three bytes with no padding, because the pixel array goes to the PNG writer as it is.
struct Rgb {
    unsigned char R, G, B;
};

/// Dark blue through magenta and orange to pale yellow.
Rgb Heat(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    auto channel = [](float v) { return static_cast<unsigned char>(std::clamp(v, 0.0f, 1.0f) * 255); };
    return {channel(1.6f * t - 0.1f), channel(t * t * 1.3f),
            channel(0.35f + 0.9f * t - 1.4f * t * t + t * t * t * 0.9f)};
}

} // namespace

std::vector<float> Spectrum(const Wave& wave, size_t first, size_t count) {
    // A count of 1000 gives n = 512; a count of 0 or 1 gives an empty result.
    size_t n = 1;
    while (n * 2 <= count) n *= 2;
    std::vector<std::complex<float>> data(n);
    size_t channels = size_t(wave.Channels), frames = wave.Frames();
    for (size_t i = 0; i < n; ++i) {
        float hann = 0.5f - 0.5f * std::cos(TwoPi * float(i) / float(n));
        size_t frame = first + i;
        // Frames past the end count as silence.
        data[i] = frame < frames ? wave.Samples[frame * channels] * hann : 0.0f;
    }
    Fft(data);
    std::vector<float> magnitude(n / 2);
    // A sine's energy is split between two mirrored bins and the Hann window averages one half, so
    // its bin sums to n / 4. The upper half only mirrors the lower for real input.
    for (size_t i = 0; i < n / 2; ++i) magnitude[i] = std::abs(data[i]) * 4 / float(n); // a full-scale sine reads 1
    return magnitude;
}

bool WriteWav(const Wave& wave, const std::filesystem::path& path) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    // Bytes go out in memory order, which matches the format's little-endian fields on a
    // little-endian machine.
    auto put32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t dataBytes = uint32_t(wave.Samples.size() * 2);
    out.write("RIFF", 4);
    // The 36 counts the header bytes after this field: 4 for WAVE, 24 for the format chunk and 8
    // for the data chunk's head.
    put32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(16);
    put16(1);
    put16(uint16_t(wave.Channels));
    put32(uint32_t(wave.SampleRate));
    put32(uint32_t(wave.SampleRate * wave.Channels * 2));
    put16(uint16_t(wave.Channels * 2));
    put16(16);
    out.write("data", 4);
    put32(dataBytes);
    // Clamping comes first because a louder sample would not fit 16 bits; 0.5 becomes 16384.
    for (float s : wave.Samples) put16(uint16_t(int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767))));
    return bool(out);
}

bool WriteSoundSheet(const Wave& wave, const std::filesystem::path& png) {
    int channels = wave.Channels;
    int height = WaveHeight * channels + SpectrumHeight;
    std::vector<Rgb> pixels(size_t(Width * height), Rgb{18, 22, 30});
    auto at = [&](int x, int y) -> Rgb& { return pixels[size_t(y * Width + x)]; };
    size_t frames = wave.Frames();
    double framesPerColumn = double(frames) / Width;

    for (int c = 0; c < channels; ++c) {
        int top = c * WaveHeight, middle = top + WaveHeight / 2;
        float halfHeight = WaveHeight / 2.0f - 4;
        for (int x = 0; x < Width; ++x) {
            for (float line : {1.0f, 0.5f, -0.5f, -1.0f}) at(x, middle - int(line * halfHeight)) = {60, 64, 80};
            at(x, middle) = {45, 50, 62};
            // Takes at least one frame, so a sound of 512 frames shows each one in two columns
            // instead of leaving gaps.
            size_t from = size_t(x * framesPerColumn), to = std::max(from + 1, size_t((x + 1) * framesPerColumn));
            // Starting from zero joins every bar to the middle line.
            float low = 0, high = 0;
            for (size_t f = from; f < to && f < frames; ++f) {
                float s = wave.Samples[f * size_t(channels) + size_t(c)];
                low = std::min(low, s);
                high = std::max(high, s);
            }
            bool over = high >= 0.999f || low <= -0.999f;
            for (int y = middle - int(high * halfHeight); y <= middle - int(low * halfHeight); ++y)
                at(x, std::clamp(y, top, top + WaveHeight - 1)) = over ? Rgb{240, 60, 60} : Rgb{120, 210, 200};
        }
    }

    // Short sounds get short windows, so that a click stays a click in the picture.
    size_t window = LongestWindow;
    while (window > ShortestWindow && window * 16 > frames) window /= 2;
    int top = WaveHeight * channels;
    // Bins are about 21.5 Hz apart for 2048 frames at 44100 Hz.
    float binHz = float(wave.SampleRate) / float(window);
    for (int x = 0; x < Width; ++x) {
        size_t centre = size_t((x + 0.5) * framesPerColumn);
        // Windows stay inside the sound: one hanging over the end would draw the cut as a burst of noise.
        size_t first = centre > window / 2 ? centre - window / 2 : 0;
        if (frames > window) first = std::min(first, frames - window);
        std::vector<float> magnitude = Spectrum(wave, first, window);
        for (int row = 0; row < SpectrumHeight; ++row) {
            float t0 = float(row) / SpectrumHeight, t1 = float(row + 1) / SpectrumHeight;
            // Equal steps in row are equal ratios in pitch, about 27 rows to an octave.
            float hz0 = LowestHz * std::pow(HighestHz / LowestHz, t0),
                  hz1 = LowestHz * std::pow(HighestHz / LowestHz, t1);
            // Low rows are narrower than a bin, so neighbours share one; high rows cover several
            // and show the strongest.
            size_t bin0 = size_t(hz0 / binHz), bin1 = std::max(bin0 + 1, size_t(hz1 / binHz));
            float peak = 0;
            for (size_t b = bin0; b < bin1 && b < magnitude.size(); ++b) peak = std::max(peak, magnitude[b]);
            // The lower limit avoids the logarithm of zero and, at -120 dB, still lies below the
            // darkest colour.
            float db = 20 * std::log10(std::max(peak, 1e-6f));
            at(x, top + SpectrumHeight - 1 - row) = Heat((db - FloorDb) / -FloorDb);
        }
    }
    return stbi_write_png(png.string().c_str(), Width, height, 3, pixels.data(), Width * 3) != 0;
}

} // namespace Art
