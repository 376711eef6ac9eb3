/*
 * Builds a logo of letter sprites and uncovers it in step with a queue of loading tasks. The
 * static pointer holds one scene, and that scene holds the controller, which is both the queue and
 * the builder of the view. Once the entry transition ends, the scene has the view built and starts
 * the first step. Each step uncovers letters and arms a timer, whose firing runs the next step.
 * The root must exist before letters can appear, and a rebuild starts the count of shown letters
 * from zero while the queue's progress stands.
 */
#include "screens/LoadingScene.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/Log.h"
#include "platform/Audio.h"
#include "platform/engine/Action.h"
#include "platform/engine/CompositeActions.h"
#include "platform/engine/Director.h"
#include "platform/engine/IntervalActions.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/SpriteFrameCache.h"
#include "platform/engine/Texture2D.h"
#include "resources/DeviceMgr.h"
#include "resources/TextureMgr.h"

namespace {

constexpr const char* kStepKey = "loading_step";
constexpr int kClickSounds = 5;  // preloaded; the fifth is never played
// The cursor's frame follows the letters' frames in numbering: 10 + 1 = 11.
constexpr int kCursorFrame = LoadinGameController::kLetterCount + 1;

std::string FrameName(int number) {
    return "quillforge-logo-" + std::to_string(number);
}

std::string ClickSound(int k) {
    return "sounds/keyboard" + std::to_string(k) + ".wav";
}

// A letter or the cursor, drawn pixel for pixel; null frames give an empty sprite.
engine::RefPtr<engine::Sprite> LogoSprite(int number, float scale) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::Instance().SpriteFrameByName(FrameName(number));
    engine::RefPtr<engine::Sprite> sprite =
        frame ? engine::Sprite::CreateWithSpriteFrame(frame) : engine::MakeRef<engine::Sprite>();
    if (scale != 1.0f) sprite->SetScale(scale);
    // Anchored at the left edge and mid-height, so a row is laid out by adding each width to x.
    sprite->SetAnchorPoint(engine::Point{0, 0.5f});
    if (frame && frame->GetTexture()) {
        engine::Texture2D::TexParams params;
        params.minFilter = engine::Texture2D::kNearest;
        params.magFilter = engine::Texture2D::kNearest;
        frame->GetTexture()->SetTexParameters(params);
    }
    return sprite;
}

}  // namespace

// ---- The controller.

LoadinGameController::LoadinGameController() : m_doubleSize(gDeviceMgr.IsTablet() && gDeviceMgr.IsRetina()) {}

LoadinGameController::~LoadinGameController() {
    // The armed step captures a bare this, so it must not stay scheduled past the controller's
    // life.
    engine::Scheduler::Instance().UnscheduleAllForTarget(this);
}

engine::RefPtr<engine::LayerColor> LoadinGameController::ReloadNode() {
    m_lettersShown = 0;
    // The loop below adds to this sum; without the reset a second build would double the width and
    // push the row left.
    m_lettersWidth = 0.0f;
    const engine::Size& window = engine::Director::Instance().DesignSize();
    m_root = engine::LayerColor::Create(engine::Color4B{0, 0, 0, 255}, window.width, window.height);
    bool missing = false;
    for (int i = 0; i < kLetterCount; ++i) {
        engine::RefPtr<engine::Sprite> letter = LogoSprite(i + 1, Factor());
        missing = missing || !letter->GetSpriteFrame();
        letter->SetVisible(false);
        m_root->AddChild(letter.Get(), 2);
        // A plain pointer, valid only while m_root keeps the letter as its child; each rebuild
        // replaces all ten.
        m_letters[i] = letter.Get();
        m_lettersWidth += letter->GetContentSize().width * Factor();
    }
    engine::RefPtr<engine::Sprite> cursor = LogoSprite(kCursorFrame, Factor());
    missing = missing || !cursor->GetSpriteFrame();
    // Starts transparent because the blink opens with a fade-in; one full cycle lasts 0.1 + 0.5 +
    // 0.1 + 0.5 = 1.2 s.
    cursor->SetOpacity(0);
    m_root->AddChild(cursor.Get(), 1);
    m_cursor = cursor.Get();
    if (missing) LOG_ERROR("vd", "the logo's frames are missing: the loading shows none");
    OnRotationChanged();
    engine::RefPtr<engine::Sequence> blink =
        engine::Sequence::Create({engine::FadeIn::Create(0.1f).Get(), engine::DelayTime::Create(0.5f).Get(),
                                  engine::FadeOut::Create(0.1f).Get(), engine::DelayTime::Create(0.5f).Get()});
    m_cursor->RunAction(engine::RepeatForever::Create(blink.Get()).Get());
    return m_root;
}

// Positions are worked out afresh from the root's size and the summed width, so repeated calls
// give the same result. With a root 480 wide and letters totalling 200, the row starts at 240 -
// 100 = 140.
void LoadinGameController::OnRotationChanged() {
    if (!m_root) return;
    const engine::Size& size = m_root->GetContentSize();
    float x = size.width * 0.5f - m_lettersWidth * 0.5f;
    const float y = size.height * 0.5f;
    for (engine::Sprite* letter : m_letters) {
        letter->SetPosition(engine::Point{x, y});
        x += letter->GetContentSize().width * Factor();
    }
    // With all ten shown there is no next letter, and the index would run past the array.
    if (m_lettersShown < kLetterCount) m_cursor->SetPosition(m_letters[m_lettersShown]->GetPosition());
}

void LoadinGameController::updateLetterIndex() {
    const int total = Total();
    if (total <= 0 || !m_root) return;
    const int left = static_cast<int>(TasksLeft());
    // The integer division drops the fraction of what is left, so the count rounds up: with 7 of
    // 25 tasks left, 70 / 25 gives 2 and 8 letters are due. None left gives all 10.
    const int target = kLetterCount - (kLetterCount * left) / total;
    // A target that has not risen changes nothing, so letters already shown are not hidden here.
    if (target <= m_lettersShown) return;
    platform::AudioBackend& audio = platform::GetAudio();
    for (int i = m_lettersShown; i < target; ++i) {
        m_letters[i]->SetVisible(true);
        const double r = static_cast<double>(lrand48());
        // lrand48 yields 0 to 2147483647, so the quotient stays below 1 and k falls in 1 to 4; a
        // quotient of 0.5 gives 3.
        const int k = static_cast<int>(std::trunc(r / 2147483648.0 * 4.0 + 1.0));
        audio.PlayEffect(ClickSound(k), false);
    }
    m_lettersShown = target;
    if (m_lettersShown == kLetterCount)
        m_cursor->SetVisible(false);
    else
        m_cursor->SetPosition(m_letters[m_lettersShown]->GetPosition());
}

void LoadinGameController::onExecutionStep() {
    updateLetterIndex();
    // As many further firings as tasks are left: the last one finds the queue empty.
    engine::Scheduler::Instance().Arm(
        this, kStepKey, [this](float) { afterSmallPause(); }, kStepInterval, static_cast<unsigned>(TasksLeft()) + 1,
        kStepInterval);
}

void LoadinGameController::afterSmallPause() {
    // Held: the completion callback may replace the scene that holds this controller.
    engine::RefPtr<LoadinGameController> self(this);
    stepExecution();
}

// ---- The scene.

engine::RefPtr<LoadingScene> LoadingScene::pLoadingScene;

LoadingScene* LoadingScene::scene() {
    if (!pLoadingScene) {
        engine::RefPtr<LoadingScene> made = engine::MakeRef<LoadingScene>();
        if (!made->init()) return nullptr;
        // Stored only after init succeeds, so a failed scene is not kept and the next call tries
        // again.
        pLoadingScene = made;
    }
    return pLoadingScene.Get();
}

void LoadingScene::purge() {
    pLoadingScene.Reset();
}

bool LoadingScene::init() {
    const std::string sheet = constructPlistName(iWideString(kSheet), true).toUTF().Std();
    if (!engine::SpriteFrameCache::Instance().AddSpriteFramesWithFile(sheet))
        LOG_ERROR("vd", "the logo's sheet %s cannot be read", sheet.c_str());
    platform::AudioBackend& audio = platform::GetAudio();
    for (int k = 1; k <= kClickSounds; ++k) audio.PreloadEffect(ClickSound(k));
    m_controller = engine::MakeRef<LoadinGameController>();
    return true;
}

void LoadingScene::OnEnterTransitionDidFinish() {
    RotatableScene::OnEnterTransitionDidFinish();
    // The view comes before the first step, since updateLetterIndex does nothing without a root.
    OnRotationChanged();
    platform::GetAudio().PlayBackgroundMusic("music/menu.mp3", true);
    // Held: a queue done at once replaces this scene.
    engine::RefPtr<LoadinGameController> controller = m_controller;
    controller->stepExecution();
}

void LoadingScene::OnRotationChanged() {
    RotatableScene::OnRotationChanged();
    // The old root must leave the scene before m_root is overwritten, or both views would remain
    // as children.
    if (m_root) RemoveChild(m_root.Get(), true);
    m_root = m_controller->ReloadNode();
    AddChild(m_root.Get());
    m_controller->OnRotationChanged();
}
