#pragma once

#include <string>

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"

namespace bw {

class ComponentRegistry;
class Text;

// An offer control for something bought with money: a tap opens the store's purchase of
// `productId`, and only a bought purchase calls `operation` (with `argument`, when given) on
// `target`. A cancelled purchase changes nothing; a failed one says so in a floating message.
class StoreOfferButton final : public Behaviour {
public:
    static constexpr const char* kFailedMessage = "The purchase failed, please try again";

    std::string productId;
    Ref<Behaviour> target;
    std::string operation;
    std::string argument;
    // Shows the store's price of the product, when set.
    Ref<Text> priceText;

    void Start() override;
    void Purchase();

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw
