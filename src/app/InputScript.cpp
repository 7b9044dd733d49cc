/*
 * Turns the text of an input script into a list of checked commands, so that a bad line is found
 * before the script is played. Load reads the file under a size limit and hands it to Parse, which
 * takes one line at a time: it cuts the comment, trims, splits into words and fills a Command
 * according to the verb. The first bad line throws, so no partial script is returned. The lambdas
 * inside the loop share the current line's words and number, which gives the messages one form.
 */
#include "app/InputScript.hpp"

#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/input/Input.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/util/TextFile.hpp"

namespace bw {

namespace {

std::vector<std::string> Split(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

std::string Trim(const std::string& s) {
    const auto begin = s.find_first_not_of(" \t\r");
    // Without this test a blank string would reach substr with npos as its start, which throws.
    if (begin == std::string::npos) return {};
    const auto end = s.find_last_not_of(" \t\r");
    return s.substr(begin, end - begin + 1);
}

}  // namespace

InputScript InputScript::Parse(const std::string& text, const std::string& label) {
    InputScript script;
    script.label_ = label;
    std::istringstream in(text);
    int lineNo = 0;
    for (std::string raw; std::getline(in, raw);) {
        ++lineNo;
        std::string line = raw;
        // The comment is cut before anything else is read, so an object path or key name cannot
        // contain '#'.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        line = Trim(line);
        if (line.empty()) continue;
        const std::vector<std::string> words = Split(line);
        // Blanks the trimming leaves (a form feed, a vertical tab) make a line of no words.
        if (words.empty()) continue;
        auto fail = [&](const std::string& message) -> Error {
            return Error(label + ":" + std::to_string(lineNo) + ": " + message + " (in \"" + line + "\")");
        };
        // The whole word has to be consumed, so "1.5s" is refused rather than read as 1.5.
        // from_chars also accepts "inf" and "nan", which the finite test turns away.
        auto number = [&](std::size_t index, const char* what) -> double {
            if (index >= words.size()) throw fail(std::string("missing ") + what);
            const std::string& w = words[index];
            double value = 0;
            auto [ptr, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
            if (ec != std::errc() || ptr != w.data() + w.size() || !std::isfinite(value))
                throw fail(std::string(what) + " must be a number, not \"" + w + "\"");
            return value;
        };
        auto duration = [&](std::size_t index, const char* what) {
            const double v = number(index, what);
            if (v < 0) throw fail(std::string(what) + " cannot be negative");
            // A script is played to its end: a step of years would hold the run for ever.
            if (v > kMaxSeconds)
                throw fail(std::string(what) + " must be at most " + std::to_string(int(kMaxSeconds)) +
                           " seconds");
            return v;
        };
        auto expectCount = [&](std::size_t min, std::size_t max, const char* usage) {
            if (words.size() < min || words.size() > max) throw fail(std::string("usage: ") + usage);
        };

        Command c{};
        // Line numbers count blank and comment lines too, so they match what an editor shows.
        c.line = lineNo;
        c.text = line;
        const std::string& verb = words[0];
        if (verb == "wait") {
            expectCount(2, 2, "wait SECONDS");
            c.kind = Kind::Wait;
            c.seconds = duration(1, "SECONDS");
        } else if (verb == "stick") {
            expectCount(4, 4, "stick H V SECONDS");
            c.kind = Kind::Stick;
            c.x = static_cast<float>(number(1, "H"));
            c.y = static_cast<float>(number(2, "V"));
            if (std::abs(c.x) > 1 || std::abs(c.y) > 1) throw fail("H and V must be between -1 and 1");
            c.seconds = duration(3, "SECONDS");
        } else if (verb == "goto") {
            expectCount(3, 4, "goto X Z [TIMEOUT]");
            c.kind = Kind::Goto;
            c.x = static_cast<float>(number(1, "X"));
            c.y = static_cast<float>(number(2, "Z"));
            c.seconds = words.size() == 4 ? duration(3, "TIMEOUT") : kDefaultGotoTimeout;
        } else if (verb == "tap") {
            if (words.size() < 2) throw fail("usage: tap OBJECT/PATH");
            c.kind = Kind::Tap;
            // The path is taken from the line and not from the words, so spaces inside it survive:
            // "tap Big Crate/Lid" gives "Big Crate/Lid".
            c.name = Trim(line.substr(3));  // object names may hold spaces
        } else if (verb == "key") {
            if (words.size() < 3) throw fail("usage: key NAME SECONDS");
            c.kind = Kind::Key;
            c.seconds = duration(words.size() - 1, "SECONDS");
            // Key names may hold spaces ("left shift"): everything between the verb and the duration.
            const auto first = line.find_first_not_of(" \t", 3);
            // The search runs from the end because the name may contain the same text as the
            // duration. In "key 1 1" the last "1" is at index 6, so the name is cut from indices 4
            // and 5 and trimmed to "1"; a forward search would stop at 4 and leave it empty.
            const auto last = line.rfind(words.back());
            c.name = Trim(line.substr(first, last - first));
            if (!Input::IsKeyName(c.name)) throw fail("unknown key \"" + c.name + "\"");
        } else if (verb == "waitfor") {
            expectCount(2, 3, "waitfor TYPE [TIMEOUT]");
            c.kind = Kind::WaitFor;
            c.name = words[1];
            // Checked here so that a misspelt type fails at once instead of waiting out its
            // timeout.
            if (!ComponentRegistry::Global().Contains(c.name))
                throw fail("unknown component type \"" + c.name + "\"");
            c.seconds = words.size() == 3 ? duration(2, "TIMEOUT") : kDefaultWaitForTimeout;
        } else {
            throw fail("unknown command \"" + verb + "\" (wait, stick, goto, tap, key, waitfor)");
        }
        script.commands_.push_back(std::move(c));
    }
    return script;
}

InputScript InputScript::Load(const std::string& path) {
    try {
        return Parse(TextFile::Read(path, kMaxBytes), path);
    } catch (const TextFile::Error& e) {
        // Rethrown as Error so that callers catch one type for both unreadable files and bad
        // lines. Errors from Parse pass through unchanged.
        throw Error(std::string(e.what()) + " (an input script is a text file)");
    }
}

}  // namespace bw
