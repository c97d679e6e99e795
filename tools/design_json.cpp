// Prints the window's design data as JSON, for the scripts that build, test and measure the
// program: the font subset, the benchmarks' clicks, the page's checks.
#include <cstdio>

#include "interaction/design_json.h"

int main() {
    std::puts(velmora::DesignJsonWithFigure().c_str());
    return 0;
}
