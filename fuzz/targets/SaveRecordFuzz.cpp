// The save record decoder: what a store hands back may be anything.
#include <string>
#include <string_view>

#include "FuzzGame.hpp"
#include "FuzzTargets.hpp"
#include "game/progress/Helpers.hpp"
#include "game/progress/SaveData.hpp"

namespace bw::fuzz {

namespace {

void DecodeAndRoundTrip(std::string_view stored) {
    SaveData record;
    try {
        record = SaveData::Decode(stored);
    } catch (const SaveData::FormatError&) {
        return;
    }
    // Whatever was read is written and read back unchanged.
    if (!(SaveData::Decode(record.Encode()) == record)) __builtin_trap();
}

}  // namespace

int FuzzSaveRecord(const std::uint8_t* data, std::size_t size) {
    FuzzGame::Prepare();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The stored text as it is, and as the JSON inside the Base64, which mutations reach better.
    DecodeAndRoundTrip(text);
    DecodeAndRoundTrip(Helpers::Base64Encode(text));
    return 0;
}

}  // namespace bw::fuzz
