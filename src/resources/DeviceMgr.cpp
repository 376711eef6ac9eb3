/*
 * Probe measures the host and the GL limits, then derives the idiom, the art scale and the map
 * zooms from them in that order, since later fields are computed from earlier ones. Logging is
 * interleaved with the measuring. The scale range starts as a single scale and can be replaced
 * afterwards through the setters, while SupportedScales gives loaders the range to loop over. The
 * static coefficient functions read the global gDeviceMgr rather than an instance.
 */
#include "resources/DeviceMgr.h"

#include <algorithm>
#include <optional>

#include "core/HostQueries.h"
#include "core/Log.h"
#include "platform/GlLimits.h"
#include "platform/RunMode.h"
#include "platform/engine/Application.h"
#include "platform/engine/BitmapFontCache.h"

DeviceMgr gDeviceMgr;

namespace {

constexpr const char* kGroup = "device_probing";

const iWideString kBoolWords[2] = {iWideString(L"false"), iWideString(L"true")};
const iWideString kIdiomWords[2] = {iWideString(L"phone"), iWideString(L"tablet")};

const iWideString& Word(bool flag) {
    return kBoolWords[flag ? 1 : 0];
}

// The tests run from the weakest device up and the first match decides. A width of 1024 with a RAM
// figure of 600000 and a texture limit of 4096 gives 4x; the same device with a limit of 2048
// stops at 2x.
RESOLUTION_SCALE MaximumScale(float width, int64_t ramSize, int32_t maxTextureSize) {
    if (width <= 480.0f) return RESOLUTION_1X;
    if (width <= 960.0f) return RESOLUTION_2X;
    if (ramSize < 517073) return RESOLUTION_2X;
    if (maxTextureSize <= 4095) return RESOLUTION_2X;
    return RESOLUTION_4X;
}

bool IsScale(RESOLUTION_SCALE s) {
    return s >= RESOLUTION_1X && s <= RESOLUTION_4X;
}

}  // namespace

void DeviceMgr::Probe(const DebugMgr& debug) {
    LOG_INFO(kGroup, "starting device probing");

    m_ramSize = getDeviceRamSize();
    m_screenSize = getDeviceScreenSize();
    LOG_INFO(kGroup, "  screen width: %f", m_screenSize.width);
    LOG_INFO(kGroup, "  screen height: %f", m_screenSize.height);
    LOG_INFO(kGroup, "  ram size: %ld", m_ramSize);

    m_retina = isDeviceRetina();
    // This has to precede the text scale and the idiom, which both use the corrected flag. A dense
    // screen 500 high counts as an ordinary one and gets text scale 1.
    if (m_screenSize.height < 540.0f) m_retina = false;
    // Layouts and pictures of a dense screen are in its pixels: its text shows twice
    // the size too, from the bake of twice the pixels.
    engine::BitmapFontCache::Instance().SetTextScale(m_retina ? 2 : 1);

    // A dense screen needs twice the height for the large-screen layouts.
    const bool large = m_retina ? m_screenSize.height >= 1080.0f : m_screenSize.height >= 540.0f;
    // A height of 800 is a large screen when not dense, but a phone when dense, because it is then
    // below 1080. The value also indexes kIdiomWords, so it must stay 0 or 1.
    m_interfaceIdiom = large ? kIdiomLargeScreen : kIdiomPhone;
    LOG_INFO(kGroup, "  interface idiom: %s", kIdiomWords[m_interfaceIdiom]);
    LOG_INFO(kGroup, "  desktop: %s", Word(false));

    m_tablet = isDeviceTablet();
    LOG_INFO(kGroup, "  tablet: %s", Word(m_tablet));
    LOG_INFO(kGroup, "  phone: %s", Word(!m_tablet));

    m_battleWillBeScaled = true;
    LOG_INFO(kGroup, "  battle will be scaled: %s", Word(m_battleWillBeScaled));

    m_battleForceHD = false;
    // A query set through SetGlLimitsQuery is kept, so it must be given before Probe runs. The
    // default one is made on first need and reused by later probes.
    if (!m_glQuery) m_glQuery = platform::MakeGlLimitsQuery(platform::CurrentRunMode());
    const std::optional<platform::GlLimits> limits = m_glQuery->Query();
    if (!limits) LOG_ERROR(kGroup, "  no GL context: the texture limits count as 0");
    m_maxTextureImageUnits = limits ? limits->maxTextureImageUnits : 0;
    m_maxTextureSize = limits ? limits->maxTextureSize : 0;

    // Missing limits arrive here as 0 and take the same path. Quit doesn't end this function, so
    // the fields below are still filled in.
    if (m_maxTextureSize <= 2047) {
        LOG_CRIT(kGroup, "not enough texture size: %d", m_maxTextureSize);
        engine::Application::Instance().Quit();
    }

    m_renderTextureSize = std::min<int32_t>(m_maxTextureSize, 1024);

    m_maxScale = MaximumScale(m_screenSize.width, m_ramSize, m_maxTextureSize);
    // The switches replace the measured scale, even upwards: 32 turns a 1x device into 2x. With
    // both on, 33 wins because it is tested last.
    if (debug.IsOn(32)) m_maxScale = RESOLUTION_2X;
    if (debug.IsOn(33)) m_maxScale = RESOLUTION_1X;
    m_minScale = m_maxScale;

    // At 4x the coefficient is 1, giving zooms of 1.0, 0.1 and 4.0; at 2x or 1x it is 2, giving
    // 2.0, 0.2 and 8.0. Changing the scale range later leaves these values as they are.
    m_defaultMapZoom = ResolutionManager::scaleCoeff(m_minScale);
    m_minMapZoom = 0.1f * ResolutionManager::scaleCoeff(m_maxScale);
    m_maxMapZoom = 4.0f * ResolutionManager::scaleCoeff(m_maxScale);

    m_useBirdView = true;
    m_cascadeLevels = 1;
    m_birdViewLOD = 1;
    m_maxRenderGrid = 900;
    m_lodLevels = 2;

    LOG_INFO(kGroup, "  retina screen: %s", Word(m_retina));
    LOG_INFO(kGroup, "  battle force HD: %s", Word(m_battleForceHD));
    LOG_INFO(kGroup, "  max texture image units count: %d", m_maxTextureImageUnits);
    LOG_INFO(kGroup, "  max texture size: %d", m_maxTextureSize);
    LOG_INFO(kGroup, "  render texture size: %d", m_renderTextureSize);
    LOG_INFO(kGroup, "  min supported gfx scale: %s", ResolutionManager::Suffix(m_minScale));
    LOG_INFO(kGroup, "  max supported gfx scale: %s", ResolutionManager::Suffix(m_maxScale));
    LOG_INFO(kGroup, "  use birdview: %s", Word(m_useBirdView));
    LOG_INFO(kGroup, "  LOD levels: %d", m_lodLevels);
    LOG_INFO(kGroup, "  max rendergrid size: %d", m_maxRenderGrid);
    if (m_useBirdView) LOG_INFO(kGroup, "  switch to birdview at LOD: %d", m_birdViewLOD);
}

ScaleRange DeviceMgr::SupportedScales() const {
    return ScaleRange(std::max(m_minScale, RESOLUTION_1X), std::min(m_maxScale, RESOLUTION_4X));
}

void DeviceMgr::setSupportedScale(RESOLUTION_SCALE scale) {
    setSupportedScaleRange(scale, scale);
}

void DeviceMgr::setSupportedScaleRange(RESOLUTION_SCALE minScale, RESOLUTION_SCALE maxScale) {
    // Both ends are checked before either is stored, so a refused call leaves the old range whole.
    if (!IsScale(minScale) || !IsScale(maxScale) || minScale > maxScale) {
        LOG_WARN(kGroup, "scale range %d..%d refused, keeping %d..%d", minScale, maxScale, m_minScale, m_maxScale);
        return;
    }
    m_minScale = minScale;
    m_maxScale = maxScale;
}

float DeviceMgr::ImageScaleCoeff(bool) {
    return 1.0f;
}
float DeviceMgr::InsetsScaleCoeff(bool hd) {
    return hd || gDeviceMgr.IsRetina() ? 1.0f : 0.5f;
}
float DeviceMgr::PositionScaleCoeff(bool hd) {
    return hd || gDeviceMgr.IsRetina() ? 1.0f : 0.5f;
}
float DeviceMgr::SizeScaleCoeff(bool hd) {
    return hd || gDeviceMgr.IsRetina() ? 1.0f : 0.5f;
}

void DeviceMgr::SetGlLimitsQuery(std::shared_ptr<platform::GlLimitsQuery> query) {
    m_glQuery = std::move(query);
}

// Assigning a fresh object also drops the GL query. The text scale lives in the font cache,
// outside this object, so it is put back separately.
void DeviceMgr::Reset() {
    *this = DeviceMgr();
    engine::BitmapFontCache::Instance().SetTextScale(1);
}
