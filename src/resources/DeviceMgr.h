// What the device can show, measured once at start-up: the range of art resolution
// scales it supports, the interface idiom, the battlefield's HD flags and the limits of
// the adventure-map renderer.
#pragma once

#include <cstdint>
#include <memory>

#include "core/DebugMgr.h"
#include "platform/GlLimits.h"
#include "platform/engine/Size.h"
#include "resources/ResolutionManager.h"

class DeviceMgr {
public:
    // Interface idioms.
    static constexpr int32_t kIdiomPhone = 0;
    static constexpr int32_t kIdiomLargeScreen = 1;

    // Measures the host (HostQueries.h) and the GL limits and derives every
    // field, logging each in group "device_probing". A maximum texture size of 2047 or
    // less is refused: the critical "not enough texture size: %d" and a quit request
    // to the application; the probe still completes. When no GL context can be made
    // the limits count as 0, which that same check refuses.
    void Probe(const DebugMgr& debug = gDebugMgr);

    // minimum scale <= scale <= maximum scale.
    bool SupportsScale(RESOLUTION_SCALE scale) const { return m_minScale <= scale && scale <= m_maxScale; }
    // Every supported scale, lowest first, never outside the three scales: the loop of
    // everything that is loaded or looked up once per scale.
    ScaleRange SupportedScales() const;
    // Both ends of the range to one scale (the menu's forced-2x command).
    void setSupportedScale(RESOLUTION_SCALE scale);
    // Both ends separately; a range that is out of order or outside 0..2 is refused
    // with a warning (tests and tools).
    void setSupportedScaleRange(RESOLUTION_SCALE minScale, RESOLUTION_SCALE maxScale);

    RESOLUTION_SCALE MinScale() const { return m_minScale; }
    RESOLUTION_SCALE MaxScale() const { return m_maxScale; }
    bool BattleForceHD() const { return m_battleForceHD; }
    bool IsRetina() const { return m_retina; }
    int32_t MaxTextureImageUnits() const { return m_maxTextureImageUnits; }
    float DefaultMapZoom() const { return m_defaultMapZoom; }
    float MinMapZoom() const { return m_minMapZoom; }
    float MaxMapZoom() const { return m_maxMapZoom; }
    int32_t MaxTextureSize() const { return m_maxTextureSize; }
    int32_t RenderTextureSize() const { return m_renderTextureSize; }
    int32_t LODLevels() const { return m_lodLevels; }
    int32_t CascadeLevels() const { return m_cascadeLevels; }
    bool UseBirdView() const { return m_useBirdView; }
    int32_t BirdViewLOD() const { return m_birdViewLOD; }
    bool IsTablet() const { return m_tablet; }
    int32_t MaxRenderGrid() const { return m_maxRenderGrid; }
    int64_t RamSize() const { return m_ramSize; }
    const engine::Size& ScreenSize() const { return m_screenSize; }
    bool BattleWillBeScaled() const { return m_battleWillBeScaled; }
    int32_t InterfaceIdiom() const { return m_interfaceIdiom; }

    // The scale coefficients of an interface-layout reader: images are never scaled;
    // insets, positions and sizes are halved unless the flag or the global device's
    // retina flag is set.
    static float ImageScaleCoeff(bool hd);
    static float InsetsScaleCoeff(bool hd);
    static float PositionScaleCoeff(bool hd);
    static float SizeScaleCoeff(bool hd);

    // Where the probe reads the GL limits (an off-screen EGL context by default).
    void SetGlLimitsQuery(std::shared_ptr<platform::GlLimitsQuery> query);

    // Back to the state before the probe (tests), with the default GL query.
    void Reset();

private:
    RESOLUTION_SCALE m_minScale = RESOLUTION_1X;
    RESOLUTION_SCALE m_maxScale = RESOLUTION_1X;
    bool m_battleForceHD = false;
    bool m_retina = false;
    int32_t m_maxTextureImageUnits = 0;
    float m_defaultMapZoom = 0.0f;
    float m_minMapZoom = 0.0f;
    float m_maxMapZoom = 0.0f;
    int32_t m_maxTextureSize = 0;
    int32_t m_renderTextureSize = 0;
    int32_t m_lodLevels = 0;
    int32_t m_cascadeLevels = 0;
    bool m_useBirdView = false;
    int32_t m_birdViewLOD = 0;
    bool m_tablet = false;
    int32_t m_maxRenderGrid = 0;
    int64_t m_ramSize = 0;
    engine::Size m_screenSize;
    bool m_battleWillBeScaled = false;
    int32_t m_interfaceIdiom = kIdiomPhone;

    std::shared_ptr<platform::GlLimitsQuery> m_glQuery;
};

extern DeviceMgr gDeviceMgr;
