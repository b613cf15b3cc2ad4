// The default 32-bit read of every byte source, and the in-memory source.
#include "base/ByteSource.h"

#include <algorithm>
#include <array>

namespace vek {

namespace {

// Assembles the four bytes least significant first: the bytes 01 02 00 00 give 0x0201, which is
// 513.
std::int32_t LittleEndianInt32(const std::array<std::uint8_t, 4>& raw) {
    // raw[3] is widened to unsigned before its 24-bit shift, because a promoted int shifted that
    // far overflows for bytes of 0x80 and up; the three lower bytes shift by at most 16 and stay
    // in range.
    const std::uint32_t value =
        raw[0] | (raw[1] << 8) | (raw[2] << 16) | (static_cast<std::uint32_t>(raw[3]) << 24);
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::optional<std::int32_t> ByteSource::ReadInt32() {
    std::array<std::uint8_t, 4> raw{};
    if (Read(raw) < raw.size()) return std::nullopt;
    return LittleEndianInt32(raw);
}

// Decodes the same way as ReadInt32 but through PeekAt, so the read position stays where it was
// and `offset` counts from the first unread byte.
std::optional<std::int32_t> ByteSource::PeekInt32At(std::size_t offset) const {
    std::array<std::uint8_t, 4> raw{};
    if (PeekAt(offset, raw) < raw.size()) return std::nullopt;
    return LittleEndianInt32(raw);
}

std::size_t ByteSource::Skip(std::size_t n) {
    // Built on Read alone, so it works for any source; it drops at most 512 bytes per call, so n =
    // 1200 reads 512, 512, then 176.
    std::array<std::uint8_t, 512> scratch{};
    std::size_t skipped = 0;
    while (skipped < n) {
        const std::size_t got =
            Read(std::span(scratch).first(std::min(scratch.size(), n - skipped)));
        // A zero read means nothing more is waiting, so the loop stops short and returns fewer
        // than n instead of spinning.
        if (got == 0) break;
        skipped += got;
    }
    return skipped;
}

void MemoryByteSource::Append(std::span<const std::uint8_t> more) {
    // Drop what has been read so a long-lived source does not grow without end.
    if (pos_ > 0 && pos_ >= bytes_.size() / 2) {
        // Compacts only when the consumed part is at least half the buffer, so no erase moves more
        // bytes than were consumed; with 10 bytes and pos_ at 5, the first 5 are dropped.
        bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(pos_));
        pos_ = 0;
    }
    bytes_.insert(bytes_.end(), more.begin(), more.end());
}

std::optional<std::uint8_t> MemoryByteSource::PeekByte() const {
    if (pos_ >= bytes_.size()) return std::nullopt;
    return bytes_[pos_];
}

std::size_t MemoryByteSource::PeekAt(std::size_t offset, std::span<std::uint8_t> out) const {
    // An offset at or past the waiting bytes copies nothing, and otherwise the copy is clipped to
    // what remains: 6 waiting, offset 4 and an `out` of 4 copy 2.
    if (offset >= BytesWaiting()) return 0;
    const std::size_t n = std::min(out.size(), BytesWaiting() - offset);
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_ + offset), n, out.begin());
    return n;
}

std::size_t MemoryByteSource::Read(std::span<std::uint8_t> out) {
    const std::size_t n = std::min(out.size(), BytesWaiting());
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_), n, out.begin());
    pos_ += n;
    return n;
}

std::size_t MemoryByteSource::DiscardAll() {
    const std::size_t n = BytesWaiting();
    // Only moves pos_ to the end; the bytes themselves are released by the next Append's
    // compaction.
    pos_ = bytes_.size();
    return n;
}

}  // namespace vek
