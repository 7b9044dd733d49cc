/*
 * Checks and reads the JSON form of a button binding. Check returns an empty string for a valid
 * value and otherwise a message naming the faulty key; Read converts without checking again, so it
 * must be given only values that passed Check.
 */
#include "engine/ui/UiFieldCodecs.hpp"

#include <cstdint>
#include <limits>

namespace bw {

std::string FieldCodec<ButtonBinding>::TypeName() {
    return "{\"target\": @id, \"operation\": name, \"argument\": value}";
}

std::string FieldCodec<ButtonBinding>::Check(const nlohmann::ordered_json& value,
                                             const FieldContext& context) {
    if (!value.is_object())
        return "expected an object {\"target\": ..., \"operation\": ...}, got " + JsonKind(value);
    // Unknown keys are refused so that a misspelt "argument" is reported instead of silently
    // dropped.
    for (const auto& [key, item] : value.items())
        if (key != "target" && key != "operation" && key != "argument")
            return "unknown key \"" + key + "\" (a binding has \"target\", \"operation\" and \"argument\")";
    // Presence is tested before the lookup, since operator[] on a const JSON object requires the
    // key to exist.
    if (!value.contains("target")) return "\"target\" is missing";
    if (std::string error = FieldCodec<Ref<GameObject>>::Check(value["target"], context); !error.empty())
        return "\"target\": " + error;
    if (!value.contains("operation")) return "\"operation\" is missing";
    const auto& operation = value["operation"];
    if (!operation.is_string() || operation.get_ref<const std::string&>().empty())
        return "\"operation\": expected an operation name, got " + JsonText(operation);
    if (value.contains("argument")) {
        const auto& argument = value["argument"];
        if (!(argument.is_null() || argument.is_boolean() || argument.is_number() || argument.is_string()))
            return "\"argument\": expected true/false, a number or a text, got " + JsonKind(argument);
        if (argument.is_number_integer()) {
            const auto n = argument.get<std::int64_t>();
            // Read stores whole numbers as int, so 3000000000 is refused. An unsigned value above
            // the signed 64-bit range can wrap to a negative one, as 18446744073709551615 does to
            // -1, so it is compared unsigned as well.
            if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max() ||
                (argument.is_number_unsigned() &&
                 argument.get<std::uint64_t>() > std::numeric_limits<int>::max()))
                return "\"argument\": " + JsonText(argument) + " is too large for a whole number";
        }
    }
    return {};
}

ButtonBinding FieldCodec<ButtonBinding>::Read(const nlohmann::ordered_json& value,
                                              const FieldContext& context) {
    ButtonBinding binding;
    binding.target = FieldCodec<Ref<GameObject>>::Read(value["target"], context);
    binding.operation = value["operation"].get<std::string>();
    // A missing argument and an explicit null both leave binding.argument as it was constructed.
    if (value.contains("argument")) {
        const auto& argument = value["argument"];
        // Integers must be tested before numbers in general, because is_number is true for both: 5
        // is stored as an int and 5.0 as a float.
        if (argument.is_boolean())
            binding.argument = argument.get<bool>();
        else if (argument.is_number_integer())
            binding.argument = argument.get<int>();
        else if (argument.is_number())
            binding.argument = argument.get<float>();
        else if (argument.is_string())
            binding.argument = argument.get<std::string>();
    }
    return binding;
}

}  // namespace bw
