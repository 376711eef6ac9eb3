/*
 * Implements arithmetic, comparison, affordability and XML for a fixed array of amounts, one per
 * mineral. The operators go through unsigned arithmetic and Wrap, so a result past the 32-bit
 * range wraps instead of being undefined. Reading takes one element per call and changes a single
 * amount, while writing emits the whole set.
 */
#include "core/MineralSet.h"

#include "core/EnumNames.h"
#include "core/EnumRead.h"
#include "core/Helpers.h"
#include "core/XmlBuilder.h"

namespace {

// Wrapping arithmetic: amounts come from files and must not overflow into undefined
// behaviour.
int32_t Wrap(uint32_t value) {
    return static_cast<int32_t>(value);
}

}  // namespace

iMineralSet INITIAL_RESOURCES[INITIAL_RESOURCES_KINDS][DIFF_COUNT];

void ResetInitialResources() {
    for (auto& row : INITIAL_RESOURCES)
        for (iMineralSet& set : row) set.Reset();
}

void iMineralSet::Reset() {
    for (int32_t& a : m_amounts) a = 0;
}

bool iMineralSet::IsZero() const {
    for (int32_t a : m_amounts)
        if (a != 0) return false;
    return true;
}

// Multiplying the unsigned bit patterns gives the same low 32 bits as a signed product, so
// negative factors work: 5 times -1 comes back as -5.
iMineralSet iMineralSet::operator*(int factor) const {
    iMineralSet r;
    for (int i = 0; i < MINERAL_COUNT; ++i)
        r.m_amounts[i] = Wrap(static_cast<uint32_t>(m_amounts[i]) * static_cast<uint32_t>(factor));
    return r;
}

iMineralSet iMineralSet::operator+(const iMineralSet& other) const {
    iMineralSet r(*this);
    r += other;
    return r;
}

iMineralSet& iMineralSet::operator+=(const iMineralSet& other) {
    for (int i = 0; i < MINERAL_COUNT; ++i)
        m_amounts[i] = Wrap(static_cast<uint32_t>(m_amounts[i]) + static_cast<uint32_t>(other.m_amounts[i]));
    return *this;
}

iMineralSet operator-(const iMineralSet& set) {
    iMineralSet r;
    for (int i = 0; i < MINERAL_COUNT; ++i) r.m_amounts[i] = Wrap(0u - static_cast<uint32_t>(set.m_amounts[i]));
    return r;
}

bool iMineralSet::operator==(const iMineralSet& other) const {
    for (int i = 0; i < MINERAL_COUNT; ++i)
        if (m_amounts[i] != other.m_amounts[i]) return false;
    return true;
}

// The scarcest mineral decides: amounts of 10 and 4 against costs of 3 and 2 give quotients 3 and
// 2, so the result is 2.
int iMineralSet::Has(const iMineralSet& cost) const {
    int result = 0;
    for (int i = 0; i < MINERAL_COUNT; ++i) {
        // Tested before the zero-cost skip, so a negative amount fails even where the cost asks
        // for nothing.
        if (m_amounts[i] < cost.m_amounts[i]) return 0;
        if (cost.m_amounts[i] == 0) continue;
        // Both positive here (amount >= cost > 0), so the quotient cannot overflow.
        const int times = m_amounts[i] / cost.m_amounts[i];
        // A positive cost that is met has a quotient of at least 1, so a result of 0 here means
        // that no mineral has set it yet.
        result = result == 0 ? times : (times < result ? times : result);
    }
    return result;
}

void iMineralSet::LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) {
    (void)flag;
    if (!(path == L"Mineral")) return;
    const iWideString type = attributes[L"Type"];
    const std::optional<int> mineral = ENUM_INDEX(MINERAL_ID, type, "vd");
    if (!mineral) return;
    // Assigned, not added: a second element of the same type replaces the first, and minerals
    // without an element keep the amount they had.
    m_amounts[*mineral] = attributes[L"Count"].GetInt(10);
}

void iMineralSet::WriteToXML(XmlBuilder& builder) const {
    for (int i = 0; i < MINERAL_COUNT; ++i) {
        if (m_amounts[i] == 0) continue;
        builder.StartElement(L"Mineral");
        builder.AddAttribute(L"Type", MINERAL_ID[i]);
        builder.AddAttribute(L"Count", sh_int(m_amounts[i]));
        builder.EndElement();
    }
}
