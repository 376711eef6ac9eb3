// What a visiting hero gets (rewards) and must bring (requirements): lists of small
// uniform items, read from game data, maps and saved games.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Enums.h"
#include "core/XmlSavable.h"

// Placeholders that a reward may name in place of a concrete artifact or spell:
// any level, or level 1 and up.
inline constexpr int32_t RANDOM_ARTIFACT = 0xFF00;
inline constexpr int32_t RANDOM_SPELL = 0xFF00;

// type indexes REWARD_ITEM_TYPE_ID; the meaning of the two parameters depends on it.
struct iRewardItem {
    iRewardItem() = default;
    iRewardItem(int32_t type, int32_t param1, int32_t param2) : m_type(type), m_fParam(param1), m_sParam(param2) {}
    bool operator==(const iRewardItem& other) const = default;

    // A random artifact or spell placeholder becomes a concrete one drawn with the game
    // generator; any other item stays. A placeholder that finds nothing to draw stays
    // unresolved, with a warning.
    void FinalizeRandoms();

    int32_t m_type = 0;
    int32_t m_fParam = 0;
    int32_t m_sParam = 0;
};

// type indexes REQ_ITEM_TYPE_ID.
struct iReqItem {
    iReqItem() = default;
    iReqItem(int32_t type, int32_t param1, int32_t param2) : m_type(type), m_fParam(param1), m_sParam(param2) {}
    bool operator==(const iReqItem& other) const = default;

    int32_t m_type = 0;
    int32_t m_fParam = 0;
    int32_t m_sParam = 0;
};

// The items in reading order. Copied as a value.
template <class Item>
class iItemList {
public:
    size_t Count() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    const Item& operator[](size_t idx) const { return m_items[idx]; }
    Item& operator[](size_t idx) { return m_items[idx]; }
    void Add(const Item& item) { m_items.push_back(item); }
    void RemoveAt(size_t idx) { m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(idx)); }
    void RemoveAll() { m_items.clear(); }
    typename std::vector<Item>::const_iterator begin() const { return m_items.begin(); }
    typename std::vector<Item>::const_iterator end() const { return m_items.end(); }

protected:
    std::vector<Item> m_items;
};

// Both containers write one element per item ("Reward" or "Req": "Type", then the
// parameters' attributes) inside the element their owner opened; what they write reads
// back as the same items. An item whose type has no name is left out with a warning.
class iRewardsCtr : public XMLSavable, public iItemList<iRewardItem> {
public:
    iRewardsCtr() = default;
    iRewardsCtr(const iRewardsCtr&) = default;
    iRewardsCtr& operator=(const iRewardsCtr&) = default;
    ~iRewardsCtr() override;

    // Appends one item from a "Reward" element; other paths are ignored.
    void LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) override;
    void WriteToXML(XmlBuilder& builder) const override;
};

class iReqsCtr : public XMLSavable, public iItemList<iReqItem> {
public:
    iReqsCtr() = default;
    iReqsCtr(const iReqsCtr&) = default;
    iReqsCtr& operator=(const iReqsCtr&) = default;
    ~iReqsCtr() override;

    // Appends one item from a "Req" element; other paths are ignored.
    void LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) override;
    void WriteToXML(XmlBuilder& builder) const override;
};
