// The serial ports the lamp-box probe may try.
#include "repeater/lamps/serial/SerialPortCatalogue.h"

#include <QSerialPortInfo>
#include <algorithm>
#include <cctype>

#include "repeater/lamps/dlpio8/DlpIo8.h"
#include "repeater/lamps/dlpior4/DlpIor4.h"

namespace vek {
namespace {

// Matching is by substring, so a description that contains a kind's text anywhere counts.
bool NamesLampBox(const std::string& description) {
    for (const LampBoxKind* kind : {&kDlpIo8, &kDlpIor4}) {
        if (description.find(kind->Description) != std::string::npos) return true;
    }
    return false;
}

// Text runs compared as text, digit runs as numbers.
bool NaturalLess(const std::string& a, const std::string& b) {
    // The two indexes move separately, because digit runs of different lengths stand in the same
    // place in both names.
    std::size_t i = 0;
    std::size_t j = 0;
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    while (i < a.size() && j < b.size()) {
        if (digit(a[i]) && digit(b[j])) {
            const std::size_t si = i;
            const std::size_t sj = j;
            while (i < a.size() && digit(a[i])) ++i;
            while (j < b.size() && digit(b[j])) ++j;
            const std::string na = a.substr(si, i - si);
            const std::string nb = b.substr(sj, j - sj);
            // Leading zeros are stripped, so "007" and "7" compare equal and the comparison moves
            // on past them.
            const auto ta = na.find_first_not_of('0');
            const auto tb = nb.find_first_not_of('0');
            const std::string va = ta == std::string::npos ? "" : na.substr(ta);
            const std::string vb = tb == std::string::npos ? "" : nb.substr(tb);
            // With no leading zeros, the longer run is the larger number, and this holds at any
            // length: in "ttyUSB2" against "ttyUSB10", "2" is shorter, so ttyUSB2 comes first.
            if (va.size() != vb.size()) return va.size() < vb.size();
            if (va != vb) return va < vb;
        } else {
            // All other characters, and a digit met by a non-digit, compare by character value.
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    // Once one name runs out, the name with fewer characters left comes first, so "ttyS1" sorts
    // before "ttyS1a". Two names that end together are not less in either order.
    return a.size() - i < b.size() - j;
}

}  // namespace

std::vector<std::string> LampBoxPortsOf(std::vector<SerialPortListing> ports) {
    std::vector<std::string> names;
    for (const SerialPortListing& port : ports) {
        if (NamesLampBox(port.description)) names.push_back(port.name);
    }
    // Only the lamp-box ports are sorted, after the filter.
    std::sort(names.begin(), names.end(), NaturalLess);
    return names;
}

std::vector<std::string> WithNamedPorts(std::vector<std::string> found,
                                        const std::vector<std::string>& named) {
    for (const std::string& port : named) {
        // A named port that was already found keeps its sorted place. Each other one is added
        // once, in the order given, even when it is named twice.
        if (std::find(found.begin(), found.end(), port) == found.end()) found.push_back(port);
    }
    return found;
}

std::vector<std::string> QtSerialPortCatalogue::LampBoxPorts() {
    std::vector<SerialPortListing> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        ports.push_back({info.portName().toStdString(), info.description().toStdString()});
    }
    return WithNamedPorts(LampBoxPortsOf(std::move(ports)), namedPorts_);
}

}  // namespace vek
