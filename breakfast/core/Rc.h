// The analyzer's resource file (chasenrc): costs, weights and the treatment of unknown
// words and blanks. Japanese and English labels are both read.
#pragma once

#include <string>
#include <vector>

namespace bf {

struct PosCost {
    std::vector<std::string> path; // empty with `all`
    bool all = false;              // (*)
    bool unknown = false;          // (UNKNOWN) / (未知語)
    int value = 1;
    int line = 0; // where the cost is written
};

struct Rc {
    std::vector<std::vector<std::string>> unknownPos;
    std::vector<PosCost> posCosts;
    bool unknownCostGiven = false;
    int defaultConnectionCost = 0; // 0: pairs no rule covers never connect
    int connectionWeight = 1;
    int morphemeWeight = 1;
    int connectionWeightLine = 0, morphemeWeightLine = 0; // where they are written; 0: not given
    std::vector<std::string> spacePos;
    std::string delimiters = "。";

    // Throws ToolError with the file and line of a malformed entry or a number out of its
    // bounds (Limits.h): costs and weights are whole numbers from 0.
    static Rc read(const std::string &file);
};

} // namespace bf
