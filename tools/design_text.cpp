// Writes every text that the program and its web page show, one a line, to the file it is given:
// the embedded face holds exactly these characters.
#include <cstdio>
#include <fstream>

#include "figure/board_design.h"
#include "figure/design.h"
#include "figure/profiles.h"

int main(int argc, char* argv[]) {
    using namespace velmora;
    if (argc != 2) {
        std::fprintf(stderr, "usage: design_text OUTPUT\n");
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary);
    for (const ControlDesign& c : design::kControls) out << design::caption(c.id) << '\n';
    // The readings that ふりがな shows above them.
    for (const RubyRun& r : kRubyRuns) out << r.reading << '\n';
    for (const ElementDesign& e : design::kElements) out << e.caption << '\n';
    for (const BoardCommandDesign& c : design::kBoardCommands) out << text(c.caption) << '\n';
    out << text(Text::PictureNotSaved) << '\n' << text(Text::PictureNotCopied) << '\n';
    out << design::kValueCharacters << '\n'
        << text(Text::Ended) << '\n'
        << text(Text::Restart)
        << '\n'
        // 表示's caption; its panel is in the system's face: every character more here changes
        // how a browser hints the design's own.
        << text(design::kViewCaption) << '\n';
    out.close();
    if (!out) {
        std::fprintf(stderr, "design_text: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
