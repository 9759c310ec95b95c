#include "content/Audio.h"

#include <cctype>

#include "services/AudioManager.h"

namespace game::content {

void BuildAudioManager(engine::World& w) {
    if (AudioManager::Instance() != nullptr) return;
    engine::Object* o = w.CreateObject("AudioManager");
    o->SetActive(false);
    auto* audio = o->AddComponent<AudioManager>();
    // Asset names are lower case; the manager matches them to types by upper case.
    for (std::size_t i = 1; i < kFxTypeCount; ++i) {
        std::string name(EnumName(static_cast<FxType>(i)));
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        audio->clips.push_back(AudioClip{name});
    }
    audio->musicAudioSource.loop = true;
    audio->musicAudioSource.clip = nullptr; // no music track ships with this build
    audio->balloonInflateAS.loop = true;
    audio->balloonDeflateAS.loop = true;
    o->SetActive(true);
}

} // namespace game::content
