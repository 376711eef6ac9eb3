// An array of (key, value) entries kept in ascending key order. Entries of equal keys
// keep the order in which they were inserted; readers usually take from the end, the
// highest key first. The key is a signed 32-bit number unless the user needs a wider
// one (an object's address on a 64-bit build, say).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

template <class T, class KeyT = int32_t>
class iSortArray {
public:
    struct Entry {
        KeyT key;
        T value;
    };

    // After every entry whose key is not greater. Always true.
    bool Insert(const T& value, KeyT key) {
        if (m_entries.empty() || m_entries.back().key <= key) {
            m_entries.push_back({key, value});
        } else if (key < m_entries.front().key) {
            m_entries.insert(m_entries.begin(), Entry{key, value});
        } else {
            // First entry whose key is greater than the new one.
            size_t lo = 0;
            size_t hi = m_entries.size();
            while (lo < hi) {
                const size_t mid = lo + (hi - lo) / 2;
                if (m_entries[mid].key <= key)
                    lo = mid + 1;
                else
                    hi = mid;
            }
            m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(lo), Entry{key, value});
        }
        return true;
    }

    size_t Size() const { return m_entries.size(); }
    bool IsEmpty() const { return m_entries.empty(); }
    // idx must be below Size().
    const Entry& At(size_t idx) const { return m_entries[idx]; }
    const T& Value(size_t idx) const { return m_entries[idx].value; }
    KeyT Key(size_t idx) const { return m_entries[idx].key; }
    const Entry& Last() const { return m_entries.back(); }
    // Some entry has the key; one bisection.
    bool Contains(KeyT key) const {
        size_t lo = 0;
        size_t hi = m_entries.size();
        while (lo < hi) {
            const size_t mid = lo + (hi - lo) / 2;
            if (m_entries[mid].key < key)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo < m_entries.size() && m_entries[lo].key == key;
    }
    void RemoveAt(size_t idx) { m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(idx)); }
    void RemoveLast() { m_entries.pop_back(); }
    // The entry whose value equals value, from the end; false when there is none.
    bool RemoveValue(const T& value) {
        for (size_t i = m_entries.size(); i-- > 0;) {
            if (m_entries[i].value == value) {
                RemoveAt(i);
                return true;
            }
        }
        return false;
    }
    void RemoveAll() { m_entries.clear(); }

private:
    std::vector<Entry> m_entries;
};
