/*
 * Converts enumeration names and button bindings in scene JSON to their C++ values. Each
 * enumeration has a constexpr table of name and value pairs, and a FieldCodec specialization joins
 * that table to the shared EnumFieldCodec logic. Check comes first and returns an empty string or
 * an error text; Read then relies on a value that passed. Supporting another enumeration takes a
 * table and a specialization, with no new parsing code.
 */
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "engine/scene/FieldCodec.hpp"
#include "engine/ui/ButtonBinding.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/FixedJoystick.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"

// How the UI's own field types read from scene files: enumerations by their names ("Filled",
// "MiddleCenter") and button bindings as objects. Include this before registering a field of one of
// these types.

namespace bw {

// A scene field of enumeration E, written as one of the names in `Names`.
template <class E, const auto& Names>
struct EnumFieldCodec {
    // Lists the names in table order, quoted and separated by commas; the three fill methods give
    // "Radial360", "Horizontal", "Vertical".
    static std::string Choices() {
        std::string out;
        for (const auto& [name, value] : Names) {
            if (!out.empty()) out += ", ";
            // Appended piece by piece: GCC 12 wrongly warns (-Wrestrict) about "\"" + std::string.
            out += '"';
            out += name;
            out += '"';
        }
        return out;
    }
    static std::string TypeName() { return "one of " + Choices(); }
    // Names must match exactly, including case, so "filled" is an unknown value for an image type.
    // The message repeats the choices to help whoever edits the scene.
    static std::string Check(const nlohmann::ordered_json& value, const FieldContext& /*context*/) {
        if (!value.is_string()) return "expected one of " + Choices() + ", got " + JsonKind(value);
        const std::string& text = value.get_ref<const std::string&>();
        for (const auto& [name, item] : Names)
            if (name == text) return {};
        return "unknown value \"" + text + "\"; expected one of " + Choices();
    }
    static E Read(const nlohmann::ordered_json& value, const FieldContext& /*context*/) {
        // The library's get_ref throws if the value is not a string, which Check rules out
        // beforehand.
        const std::string& text = value.get_ref<const std::string&>();
        for (const auto& [name, item] : Names)
            if (name == text) return item;
        // Reached only for a name that Check would have refused. It needs a table with at least
        // one entry and makes the first entry the fallback.
        return Names[0].second;
    }
};

// The strings in these tables are part of the scene format, so renaming one breaks scenes that use
// it. The array size must equal the number of rows: too small does not compile, and too large adds
// rows with an empty name. Static storage lets a table be passed as the reference parameter Names.
inline constexpr std::array<std::pair<std::string_view, Image::Type>, 2> kImageTypeNames{{
    {"Simple", Image::Type::Simple},
    {"Filled", Image::Type::Filled},
}};
inline constexpr std::array<std::pair<std::string_view, Image::FillMethod>, 3> kFillMethodNames{{
    {"Radial360", Image::FillMethod::Radial360},
    {"Horizontal", Image::FillMethod::Horizontal},
    {"Vertical", Image::FillMethod::Vertical},
}};
inline constexpr std::array<std::pair<std::string_view, Text::Alignment>, 9> kTextAlignmentNames{{
    {"UpperLeft", Text::Alignment::UpperLeft},
    {"UpperCenter", Text::Alignment::UpperCenter},
    {"UpperRight", Text::Alignment::UpperRight},
    {"MiddleLeft", Text::Alignment::MiddleLeft},
    {"MiddleCenter", Text::Alignment::MiddleCenter},
    {"MiddleRight", Text::Alignment::MiddleRight},
    {"LowerLeft", Text::Alignment::LowerLeft},
    {"LowerCenter", Text::Alignment::LowerCenter},
    {"LowerRight", Text::Alignment::LowerRight},
}};
// RightToLeft and TopToBottom are the directions for which Slider mirrors its anchors and pointer
// position.
inline constexpr std::array<std::pair<std::string_view, Slider::Direction>, 4> kSliderDirectionNames{{
    {"LeftToRight", Slider::Direction::LeftToRight},
    {"RightToLeft", Slider::Direction::RightToLeft},
    {"BottomToTop", Slider::Direction::BottomToTop},
    {"TopToBottom", Slider::Direction::TopToBottom},
}};
inline constexpr std::array<std::pair<std::string_view, FixedJoystick::AxisOptions>, 3> kAxisOptionsNames{{
    {"Both", FixedJoystick::AxisOptions::Both},
    {"Horizontal", FixedJoystick::AxisOptions::Horizontal},
    {"Vertical", FixedJoystick::AxisOptions::Vertical},
}};

// A new enumerator needs a row here as well, or Check refuses its name although the code knows it.
inline constexpr std::array<std::pair<std::string_view, Canvas::RenderMode>, 2> kRenderModeNames{{
    {"ScreenSpaceOverlay", Canvas::RenderMode::ScreenSpaceOverlay},
    {"WorldSpace", Canvas::RenderMode::WorldSpace},
}};

inline constexpr std::array<std::pair<std::string_view, CanvasScaler::ScreenMatchMode>, 3>
    kScreenMatchModeNames{{
        {"MatchWidthOrHeight", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight},
        {"Expand", CanvasScaler::ScreenMatchMode::Expand},
        {"Shrink", CanvasScaler::ScreenMatchMode::Shrink},
    }};

// Inheriting from EnumFieldCodec supplies TypeName, Check and Read unchanged. A specialization
// must be declared before its codec is first used, otherwise the program is ill-formed.
template <>
struct FieldCodec<CanvasScaler::ScreenMatchMode>
    : EnumFieldCodec<CanvasScaler::ScreenMatchMode, kScreenMatchModeNames> {};
template <>
struct FieldCodec<Canvas::RenderMode> : EnumFieldCodec<Canvas::RenderMode, kRenderModeNames> {};
template <>
struct FieldCodec<Image::Type> : EnumFieldCodec<Image::Type, kImageTypeNames> {};
template <>
struct FieldCodec<Image::FillMethod> : EnumFieldCodec<Image::FillMethod, kFillMethodNames> {};
template <>
struct FieldCodec<Text::Alignment> : EnumFieldCodec<Text::Alignment, kTextAlignmentNames> {};
template <>
struct FieldCodec<Slider::Direction> : EnumFieldCodec<Slider::Direction, kSliderDirectionNames> {};
template <>
struct FieldCodec<FixedJoystick::AxisOptions>
    : EnumFieldCodec<FixedJoystick::AxisOptions, kAxisOptionsNames> {};

// {"target": "@id", "operation": "Name", "argument": value}: target and operation are required,
// the argument (true/false, a number or a text) is optional.
template <>
struct FieldCodec<ButtonBinding> {
    static std::string TypeName();
    // Returns an empty string when the binding is valid, else the first problem found.
    static std::string Check(const nlohmann::ordered_json& value, const FieldContext& context);
    // Requires a value accepted by Check, since it looks up target and operation without testing
    // for them.
    static ButtonBinding Read(const nlohmann::ordered_json& value, const FieldContext& context);
};

}  // namespace bw
