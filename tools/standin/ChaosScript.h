// Hostile input for the chaos mode, as a seeded sequence of acts with no socket in it: bytes
// for the clients, datagrams for the announcement port, and connections reset mid-message.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tools/standin/ChaosFiles.h"
#include "tools/standin/DemoFolder.h"

namespace vek {

enum class ChaosKind : std::uint8_t {
    RandomBytes,       // noise of up to 2 KB
    UnknownKind,       // a kind the decoder discards, then noise
    CutMessage,        // a message cut after each of its bytes in turn, the rest sent after it
    StringLength,      // a wire string whose length is -1, 2^31-1 or anything between
    LongStrings,       // every string of an identity (or the sheet path) 64 KB long
    BadPictures,       // an identity naming pictures that are damaged, huge or not files
    BadSheet,          // a score-sheet message naming a damaged, huge or improper file
    GarbageDatagrams,  // datagrams on the announcement port that are not the address
    DatagramFlood,     // a burst of them
    ResetMidMessage,   // part of a message, then the connections reset
    Valid,             // a good message between the bad ones
};
inline constexpr std::size_t kChaosKinds = 11;
const char* ChaosKindName(ChaosKind kind);

// Datagrams in one flood.
inline constexpr int kFloodDatagrams = 200;
// The longest strings sent.
inline constexpr std::size_t kLongString = 64 * 1024;

struct ChaosAct {
    ChaosKind Kind = ChaosKind::Valid;
    // Bytes for every client, each piece in its own arrival (the runner sends one a tick).
    std::vector<std::vector<std::uint8_t>> Pieces;
    std::vector<std::string> Datagrams;
    // After the last piece the clients' connections are reset.
    bool ResetAfter = false;
};

class ChaosScript {
public:
    // `files` are named by the bad pictures and sheets; `folder` holds the demo's good ones.
    ChaosScript(std::uint64_t seed, ChaosFiles files, DemoFolder folder);

    ChaosAct Next();

private:
    ChaosAct Make(ChaosKind kind);
    std::vector<std::uint8_t> Noise(std::size_t most);
    std::vector<std::uint8_t> GoodMessage();
    std::string GarbageDatagram();
    std::uint64_t Below(std::uint64_t n) { return random_() % n; }

    std::mt19937_64 random_;
    ChaosFiles files_;
    DemoFolder folder_;
    std::vector<std::vector<std::uint8_t>> cutTemplates_;
    std::vector<std::uint8_t> longIdentity_;  // made once: they are most of a megabyte
    std::vector<std::uint8_t> longSheet_;
    std::size_t cutTemplate_ = 0;
    std::size_t cutAt_ = 1;
    std::size_t stringLength_ = 0;
    std::size_t badFile_ = 0;
};

}  // namespace vek
