// The page's way into the model: one plain C function a call, passing numbers and short strings.
// The page asks again for everything it paints; it keeps no pointer into the model.
#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "binding_fields.h"
#include "figure/caption_fit.h"
#include "figure/design.h"
#include "figure/form1.h"
#include "interaction/accessible_text.h"
#include "interaction/board.h"
#include "interaction/controller.h"
#include "interaction/design_json.h"

namespace {

using namespace velmora;
using web::FitField;
using web::LabelField;
using web::LineField;
using web::SliderField;
using web::StateField;
using web::StrokeField;

// The memo ink as strokes since the last clear; the page draws each once, and all again when its
// scale changes.
class StrokeLog final : public InkSurface {
  public:
    struct Stroke {
        float x1, y1, x2, y2;
        Color color;
        int16_t width;
        PenKind kind;
    };
    void Clear(Color) override {
        strokes.clear();
        ++clears;
    }
    void Stroke(float x1, float y1, float x2, float y2, Color color, int16_t width,
                PenKind kind) override {
        strokes.push_back({x1, y1, x2, y2, color, width, kind});
    }
    std::vector<struct Stroke> strokes;
    uint32_t clears = 0;
};

struct Lesson {
    Form1 form;
    Controller controller{form};
    StrokeLog ink;
    ChangeList changes;
    std::string text;  // the last text asked for, until the next is
    bool ended = false;

    Lesson() {
        form.gamen.AttachInk(&ink);
        form.End = [this] { ended = true; };
        form.Form_Load();
    }
};

std::unique_ptr<Lesson> lesson;
Language language = Language::ja;  // of every lesson started

// The names of dragMode's values and of the buttons are the model's, in its order.
#define VELMORA_NAMED_INDEX(name) name,
enum class DragName : int16_t { VELMORA_DRAG_MODES(VELMORA_NAMED_INDEX) };
enum class ButtonBit : int16_t { VELMORA_BUTTONS(VELMORA_NAMED_INDEX) };
#undef VELMORA_NAMED_INDEX
static_assert(static_cast<int16_t>(DragName::none) == static_cast<int16_t>(DragMode::None) &&
              static_cast<int16_t>(DragName::de) == static_cast<int16_t>(DragMode::DE) &&
              static_cast<int16_t>(DragName::copy) == static_cast<int16_t>(DragMode::Copy));
constexpr int16_t code(ButtonBit b) {
    return static_cast<int16_t>(1 << static_cast<int16_t>(b));
}
static_assert(code(ButtonBit::left) == kLeftButton && code(ButtonBit::right) == kRightButton &&
              code(ButtonBit::middle) == kMiddleButton && code(ButtonBit::back) == kBackButton &&
              code(ButtonBit::forward) == kForwardButton);

bool isElement(int id) {
    return id >= 0 && static_cast<size_t>(id) < kElementCount;
}
bool isStop(int stop) {
    return stop == static_cast<int>(KeyStop::DE) || stop == static_cast<int>(KeyStop::Copy);
}
bool isBoardCommand(int command) {
    return command >= 0 && static_cast<size_t>(command) < kBoardCommandCount;
}
bool isControl(int id) {
    return id >= 0 && static_cast<size_t>(id) < kControlCount;
}
int rgb(Color c) {
    return (c.r << 16) | (c.g << 8) | c.b;
}

std::string namesJson(std::initializer_list<const char*> names) {
    std::string j = "[";
    for (const char* n : names) j += (j.size() > 1 ? ",\"" : "\"") + std::string(n) + "\"";
    return j + "]";
}

// The captions' widths that the page measured, and the places fitted to them.
std::array<float, kFitCount> fitWidths{};
CaptionFit fitted = FitCaptions(fitWidths);

}  // namespace

namespace velmora::web {

// The model of the running lesson, or null before the first start: for the test build of the
// module, which checks the model after every event.
Form1* currentForm() {
    return lesson ? &lesson->form : nullptr;
}
Controller* currentController() {
    return lesson ? &lesson->controller : nullptr;
}

}  // namespace velmora::web

extern "C" {

// The design data, as JSON.
EMSCRIPTEN_KEEPALIVE const char* velmora_design() {
    static const std::string json = DesignJson();
    return json.c_str();
}

// The numbers of the fields that the calls below take, by their names, as JSON.
EMSCRIPTEN_KEEPALIVE const char* velmora_fields() {
    static const std::string json =
        "{\"line\":" + namesJson(VELMORA_FIELD_NAMES(VELMORA_LINE_FIELDS)) +
        ",\"label\":" + namesJson(VELMORA_FIELD_NAMES(VELMORA_LABEL_FIELDS)) +
        ",\"stroke\":" + namesJson(VELMORA_FIELD_NAMES(VELMORA_STROKE_FIELDS)) +
        ",\"state\":" + namesJson(VELMORA_FIELD_NAMES(VELMORA_STATE_FIELDS)) +
        ",\"slider\":" + namesJson(VELMORA_FIELD_NAMES(VELMORA_SLIDER_FIELDS)) +
        ",\"fit\":" + namesJson(VELMORA_FIELD_NAMES(VELMORA_FIT_FIELDS)) +
        ",\"dragMode\":" + namesJson(VELMORA_FIELD_NAMES(VELMORA_DRAG_MODES)) +
        ",\"buttons\":" + namesJson(VELMORA_FIELD_NAMES(VELMORA_BUTTONS)) + "}";
    return json.c_str();
}

// The design data in language `index` of its `languages`, which every lesson from now on speaks;
// null for no such language.
EMSCRIPTEN_KEEPALIVE const char* velmora_use_language(int index) {
    if (index < 0 || static_cast<size_t>(index) >= kLanguageCount) return nullptr;
    language = static_cast<Language>(index);
    if (lesson) lesson->form.language = language;
    static std::string json;
    json = DesignJson(language);
    return json.c_str();
}

// The captions' widths as the page's face sets them in the design's fonts, each control's by its
// number of the fit (the design's controls, the board's commands, 表示); velmora_fit then lays
// them out by the model's rule, and velmora_fitted tells each one's place and type.
EMSCRIPTEN_KEEPALIVE void velmora_fit_width(int index, double width) {
    if (index >= 0 && static_cast<size_t>(index) < kFitCount)
        fitWidths[static_cast<size_t>(index)] = static_cast<float>(width);
}
// Whether every row fits its room.
EMSCRIPTEN_KEEPALIVE int velmora_fit() {
    fitted = FitCaptions(fitWidths);
    return fitted.fits ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE double velmora_fitted(int index, int field) {
    if (index < 0 || static_cast<size_t>(index) >= kFitCount) return 0;
    const FittedControl& c = fitted.controls[static_cast<size_t>(index)];
    switch (static_cast<FitField>(field)) {
        case FitField::left:
            return c.place.left;
        case FitField::top:
            return c.place.top;
        case FitField::width:
            return c.place.width;
        case FitField::height:
            return c.place.height;
        case FitField::type:
            return c.type;
    }
    return 0;
}

// A new lesson: start-up, as when the window is loaded.
EMSCRIPTEN_KEEPALIVE void velmora_start() {
    lesson = std::make_unique<Lesson>();
    lesson->form.language = language;
}

// Whether 終了 was clicked.
EMSCRIPTEN_KEEPALIVE int velmora_ended() {
    return lesson && lesson->ended ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void velmora_click(int control) {
    if (lesson && isControl(control)) lesson->controller.Click(static_cast<Control>(control));
}
EMSCRIPTEN_KEEPALIVE int velmora_control_enabled(int control) {
    if (!lesson || !isControl(control)) return 0;
    return lesson->controller.State(static_cast<Control>(control)).enabled ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int velmora_control_checked(int control) {
    if (!lesson || !isControl(control)) return 0;
    return lesson->controller.State(static_cast<Control>(control)).checked ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void velmora_pointer_down(int button, float x, float y) {
    if (lesson) lesson->controller.PointerDown(static_cast<int16_t>(button), x, y);
}
EMSCRIPTEN_KEEPALIVE void velmora_pointer_move(int buttons, float x, float y) {
    if (lesson) lesson->controller.PointerMove(static_cast<int16_t>(buttons), x, y);
}
EMSCRIPTEN_KEEPALIVE void velmora_pointer_up(int button, float x, float y) {
    if (lesson) lesson->controller.PointerUp(static_cast<int16_t>(button), x, y);
}
EMSCRIPTEN_KEEPALIVE void velmora_pointer_held(int buttons) {
    if (lesson) lesson->controller.PointerHeld(static_cast<int16_t>(buttons));
}
EMSCRIPTEN_KEEPALIVE void velmora_pointer_lost() {
    if (lesson) lesson->controller.PointerLost();
}
// The buttons that hold gamen, as a mask of their codes: 0 once the hold has ended.
EMSCRIPTEN_KEEPALIVE int velmora_held_buttons() {
    return lesson ? lesson->controller.HeldButtons() : 0;
}
// The stop that the held pointer drags, or -1.
EMSCRIPTEN_KEEPALIVE int velmora_dragged_stop() {
    if (!lesson) return -1;
    const std::optional<KeyStop> stop = lesson->controller.DraggedStop();
    return stop ? static_cast<int>(*stop) : -1;
}

// Keys on gamen's stops (0 DE, 1 the copy of triangle DBF): a step of (dx, dy) surface pixels,
// whether it moved anything; whether the stop is there to be focused.
EMSCRIPTEN_KEEPALIVE int velmora_key_step(int stop, float dx, float dy) {
    if (!lesson || !isStop(stop)) return 0;
    return lesson->controller.KeyStep(static_cast<KeyStop>(stop), dx, dy) ? 1 : 0;
}
// A key of the stops' table (its index in the design data's stopKeys) on the stop, with or without
// Shift: whether it moved anything.
EMSCRIPTEN_KEEPALIVE int velmora_key_press(int stop, int key, int shift) {
    if (!lesson || !isStop(stop) || key < 0 || static_cast<size_t>(key) >= kStopKeyCount) return 0;
    return lesson->controller.KeyPress(static_cast<KeyStop>(stop), static_cast<StopKey>(key),
                                       shift != 0)
               ? 1
               : 0;
}
// The stop as a slider: its value now (0), its least (1) and its greatest (2).
EMSCRIPTEN_KEEPALIVE int velmora_slider(int stop, int field) {
    if (!lesson || !isStop(stop)) return 0;
    const SliderValue v = lesson->controller.Slider(static_cast<KeyStop>(stop));
    switch (static_cast<SliderField>(field)) {
        case SliderField::now:
            return v.now;
        case SliderField::min:
            return v.min;
        case SliderField::max:
            return v.max;
    }
    return 0;
}
// When the stop's changed value is to be announced, at `now` milliseconds: 0 now, else how long
// to wait; and when it was.
EMSCRIPTEN_KEEPALIVE double velmora_announce_wait(int stop, double now, int moveEnded) {
    if (!lesson || !isStop(stop)) return 0;
    return lesson->controller.AnnounceWait(static_cast<KeyStop>(stop), now, moveEnded != 0);
}
EMSCRIPTEN_KEEPALIVE void velmora_announced(double now) {
    if (lesson) lesson->controller.Announced(now);
}
EMSCRIPTEN_KEEPALIVE int velmora_stop_shown(int stop) {
    if (!lesson || !isStop(stop)) return 0;
    return lesson->controller.StopShown(static_cast<KeyStop>(stop)) ? 1 : 0;
}

// What a screen reader hears: the figure's description, and each stop's name and value text.
// Each text stays until the next is asked for.
EMSCRIPTEN_KEEPALIVE const char* velmora_figure_description() {
    if (!lesson) return "";
    lesson->text = FigureDescription(lesson->form);
    return lesson->text.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* velmora_stop_name(int stop) {
    return lesson && isStop(stop) ? StopName(static_cast<KeyStop>(stop), lesson->form.language)
                                  : "";
}
EMSCRIPTEN_KEEPALIVE const char* velmora_stop_value_text(int stop) {
    if (!lesson || !isStop(stop)) return "";
    lesson->text = StopValueText(lesson->form, static_cast<KeyStop>(stop));
    return lesson->text.c_str();
}

// The board's commands by their index in the design data's "board": whether each is shown and
// can run, a run (whether it ran: the pictures are then the page's to make), and what a screen
// reader hears after it. The name that a picture of the board is saved under, for a local time.
EMSCRIPTEN_KEEPALIVE int velmora_board_shown(int command) {
    if (!lesson || !isBoardCommand(command)) return 0;
    return lesson->controller.Shown(static_cast<BoardCommand>(command)) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int velmora_board_enabled(int command) {
    if (!lesson || !isBoardCommand(command)) return 0;
    return lesson->controller.Enabled(static_cast<BoardCommand>(command)) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int velmora_board_run(int command) {
    if (!lesson || !isBoardCommand(command)) return 0;
    return lesson->controller.Run(static_cast<BoardCommand>(command)) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE const char* velmora_board_text(int command) {
    if (!lesson || !isBoardCommand(command)) return "";
    lesson->text = BoardCommandText(lesson->form, static_cast<BoardCommand>(command));
    return lesson->text.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* velmora_picture_name(int year, int month, int day, int hour,
                                                      int minute) {
    static std::string name;
    name = PictureFileName(year, month, day, hour, minute);
    return name.c_str();
}

// How many elements changed since the last call: the page repaints only when something did.
EMSCRIPTEN_KEEPALIVE int velmora_take_changes() {
    if (!lesson) return 0;
    lesson->form.TakeChanges(lesson->changes);
    return static_cast<int>(lesson->changes.size());
}

// The element of the i-th change of the last take, in drawing order; -1 past the last.
EMSCRIPTEN_KEEPALIVE int velmora_changed(int i) {
    if (!lesson || i < 0 || static_cast<size_t>(i) >= lesson->changes.size()) return -1;
    return static_cast<int>(lesson->changes.begin()[i].id);
}

EMSCRIPTEN_KEEPALIVE int velmora_visible(int id) {
    if (!lesson || !isElement(id)) return 0;
    const ElementId e = static_cast<ElementId>(id);
    return (design::element(e).kind == ElementKind::Line ? lesson->form.line(e).Visible.get()
                                                         : lesson->form.label(e).Visible.get())
               ? 1
               : 0;
}

// A line's field: its ends, its colour as 0xRRGGBB, its width.
EMSCRIPTEN_KEEPALIVE double velmora_line(int id, int field) {
    if (!lesson || !isElement(id) || design::kElements[id].kind != ElementKind::Line) return 0;
    const LineElement& l = lesson->form.line(static_cast<ElementId>(id));
    switch (static_cast<LineField>(field)) {
        case LineField::x1:
            return l.X1;
        case LineField::y1:
            return l.Y1;
        case LineField::x2:
            return l.X2;
        case LineField::y2:
            return l.Y2;
        case LineField::colour:
            return rgb(l.BorderColor);
        case LineField::width:
            return l.BorderWidth;
    }
    return 0;
}

// A label's field: its corner, its text's and its box's colours as 0xRRGGBB, its font.
EMSCRIPTEN_KEEPALIVE double velmora_label(int id, int field) {
    if (!lesson || !isElement(id) || design::kElements[id].kind != ElementKind::Label) return 0;
    const LabelElement& l = lesson->form.label(static_cast<ElementId>(id));
    switch (static_cast<LabelField>(field)) {
        case LabelField::left:
            return l.Left;
        case LabelField::top:
            return l.Top;
        case LabelField::fore:
            return rgb(l.ForeColor);
        case LabelField::back:
            return rgb(l.BackColor);
        case LabelField::pixels:
            return l.Font.get().pixelSize;
        case LabelField::bold:
            return l.Font.get().bold ? 1 : 0;
    }
    return 0;
}

EMSCRIPTEN_KEEPALIVE const char* velmora_caption(int id) {
    if (!lesson || !isElement(id) || design::kElements[id].kind != ElementKind::Label) return "";
    return lesson->form.label(static_cast<ElementId>(id)).Caption.get().c_str();
}

// The ink: how often it was cleared, how many strokes it holds since, and each stroke's field:
// its ends, its colour as 0xRRGGBB, its width and whether it erases.
EMSCRIPTEN_KEEPALIVE int velmora_ink_clears() {
    return lesson ? static_cast<int>(lesson->ink.clears) : 0;
}
EMSCRIPTEN_KEEPALIVE int velmora_ink_count() {
    return lesson ? static_cast<int>(lesson->ink.strokes.size()) : 0;
}
EMSCRIPTEN_KEEPALIVE double velmora_ink_stroke(int index, int field) {
    if (!lesson || index < 0 || static_cast<size_t>(index) >= lesson->ink.strokes.size()) return 0;
    const auto& s = lesson->ink.strokes[static_cast<size_t>(index)];
    switch (static_cast<StrokeField>(field)) {
        case StrokeField::x1:
            return s.x1;
        case StrokeField::y1:
            return s.y1;
        case StrokeField::x2:
            return s.x2;
        case StrokeField::y2:
            return s.y2;
        case StrokeField::colour:
            return rgb(s.color);
        case StrokeField::width:
            return s.width;
        case StrokeField::erases:
            return s.kind == PenKind::Eraser ? 1 : 0;
    }
    return 0;
}

// A field of the record, for the page's tests.
EMSCRIPTEN_KEEPALIVE int velmora_state(int field) {
    if (!lesson) return 0;
    const FormState& s = lesson->form.state;
    switch (static_cast<StateField>(field)) {
        case StateField::dragMode:
            return static_cast<int>(s.dragMode);
        case StateField::memoMode:
            return s.memoMode;
        case StateField::dfShown:
            return s.dfShown;
        case StateField::penColor:
            return s.penColor;
        case StateField::penDown:
            return s.penDown;
    }
    return 0;
}

}  // extern "C"
