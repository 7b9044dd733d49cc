#pragma once

#include <cstdint>
#include <string>

namespace bw {

// One playable character as authored in the character catalogue. The values come from the
// catalogue file and never change at run time, so there are getters only.
class CharacterDataScriptAble {
public:
    // The authored values, in the order of the catalogue file's members.
    struct Values {
        std::int32_t id = 0;
        std::string name;
        std::string gender;
        std::string description;
        // Sprite name of the tile picture.
        std::string avatar;
        // Coins; 0 or less: not for sale for coins.
        std::int32_t priceGold = 0;
        // Offer value; above 0 the character is granted when its offer is taken.
        float priceMoney = 0;
        bool isPremiumChar = false;
    };

    explicit CharacterDataScriptAble(Values values) : values_(std::move(values)) {}

    // Unique in the catalogue; 0 is the character every player owns. Also the index of the
    // character's look in the player's skin list.
    std::int32_t Id() const { return values_.id; }
    const std::string& Name() const { return values_.name; }
    const std::string& Gender() const { return values_.gender; }
    const std::string& Description() const { return values_.description; }
    const std::string& Avatar() const { return values_.avatar; }
    std::int32_t PriceGold() const { return values_.priceGold; }
    float PriceMoney() const { return values_.priceMoney; }
    bool IsPremiumChar() const { return values_.isPremiumChar; }

private:
    Values values_;
};

}  // namespace bw
