#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace bw {

// The one table of names of an enumeration whose values run 0, 1, 2, ... in the table's order: code
// compares the values, and the names are what traces, logs and callers by name see. Typically a
// constant next to the enumeration:
//   enum class DoorStatus { Open, Closed };
//   inline constexpr EnumNames<DoorStatus, 2> kDoorStatusNames{{"open", "closed"}, "Incorrect Door Status"};
template <class E, std::size_t N>
class EnumNames {
public:
    static constexpr std::string_view kDefaultMessage = "Value does not fall within the expected range.";

    constexpr EnumNames(std::array<std::string_view, N> names, std::string_view message = kDefaultMessage)
        : names_(names), message_(message) {}

    constexpr std::string_view Name(E value) const { return names_.at(static_cast<std::size_t>(value)); }

    // The value with exactly this name (case and spaces count), if any.
    constexpr std::optional<E> Find(std::string_view name) const {
        for (std::size_t i = 0; i < N; ++i)
            if (names_[i] == name) return static_cast<E>(i);
        return std::nullopt;
    }
    // The value with this name; throws std::invalid_argument carrying Message() for any other text.
    E Parse(std::string_view name) const {
        if (std::optional<E> value = Find(name)) return *value;
        throw std::invalid_argument(std::string(message_));
    }

    constexpr const std::array<std::string_view, N>& Names() const { return names_; }
    constexpr std::string_view Message() const { return message_; }

private:
    std::array<std::string_view, N> names_;
    std::string_view message_;
};

}  // namespace bw
