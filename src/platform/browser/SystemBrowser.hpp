#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bw {

// Opens pages in the system browser. The front end that has one installs the opener (the desktop
// build: SDL's URL opener); without it, as in headless runs, a request is only recorded. Every
// request is kept in Requested() and emitted as an "open_url" trace line. Main thread only.
class SystemBrowser {
public:
    // Returns false when the page could not be handed to a browser.
    using Opener = std::function<bool(const std::string& url)>;

    static SystemBrowser& Instance();

    void SetOpener(Opener opener) { opener_ = std::move(opener); }
    bool HasOpener() const { return static_cast<bool>(opener_); }

    // True when an opener took the page; false without one or when it failed (logged).
    bool Open(std::string_view url);

    const std::vector<std::string>& Requested() const { return requested_; }
    void ResetForTests();

private:
    Opener opener_;
    std::vector<std::string> requested_;
};

}  // namespace bw
