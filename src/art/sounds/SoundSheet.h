#pragma once
// Developer views of a generated sound: a WAV file to listen to, and a picture of its waveform (each channel,
// with lines at full scale and -6 dB) above its spectrogram (log frequency, 30 Hz at the bottom to 20 kHz at
// the top; -90 dB dark to 0 dB bright), so that a sound can be judged by eye. Any thread.

#include "art/sounds/Wave.h"

#include <filesystem>

namespace Art {

/// 16-bit PCM.
bool WriteWav(const Wave& wave, const std::filesystem::path& path);
bool WriteSoundSheet(const Wave& wave, const std::filesystem::path& png);

/// Magnitude spectrum (0..1 of full scale) of `count` samples of channel 0 from frame `first`, Hann windowed;
/// `count` is rounded down to a power of two, and bin i is i × rate / count Hz.
std::vector<float> Spectrum(const Wave& wave, size_t first, size_t count);

} // namespace Art
