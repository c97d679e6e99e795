// Undo and redo of the memo's ink: after any steps the ink has the pixels that the strokes left on
// the board give when drawn anew, on a raster whose pixels depend on the order of the strokes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "figure/form1.h"
#include "interaction/board.h"
#include "interaction/controller.h"
#include "lesson_helpers.h"

namespace velmora {
namespace {

using test::Move;
using test::Press;
using test::Release;
using test::Send;

// gamen's ink as pixels: a colour pen blends half of its colour into every pixel within half its
// width of the segment, so that a stroke drawn over another, or twice, shows; an eraser paints the
// background back.
class Raster : public InkSurface {
  public:
    Raster() : pixels_(size_t(W) * H) {}

    // The background is kept because the eraser paints with it and inked() compares against it.
    void Clear(Color background) override {
        background_ = background;
        std::fill(pixels_.begin(), pixels_.end(), background);
        ++clears;
    }
    void Stroke(float x1, float y1, float x2, float y2, Color color, int16_t width,
                PenKind kind) override {
        // Only the box around the segment, widened by half the pen's width and cut to the surface,
        // is visited. For a width of 6 and x from 120 to 260, r is 3 and the columns run from 117
        // to 263. A segment far off the surface gives an empty range, so nothing is written out of
        // bounds.
        const float r = width / 2.0f;
        const int left = std::max(0, int(std::floor(std::min(x1, x2) - r)));
        const int right = std::min(W - 1, int(std::ceil(std::max(x1, x2) + r)));
        const int top = std::max(0, int(std::floor(std::min(y1, y2) - r)));
        const int bottom = std::min(H - 1, int(std::ceil(std::max(y1, y2) + r)));
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) {
                // The distance is measured from the middle of the pixel, hence the added 0.5.
                if (distance(x + 0.5f, y + 0.5f, x1, y1, x2, y2) > r) continue;
                Color& p = pixels_[size_t(y) * W + x];
                // Each call blends on its own, so the pixels where two segments of one stroke meet
                // are blended twice. A replay therefore matches only if it passes on the same
                // segments in the same order.
                p = kind == PenKind::Eraser ? background_ : blend(p, color);
            }
    }

    // Only the pixels count, not the number of clears, so a board that was cleared and redrawn can
    // equal one that was drawn once.
    bool operator==(const Raster& o) const { return pixels_ == o.pixels_; }
    size_t inked() const {
        return size_t(std::count_if(pixels_.begin(), pixels_.end(),
                                    [this](Color c) { return c != background_; }));
    }
    int clears = 0;

  private:
    static constexpr int W = design::kSurface.width, H = design::kSurface.height;
    static Color blend(Color a, Color b) {
        // The sums are made as int, so 255 + 255 does not wrap. Blending 200 into 0 gives 100, and
        // blending it in again gives 150, which is how a stroke drawn twice shows.
        return {uint8_t((a.r + b.r) / 2), uint8_t((a.g + b.g) / 2), uint8_t((a.b + b.b) / 2)};
    }
    static float distance(float px, float py, float x1, float y1, float x2, float y2) {
        const float dx = x2 - x1, dy = y2 - y1, length2 = dx * dx + dy * dy;
        // t is the place along the segment nearest to the point, held between 0 and 1 so that the
        // ends are round. From (0, 0) to (10, 0), the point (13, 4) gives t = 1.3, cut to 1, and a
        // distance of 5. A segment of no length takes t = 0 and avoids dividing by zero.
        float t = length2 > 0 ? ((px - x1) * dx + (py - y1) * dy) / length2 : 0;
        t = std::max(0.0f, std::min(1.0f, t));
        return std::hypot(px - (x1 + t * dx), py - (y1 + t * dy));
    }
    std::vector<Color> pixels_;
    Color background_ = design::kSurfaceColor;
};

// A stroke of the memo pen: its option, and the pointer's way from the press to the release.
struct Stroke {
    int16_t option;
    // It needs at least one point, since Draw reads the first and the last. A single point makes a
    // press and a release without a move.
    std::vector<SurfacePoint> way;
};

// Strokes that cross each other, of every kind of pen: the eraser crosses the red and the blue.
const Stroke kRedLine{0, {{100, 100}, {300, 140}, {420, 260}}};
const Stroke kBoldBlue{6, {{120, 200}, {260, 90}}};
const Stroke kEraser{7, {{90, 120}, {320, 150}, {330, 160}}};
const Stroke kYellow{5, {{200, 60}, {210, 300}}};
const Stroke kThinEraser{3, {{250, 95}, {250, 140}}};

// A lesson with the memo pen on, and what its ink shows.
class Lesson {
  public:
    Lesson() {
        f.gamen.AttachInk(&raster);
        f.Form_Load();
        f.Command5_Click();
    }
    // The stroke goes through the controller, as a press, a move for each further point and a
    // release at the last one. The option is clicked each time, so a stroke does not depend on the
    // pen that the one before it used.
    void Draw(const Stroke& s) {
        controller.Click(design::option(size_t(s.option)));
        controller.PointerDown(kLeftButton, s.way[0].x, s.way[0].y);
        for (size_t i = 1; i < s.way.size(); ++i)
            controller.PointerMove(kLeftButton, s.way[i].x, s.way[i].y);
        controller.PointerUp(kLeftButton, s.way.back().x, s.way.back().y);
    }
    bool Undo() { return controller.Run(BoardCommand::Undo); }
    bool Redo() { return controller.Run(BoardCommand::Redo); }

    // The order of these members matters: the controller is built on the form, and the form is
    // given the raster's address, so each must outlive what comes after it.
    Raster raster;
    Form1 f;
    Controller controller{f};
};

// The same strokes on a fresh board.
void ExpectDrawnAnew(const Lesson& lesson, const std::vector<Stroke>& strokes) {
    // The reference board draws only the strokes expected to remain and never undoes, so it does
    // not rely on the replay under test. The count is compared as well because an eraser on an
    // empty board leaves no trace in the pixels.
    Lesson anew;
    for (const Stroke& s : strokes) anew.Draw(s);
    EXPECT_TRUE(lesson.raster == anew.raster)
        << lesson.raster.inked() << " pixels inked against " << anew.raster.inked();
    EXPECT_EQ(lesson.f.inkHistory().shown(), strokes.size());
}

TEST(InkHistory, TheRasterTellsTheOrderOfStrokes) {
    // Else a replay in the wrong order would pass unseen.
    Lesson a, b;
    a.Draw(kRedLine);
    a.Draw(kBoldBlue);
    b.Draw(kBoldBlue);
    b.Draw(kRedLine);
    // The two lines cross near (217, 124). There the later colour has half the weight and the
    // earlier one a quarter, so swapping them changes the pixels.
    EXPECT_FALSE(a.raster == b.raster);
}

// Each case: strokes and steps ('u' undo, 'r' redo, '0'..'4' a stroke of the list), and the strokes
// that the board then shows.
struct StepCase {
    const char* name;
    const char* steps;
    // These are indexes into kStrokes, in the order in which the strokes were drawn.
    std::vector<int> shown;
};

void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.steps;
}

// The digits in the steps are positions in this list, so a new stroke belongs at the end; put in
// the middle, it would change the meaning of the cases.
const std::vector<Stroke> kStrokes = {kRedLine, kBoldBlue, kEraser, kYellow, kThinEraser};

class Steps : public ::testing::TestWithParam<StepCase> {};

TEST_P(Steps, LeaveThePixelsOfTheStrokesShownDrawnAnew) {
    Lesson lesson;
    // What Undo and Redo return is ignored, because some cases go past the first or the last step
    // on purpose. A digit must have a stroke in the list, as the index is not checked.
    for (const char* c = GetParam().steps; *c; ++c) {
        if (*c == 'u')
            lesson.Undo();
        else if (*c == 'r')
            lesson.Redo();
        else
            lesson.Draw(kStrokes[size_t(*c - '0')]);
    }
    std::vector<Stroke> shown;
    for (int i : GetParam().shown) shown.push_back(kStrokes[size_t(i)]);
    ExpectDrawnAnew(lesson, shown);
}

// Interleaved runs like this: 0 and 1 are drawn, 1 is undone, and drawing 2 drops it, so the first
// redo does nothing. After 3, two undos leave 0, the redo brings back 2, and drawing 4 drops 3,
// which leaves 0, 2 and 4.
INSTANTIATE_TEST_SUITE_P(
    Memo, Steps,
    ::testing::Values(StepCase{"UndoOne", "01u", {0}}, StepCase{"UndoTheEraser", "012u", {0, 1}},
                      StepCase{"UndoThenRedo", "012ur", {0, 1, 2}},
                      StepCase{"UndoAllRedoAll", "0123uuuurrrr", {0, 1, 2, 3}},
                      StepCase{"UndoPastTheFirst", "01uuuu", {}},
                      StepCase{"RedoPastTheLast", "01urrr", {0, 1}},
                      StepCase{"NewStrokeDropsTheRedo", "012uu3rr", {0, 3}},
                      StepCase{"UndoTheNewStrokeAfterAnUndo", "012u3u", {0, 1}},
                      StepCase{"Interleaved", "01u2r3uur4", {0, 2, 4}},
                      StepCase{"ErasersOnly", "24u", {2}}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST(InkHistory, InitScreenClearsTheInkAndTheHistory) {
    Lesson lesson;
    lesson.Draw(kRedLine);
    lesson.Draw(kBoldBlue);
    // One stroke is left shown and one undone, so the reset has both an undo and a redo to forget.
    lesson.Undo();
    lesson.controller.Click(Control::InitialScreen);
    EXPECT_EQ(lesson.f.inkHistory().strokes(), 0u);
    EXPECT_EQ(lesson.f.inkHistory().bytes(), 0u);
    // The reset switched the memo off. With it on again, the refusals below come from the empty
    // history and not from the mode.
    lesson.controller.Click(Control::Memo);
    EXPECT_FALSE(lesson.Undo());
    EXPECT_FALSE(lesson.Redo());
    ExpectDrawnAnew(lesson, {});
    lesson.Draw(kYellow);
    lesson.Undo();
    ExpectDrawnAnew(lesson, {});
}

TEST(InkHistory, ARightPressClearsTheHistoryToo) {
    Lesson lesson;
    lesson.Draw(kRedLine);
    lesson.controller.PointerDown(kRightButton, 10, 10);
    lesson.controller.PointerUp(kRightButton, 10, 10);
    lesson.controller.Click(Control::Memo);
    EXPECT_FALSE(lesson.Undo());
    ExpectDrawnAnew(lesson, {});
}

TEST(InkHistory, APressWithoutAMoveIsNoStepAndKeepsTheRedo) {
    Lesson lesson;
    lesson.Draw(kRedLine);
    lesson.Draw(kBoldBlue);
    lesson.Undo();
    // With one point there is no move and so no segment. The redo of the blue line survives,
    // whereas a stroke with a segment would have dropped it.
    lesson.Draw({0, {{400, 400}}});
    EXPECT_TRUE(lesson.Redo());
    ExpectDrawnAnew(lesson, {kRedLine, kBoldBlue});
}

TEST(InkHistory, AStrokeWhollyOffTheSurfaceIsNoStep) {
    Lesson lesson;
    lesson.Draw(kRedLine);
    lesson.Draw({4, {{-100, 300}, {-30, 310}, {-40, 900}}});
    EXPECT_EQ(lesson.f.inkHistory().strokes(), 1u);
    // A width off the edge still reaches it: a bold pen's six pixels.
    lesson.Draw({4, {{-5, 300}, {-5, 320}}});
    EXPECT_EQ(lesson.f.inkHistory().strokes(), 2u);
    // Each point lacks one coordinate, so the segment has no usable end, and the count must stay
    // at 2.
    lesson.Draw({4, {{NAN, 300}, {10, NAN}}});
    EXPECT_EQ(lesson.f.inkHistory().strokes(), 2u);
}

TEST(InkHistory, NothingWhileThePenIsDownNorWithTheMemoOff) {
    Lesson lesson;
    lesson.Draw(kRedLine);
    lesson.controller.PointerDown(kLeftButton, 200, 200);
    lesson.controller.PointerMove(kLeftButton, 240, 260);
    EXPECT_FALSE(lesson.controller.Enabled(BoardCommand::Undo));
    EXPECT_FALSE(lesson.Undo());
    // Nor by the model alone: the stroke is not done.
    lesson.f.MemoUndo();
    lesson.controller.PointerUp(kLeftButton, 240, 260);
    const Stroke drawn{0, {{200, 200}, {240, 260}}};
    ExpectDrawnAnew(lesson, {kRedLine, drawn});

    // Switching the memo off hides the command but keeps the history: both strokes still count as
    // shown, and the undo works once the memo is on again.
    lesson.controller.Click(Control::Memo);
    EXPECT_FALSE(lesson.controller.Shown(BoardCommand::Undo));
    EXPECT_FALSE(lesson.Undo());
    EXPECT_EQ(lesson.f.inkHistory().shown(), 2u);
    lesson.controller.Click(Control::Memo);
    EXPECT_TRUE(lesson.Undo());
    ExpectDrawnAnew(lesson, {kRedLine});
}

TEST(InkHistory, ALostPointerEndsTheStroke) {
    Lesson lesson;
    lesson.controller.PointerDown(kLeftButton, 100, 100);
    lesson.controller.PointerMove(kLeftButton, 300, 140);
    // No release is sent, so the loss of the pointer alone has to turn the segment drawn so far
    // into a finished stroke that can be undone.
    lesson.controller.PointerLost();
    EXPECT_TRUE(lesson.Undo());
    ExpectDrawnAnew(lesson, {});
}

TEST(InkHistory, APressWithThePenDownStartsAStrokeOfItsOwn) {
    // Its release went astray where no front end heard it.
    Lesson lesson;
    // The events go straight to the form, with two presses and one release. The second press
    // starts at the point where the first stroke stopped, so only the history can tell the two
    // apart, and one undo must take back just the second.
    Send(lesson.f, {Press(100, 100), Move(300, 140), Press(300, 140), Move(420, 260), Release()});
    EXPECT_EQ(lesson.f.inkHistory().strokes(), 2u);
    lesson.Undo();
    ExpectDrawnAnew(lesson, {{0, {{100, 100}, {300, 140}}}});
}

TEST(InkHistory, HoldsTheSegmentsOfTheStrokesSinceTheClearAndNoMore) {
    Lesson lesson;
    for (int i = 0; i < 100; ++i) lesson.Draw(kRedLine);
    // The red line has three points and so two segments, which makes 200 for the hundred strokes.
    // The upper bound allows twice that number, so storage with spare room after growing still
    // passes.
    const size_t segments = 100 * (kRedLine.way.size() - 1);
    EXPECT_GE(lesson.f.inkHistory().bytes(), segments * sizeof(InkSegment));
    EXPECT_LE(lesson.f.inkHistory().bytes(), 2 * segments * (sizeof(InkSegment) + 4));
    for (int i = 0; i < 50; ++i) lesson.Undo();
    lesson.Draw(kYellow);  // drops the fifty taken back
    // Of the hundred strokes fifty remain after the undos, and the yellow one makes 51.
    EXPECT_EQ(lesson.f.inkHistory().strokes(), 51u);
}

TEST(InkHistory, TheControlsFollowTheSteps) {
    Lesson lesson;
    Controller& c = lesson.controller;
    EXPECT_TRUE(c.Shown(BoardCommand::Undo));
    // Whether a command is shown and whether it is enabled are separate: with the memo on, Undo is
    // shown even though there is no stroke to take back yet.
    EXPECT_FALSE(c.Enabled(BoardCommand::Undo));
    EXPECT_FALSE(c.Enabled(BoardCommand::Redo));
    lesson.Draw(kRedLine);
    EXPECT_TRUE(c.Enabled(BoardCommand::Undo));
    EXPECT_FALSE(c.Enabled(BoardCommand::Redo));
    lesson.Undo();
    EXPECT_FALSE(c.Enabled(BoardCommand::Undo));
    EXPECT_TRUE(c.Enabled(BoardCommand::Redo));
    EXPECT_TRUE(c.Shown(BoardCommand::SavePicture));
    EXPECT_TRUE(c.Enabled(BoardCommand::CopyPicture));
    // Redo was enabled just before, so its refusal here is due to the pressed pointer alone. The
    // press has no move and leaves the history as it is.
    c.PointerDown(kLeftButton, 10, 10);
    EXPECT_FALSE(c.Run(BoardCommand::SavePicture));
    EXPECT_FALSE(c.Run(BoardCommand::Redo));
    c.PointerUp(kLeftButton, 10, 10);
    EXPECT_TRUE(c.Run(BoardCommand::SavePicture));
}

TEST(InkHistory, EachStepIsToldWithTheStepsLeft) {
    Lesson lesson;
    lesson.Draw(kRedLine);
    lesson.Draw(kBoldBlue);
    lesson.Undo();
    // The text is made from the form's present state, so it has to be asked for right after the
    // step. Of two strokes, one undo leaves one more to take back, and the second leaves none.
    EXPECT_EQ(BoardCommandText(lesson.f, BoardCommand::Undo), "元に戻しました。あと1回戻せます");
    lesson.Undo();
    EXPECT_EQ(BoardCommandText(lesson.f, BoardCommand::Undo),
              "元に戻しました。これ以上は戻せません");
    lesson.Redo();
    EXPECT_EQ(BoardCommandText(lesson.f, BoardCommand::Redo),
              "やり直しました。あと1回やり直せます");
    lesson.Redo();
    EXPECT_EQ(BoardCommandText(lesson.f, BoardCommand::Redo),
              "やり直しました。これ以上はやり直せません");
}

TEST(PictureFileName, IsTheLessonAndTheMinute) {
    EXPECT_EQ(PictureFileName(2027, 1, 4, 10, 30), "相似と比-2027-01-04-1030.png");
    // Month, day, hour and minute are padded to two digits, so five past midnight gives 0005. The
    // year is written in full, even with five digits.
    EXPECT_EQ(PictureFileName(2027, 12, 31, 0, 5), "相似と比-2027-12-31-0005.png");
    EXPECT_EQ(PictureFileName(12345, 10, 10, 23, 59), "相似と比-12345-10-10-2359.png");
}

}  // namespace
}  // namespace velmora
