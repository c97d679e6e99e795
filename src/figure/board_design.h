// The board's commands, placed where the design has nothing: the memo's undo and redo, shown
// while the memo pen is on, and the board saved or copied as a picture. Every front end reads
// them from here, as it reads the design's own controls.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "figure/design.h"

namespace velmora {

enum class BoardCommand : uint8_t { Undo, Redo, SavePicture, CopyPicture };
inline constexpr size_t kBoardCommandCount = static_cast<size_t>(BoardCommand::CopyPicture) + 1;

struct BoardCommandDesign {
    BoardCommand id;
    const char* name;
    Text caption;  // in the catalogues
    Rect place;
    FontSpec font;
    bool memoOnly;  // shown only while the memo pen is on
};

// A key of a board's command, as Qt's portable text writes it.
struct BoardKey {
    BoardCommand command;
    const char* keys;
};

namespace design {

// In the right-hand column's free room between コピーを消去 and 終了: undo and redo side by side,
// the pictures below them. Each takes the focus after the design's controls, in this order.
inline constexpr std::array<BoardCommandDesign, kBoardCommandCount> kBoardCommands = {{
    {BoardCommand::Undo, "Undo", Text::Undo, {840, 416, 65, 33}, kDefaultFont, true},
    {BoardCommand::Redo, "Redo", Text::Redo, {912, 416, 65, 33}, kDefaultFont, true},
    {BoardCommand::SavePicture,
     "SavePicture",
     Text::SavePicture,
     {840, 568, 137, 33},
     kDefaultFont,
     false},
    {BoardCommand::CopyPicture,
     "CopyPicture",
     Text::CopyPicture,
     {840, 608, 137, 33},
     kDefaultFont,
     false},
}};

inline constexpr const BoardCommandDesign& boardCommand(BoardCommand id) {
    return kBoardCommands[static_cast<size_t>(id)];
}

// The keys of the board's commands, as Qt's portable text writes them; Ctrl stands for ⌘ on a
// Mac's keyboard. Ctrl+C copies only while gamen has the focus.
inline constexpr BoardKey kBoardKeys[] = {{BoardCommand::Undo, "Ctrl+Z"},
                                          {BoardCommand::Redo, "Ctrl+Shift+Z"},
                                          {BoardCommand::Redo, "Ctrl+Y"},
                                          {BoardCommand::CopyPicture, "Ctrl+C"}};

// The picture of the board: gamen's drawing area at twice the design's pixels, named from the
// lesson and the time it was taken, e.g. 相似と比-2027-01-04-1030.png. The lesson's own name in
// every language: the class's files of the lesson sort together, whoever took them.
inline constexpr int16_t kPictureScale = 2;
inline constexpr char kPictureName[] = "相似と比";

}  // namespace design
}  // namespace velmora
