// Artifacts for the artifact widgets' tests: prototypes of the test catalogue with a
// picture of the interface atlas at every scale, so a cell shows a frame a test can
// compare; and a delegate that writes down what the widgets tell it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "catalogue/ArtifactMgr.h"
#include "catalogue/ItemMgr.h"
#include "core/Enums.h"
#include "platform/engine/SpriteFrameCache.h"
#include "resources/SpriteMgr.h"
#include "ui/ArtifactHolder.h"

namespace art_testbed {

// An artifact of the place given, pictured by an interface frame; its numeric id.
inline uint16_t AddPicturedArtifact(const wchar_t* id, ART_ASSIGN_TYPE assign, const char* frame,
                                    uint16_t reqLevel = 0) {
    auto art = std::make_unique<iArtT_FurtSkill>(id, L"ART_NAME", L"ART_DESC", 1, assign, reqLevel, SECSK_NONE,
                                                 iFurtSkills{}, iCreatBonus{});
    engine::SpriteFrame* picture = engine::SpriteFrameCache::Instance().SpriteFrameByName(frame);
    const uint32_t sprite =
        gSpriteMgr.add(picture, iWideString(L"artifacts.") + iWideString(id), false, iPoint(), iPoint());
    for (int scale = 0; scale < RESOLUTION_SCALE_COUNT; ++scale)
        art->SetSprite(static_cast<RESOLUTION_SCALE>(scale), sprite);
    return ItemMgr().ArtifactMgr().add(std::move(art), id).id;
}

// Writes "<event> <holder name>" for each call; presses are not dealt with whole.
class RecordingArtDelegate : public ArtDelegate {
public:
    std::vector<std::string> calls;
    std::vector<std::pair<const ArtifactHolder*, std::string>> names;

    void Name(const ArtifactHolder* holder, std::string name) { names.push_back({holder, std::move(name)}); }
    bool onArtPressed(ArtifactHolder* holder) override {
        calls.push_back("pressed " + NameOf(holder));
        return false;
    }
    void onArtReceiversSwapped(ArtifactHolder* from, ArtifactHolder* to) override {
        calls.push_back("swapped " + NameOf(from) + " " + NameOf(to));
    }
    void onArtReadyToSend(ArtifactHolder* holder) override { calls.push_back("ready " + NameOf(holder)); }
    void onArtNotReadyToSend(ArtifactHolder* holder) override { calls.push_back("not ready " + NameOf(holder)); }

private:
    std::string NameOf(const ArtifactHolder* holder) const {
        for (const auto& [known, name] : names)
            if (known == holder) return name;
        return holder ? "?" : "none";
    }
};

}  // namespace art_testbed
