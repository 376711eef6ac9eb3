// A list of sound names with a random pick from the sound generator.
#pragma once

#include <vector>

#include "core/Random.h"
#include "core/WideString.h"

template <class T>
class AudioArray {
public:
    void push(const T& name) { m_items.push_back(name); }
    // One draw from gRand; the empty value, with no draw, when the list is empty.
    T getRandom() const {
        if (m_items.empty()) return T();
        const uint32_t v = gRand.Rand();
        return m_items[v % m_items.size()];
    }
    size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    const T& operator[](size_t i) const { return m_items[i]; }
    void clear() { m_items.clear(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<T> m_items;
};
