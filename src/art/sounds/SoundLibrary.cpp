#include "art/sounds/SoundLibrary.h"

#include "art/sounds/EffectRecipe.h"
#include "art/sounds/MusicStyle.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <thread>

namespace Art::SoundLibrary {

namespace {

constexpr char Magic[4] = {'M', 'S', 'N', 'D'};
constexpr const char* Extension = ".snd";
constexpr float MaxPeak = 0.995f; ///< just under full scale, where 16-bit samples would clip
constexpr float MaxDc = 1e-3f;    ///< -60 dBFS

struct Entry {
    const EffectRecipe* Effect = nullptr;
    int Variant = 0;
    const MusicStyle* Music = nullptr;
};

std::optional<Entry> Find(std::string_view name) {
    for (const EffectRecipe& recipe : EffectTable()) {
        if (recipe.Variants <= 1) {
            if (name == recipe.Name) return Entry{&recipe, 0, nullptr};
            continue;
        }
        if (!name.starts_with(recipe.Name)) continue;
        std::string_view rest = name.substr(recipe.Name.size());
        for (int v = 1; v <= recipe.Variants; ++v)
            if (rest == std::to_string(v)) return Entry{&recipe, v - 1, nullptr};
    }
    for (const MusicStyle& style : MusicTable())
        if (name == style.Name) return Entry{nullptr, 0, &style};
    return std::nullopt;
}

struct Clips {
    std::map<std::string, std::unique_ptr<Engine::AudioClip>, std::less<>> Made;
    /// Empty for the baked content's own folder. That is asked for at each use, not when the run's table is
    /// made: the first table is made before main, before an installed game has pointed the baked content
    /// at its installation, and would read and write the build folder's sounds.
    std::filesystem::path Folder;
};
Engine::RunStatic<Clips> clips;

std::filesystem::path ClipFolder() {
    return clips->Folder.empty() ? Engine::Assets::BakeRoot() / "sounds" : clips->Folder;
}

std::filesystem::path FileFor(const std::filesystem::path& folder, std::string_view name) {
    return folder / (std::string(name) + Extension);
}

struct Header {
    char Magic[4];
    uint32_t Channels;
    uint64_t Fingerprint;
    uint32_t SampleRate;
    uint32_t Reserved;
    uint64_t Samples;
};

} // namespace

std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const EffectRecipe& recipe : EffectTable()) {
        if (recipe.Variants <= 1)
            names.emplace_back(recipe.Name);
        else
            for (int v = 1; v <= recipe.Variants; ++v) names.push_back(std::string(recipe.Name) + std::to_string(v));
    }
    for (const MusicStyle& style : MusicTable()) names.emplace_back(style.Name);
    return names;
}

bool Has(std::string_view name) { return Find(name).has_value(); }

uint64_t Fingerprint(std::string_view name) {
    std::optional<Entry> entry = Find(name);
    if (!entry) return 0;
    return entry->Effect ? Art::Fingerprint(*entry->Effect, entry->Variant) : Art::Fingerprint(*entry->Music);
}

std::optional<Wave> Generate(std::string_view name) {
    std::optional<Entry> entry = Find(name);
    if (!entry) return std::nullopt;
    return entry->Effect ? RenderEffect(*entry->Effect, entry->Variant) : RenderMusic(*entry->Music);
}

namespace {

/// A baked sound as it is stored: 16-bit samples, full scale ±32767.
struct BakedPcm {
    int SampleRate = 0;
    int Channels = 0;
    std::vector<int16_t> Samples;
};

/// The header of a baked file that matches the sound's description, with `in` left at the samples.
std::optional<Header> ReadHeader(std::ifstream& in, std::string_view name) {
    Header header{};
    if (!in || !in.read(reinterpret_cast<char*>(&header), sizeof header)) return std::nullopt;
    if (std::memcmp(header.Magic, Magic, 4) != 0 || header.Fingerprint != Fingerprint(name)) return std::nullopt;
    if ((header.Channels != 1 && header.Channels != 2) || header.SampleRate == 0) return std::nullopt;
    return header;
}

std::optional<Header> ReadHeader(const std::filesystem::path& folder, std::string_view name) {
    std::ifstream in(FileFor(folder, name), std::ios::binary);
    return ReadHeader(in, name);
}

std::vector<int16_t> ToPcm(std::span<const float> samples) {
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = int16_t(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    return pcm;
}

std::optional<BakedPcm> ReadBaked(const std::filesystem::path& folder, std::string_view name) {
    std::ifstream in(FileFor(folder, name), std::ios::binary);
    std::optional<Header> header = ReadHeader(in, name);
    if (!header) return std::nullopt;
    BakedPcm pcm{int(header->SampleRate), int(header->Channels), std::vector<int16_t>(header->Samples)};
    if (!in.read(reinterpret_cast<char*>(pcm.Samples.data()), std::streamsize(pcm.Samples.size() * 2)))
        return std::nullopt;
    // -32768 lies past full scale, where a clip made from the sound's levels would stop.
    for (int16_t& sample : pcm.Samples) sample = std::max(sample, int16_t(-32767));
    return pcm;
}

} // namespace

std::optional<Wave> LoadBaked(const std::filesystem::path& folder, std::string_view name) {
    std::optional<BakedPcm> pcm = ReadBaked(folder, name);
    if (!pcm) return std::nullopt;
    Wave wave;
    wave.SampleRate = pcm->SampleRate;
    wave.Channels = pcm->Channels;
    wave.Samples.resize(pcm->Samples.size());
    for (size_t i = 0; i < pcm->Samples.size(); ++i) wave.Samples[i] = float(pcm->Samples[i]) / 32767.0f;
    return wave;
}

bool SaveBaked(const std::filesystem::path& folder, std::string_view name, const Wave& wave) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Written beside the final name and moved over it, so that a reader never sees half a file. The partial
    // file is this writer's own: another process baking the same sound at once writes a file of its own.
    static std::atomic<unsigned> written = 0;
    std::filesystem::path final = FileFor(folder, name), partial = final;
    partial += fmt::format(".{}-{}.part", ::getpid(), written++);
    {
        std::ofstream out(partial, std::ios::binary);
        if (!out) return false;
        Header header{};
        std::memcpy(header.Magic, Magic, 4);
        header.Channels = uint32_t(wave.Channels);
        header.Fingerprint = Fingerprint(name);
        header.SampleRate = uint32_t(wave.SampleRate);
        header.Samples = wave.Samples.size();
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        std::vector<int16_t> pcm = ToPcm(wave.Samples);
        out.write(reinterpret_cast<const char*>(pcm.data()), std::streamsize(pcm.size() * 2));
        if (!out) return false;
    }
    std::filesystem::rename(partial, final, error);
    return !error;
}

namespace {

/// A clip kept for the run. A baked sound goes into it as stored, without a copy in floats beside it.
std::unique_ptr<Engine::AudioClip> Kept(const std::filesystem::path& folder, std::string_view name) {
    if (std::optional<BakedPcm> pcm = ReadBaked(folder, name))
        return std::make_unique<Engine::AudioClip>(std::string(name), pcm->SampleRate, pcm->Channels,
                                                   std::move(pcm->Samples));
    Wave wave = *Generate(name);
    if (!SaveBaked(folder, name, wave))
        Engine::Log::Warning("Sound \"{}\" could not be baked into {}", name, folder.string());
    return Engine::AudioClip::FromFloats(std::string(name), wave.SampleRate, wave.Channels, wave.Samples);
}

/// Music is read from its baked file each time it starts playing and let go when it stops: a track is tens
/// of megabytes and one plays at a time. Null when the track cannot be baked.
std::unique_ptr<Engine::AudioClip> ReadOnUse(const std::filesystem::path& folder, std::string_view name) {
    std::optional<Header> header = ReadHeader(folder, name);
    if (!header && SaveBaked(folder, name, *Generate(name))) header = ReadHeader(folder, name);
    if (!header) return nullptr;
    size_t frames = size_t(header->Samples / header->Channels);
    return std::make_unique<Engine::AudioClip>(
        std::string(name), int(header->SampleRate), int(header->Channels), frames, [folder, name = std::string(name)] {
            if (std::optional<BakedPcm> pcm = ReadBaked(folder, name)) return std::move(pcm->Samples);
            Engine::Log::Warning("Sound \"{}\" is gone from {}; it is made again", name, folder.string());
            Wave wave = *Generate(name);
            SaveBaked(folder, name, wave);
            return ToPcm(wave.Samples);
        });
}

} // namespace

Engine::AudioClip* Clip(std::string_view name) {
    if (auto found = clips->Made.find(name); found != clips->Made.end()) return found->second.get();
    std::optional<Entry> entry = Find(name);
    if (!entry) {
        Engine::Log::Error("No sound is called \"{}\"", name);
        return nullptr;
    }
    const std::filesystem::path folder = ClipFolder();
    std::unique_ptr<Engine::AudioClip> clip = entry->Music ? ReadOnUse(folder, name) : nullptr;
    if (!clip) clip = Kept(folder, name);
    Engine::AudioClip* made = clip.get();
    clips->Made.emplace(std::string(name), std::move(clip));
    return made;
}

void SetCacheFolder(std::filesystem::path folder) { clips->Folder = std::move(folder); }

BakeReport Bake(const std::filesystem::path& folder, int threads) {
    std::vector<std::string> stale;
    for (const std::string& name : Names()) {
        std::ifstream in(FileFor(folder, name), std::ios::binary);
        Header header{};
        if (!in || !in.read(reinterpret_cast<char*>(&header), sizeof header) || header.Fingerprint != Fingerprint(name))
            stale.push_back(name);
    }
    BakeReport report;
    report.Made = int(stale.size());
    std::mutex faultsLock;
    std::atomic<size_t> next = 0;
    {
        std::vector<std::jthread> workers;
        for (int t = 0; t < std::max(threads, 1); ++t)
            workers.emplace_back([&] {
                for (size_t i = next++; i < stale.size(); i = next++) {
                    Wave wave = *Generate(stale[i]);
                    WaveStats stats = Measure(wave);
                    bool faulty = !(stats.Peak < MaxPeak) || !(stats.Dc < MaxDc);
                    if (faulty || !SaveBaked(folder, stale[i], wave)) {
                        std::lock_guard lock(faultsLock);
                        report.Faults.push_back(stale[i]);
                    }
                }
            });
    }
    for (const std::string& name : report.Faults)
        Engine::Log::Error("Sound \"{}\" is faulty or could not be baked", name);
    return report;
}

} // namespace Art::SoundLibrary

#include "engine/assets/Assets.h"

namespace Art::SoundLibrary {
// Assets name generated sounds as {"asset": "sounds/Name"}.
static const bool soundLibraryProvided = [] {
    Engine::Assets::AddProvider("sounds/", [](std::string_view name) -> Engine::Object* { return Clip(name); });
    return true;
}();
} // namespace Art::SoundLibrary
