/*
 * Records what the code under test asks of the host and answers from public fields. ScopedHost
 * puts such a host in place and restores the earlier one, so nested guards must end in reverse
 * order.
 */
#include "platform/FakeHost.h"

namespace platform {

std::optional<std::vector<std::string>> FakeHost::Glob(const std::string& folder, const std::string& pattern) {
    globCalls.emplace_back(folder, pattern);
    return globResult;
}

bool FakeHost::SetEffectVolume(uint32_t effectId, float volume) {
    if (!hasEffectVolume) return false;
    effectVolumeCalls.emplace_back(effectId, volume);
    effectVolumes[effectId] = volume;
    return true;
}

std::optional<float> FakeHost::GetEffectVolume(uint32_t effectId) {
    if (!hasEffectVolume) return std::nullopt;
    const auto it = effectVolumes.find(effectId);
    // An effect without a stored volume gives -1, which differs from the nullopt of a missing
    // method.
    return it == effectVolumes.end() ? -1.0f : it->second;
}

ScopedHost::ScopedHost(Host& host) : m_previous(&CurrentHost()) {
    SetHost(&host);
}

ScopedHost::~ScopedHost() {
    SetHost(m_previous);
}

}  // namespace platform
