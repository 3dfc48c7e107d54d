#pragma once
// A configuration asset holding one authored list of records: vehicle lists, road maps, relation lists,
// stat and upgrade tables, missions, radio stations, gem packs. Its file lists the records under "m_Details".

#include "engine/assets/Assets.h"

#include <stdexcept>
#include <vector>

namespace Game {

template <class T>
class BaseListScriptable : public Engine::Asset {
public:
    std::vector<T> m_Details;

    static void Describe(Engine::Fields& fields) { fields.Add("m_Details", &BaseListScriptable::m_Details); }

    /// Throws std::out_of_range outside 0 .. Count() - 1.
    T& operator[](int index) { return m_Details.at(size_t(index)); }
    const T& operator[](int index) const { return m_Details.at(size_t(index)); }
    int Count() const { return int(m_Details.size()); }
    void Clear() { m_Details.clear(); }
    void Add(T item) { m_Details.push_back(std::move(item)); }
};

} // namespace Game
