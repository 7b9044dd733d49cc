/*
 * Records each requested page, passes it to the installed opener if there is one, and traces the
 * result.
 */
#include "platform/browser/SystemBrowser.hpp"

#include "engine/log/DebugLog.hpp"
#include "engine/log/TraceHook.hpp"

namespace bw {

SystemBrowser& SystemBrowser::Instance() {
    static SystemBrowser browser;
    return browser;
}

bool SystemBrowser::Open(std::string_view url) {
    std::string page(url);
    requested_.push_back(page);
    // The opener is tested first because calling an empty std::function throws; without one,
    // opened is false and no warning follows.
    const bool opened = opener_ && opener_(page);
    TraceHook::Emit("open_url", {{"url", page}, {"opened", opened}});
    if (opener_ && !opened) DebugLog::Warning("The browser could not be opened on {}", page);
    return opened;
}

void SystemBrowser::ResetForTests() {
    opener_ = nullptr;
    requested_.clear();
}

}  // namespace bw
