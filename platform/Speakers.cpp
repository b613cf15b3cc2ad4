// The speakers' playback switch through the ALSA simple mixer.
#include "platform/Speakers.h"

#include <alsa/asoundlib.h>

#include <memory>

namespace vek {

namespace {

// Lets a handle be closed on whichever path leaves OpenMixer or UnmuteSpeakers.
struct MixerCloser {
    void operator()(snd_mixer_t* mixer) const { snd_mixer_close(mixer); }
};
using Mixer = std::unique_ptr<snd_mixer_t, MixerCloser>;

Mixer OpenMixer(const std::string& card) {
    snd_mixer_t* raw = nullptr;
    if (snd_mixer_open(&raw, 0) < 0) return nullptr;
    // Wrapped right after opening, so each later failing step returns null and the handle is still
    // closed.
    Mixer mixer(raw);
    if (snd_mixer_attach(raw, card.c_str()) < 0) return nullptr;
    if (snd_mixer_selem_register(raw, nullptr, nullptr) < 0) return nullptr;
    if (snd_mixer_load(raw) < 0) return nullptr;
    return mixer;
}

snd_mixer_elem_t* FindSwitch(snd_mixer_t* mixer, const char* name) {
    snd_mixer_selem_id_t* id = nullptr;
    // The id lives on this function's stack; the element found belongs to the mixer and is valid
    // only while it stays open.
    snd_mixer_selem_id_alloca(&id);
    snd_mixer_selem_id_set_index(id, 0);
    snd_mixer_selem_id_set_name(id, name);
    snd_mixer_elem_t* elem = snd_mixer_find_selem(mixer, id);
    // A control without a playback switch counts as missing, so the search moves on to the next
    // name.
    return elem != nullptr && snd_mixer_selem_has_playback_switch(elem) ? elem : nullptr;
}

}  // namespace

UnmuteResult AlsaSpeakers::UnmuteSpeakers() {
    const Mixer mixer = OpenMixer(card_);
    if (!mixer) return UnmuteResult::Skipped;
    // "Master" is tried before "Speaker" and the first one found decides: if setting Master's
    // switch fails, the result is Skipped without trying Speaker.
    for (const char* name : {"Master", "Speaker"}) {
        if (snd_mixer_elem_t* elem = FindSwitch(mixer.get(), name)) {
            // The switch on means sound on.
            return snd_mixer_selem_set_playback_switch_all(elem, 1) == 0 ? UnmuteResult::Unmuted
                                                                         : UnmuteResult::Skipped;
        }
    }
    return UnmuteResult::Skipped;
}

}  // namespace vek
