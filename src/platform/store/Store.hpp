#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/events/Event.hpp"
#include "engine/object/Ref.hpp"
#include "platform/store/StoreOutcome.hpp"
#include "platform/store/StoreProduct.hpp"
#include "platform/store/StoreRequest.hpp"

namespace bw {

class Engine;
class PurchaseSheet;

// Stand-in for the platform's in-app purchase service. Main thread only, and so are its callbacks.
//
// A purchase never ends inside the call that starts it: its completion is posted to the engine's
// main-thread queue and runs at its next pump (step 2 of a frame), as the real store's callback
// arrives on the main thread some time after the request. With the outcome Interactive a
// purchase sheet (product, price, buy, cancel) is shown above the game and the player decides; the
// other outcomes end every purchase the same way without a sheet. One purchase at a time: a second
// one while the first is open fails. Non-consumables that were bought are remembered in a file (when
// a path is set) and come back from Restore, also in a later process on the same data folder.
//
// Every request and every ending is kept in Recorded() and raised on RequestMade.
class Store {
public:
    using Completion = std::function<void(PurchaseResult)>;
    using RestoreCompletion = std::function<void(const std::vector<std::string>& owned)>;

    static Store& Instance();

    void SetOutcome(StoreOutcome outcome) { outcome_ = outcome; }
    StoreOutcome Outcome() const { return outcome_; }

    // The products the game sells; replaces the list.
    void SetProducts(std::vector<StoreProduct> products);
    const std::vector<StoreProduct>& Products() const { return products_; }
    // nullptr for an id the store does not sell.
    const StoreProduct* Product(const std::string& id) const;

    // Where bought non-consumables are remembered; empty (the default) keeps them in memory only.
    // Reads what the file holds.
    void SetMemoryPath(std::filesystem::path path);
    bool Owns(const std::string& productId) const;

    // Starts buying `productId`; `done` runs after this returns, at the queue's next pump. An unknown
    // product, a purchase while another is open, or no running engine ends as Failed.
    void Purchase(const std::string& productId, Completion done);
    bool PurchaseOpen() const { return open_; }
    // The sheet on screen, or null.
    PurchaseSheet* Showing() const;

    // Reports the non-consumables bought so far, at the queue's next pump.
    void Restore(RestoreCompletion done);

    // Called by the sheet when the player decides.
    void OnSheetClosed(PurchaseResult result);

    const std::vector<StoreRequest>& Recorded() const { return recorded_; }
    Event<const StoreRequest&> RequestMade;

    // Back to a new store with no products and nothing owned (tests); the outcome stays.
    void Reset();

private:
    void Finish(PurchaseResult result);
    void Record(std::string call, std::string product, std::string result);
    static void Later(std::function<void()> task);

    StoreOutcome outcome_ = StoreOutcome::Interactive;
    std::vector<StoreProduct> products_;
    std::vector<std::string> owned_;
    std::filesystem::path memoryPath_;
    bool open_ = false;
    std::string openProduct_;
    Completion openDone_;
    Ref<PurchaseSheet> sheet_;
    std::vector<StoreRequest> recorded_;
    std::uint64_t nextSequence_ = 1;
};

}  // namespace bw
