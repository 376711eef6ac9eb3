/*
 * Does each task's work by handing its path or name to a load function, an engine cache or the
 * audio service. A failure is not passed to the queue; it stays in the task's success flag, where
 * it has one.
 */
#include "game/LoadTask.h"

#include "core/Log.h"
#include "platform/Audio.h"
#include "platform/engine/BitmapFontCache.h"
#include "platform/engine/SpriteFrameCache.h"
#include "resources/TextureMgr.h"

void LoadTask_XML::execute() {
    LOG_INFO("vd", "Loading xml file: %s", m_path);
    // A task without a load function counts as failed.
    m_succeeded = m_load ? m_load(m_path) : false;
}

void LoadTask_Texture::execute() {
    gTextureMgr.RegisterTexture(m_name, m_hasHD);
    m_plistName = constructPlistName(m_name, m_forceHD);
    LOG_INFO("vd", "Loading texture: %s", m_plistName);
    m_succeeded = engine::SpriteFrameCache::Instance().AddSpriteFramesWithFile(m_plistName.toUTF().Std());
    if (!m_succeeded) LOG_ERROR("vd", "texture %s cannot be loaded", m_plistName);
}

void LoadTask_Font::execute() {
    LOG_INFO("vd", "Loading font: %s", m_name);
    m_succeeded = engine::BitmapFontCache::Instance().FontForName(m_name.toUTF().Std()) != nullptr;
}

void LoadTask_Sound::execute() {
    LOG_INFO("vd", "Loading sound: %s", m_name);
    // No result is kept here, unlike for textures and fonts.
    platform::GetAudio().PreloadEffect(m_name.toUTF().Std());
}

void LoadTask_Music::execute() {
    LOG_INFO("vd", "Loading music: %s", m_name);
    platform::GetAudio().PreloadBackgroundMusic(m_name.toUTF().Std());
}
