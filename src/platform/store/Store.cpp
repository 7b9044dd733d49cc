/*
 * Carries a purchase from request to completion, one at a time. Purchase takes the single open
 * slot, then either shows the sheet, whose answer comes back through OnSheetClosed, or posts a
 * fixed result; both ways meet in Finish, which frees the slot, remembers ownership and calls the
 * completion. Later posts to the current engine's queue, so its callers check Engine::HasCurrent
 * first.
 */
#include "platform/store/Store.hpp"

#include <algorithm>

#include "engine/log/DebugLog.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "platform/MainThreadQueueSystem.hpp"
#include "platform/store/OwnedProductsFile.hpp"
#include "platform/store/PurchaseSheet.hpp"

namespace bw {

Store& Store::Instance() {
    static Store store;
    return store;
}

// Pointers handed out by Product point into the old list and must not be used after this.
void Store::SetProducts(std::vector<StoreProduct> products) {
    products_ = std::move(products);
}

const StoreProduct* Store::Product(const std::string& id) const {
    for (const StoreProduct& p : products_)
        if (p.id == id) return &p;
    return nullptr;
}

void Store::SetMemoryPath(std::filesystem::path path) {
    memoryPath_ = std::move(path);
    // A path that is not empty replaces the owned list in memory with the file's; an empty one
    // leaves it alone.
    if (!memoryPath_.empty()) owned_ = OwnedProductsFile::Read(memoryPath_);
}

bool Store::Owns(const std::string& productId) const {
    return std::find(owned_.begin(), owned_.end(), productId) != owned_.end();
}

PurchaseSheet* Store::Showing() const {
    return sheet_.Get();
}

void Store::Later(std::function<void()> task) {
    MainThreadQueueSystem::Of(Engine::Current()).Queue().Post(std::move(task));
}

void Store::Purchase(const std::string& productId, Completion done) {
    Record("Purchase", productId, "");
    if (!Engine::HasCurrent()) {
        DebugLog::Error("A purchase of {} was asked for with no game running", productId);
        return;
    }
    const StoreProduct* product = Product(productId);
    if (product == nullptr || open_) {
        if (product == nullptr)
            DebugLog::Warning("The store sells no product \"{}\"", productId);
        else
            DebugLog::Warning("A purchase of {} was asked for while another is open", productId);
        // Does not go through Finish, which would end the purchase that is already open and call
        // its completion instead of this one.
        Later([this, productId, done = std::move(done)] {
            Record("Finished", productId, std::string(ToString(PurchaseResult::Failed)));
            if (done) done(PurchaseResult::Failed);
        });
        return;
    }
    // Stays true until Finish runs, also while the result waits in the queue, so a second purchase
    // in that gap is refused.
    open_ = true;
    openProduct_ = productId;
    openDone_ = std::move(done);
    switch (outcome_) {
        case StoreOutcome::Interactive:
            sheet_ = &PurchaseSheet::Create(Engine::Current(), *this, *product);
            break;
        case StoreOutcome::Buy:
            Later([this] { Finish(PurchaseResult::Bought); });
            break;
        case StoreOutcome::Cancel:
            Later([this] { Finish(PurchaseResult::Cancelled); });
            break;
        case StoreOutcome::Fail:
            Later([this] { Finish(PurchaseResult::Failed); });
            break;
    }
}

void Store::OnSheetClosed(PurchaseResult result) {
    sheet_.Reset();
    // The sheet goes at once; the result comes the way the store's callback does, a frame later.
    if (Engine::HasCurrent())
        Later([this, result] { Finish(result); });
    else
        Finish(result);
}

void Store::Finish(PurchaseResult result) {
    // Nothing is open when, for example, Reset came between the posting of this task and the pump.
    if (!open_) return;
    open_ = false;
    // The slot is emptied before `done` is called, so the completion may itself start the next
    // purchase.
    const std::string product = std::move(openProduct_);
    Completion done = std::move(openDone_);
    openProduct_.clear();
    openDone_ = nullptr;
    if (result == PurchaseResult::Bought) {
        const StoreProduct* p = Product(product);
        // A second purchase of an owned product adds no second entry, and a consumable adds none
        // at all.
        if (p != nullptr && !p->consumable && !Owns(product)) {
            owned_.push_back(product);
            if (!memoryPath_.empty()) OwnedProductsFile::Write(memoryPath_, owned_);
        }
    }
    // Recorded after the ownership change, so a listener on RequestMade already sees the product
    // as owned.
    Record("Finished", product, std::string(ToString(result)));
    if (done) done(result);
}

void Store::Restore(RestoreCompletion done) {
    Record("Restore", "", "");
    if (!Engine::HasCurrent()) return;
    Later([this, done = std::move(done)] {
        // owned_ is read when the task runs, so a purchase that finishes in between is included.
        if (done) done(owned_);
    });
}

void Store::Record(std::string call, std::string product, std::string result) {
    StoreRequest request;
    request.sequence = nextSequence_++;
    if (Engine::HasCurrent()) request.time = Engine::Current().GetClock().GameTime();
    request.call = std::move(call);
    request.product = std::move(product);
    request.result = std::move(result);
    recorded_.push_back(request);
    RequestMade.Raise(recorded_.back());
}

void Store::Reset() {
    // Discard and not Close, which would post a Finish for the purchase being dropped; its
    // completion is never called.
    if (PurchaseSheet* s = Showing()) s->Discard();
    sheet_.Reset();
    products_.clear();
    owned_.clear();
    memoryPath_.clear();
    open_ = false;
    openProduct_.clear();
    openDone_ = nullptr;
    recorded_.clear();
    nextSequence_ = 1;
}

}  // namespace bw
