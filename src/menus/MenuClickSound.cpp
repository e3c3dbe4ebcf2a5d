/*
 * Plays the click through one shared source, created on the first unmuted call and kept across
 * scene loads, so a click can outlast the menu that started it.
 */
#include "menus/MenuClickSound.h"

#include "core/SoundSetting.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

void MenuClickSound::Play() {
    if (SoundSetting::Muted()) return;
    static tl::Ref<tl::AudioSource> player;
    if (!player) {
        tl::GameObject* g = tl::GameObject::Create("MenuClickSound");
        tl::DontDestroyOnLoad(g);
        player = tl::Ref<tl::AudioSource>(g->AddComponent<tl::AudioSource>());
    }
    if (auto clip = tl::AudioClips::Get("Click")) player->PlayOneShot(clip);
}
