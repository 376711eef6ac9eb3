// The root layers of the screens' layouts: plain layers with nothing of their own, so
// that a screen's layout can name its root class (the screens' behaviour lives in
// their controllers). UILayerLoader<T> is the loader of a layer class: the standard
// layer properties, and nodes made by T::create().
#pragma once

#include "platform/engine/Layer.h"
#include "platform/engine/Node.h"
#include "platform/engine/NodeLoader.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/StandardLoaders.h"

template <class T>
class UILayerLoader : public engine::LayerLoader {
public:
    static engine::RefPtr<engine::NodeLoader> loader() { return engine::MakeRef<UILayerLoader<T>>(); }
    engine::RefPtr<engine::Node> CreateNode() override { return T::create(); }
};

template <class Self>
class RootUILayer : public engine::Layer {
public:
    static engine::RefPtr<Self> create() { return engine::MakeRef<Self>(); }
};

class MenuUILayer final : public RootUILayer<MenuUILayer> {};
class WorldUILayer final : public RootUILayer<WorldUILayer> {};
class BattleUILayer final : public RootUILayer<BattleUILayer> {};
class HeroScreenUILayer final : public RootUILayer<HeroScreenUILayer> {};
class LoadingUILayer final : public RootUILayer<LoadingUILayer> {};
class CastleScreenUILayer final : public RootUILayer<CastleScreenUILayer> {};
class MeetingUILayer final : public RootUILayer<MeetingUILayer> {};
class SaveloadUILayer final : public RootUILayer<SaveloadUILayer> {};
class SettingsUILayer final : public RootUILayer<SettingsUILayer> {};
class RecruitScreenUILayer final : public RootUILayer<RecruitScreenUILayer> {};
class WaracademyUILayer final : public RootUILayer<WaracademyUILayer> {};

using MenuUILoader = UILayerLoader<MenuUILayer>;
using WorldUILoader = UILayerLoader<WorldUILayer>;
using BattleUILoader = UILayerLoader<BattleUILayer>;
using HeroScreenUILoader = UILayerLoader<HeroScreenUILayer>;
using LoadingUILoader = UILayerLoader<LoadingUILayer>;
using CastleScreenUILoader = UILayerLoader<CastleScreenUILayer>;
using MeetingUILoader = UILayerLoader<MeetingUILayer>;
using SaveloadUILoader = UILayerLoader<SaveloadUILayer>;
using SettingsUILoader = UILayerLoader<SettingsUILayer>;
using RecruitScreenUILoader = UILayerLoader<RecruitScreenUILayer>;
using WaracademyUILoader = UILayerLoader<WaracademyUILayer>;
