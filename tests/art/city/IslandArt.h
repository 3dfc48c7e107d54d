#pragma once
// The island's layout and art, made once for every test in the program that needs them.

#include "art/city/CityArt.h"
#include "engine/core/ThreadPool.h"

#include <gtest/gtest.h>

namespace Testing {

inline const Art::City::CityLayout& IslandLayout() {
    static const Art::City::CityLayout layout = [] {
        Art::City::CityDescription description;
        EXPECT_TRUE(Art::City::CityDescription::Load("city/Island", description));
        return Art::City::BuildLayout(description);
    }();
    return layout;
}

inline const Art::City::CityArt& IslandArt() {
    static const Art::City::CityArt art = Art::City::BuildCityArt(IslandLayout(), Engine::ThreadPool::Shared());
    return art;
}

} // namespace Testing
