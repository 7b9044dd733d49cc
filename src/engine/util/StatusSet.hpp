#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bw {

// The fixed list of statuses an object may be in, and the message its owner raises for any other
// value. Typically a static constant next to the class that uses it:
//   const StatusSet kPlayerStatuses{{"idle", "walk"}, "Incorrect Player Status"};
class StatusSet {
public:
    static constexpr std::string_view kDefaultMessage = "Value does not fall within the expected range.";

    // A vector rather than an initializer_list: with one, StatusSet{{"a", "b"}, "msg"} would quietly
    // read {"a", "b"} as a string_view iterator pair.
    explicit StatusSet(std::vector<std::string> allowed, std::string message = std::string(kDefaultMessage));

    bool Contains(std::string_view value) const;
    // Throws std::invalid_argument carrying Message() when `value` is not allowed.
    void Validate(std::string_view value) const;

    const std::vector<std::string>& Values() const { return values_; }
    const std::string& Message() const { return message_; }

private:
    std::vector<std::string> values_;
    std::string message_;
};

}  // namespace bw
