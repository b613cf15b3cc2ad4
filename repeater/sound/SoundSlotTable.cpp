// Slot rules: lowest free slot first, the table grows one slot at a time and never shrinks;
// every play is a rewind and a start on a buffer decoded at load time.
#include "repeater/sound/SoundSlotTable.h"

#include <algorithm>
#include <cmath>

#include "repeater/sound/WaveFile.h"

namespace vek {

std::string_view SoundSlotStateText(SoundSlotState state) {
    switch (state) {
        case SoundSlotState::Empty:
            return "empty";
        case SoundSlotState::Loaded:
            return "Stopped";
        case SoundSlotState::Playing:
            return "playing";
        case SoundSlotState::Stopped:
            return "stopped";
        case SoundSlotState::Paused:
            return "paused";
    }
    return "";
}

float GainOfAttenuation(int attenuation) {
    if (attenuation <= -10000) return 0.0f;
    return static_cast<float>(std::pow(10.0, std::min(attenuation, 0) / 2000.0));
}

SoundSlotTable::SoundSlotTable(AudioDevice& device) : device_(device) {}

SoundSlotTable::~SoundSlotTable() {
    // The callbacks must end before the mixer's voices go.
    if (mixer_) device_.Close();
}

bool SoundSlotTable::SoundInit() {
    if (mixer_) device_.Close();
    table_.assign(1, SoundSlot{});
    mixer_ = std::make_unique<SoundMixer>();
    format_.reset();
    const auto granted = device_.Open(kWantedFormat, *mixer_);
    if (!granted) {
        mixer_.reset();
        return false;
    }
    format_ = granted;
    return true;
}

SoundSlot* SoundSlotTable::Taken(int slot) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= table_.size()) return nullptr;
    SoundSlot& s = table_[static_cast<std::size_t>(slot)];
    return s.free ? nullptr : &s;
}

int SoundSlotTable::SoundLoad(const std::string& fileName) {
    auto freeSlot =
        std::find_if(table_.begin(), table_.end(), [](const SoundSlot& s) { return s.free; });
    if (freeSlot == table_.end()) {
        table_.emplace_back();
        freeSlot = table_.end() - 1;
    }
    SoundSlot& s = *freeSlot;
    s = SoundSlot{};
    s.free = false;
    s.fromFile = true;
    s.volumeControl = true;
    s.fileName = fileName;
    s.state = SoundSlotState::Loaded;
    if (mixer_ && format_) {
        if (auto samples = DecodeWaveFile(fileName, *format_)) {
            s.buffer = mixer_->AddVoice(std::move(*samples));
        }
    }
    return static_cast<int>(freeSlot - table_.begin());
}

void SoundSlotTable::SoundPlay(int slot) {
    SoundSlot* s = Taken(slot);
    if (s == nullptr) return;
    // A paused slot would resume where it was; none is ever paused, so every play rewinds.
    if (mixer_) mixer_->Play(s->buffer);
    s->state = SoundSlotState::Playing;
}

void SoundSlotTable::SoundStop(int slot) {
    SoundSlot* s = Taken(slot);
    if (s == nullptr) return;
    if (mixer_) mixer_->Stop(s->buffer);
    s->state = SoundSlotState::Stopped;
}

void SoundSlotTable::SoundSetVolume(int slot, int attenuation) {
    SoundSlot* s = Taken(slot);
    if (s == nullptr || !s->volumeControl) return;
    if (mixer_) mixer_->SetGain(s->buffer, GainOfAttenuation(attenuation));
}

}  // namespace vek
