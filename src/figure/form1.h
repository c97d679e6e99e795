// The lesson's window as a model: every element and control, the shared record, and the handlers.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "figure/design.h"
#include "figure/elements.h"

namespace velmora {

// What the pointer drags: the values of dragMode.
enum class DragMode : int16_t { None = 0, DE = 1, Copy = 2 };

// The window-level variables that every procedure shares.
struct FormState {
    int16_t ax = 0, ay = 0;                          // vertex A
    int16_t bx = 0, by = 0;                          // vertex B
    int16_t cx = 0, cy = 0;                          // vertex C
    int16_t deX1 = 0, deY1 = 0, deX2 = 0, deY2 = 0;  // start position of D and E
    DragMode dragMode = DragMode::None;
    float lastX = 0, lastY = 0;  // last pointer position on gamen
    int16_t dfShown = 0;
    int16_t memoMode = 0;
    int16_t penColor = 0;  // palette index of the memo pen
    int16_t penDown = 0;
};

// The length values of Label8, by index.
enum LengthValue : size_t { kAD = 0, kAE = 1, kAB = 2, kAC = 3, kDB = 4, kEC = 5 };

// A pen of the memo: its palette colour, its width in pixels, and what it does.
struct Pen {
    int16_t color;
    int16_t width;
    PenKind kind;
};

// The pens by option index: the thin row (0 to 3), then the bold row (4 to 7), each of red,
// yellow, blue and the eraser, whose colour is the surface's green.
inline constexpr std::array<Pen, 8> kPens = {{{12, 3, PenKind::Ink},
                                              {14, 3, PenKind::Ink},
                                              {9, 3, PenKind::Ink},
                                              {2, 10, PenKind::Eraser},
                                              {12, 6, PenKind::Ink},
                                              {14, 6, PenKind::Ink},
                                              {9, 6, PenKind::Ink},
                                              {2, 20, PenKind::Eraser}}};

// Mouse button codes of the pointer handlers.
constexpr int16_t kLeftButton = 1;
constexpr int16_t kRightButton = 2;
constexpr int16_t kMiddleButton = 4;
constexpr int16_t kBackButton = 8;
constexpr int16_t kForwardButton = 16;

// A point of gamen, in surface pixels.
struct SurfacePoint {
    float x, y;
};

// What changed of one element: a mask of Change.
struct ElementChange {
    ElementId id;
    uint8_t what;
};

// The elements that changed, in drawing order; room for all of them, so taking allocates nothing.
class ChangeList {
  public:
    void clear() { size_ = 0; }
    void push(ElementChange change) { items_[size_++] = change; }
    const ElementChange* begin() const { return items_.data(); }
    const ElementChange* end() const { return items_.data() + size_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

  private:
    std::array<ElementChange, kElementCount> items_{};
    size_t size_ = 0;
};

// The memo's strokes since the ink was last cleared, each from a press to its release, so that
// they can be taken back and brought again. The first `shown()` strokes are on the board, the rest
// were taken back; a new stroke drops those. It holds only the segments that the ink layer was
// given since its clear: no picture, and nothing more for a step.
class InkHistory {
  public:
    struct Range {
        const InkSegment* first;
        const InkSegment* last;
        const InkSegment* begin() const { return first; }
        const InkSegment* end() const { return last; }
    };

    // Forgets every stroke, and gives its memory back.
    void Clear();
    // A segment of the stroke in progress: its first drops the strokes taken back.
    void Add(const InkSegment& s);
    // The stroke in progress is done; a press without a segment made none.
    void EndStroke();

    size_t shown() const { return shown_; }
    size_t strokes() const { return ends_.size(); }
    // The segments of the strokes on the board, in the order they were drawn.
    Range Shown() const { return range(0, end(shown_)); }
    // Takes the last stroke on the board back, or brings back the first taken back and returns
    // its segments.
    void Undo();
    Range Redo();

    size_t bytes() const {
        return segments_.capacity() * sizeof(InkSegment) + ends_.capacity() * sizeof(uint32_t);
    }

  private:
    // Where the first `strokes` strokes end among the segments.
    size_t end(size_t strokes) const { return strokes == 0 ? 0 : ends_[strokes - 1]; }
    Range range(size_t from, size_t to) const {
        return {segments_.data() + from, segments_.data() + to};
    }

    std::vector<InkSegment> segments_;
    std::vector<uint32_t> ends_;  // where each stroke ends among the segments
    size_t shown_ = 0;
    bool open_ = false;  // a stroke in progress has segments past the shown strokes
};

class Form1 {
  public:
    Form1();
    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;

    // Window
    std::string Caption;
    Language language = Language::ja;  // of every text the lesson shows or says; never the figure
    DrawingSurface gamen;

    // Figure elements on gamen
    ElementArray<LineElement, 3> Line1;       // sides AB, BC, CA
    ElementArray<LineElement, 3> Line2;       // hint AD, segment DE, hint EA
    ElementArray<LineElement, 4> Line3;       // arrowheads on BC (0, 1) and on DE (2, 3)
    ElementArray<LineElement, 3> Line4;       // hint DB, hint BF, parallel DF
    ElementArray<LineElement, 4> Line5;       // marks on DF (0, 1) and on CA (2, 3)
    ElementArray<LineElement, 3> Line6;       // the movable copy of DB, BF, FD
    ElementArray<LineElement, 12> Line7;      // the two length bows along AB and AC
    ElementArray<LabelElement, 3> Label2;     // "Ａ", "Ｂ", "Ｃ"
    ElementArray<LabelElement, 2, 1> Label3;  // "Ｄ", "Ｅ" (indices 1 and 2)
    LabelElement Label4;                      // "Ｆ"
    ElementArray<LabelElement, 3> Label5;     // the copy's "Ｄ", "Ｂ", "Ｆ"
    ElementArray<LabelElement, 6> Label8;     // values of AD, AE, AB, AC, DB, EC, by LengthValue

    // Controls around gamen
    CommandButton Command1, Command2, Command3, Command4, Command5, Command6, Command7, Command8;
    CheckBox Check1, Check2;
    OptionGroup<8> Option1;

    FormState state;

    // The toolkit's "end the program" operation; the window supplies it.
    std::function<void()> End;

    // Start-up, before the window is first shown.
    void Form_Load();

    // Procedures
    void InitScreen();
    void DrawDE();
    void DrawTriangleADE();
    void ShowLength1();
    void ShowLength2();
    void DrawDF();

    // Click handling
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void Check1_Click();
    void Check2_Click();
    void Option1_Click(int16_t Index);

    // The memo's undo and redo: a step is one stroke, an eraser's too. Only with the memo pen on
    // and up, as the pen's controls are; an undo draws the strokes left again from a clear, so the
    // ink is what those strokes drawn anew give.
    void MemoUndo();
    void MemoRedo();
    bool MemoCanUndo() const;
    bool MemoCanRedo() const;
    const InkHistory& inkHistory() const { return ink_; }

    // Pointer handling of gamen. The shift keys play no part in it, and are not passed.
    void gamen_MouseDown(int16_t Button, float X, float Y);
    void gamen_MouseMove(int16_t Button, float X, float Y);
    void gamen_MouseUp(int16_t Button, float X, float Y);

    // The keys' way in: a key step on one of gamen's stops is a press, a move by the step and a
    // release through the handlers above. It presses at a whole pixel, so that a whole step moves
    // by exactly that much: for DE in its band just right of the copy square, which grabs DE
    // alone; for the copy at the centre of the copy square, which makes it.
    SurfacePoint DEKeyPress() const;
    SurfacePoint CopyKeyPress() const;
    // Holds a copy that is already made where it lies, as the press that made it did, so that the
    // next move drags it on. Nothing with the memo pen on, during a drag, or without a copy.
    void HoldCopy(float X, float Y);

    // The elements of gamen by id; `line` takes the id of a line, `label` that of a label.
    const LineElement& line(ElementId id) const;
    const LabelElement& label(ElementId id) const;
    LineElement& line(ElementId id);
    LabelElement& label(ElementId id);

    // Replaces `out` with the elements changed since the last take, and forgets those changes.
    void TakeChanges(ChangeList& out);

  private:
    void LoadDesign();
    static void PlaceArrowhead(LineElement& lower, LineElement& upper, double tipX, double tipY);
    void MoveDE(float dy);
    void MoveCopy(float dx, float dy);
    void PlaceCopyLetters();
    SurfacePoint CopySquareCentre() const;
    void MemoPress();
    void MemoStroke(float x, float y);
    void MemoRelease();

    // Where each element of the catalogue lives, by id: one of the two is set.
    std::array<LineElement*, kElementCount> lineById_{};
    std::array<LabelElement*, kElementCount> labelById_{};
    PenKind penKind_ = PenKind::Ink;  // of the pen chosen, with penColor and DrawWidth
    InkHistory ink_;
};

}  // namespace velmora
