#include "infra/tables/TableJson.h"

#include <cmath>
#include <limits>

// The result points into object and is valid only while that lives unchanged. A value that is not
// an object gives null too, because find() then returns end().
const nlohmann::json* TableJson::Find(const nlohmann::json& object, std::string_view key)
{
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

// Rejects a non-object up front, which Find would treat as having no keys.
void TableJson::RequireObject(const nlohmann::json& value, std::string_view what)
{
    if (!value.is_object()) throw FormatError(std::string(what) + ": expected an object");
}

void TableJson::Read(const nlohmann::json& object, std::string_view key, std::int32_t& field)
{
    const nlohmann::json* value = Find(object, key);
    if (value == nullptr) return;
    constexpr auto lo = std::numeric_limits<std::int32_t>::min();
    constexpr auto hi = std::numeric_limits<std::int32_t>::max();
    // The value as the file has it (a JSON number is short), for the message.
    const auto outOfRange = [&](const char* problem)
    {
        return FormatError(std::string(key) + " " + value->dump() + " " + problem + " (an int32, " +
                           std::to_string(lo) + " to " + std::to_string(hi) + ")");
    };
    if (value->is_number_unsigned())
    {
        auto v = value->get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(hi)) throw outOfRange("is out of range");
        field = static_cast<std::int32_t>(v);
    }
    else if (value->is_number_integer())
    {
        auto v = value->get<std::int64_t>();
        if (v < lo || v > hi) throw outOfRange("is out of range");
        field = static_cast<std::int32_t>(v);
    }
    else if (value->is_number_float())
    {
        // 6001.0 is still the integer 6001; 1.5 or 1e30 is not an int32.
        double v = value->get<double>();
        if (!(v >= lo && v <= hi) || std::trunc(v) != v) throw outOfRange("is not a whole number in range");
        field = static_cast<std::int32_t>(v);
    }
    else
    {
        throw FormatError(std::string(key) + " is not a number");
    }
}

void TableJson::Read(const nlohmann::json& object, std::string_view key, std::string& field)
{
    const nlohmann::json* value = Find(object, key);
    if (value == nullptr) return;
    if (!value->is_string()) throw FormatError(std::string(key) + " is not a string");
    field = value->get<std::string>();
}

void TableJson::Read(const nlohmann::json& object, std::string_view key, bool& field)
{
    const nlohmann::json* value = Find(object, key);
    if (value == nullptr) return;
    if (!value->is_boolean()) throw FormatError(std::string(key) + " is not a boolean");
    field = value->get<bool>();
}

void TableJson::Read(const nlohmann::json& object, std::string_view key, std::vector<std::string>& field)
{
    const nlohmann::json* value = Find(object, key);
    if (value == nullptr) return;
    if (!value->is_array()) throw FormatError(std::string(key) + " is not an array");
    // Collected aside so that a bad element leaves field untouched; an empty array does replace it
    // with an empty list.
    std::vector<std::string> texts;
    texts.reserve(value->size());
    for (const auto& element : *value)
    {
        if (!element.is_string()) throw FormatError(std::string(key) + " holds a value that is not a string");
        texts.push_back(element.get<std::string>());
    }
    field = std::move(texts);
}
