#pragma once
// A key-value store in a temporary file, handed to the profile for the life of the object.

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Prefs.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace Testing {

class TemporaryProfile {
public:
    TemporaryProfile() {
        static int serial = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("meridian-profile-" + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".db");
        std::filesystem::remove(path_);
        store_ = Engine::KeyValueStore::Open(path_);
        Engine::Prefs::Use(store_.get());
    }
    ~TemporaryProfile() {
        Engine::Prefs::Use(nullptr);
        store_.reset();
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path_.string() + suffix);
    }
    Engine::KeyValueStore& Store() { return *store_; }

private:
    std::filesystem::path path_;
    std::unique_ptr<Engine::KeyValueStore> store_;
};

} // namespace Testing
