// Amounts of the seven resources: a treasury, a cost, an income or a reward.
#pragma once

#include <cstdint>

#include "core/Enums.h"
#include "core/XmlSavable.h"

class iMineralSet : public XMLSavable {
public:
    iMineralSet() = default;
    iMineralSet(const iMineralSet&) = default;
    iMineralSet& operator=(const iMineralSet&) = default;
    ~iMineralSet() override = default;

    // Indexed by MINERAL_TYPE; the caller keeps the index within 0 .. MINERAL_COUNT - 1.
    int32_t& operator[](int mineral) { return m_amounts[mineral]; }
    const int32_t& operator[](int mineral) const { return m_amounts[mineral]; }

    void Reset();
    bool IsZero() const;

    // Amounts wrap like the 32-bit integers they are; a treasury clamps, a set does not.
    iMineralSet operator*(int factor) const;
    iMineralSet operator+(const iMineralSet& other) const;
    iMineralSet& operator+=(const iMineralSet& other);
    friend iMineralSet operator-(const iMineralSet& set);
    bool operator==(const iMineralSet& other) const;

    // How many whole times this set pays the cost; 0 when any amount falls short and
    // for a cost of nothing.
    int Has(const iMineralSet& cost) const;

    // Reads one "Mineral" element ("Type", "Count"); other paths are ignored.
    void LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) override;
    // One "Mineral" element ("Type" by name, "Count") per amount that is not 0, in
    // mineral order, inside the element the caller opened; a set of zeros writes
    // nothing.
    void WriteToXML(XmlBuilder& builder) const override;

private:
    int32_t m_amounts[MINERAL_COUNT] = {};
};

// Starting treasuries: [0] human players, [1] every other kind; then DIFFICULTY_LEVEL.
inline constexpr int INITIAL_RESOURCES_KINDS = 2;
extern iMineralSet INITIAL_RESOURCES[INITIAL_RESOURCES_KINDS][DIFF_COUNT];

// Back to ten sets of zeros, as at program start.
void ResetInitialResources();
