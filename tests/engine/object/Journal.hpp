#pragma once

#include <string>
#include <vector>

namespace bw::test {

// The one journal of the recording test behaviours (lifecycle calls, operations, trigger calls):
// every line they note, in order. The test program empties it before each test, so that no fixture
// has to remember to and no test sees another's lines.
class Journal {
public:
    static void Note(std::string line);
    static const std::vector<std::string>& Lines();
    // The lines so far, leaving the journal empty.
    static std::vector<std::string> Take();
    static void Clear();
    static int Count(const std::string& line);
};

}  // namespace bw::test
