// Element names as the form looks them up: without regard to letter case, with an array index.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vek {

std::string LowerName(std::string_view name);

struct ElementName {
    std::string_view base;
    int index = -1;  // -1: not an array element
};

// Splits "bout3(4)" into "bout3" and 4; a name without a well-formed "(n)" ending is taken
// whole.
ElementName SplitElementName(std::string_view text);

// ASCII case-insensitive equality, as list searches and asset names use it.
bool SameName(std::string_view a, std::string_view b);

// The first of `rows` whose `name` is `name` (letter case aside); none when no row has it.
template <class Row>
std::optional<Row> FindByName(std::span<const Row> rows, std::string_view name) {
    for (const Row& row : rows) {
        if (SameName(row.name, name)) return row;
    }
    return std::nullopt;
}

}  // namespace vek
