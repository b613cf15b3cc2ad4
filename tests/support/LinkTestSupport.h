// Helpers of the bout link tests: a recording applier set, a strict byte source and a
// temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "base/ByteSource.h"
#include "link/BoutDecoder.h"
#include "link/WireMessages.h"

namespace vek::test {

struct Discarded {
    std::uint8_t Kind = 0;
    std::size_t Bytes = 0;
    friend bool operator==(const Discarded&, const Discarded&) = default;
};

using AnyMessage = std::variant<IdentityMessage, StatusMessage, TouchMessage, ClockMessage,
                                ScoreSheetMessage, RestPeriodMessage, Discarded>;

// Keeps every applied message in order. `onIdentity` runs inside the identity applier, where
// the repeater lets pending events run.
class RecordingAppliers : public BoutAppliers {
public:
    std::vector<AnyMessage> Messages;
    std::function<void()> onIdentity;

    void OnIdentity(const IdentityMessage& m) override {
        Messages.emplace_back(m);
        if (onIdentity) onIdentity();
    }
    void OnStatus(const StatusMessage& m) override { Messages.emplace_back(m); }
    void OnTouch(const TouchMessage& m) override { Messages.emplace_back(m); }
    void OnClock(const ClockMessage& m) override { Messages.emplace_back(m); }
    void OnScoreSheet(const ScoreSheetMessage& m) override { Messages.emplace_back(m); }
    void OnRestPeriod(const RestPeriodMessage& m) override { Messages.emplace_back(m); }
    void OnDiscard(std::uint8_t kind, std::size_t bytes) override {
        Messages.emplace_back(Discarded{kind, bytes});
    }
};

// A memory source that fails the test when a reader asks for more than a header's worth of
// bytes beyond what has arrived: a reader that sized its buffer from a length on the wire
// instead of from the bytes received would do that.
class StrictByteSource final : public ByteSource {
public:
    explicit StrictByteSource(std::vector<std::uint8_t> bytes) : inner_(std::move(bytes)) {}

    std::size_t BytesWaiting() const override { return inner_.BytesWaiting(); }
    std::optional<std::uint8_t> PeekByte() const override { return inner_.PeekByte(); }
    std::size_t PeekAt(std::size_t offset, std::span<std::uint8_t> out) const override {
        return inner_.PeekAt(offset, out);
    }
    std::size_t Read(std::span<std::uint8_t> out) override {
        EXPECT_LE(out.size(), std::max<std::size_t>(inner_.BytesWaiting(), 11));
        return inner_.Read(out);
    }
    std::size_t DiscardAll() override { return inner_.DiscardAll(); }

private:
    MemoryByteSource inner_;
};

inline std::vector<std::uint8_t> Concat(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline std::vector<AnyMessage> DecodeAll(std::vector<std::uint8_t> bytes) {
    StrictByteSource source(std::move(bytes));
    RecordingAppliers appliers;
    DecodeBoutStream(source, appliers);
    EXPECT_EQ(source.BytesWaiting(), 0u);
    return appliers.Messages;
}

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("vek-link-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // Writes `content` to `relative` (folders created as needed); returns the full path.
    std::filesystem::path Write(const std::filesystem::path& relative,
                                const std::string& content = "x") const {
        const auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }

private:
    std::filesystem::path path_;
};

}  // namespace vek::test
