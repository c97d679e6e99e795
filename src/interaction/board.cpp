// The board's texts: digits written by hand, so that no locale of the C library changes them.
#include "interaction/board.h"

#include "interaction/accessible_text.h"

namespace velmora {
namespace {

// At least `digits` decimal digits of a number that is not negative.
std::string digitsOf(int n, int digits) {
    std::string text;
    if (n < 0) n = 0;
    do {
        text.insert(text.begin(), static_cast<char>('0' + n % 10));
        n /= 10;
    } while (n > 0);
    if (text.size() < static_cast<size_t>(digits)) text.insert(0, digits - text.size(), '0');
    return text;
}

// After a step, how many are left that way.
std::string stepsLeft(Language language, size_t left, Text more, Text none) {
    return left == 0 ? text(none, language)
                     : Filled(more, language, digitsOf(static_cast<int>(left), 1));
}

}  // namespace

std::string BoardCommandText(const Form1& f, BoardCommand command) {
    const InkHistory& ink = f.inkHistory();
    switch (command) {
        case BoardCommand::Undo:
            return stepsLeft(f.language, ink.shown(), Text::Undone, Text::UndoneAll);
        case BoardCommand::Redo:
            return stepsLeft(f.language, ink.strokes() - ink.shown(), Text::Redone,
                             Text::RedoneAll);
        case BoardCommand::SavePicture:
            return text(Text::PictureSaved, f.language);
        case BoardCommand::CopyPicture:
            return text(Text::PictureCopied, f.language);
    }
    return "";
}

std::string PictureFileName(int year, int month, int day, int hour, int minute) {
    return std::string(design::kPictureName) + "-" + digitsOf(year, 4) + "-" + digitsOf(month, 2) +
           "-" + digitsOf(day, 2) + "-" + digitsOf(hour, 2) + digitsOf(minute, 2) + ".png";
}

}  // namespace velmora
