// The board's texts: digits written by hand, so that no locale of the C library changes them.
#include "interaction/board.h"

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

std::string stepsLeft(const char* done, size_t left, const char* more, const char* none) {
    std::string text = done;
    if (left == 0) return text + none;
    return text + "あと" + digitsOf(static_cast<int>(left), 1) + "回" + more;
}

}  // namespace

std::string BoardCommandText(const Form1& f, BoardCommand command) {
    const InkHistory& ink = f.inkHistory();
    switch (command) {
        case BoardCommand::Undo:
            return stepsLeft("元に戻しました。", ink.shown(), "戻せます", "これ以上は戻せません");
        case BoardCommand::Redo:
            return stepsLeft("やり直しました。", ink.strokes() - ink.shown(), "やり直せます",
                             "これ以上はやり直せません");
        case BoardCommand::SavePicture:
            return "画像を保存しました";
        case BoardCommand::CopyPicture:
            return "画像をコピーしました";
    }
    return "";
}

std::string PictureFileName(int year, int month, int day, int hour, int minute) {
    return std::string(design::kPictureName) + "-" + digitsOf(year, 4) + "-" + digitsOf(month, 2) +
           "-" + digitsOf(day, 2) + "-" + digitsOf(hour, 2) + digitsOf(minute, 2) + ".png";
}

}  // namespace velmora
