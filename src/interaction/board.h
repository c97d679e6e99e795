// The teacher's board: what a screen reader hears after one of the board's commands, and the name
// that a picture of the board is saved under. The same in every front end.
#pragma once

#include <string>

#include "figure/board_design.h"
#include "figure/form1.h"

namespace velmora {

// After an undo or a redo, how many steps are left each way, e.g.
// 「元に戻しました。あと2回戻せます」; after a picture, that it was saved or copied.
std::string BoardCommandText(const Form1& f, BoardCommand command);

// 相似と比-2027-01-04-1030.png for 10:30 on 4 January 2027, in the local time of the taking.
std::string PictureFileName(int year, int month, int day, int hour, int minute);

}  // namespace velmora
