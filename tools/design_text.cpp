// Writes every text that the program and its web page show, one a line, to the file it is given:
// the embedded face holds exactly these characters.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "figure/form1.h"

namespace {

// Every character that a length value's caption can hold.
constexpr const char* kValueCharacters = "0123456789.-";
// The web page's own texts: the end of the lesson and the button that starts it again.
constexpr const char* kWebTexts[] = {"終了しました", "もう一度はじめる"};

std::vector<std::string> designTexts(const velmora::Form1& f) {
    std::vector<std::string> texts;
    for (const velmora::FigureElement& e : f.drawingOrder())
        if (const auto* label = std::get_if<const velmora::LabelElement*>(&e))
            texts.push_back((*label)->Caption);
    texts.push_back(f.Label1.Caption);
    for (const velmora::LabelElement& label : f.Label6) texts.push_back(label.Caption);
    for (const velmora::CommandButton* b : {&f.Command1, &f.Command2, &f.Command3, &f.Command4,
                                            &f.Command5, &f.Command6, &f.Command7, &f.Command8})
        texts.push_back(b->Caption);
    texts.push_back(f.Check1.Caption);
    texts.push_back(f.Check2.Caption);
    for (size_t i = 0; i < f.Option1.size(); ++i) texts.push_back(f.Option1[i].Caption);
    texts.push_back(kValueCharacters);
    for (const char* text : kWebTexts) texts.push_back(text);
    return texts;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: design_text OUTPUT\n");
        return 2;
    }
    const velmora::Form1 form;
    std::ofstream out(argv[1], std::ios::binary);
    for (const std::string& text : designTexts(form)) out << text << '\n';
    out.close();
    if (!out) {
        std::fprintf(stderr, "design_text: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
