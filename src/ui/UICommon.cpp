/*
 * Turns a layout file into a node tree, using one registry that maps layout class names to
 * loaders. The first load makes the registry through CommonNodeLibrary::library, which starts from
 * the engine's standard set and adds the rows of GameClasses; later loads reuse it. Both
 * LoadNodeFromLayout overloads end in Load, which sets up a reader, reads the file for the owner
 * and logs a failure. A new widget class needs a row in the table before a layout can name it.
 */
#include "ui/UICommon.h"

#include "core/Log.h"
#include "core/TextMgr.h"
#include "platform/engine/LayoutReader.h"
#include "resources/DeviceMgr.h"
#include "ui/ArtCellUI.h"
#include "ui/ArtCtrUI.h"
#include "ui/CreatCellUI.h"
#include "ui/CreatInfoUI.h"
#include "ui/Dialog.h"
#include "ui/GarrisonCellUI.h"
#include "ui/HeroCastleSelectUI.h"
#include "ui/HeroInfoUI.h"
#include "ui/ProgressBarUI.h"
#include "ui/RecruitUI.h"
#include "ui/ResourcesUI.h"
#include "ui/RootLayers.h"
#include "ui/ScrollBarUI.h"
#include "ui/SingleGarrisonUI.h"
#include "ui/SliderUI.h"
#include "ui/SpellbookUI.h"
#include "ui/SwitcherIndicatorUI.h"
#include "ui/TurnSequenceUI.h"
#include "ui/UpgradeUI.h"

engine::RefPtr<engine::NodeLoaderLibrary> CommonNodeLibrary::m_pSharedLibrary;

// The table is built on the first call and lives until the program ends, so the reference returned
// may be kept.
const std::vector<CommonNodeLibrary::GameClass>& CommonNodeLibrary::GameClasses() {
    // The widgets and screens still to come take their rows as they are built.
    static const std::vector<GameClass> classes = {
        {"MenuUILayer", &MenuUILoader::loader},
        {"WorldUILayer", &WorldUILoader::loader},
        {"BattleUILayer", &BattleUILoader::loader},
        {"TurnSequenceUILayer", &TurnSequenceUILoader::loader},
        {"HeroScreenUILayer", &HeroScreenUILoader::loader},
        {"DialogBaseLayer", &DialogBaseLoader::loader},
        {"CreatInfoUILayer", &CreatInfoUILoader::loader},
        {"LoadingUILayer", &LoadingUILoader::loader},
        {"CastleUILayer", &CastleScreenUILoader::loader},
        {"ResourcesUILayer", &ResourcesUILoader::loader},
        {"RecruitUILayer", &RecruitUILoader::loader},
        {"CreatCellUILayer", &CreatCellUILoader::loader},
        {"MeetingUILayer", &MeetingUILoader::loader},
        {"SwitcherIndicatorUILayer", &SwitcherIndicatorUILoader::loader},
        {"SaveloadUILayer", &SaveloadUILoader::loader},
        {"SettingsUILayer", &SettingsUILoader::loader},
        {"GarrisonCellUILayer", &GarrisonCellUILoader::loader},
        {"SingleGarrisonUILayer", &SingleGarrisonUILoader::loader},
        {"SpellbookUILayer", &SpellbookUILoader::loader},
        {"HeroInfoUILayer", &HeroInfoUILoader::loader},
        {"ArtifactCellUILayer", &ArtCellUILoader::loader},
        {"ArtCtrUILayer", &ArtCtrUILoader::loader},
        {"HeroCastleSelectUILayer", nullptr},
        {"StaticHeroCastleSelectUILayer", &StaticHeroCastleSelectUILoader::loader},
        {"RecruitScreenUILayer", &RecruitScreenUILoader::loader},
        {"WaracademyUILayer", &WaracademyUILoader::loader},
        {"UpgradeUILayer", &UpgradeUILoader::loader},
        {"InfobarUILayer", nullptr},
        {"ProgressBarUILayer", &ProgressBarUILoader::loader},
        {"ScrollBarUILayer", &ScrollBarUILoader::loader},
        {"SliderUILayer", &SliderUILoader::loader},
    };
    return classes;
}

engine::NodeLoaderLibrary* CommonNodeLibrary::library() {
    // The pointer itself marks whether the registry is filled, so resetting it would make the next
    // call build and register everything again. Callers get a borrowed pointer.
    if (!m_pSharedLibrary) {
        m_pSharedLibrary = engine::NodeLoaderLibrary::CreateStandard();
        // A row with a null loader, such as "InfobarUILayer", must be skipped, since the loader is
        // a function pointer called here.
        for (const GameClass& row : GameClasses())
            if (row.loader) m_pSharedLibrary->RegisterNodeLoader(row.layoutName, row.loader().Get());
    }
    return m_pSharedLibrary.Get();
}

namespace {

// A null animationManager means the caller does not want the manager back.
engine::RefPtr<engine::Node> Load(const iWideString& path, engine::Object* owner, bool forceHD,
                                  engine::RefPtr<engine::AnimationManager>* animationManager) {
    // Each load has its own reader, so the force-HD flag and scales of one load do not carry over
    // to the next.
    engine::LayoutReader reader(CommonNodeLibrary::library());
    reader.SetForceHD(forceHD);
    // All three coefficients are asked for with the same forceHD as the reader, so the scales and
    // the reader's setting agree.
    reader.SetScales(engine::LayoutScales{DeviceMgr::PositionScaleCoeff(forceHD), DeviceMgr::SizeScaleCoeff(forceHD),
                                          DeviceMgr::InsetsScaleCoeff(forceHD)});
    reader.SetLogGroup("vd");
    // Text keys arrive as narrow strings and the texts are looked up by wide ones, so the key is
    // widened and the text found goes back as UTF-8.
    reader.SetTextResolver([](const std::string& key) { return gTextMgr[iWideString(key)].toUTF().Std(); });
    const std::string file = path.toUTF().Std();
    engine::RefPtr<engine::Node> node = reader.ReadNodeGraphFromFile(file, owner);
    if (!node) LOG_CRIT("vd", "couldn't load node from file: %s", path);
    // The reader is destroyed on return; the reference given to the caller keeps the manager alive
    // after it.
    if (animationManager) *animationManager = engine::RefPtr<engine::AnimationManager>(reader.GetAnimationManager());
    return node;
}

}  // namespace

engine::RefPtr<engine::Node> LoadNodeFromLayout(const iWideString& path, engine::Object* owner, bool forceHD) {
    return Load(path, owner, forceHD, nullptr);
}

engine::RefPtr<engine::Node> LoadNodeFromLayout(const iWideString& path, engine::Object* owner,
                                                engine::RefPtr<engine::AnimationManager>& animationManager) {
    // This overload has no force-HD option and loads with it off.
    return Load(path, owner, false, &animationManager);
}
