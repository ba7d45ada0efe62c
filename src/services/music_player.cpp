/*
 * Registers the first music object, carries it across scene loads and starts its audio source
 * once.
 */
#include "services/music_player.h"

#include "engine/audio_source.h"
#include "engine/world.h"

namespace game {

MusicPlayer* MusicPlayer::instance = nullptr;

void MusicPlayer::Awake() {
  if (instance && instance != this) {
    world().Destroy(gameObject());
    // Leaving here keeps the duplicate from taking over `instance` or starting a second track.
    return;
  }
  instance = this;
  world().DontDestroyOnLoad(gameObject());
  if (auto* music = gameObject()->GetComponent<eng::AudioSource>()) music->Play();
}

void MusicPlayer::OnDestroy() {
  if (instance == this) instance = nullptr;
}

}  // namespace game
