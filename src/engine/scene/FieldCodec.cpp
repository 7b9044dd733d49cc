/*
 * Converts scene JSON into typed component fields and words the errors for values that do not fit.
 * Each codec has three parts: TypeName labels the type, Check returns an empty string or an error
 * text, and Read converts. Read repeats none of Check's tests, so Check has to accept a value
 * before it is read. The helpers at the top share the number and range tests, while object and
 * template references are handed to the FieldContext.
 */
#include "engine/scene/FieldCodec.hpp"

#include <cxxabi.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/object/ComponentRegistry.hpp"

namespace bw {

namespace {

using Json = nlohmann::ordered_json;

// Gives "1 item" but "0 items" and "4 items".
std::string Items(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " item" : " items");
}

// Numbers of a vector or colour: exactly `count` of them, each within [low, high].
std::string CheckNumbers(const Json& value, std::size_t count, const std::string& expected,
                         double low = -DBL_MAX, double high = DBL_MAX) {
    if (!value.is_array()) return "expected " + expected + ", got " + JsonKind(value);
    // The size is settled before the loop, so indexing up to `count` stays inside the array.
    if (value.size() != count) return "expected " + expected + ", got an array of " + Items(value.size());
    for (std::size_t i = 0; i < count; ++i) {
        const Json& item = value[i];
        if (!item.is_number())
            return "expected " + expected + ", item " + std::to_string(i) + " is " + JsonKind(item);
        const double v = item.get<double>();
        // The FLT_MAX test applies even with the default limits, because the readers narrow to
        // float: 1e39 fits a double but is refused here.
        if (v < low || v > high || std::abs(v) > FLT_MAX)
            return "expected " + expected + ", item " + std::to_string(i) + " is " + JsonText(item);
    }
    return {};
}

// Needs an array of at least N numbers, which CheckNumbers has established; the size is not tested
// again.
template <glm::length_t N>
glm::vec<N, float> ReadVector(const Json& value) {
    glm::vec<N, float> v;
    for (glm::length_t i = 0; i < N; ++i) v[i] = value[static_cast<std::size_t>(i)].get<float>();
    return v;
}

bool IsInteger(const Json& value, long long low, long long high) {
    // Has to come before the signed branch: is_number_integer() is true for unsigned values too,
    // and one above the long long range would change its value in that conversion.
    if (value.is_number_unsigned())
        return value.get<unsigned long long>() <= static_cast<unsigned long long>(high);
    if (value.is_number_integer()) {
        const long long v = value.get<long long>();
        return v >= low && v <= high;
    }
    if (value.is_number_float()) {
        const double v = value.get<double>();
        return v == std::floor(v) && v >= static_cast<double>(low) && v <= static_cast<double>(high);
    }
    return false;
}

// These texts follow "expected " in the messages, for a bad string and a bad array alike.
const std::string kColour = "a colour [r, g, b, a] of numbers 0..1 or \"#RRGGBB\" / \"#RRGGBBAA\"";
const std::string kColour32 = "a colour [r, g, b, a] of integers 0..255 or \"#RRGGBB\" / \"#RRGGBBAA\"";

}  // namespace

std::string JsonKind(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::binary:
            return "binary data";
        case Json::value_t::discarded:
            return "nothing";
        // Signed, unsigned and floating-point numbers all end up here, as the message need not
        // tell them apart.
        default:
            return "a number";
    }
}

// Quotes a value for an error message. Arrays, objects and binary data are only named by kind, so
// that a large one does not flood the text.
std::string JsonText(const Json& value) {
    if (value.is_structured() || value.is_binary() || value.is_discarded()) return JsonKind(value);
    // Indent -1 keeps the text on one line, and the replace handler substitutes invalid UTF-8,
    // where the default handler would throw while an error is being reported.
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    constexpr std::size_t kLimit = 60;
    if (text.size() > kLimit) {
        // The limit counts bytes, not characters. If a two-byte character sits at bytes 59 and 60,
        // the cut moves back from 60 to 59 and the whole character is dropped.
        std::size_t cut = kLimit;
        // Never split a UTF-8 sequence: messages end up in JSON traces.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        text = text.substr(0, cut) + "...";
    }
    return text;
}

// Prefers the name a type was registered under; an unregistered type gets its demangled C++ name
// without the leading "bw::".
std::string ComponentTypeDisplayName(std::type_index type) {
    if (const ComponentType* registered = ComponentRegistry::Global().Find(type)) return registered->name;
    int status = 0;
    // __cxa_demangle returns a buffer from malloc that the caller owns, so the pointer releases it
    // with std::free and not with delete.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // If demangling fails, the raw type name is used, so the result is still something to search
    // for.
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    if (name.rfind("bw::", 0) == 0) name.erase(0, 4);
    return name;
}

// --- bool, numbers, strings

std::string FieldCodec<bool>::TypeName() {
    return "boolean";
}
// Only true and false pass; 0 and 1 are numbers and are refused.
std::string FieldCodec<bool>::Check(const Json& value, const FieldContext&) {
    return value.is_boolean() ? std::string() : "expected a boolean, got " + JsonKind(value);
}
bool FieldCodec<bool>::Read(const Json& value, const FieldContext&) {
    return value.get<bool>();
}

std::string FieldCodec<int>::TypeName() {
    return "integer";
}
std::string FieldCodec<int>::Check(const Json& value, const FieldContext&) {
    // A wrong kind is named and a wrong number is quoted: "true" gives "got a boolean", 7.5 gives
    // "got 7.5".
    if (!value.is_number()) return "expected an integer, got " + JsonKind(value);
    if (!IsInteger(value, INT_MIN, INT_MAX)) return "expected an integer, got " + JsonText(value);
    return {};
}
int FieldCodec<int>::Read(const Json& value, const FieldContext&) {
    // A whole number written as 3.0 is stored as a double. Check has already limited it to the int
    // range, which the cast from double depends on.
    return static_cast<int>(value.is_number_float() ? value.get<double>() : value.get<long long>());
}

std::string FieldCodec<float>::TypeName() {
    return "number";
}
std::string FieldCodec<float>::Check(const Json& value, const FieldContext&) {
    if (!value.is_number()) return "expected a number, got " + JsonKind(value);
    // Compared as a double, before narrowing, since Read could not hold a larger value in a float.
    if (std::abs(value.get<double>()) > FLT_MAX)
        return "expected a number, got " + JsonText(value) + " (too large)";
    return {};
}
float FieldCodec<float>::Read(const Json& value, const FieldContext&) {
    return value.get<float>();
}

std::string FieldCodec<double>::TypeName() {
    return "number";
}
// No size limit is needed, as Read returns the double without narrowing.
std::string FieldCodec<double>::Check(const Json& value, const FieldContext&) {
    return value.is_number() ? std::string() : "expected a number, got " + JsonKind(value);
}
double FieldCodec<double>::Read(const Json& value, const FieldContext&) {
    return value.get<double>();
}

std::string FieldCodec<std::string>::TypeName() {
    return "string";
}
std::string FieldCodec<std::string>::Check(const Json& value, const FieldContext&) {
    return value.is_string() ? std::string() : "expected a string, got " + JsonKind(value);
}
std::string FieldCodec<std::string>::Read(const Json& value, const FieldContext&) {
    return value.get<std::string>();
}

// --- vectors

std::string FieldCodec<glm::vec2>::TypeName() {
    return "vec2";
}
std::string FieldCodec<glm::vec2>::Check(const Json& value, const FieldContext&) {
    return CheckNumbers(value, 2, "an array of 2 numbers");
}
glm::vec2 FieldCodec<glm::vec2>::Read(const Json& value, const FieldContext&) {
    return ReadVector<2>(value);
}

std::string FieldCodec<glm::vec3>::TypeName() {
    return "vec3";
}
std::string FieldCodec<glm::vec3>::Check(const Json& value, const FieldContext&) {
    return CheckNumbers(value, 3, "an array of 3 numbers");
}
glm::vec3 FieldCodec<glm::vec3>::Read(const Json& value, const FieldContext&) {
    return ReadVector<3>(value);
}

std::string FieldCodec<glm::vec4>::TypeName() {
    return "vec4";
}
std::string FieldCodec<glm::vec4>::Check(const Json& value, const FieldContext&) {
    return CheckNumbers(value, 4, "an array of 4 numbers");
}
glm::vec4 FieldCodec<glm::vec4>::Read(const Json& value, const FieldContext&) {
    return ReadVector<4>(value);
}

// --- colours

std::string FieldCodec<Color>::TypeName() {
    return "colour";
}
std::string FieldCodec<Color>::Check(const Json& value, const FieldContext&) {
    // A string is judged only by whether FromHex can parse it; the 0..1 limits apply to the array
    // form.
    if (value.is_string())
        return Color::FromHex(value.get_ref<const std::string&>())
                   ? std::string()
                   : "expected " + kColour + ", got " + JsonText(value);
    return CheckNumbers(value, 4, kColour, 0.0, 1.0);
}
Color FieldCodec<Color>::Read(const Json& value, const FieldContext&) {
    // The result is dereferenced without a test, so the string must have passed Check.
    if (value.is_string()) return *Color::FromHex(value.get_ref<const std::string&>());
    const glm::vec4 v = ReadVector<4>(value);
    return Color(v.r, v.g, v.b, v.a);
}

std::string FieldCodec<Color32>::TypeName() {
    return "colour32";
}
std::string FieldCodec<Color32>::Check(const Json& value, const FieldContext&) {
    if (value.is_string())
        return Color32::FromHex(value.get_ref<const std::string&>())
                   ? std::string()
                   : "expected " + kColour32 + ", got " + JsonText(value);
    // This pass proves there are four numbers from 0 to 255, which makes the indexing below valid.
    // Fractions still get through it: 127.5 is refused only by the IsInteger loop.
    if (std::string error = CheckNumbers(value, 4, kColour32, 0.0, 255.0); !error.empty()) return error;
    for (std::size_t i = 0; i < 4; ++i)
        if (!IsInteger(value[i], 0, 255))
            return "expected " + kColour32 + ", item " + std::to_string(i) + " is " + JsonText(value[i]);
    return {};
}
Color32 FieldCodec<Color32>::Read(const Json& value, const FieldContext&) {
    if (value.is_string()) return *Color32::FromHex(value.get_ref<const std::string&>());
    // Going through double handles both 255 and 255.0; the cast to a byte loses nothing because
    // Check allowed only whole numbers from 0 to 255.
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(value[i].get<double>()); };
    return Color32(byte(0), byte(1), byte(2), byte(3));
}

// --- references

std::string FieldCodec<Ref<GameObject>>::TypeName() {
    return "@id";
}
// The JSON value alone cannot settle a reference, so the context both checks it and, in Read,
// resolves it.
std::string FieldCodec<Ref<GameObject>>::Check(const Json& value, const FieldContext& context) {
    return context.CheckObjectRef(value);
}
Ref<GameObject> FieldCodec<Ref<GameObject>>::Read(const Json& value, const FieldContext& context) {
    return Ref<GameObject>(context.ResolveObject(value));
}

std::string FieldCodec<TemplateRef>::TypeName() {
    return "#template";
}
std::string FieldCodec<TemplateRef>::Check(const Json& value, const FieldContext& context) {
    return context.CheckTemplateRef(value);
}
// The context's result is returned as it is, whereas an object reference is first wrapped in a
// Ref.
TemplateRef FieldCodec<TemplateRef>::Read(const Json& value, const FieldContext& context) {
    return context.ResolveTemplate(value);
}

}  // namespace bw
