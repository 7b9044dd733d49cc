#include "engine/util/StrictJson.hpp"

#include <string>
#include <unordered_set>
#include <vector>

namespace bw {

namespace {

using Json = nlohmann::ordered_json;

// Keeps the parser's detail text printable: a broken file may put raw bytes into it.
std::string Printable(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '?';
    return text;
}

// Builds the document itself instead of the library's DOM builder: that one looks a key up in the
// object before inserting it (quadratic in the keys of an ordered object), and with a callback it
// rescans the parent array at every object end (quadratic in the objects of a scene).
class Builder final : public nlohmann::json_sax<Json> {
public:
    explicit Builder(Json& root) : root_(root) {}

    bool null() override { return Put(Json(nullptr)); }
    bool boolean(bool value) override { return Put(Json(value)); }
    bool number_integer(number_integer_t value) override { return Put(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Put(Json(value)); }
    bool number_float(number_float_t value, const string_t& /*text*/) override { return Put(Json(value)); }
    bool string(string_t& value) override { return Put(Json(std::move(value))); }
    bool binary(binary_t& value) override { return Put(Json::binary(std::move(value))); }

    bool start_object(std::size_t /*count*/) override {
        Open(Json::object());
        keys_.emplace_back();
        return true;
    }
    bool key(string_t& value) override {
        if (!keys_.back().insert(value).second)
            throw StrictJson::Error("the key " +
                                        Json(value).dump(-1, ' ', false, Json::error_handler_t::replace) +
                                        " appears twice in one object",
                                    true);
        key_ = std::move(value);
        return true;
    }
    bool end_object() override {
        keys_.pop_back();
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t /*count*/) override {
        Open(Json::array());
        return true;
    }
    bool end_array() override {
        stack_.pop_back();
        return true;
    }
    bool parse_error(std::size_t /*position*/, const std::string& /*lastToken*/,
                     const nlohmann::detail::exception& ex) override {
        const std::string what = ex.what();
        const std::string marker = "parse error at ";
        if (auto at = what.find(marker); at != std::string::npos)
            throw StrictJson::Error(Printable(what.substr(at)));
        if (auto bracket = what.find("] "); bracket != std::string::npos)
            throw StrictJson::Error(Printable(what.substr(bracket + 2)));
        throw StrictJson::Error(Printable(what));
    }

private:
    Json* Place(Json&& value) {
        if (stack_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Json& parent = *stack_.back();
        if (parent.is_array()) {
            parent.get_ref<Json::array_t&>().push_back(std::move(value));
            return &parent.get_ref<Json::array_t&>().back();
        }
        // The key is new (checked above), so it is appended without a search.
        auto& members =
            static_cast<std::vector<std::pair<const std::string, Json>>&>(parent.get_ref<Json::object_t&>());
        members.emplace_back(std::move(key_), std::move(value));
        return &members.back().second;
    }
    bool Put(Json&& value) {
        Place(std::move(value));
        return true;
    }
    void Open(Json&& container) {
        if (stack_.size() >= static_cast<std::size_t>(StrictJson::kMaxDepth))
            throw StrictJson::Error("nested more than " + std::to_string(StrictJson::kMaxDepth) +
                                    " levels deep");
        stack_.push_back(Place(std::move(container)));
    }

    Json& root_;
    std::vector<Json*> stack_;
    std::vector<std::unordered_set<std::string>> keys_;
    std::string key_;
};

}  // namespace

nlohmann::ordered_json StrictJson::Parse(std::string_view text) {
    Json root;
    Builder builder(root);
    Json::sax_parse(text.begin(), text.end(), &builder);
    return root;
}

}  // namespace bw
