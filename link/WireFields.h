// The words in which each message kind of the bout-state stream describes its bytes once, and
// the layout that follows from a description: header length, field offsets, wire strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vek {

struct SideIdentity;

// What a header byte holds, for those who show or keep it.
enum class ByteMeaning : std::uint8_t {
    Number,       // a value as it came
    StatusByteA,  // clock colour, sound, priorities and cards (bits in StatusByteA)
    StatusByteB,  // period format, team round, side order and bit 7 (bits in StatusByteB)
    Lamps,        // the eight lamp flags (bits in LampFlags)
    Flag,         // set when not 0
    Card,         // a CardState value; other values name none
};

// Every message type M describes its bytes after the kind byte, in wire order, in
//
//     template <class Archive> static constexpr void Describe(Archive& a);
//
// by handing each part to an archive `a` (R is M, or SideIdentity for the strings of a side):
//
//     a.Unused()                               a header byte that is read and ignored (sent 0)
//     a.Byte(name, &R::field, meaning)         a header byte
//     a.Countdown(name, &R::raw, &R::shown, n) n header bytes of countdown text, kept as they
//                                              came (raw) and as shown (a leading 0 dropped)
//     a.Text(name, &R::field)                  a wire string after the header
//     a.Side(name, &R::side)                   the wire strings of a SideIdentity
//
// The header comes first, then the strings. The encoder, the decoder, the decode tool's JSON
// (whose field names are the `name`s) and the framing of recorded streams all walk the
// description, and the offsets and lengths below are counted from it.

namespace wire_layout {

// Counts what a description holds: header bytes (the kind byte included), wire strings, and
// whether a header byte follows a string (a description error).
class Counter {
public:
    std::size_t HeaderBytes = 1;
    std::size_t Strings = 0;
    bool HeaderAfterStrings = false;

    constexpr void Unused() { Header(1); }
    template <class R>
    constexpr void Byte(const char*, std::uint8_t R::*, ByteMeaning) {
        Header(1);
    }
    template <class R>
    constexpr void Countdown(const char*, std::string R::*, std::string R::*, std::size_t n) {
        Header(n);
    }
    template <class R>
    constexpr void Text(const char*, std::string R::*) {
        ++Strings;
    }
    template <class R, class S>
    constexpr void Side(const char*, S R::*) {
        S::Describe(*this);
    }

private:
    constexpr void Header(std::size_t n) {
        if (Strings > 0) HeaderAfterStrings = true;
        HeaderBytes += n;
    }
};

// Finds the offset of one header byte, counted from the kind byte.
template <class M>
class OffsetFinder {
public:
    constexpr explicit OffsetFinder(std::uint8_t M::*target) : target_(target) {}

    std::size_t Offset = 0;  // 0: not a header byte of M
    int Matches = 0;

    constexpr void Unused() { ++at_; }
    constexpr void Byte(const char*, std::uint8_t M::*field, ByteMeaning) {
        if (field == target_) {
            Offset = at_;
            ++Matches;
        }
        ++at_;
    }
    constexpr void Countdown(const char*, std::string M::*, std::string M::*, std::size_t n) {
        at_ += n;
    }
    constexpr void Text(const char*, std::string M::*) {}
    template <class S>
    constexpr void Side(const char*, S M::*) {}

private:
    std::uint8_t M::*target_;
    std::size_t at_ = 1;
};

}  // namespace wire_layout

// Fixed header length of message type M, the kind byte included.
template <class M>
constexpr std::size_t DescribedHeaderLength() {
    wire_layout::Counter c;
    M::Describe(c);
    return c.HeaderBytes;
}

// Number of wire strings after the header of message type M.
template <class M>
constexpr std::size_t DescribedStringCount() {
    wire_layout::Counter c;
    M::Describe(c);
    return c.Strings;
}

template <class M>
constexpr bool DescribesHeaderFirst() {
    wire_layout::Counter c;
    M::Describe(c);
    return !c.HeaderAfterStrings;
}

// Offset of a header byte of M; a field described not exactly once does not compile where
// the offset is a constant.
template <class M>
constexpr std::size_t OffsetOf(std::uint8_t M::*field) {
    wire_layout::OffsetFinder<M> finder(field);
    M::Describe(finder);
    if (finder.Matches != 1) throw "a header byte must be described exactly once";
    return finder.Offset;
}

}  // namespace vek
