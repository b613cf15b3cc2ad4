// A sheet window's elements as JSON.
#include "scoreboard/loader/ShownSheetJson.h"

#include <nlohmann/json.hpp>
#include <utility>

namespace vek {
namespace {

using Json = nlohmann::ordered_json;

std::string ColourText(Colour colour) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "#";
    for (int shift = 20; shift >= 0; shift -= 4) text += kDigits[(colour >> shift) & 0xF];
    return text;
}

// The live box is the strip's, not the sheet's.
bool InLiveBox(Element element) {
    for (; element.Exists(); element = element.Parent()) {
        if (element.Name() == "fraBox") return true;
    }
    return false;
}

}  // namespace

std::string ShownSheetJson(const Form* window, int indent) {
    Json j{{"window", nullptr}, {"elements", Json::object()}};
    if (window != nullptr) {
        j["window"] = window->Name();
        Json& elements = j["elements"];
        for (int id = 0; id < window->ElementCount(); ++id) {
            const Element e = window->ElementAt(id);
            if (e.Kind() == ElementKind::Timer || InLiveBox(e)) continue;
            Json shown{{"text", e.Text()},
                       {"visible", e.Visible()},
                       {"enabled", e.Enabled()},
                       {"back", ColourText(e.BackColour())},
                       {"fore", ColourText(e.ForeColour())}};
            if (e.Kind() == ElementKind::List || e.Kind() == ElementKind::ComboBox) {
                shown["items"] = e.Data().items;
                shown["selected"] = e.ListIndex();
            }
            const std::string key =
                e.Index() >= 0 ? e.Name() + "(" + std::to_string(e.Index()) + ")" : e.Name();
            elements[key] = std::move(shown);
        }
    }
    return j.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace vek
