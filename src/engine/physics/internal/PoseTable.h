#pragma once
// The colliders that follow each transform, found by the transform's address. The physics looks up every
// watched transform that moved, before each step and each query after a move; here a look-up is one probe into
// one flat array, most often, where a node-based map walked a bucket and two nodes scattered over the heap.
// Each entry keeps the next one of its key in `NextOnPose`; those of one key come newest first.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

template <class Key, class Entry>
class PoseTable {
public:
    /// The newest entry of the key, or null; the others follow through `NextOnPose`. A key that was never
    /// added, or whose entries are all gone, finds none, also when it names an object destroyed since.
    Entry* First(const Key* key) const {
        if (slots_.empty()) return nullptr;
        for (size_t i = Home(key);; i = (i + 1) & Mask()) {
            if (slots_[i].Pose == key) return slots_[i].First;
            if (!slots_[i].Pose) return nullptr;
        }
    }

    void Add(const Key* key, Entry* entry) {
        if (2 * (count_ + 1) > slots_.size()) Grow();
        size_t i = Home(key);
        while (slots_[i].Pose && slots_[i].Pose != key) i = (i + 1) & Mask();
        if (!slots_[i].Pose) {
            slots_[i].Pose = key;
            ++count_;
        }
        entry->NextOnPose = slots_[i].First;
        slots_[i].First = entry;
    }

    /// Takes the entry out, keeping the order of the key's others.
    void Remove(const Key* key, Entry* entry) {
        if (slots_.empty()) return;
        size_t i = Home(key);
        while (slots_[i].Pose != key) {
            if (!slots_[i].Pose) return;
            i = (i + 1) & Mask();
        }
        for (Entry** link = &slots_[i].First; *link; link = &(*link)->NextOnPose)
            if (*link == entry) {
                *link = entry->NextOnPose;
                entry->NextOnPose = nullptr;
                break;
            }
        if (!slots_[i].First) Vacate(i);
    }

    size_t Keys() const { return count_; }

private:
    struct Slot {
        const Key* Pose = nullptr;
        Entry* First = nullptr;
    };

    size_t Mask() const { return slots_.size() - 1; }
    size_t Home(const Key* key) const {
        // Addresses differ in their middle bits; the multiply spreads them over the top ones, which are kept.
        return size_t((uint64_t(reinterpret_cast<uintptr_t>(key)) * 0x9E3779B97F4A7C15ull) >> shift_);
    }

    void Grow() {
        std::vector<Slot> old = std::move(slots_);
        size_t size = old.empty() ? 64 : old.size() * 2;
        slots_.assign(size, Slot{});
        shift_ = 64;
        for (size_t s = size; s > 1; s >>= 1) --shift_;
        for (const Slot& slot : old) {
            if (!slot.Pose) continue;
            size_t i = Home(slot.Pose);
            while (slots_[i].Pose) i = (i + 1) & Mask();
            slots_[i] = slot;
        }
    }

    /// Empties a slot, moving back the later ones of its run that may stand nearer their home, so that no
    /// search stops early at the hole.
    void Vacate(size_t hole) {
        for (size_t j = (hole + 1) & Mask(); slots_[j].Pose; j = (j + 1) & Mask()) {
            size_t home = Home(slots_[j].Pose);
            if (((j - home) & Mask()) >= ((j - hole) & Mask())) {
                slots_[hole] = slots_[j];
                hole = j;
            }
        }
        slots_[hole] = Slot{};
        --count_;
    }

    std::vector<Slot> slots_;
    size_t count_ = 0;
    int shift_ = 64;
};

} // namespace Engine
