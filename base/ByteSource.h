// The receive side of the bout-state connection, as the decoder sees it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vek {

// What the decoder may do with the bytes that have arrived. The TCP socket of each program
// and the in-memory buffer of the tests and tools implement it. Nothing here blocks: every
// call works on the bytes already received.
class ByteSource {
public:
    virtual ~ByteSource() = default;

    // Number of bytes received and not yet read.
    virtual std::size_t BytesWaiting() const = 0;
    // The next unread byte without consuming it; nothing when no byte is waiting.
    virtual std::optional<std::uint8_t> PeekByte() const = 0;
    // Copies the waiting bytes from `offset` on into `out` without consuming them; returns
    // how many were copied (fewer than `out.size()` when fewer are waiting).
    virtual std::size_t PeekAt(std::size_t offset, std::span<std::uint8_t> out) const = 0;
    // Reads at most `out.size()` bytes into `out`; returns how many were read.
    virtual std::size_t Read(std::span<std::uint8_t> out) = 0;
    // Reads a 32-bit signed integer, least significant byte first. When fewer than four
    // bytes are waiting it reads what there is and returns nothing.
    virtual std::optional<std::int32_t> ReadInt32();
    // The 32-bit signed integer at `offset`, without consuming it; nothing when its four bytes
    // have not all arrived.
    std::optional<std::int32_t> PeekInt32At(std::size_t offset) const;
    // Reads and drops at most `n` bytes; returns how many were dropped.
    std::size_t Skip(std::size_t n);
    // Reads and drops everything waiting; returns how many bytes were dropped.
    virtual std::size_t DiscardAll() = 0;
};

// A ByteSource over bytes held in memory; bytes can be appended between reads.
class MemoryByteSource final : public ByteSource {
public:
    MemoryByteSource() = default;
    explicit MemoryByteSource(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    void Append(std::span<const std::uint8_t> more);

    std::size_t BytesWaiting() const override { return bytes_.size() - pos_; }
    std::optional<std::uint8_t> PeekByte() const override;
    std::size_t PeekAt(std::size_t offset, std::span<std::uint8_t> out) const override;
    std::size_t Read(std::span<std::uint8_t> out) override;
    std::size_t DiscardAll() override;

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

}  // namespace vek
