// Fuzz target: the repeater's settings file. Any bytes read as a settings file must give
// settings that the program writes back and reads again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "link/FieldReader.h"
#include "repeater/sound/SoundSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vek;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    SoundSettings read;
    ApplySoundsFields(ReadFields(bytes), read);

    // What was read, saved and read again, is what was read; and saving is stable from then.
    SoundSettings again;
    ApplySoundsFields(ReadFields(FormatSoundsFile(read)), again);
    SoundSettings third;
    ApplySoundsFields(ReadFields(FormatSoundsFile(again)), third);
    if (!(again == third)) std::abort();
    if (again.LptPort != read.LptPort || again.UseLptPort != read.UseLptPort ||
        again.DefaultVolume != read.DefaultVolume || again.FrontView != read.FrontView ||
        again.BlackBackdrop != read.BlackBackdrop || again.Triangles != read.Triangles) {
        std::abort();
    }
    return 0;
}
