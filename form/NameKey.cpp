// Case-insensitive element names and the "name(index)" text form.
#include "form/NameKey.h"

#include <algorithm>
#include <charconv>

namespace vek {
namespace {

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string LowerName(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
    return lower;
}

ElementName SplitElementName(std::string_view text) {
    const auto open = text.find('(');
    if (open == std::string_view::npos || open == 0 || text.size() < open + 3 ||
        text.back() != ')') {
        return {text, -1};
    }
    const std::string_view digits = text.substr(open + 1, text.size() - open - 2);
    int index = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (error != std::errc() || end != digits.data() + digits.size() || index < 0) {
        return {text, -1};
    }
    return {text.substr(0, open), index};
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Lower(x) == Lower(y); });
}

}  // namespace vek
