// The table of playback slots: each holds one wave file decoded at load time, and playing it
// is only a rewind and a start.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "repeater/sound/AudioDevice.h"
#include "repeater/sound/SoundMixer.h"

namespace vek {

enum class SoundSlotState {
    Empty,    // "empty": free
    Loaded,   // "Stopped": just loaded
    Playing,  // "playing"
    Stopped,  // "stopped": stopped by SoundStop
    Paused,   // "paused": tested by SoundPlay, never entered
};

// The state as the slot's text.
std::string_view SoundSlotStateText(SoundSlotState state);

struct SoundSlot {
    SoundMixer::Voice* buffer = nullptr;  // none when the file could not be loaded
    SoundSlotState state = SoundSlotState::Empty;
    int eventId = 0;
    bool volumeControl = false;
    bool frequencyControl = false;
    bool panControl = false;
    bool looping = false;
    bool notify = false;
    std::string fileName;
    bool fromFile = false;
    bool fromResource = false;
    bool free = true;
};

// User-interface thread only. Slot indices that name no slot are ignored by every call.
class SoundSlotTable {
public:
    // What the sound device is asked for: small buffers, so a touch is heard at once.
    static constexpr AudioFormat kWantedFormat{.Rate = 48000, .Channels = 2, .BufferFrames = 256};

    explicit SoundSlotTable(AudioDevice& device);
    ~SoundSlotTable();
    SoundSlotTable(const SoundSlotTable&) = delete;
    SoundSlotTable& operator=(const SoundSlotTable&) = delete;

    // Opens the device and starts the table with one free slot. Without a device the table
    // still works but nothing is heard (returns false); the program goes on.
    bool SoundInit();
    // Takes the lowest free slot (or a new one at the end) and loads the file into it with
    // volume control. A file that cannot be decoded leaves the slot without a buffer.
    int SoundLoad(const std::string& fileName);
    void SoundPlay(int slot);
    void SoundStop(int slot);
    // `attenuation` in hundredths of a decibel: 0 is the file's level, -10000 silence.
    void SoundSetVolume(int slot, int attenuation);

    const std::vector<SoundSlot>& SoundTable() const { return table_; }
    // The granted format; nothing when silent or before SoundInit.
    const std::optional<AudioFormat>& DeviceFormat() const { return format_; }

private:
    SoundSlot* Taken(int slot);

    AudioDevice& device_;
    std::optional<AudioFormat> format_;
    std::unique_ptr<SoundMixer> mixer_;
    std::vector<SoundSlot> table_;
};

// The linear gain of an attenuation in hundredths of a decibel; -10000 and below are silence.
float GainOfAttenuation(int attenuation);

}  // namespace vek
