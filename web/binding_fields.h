// The numbered fields of the page's calls into the model, each list once: the binding answers a
// field by its number, and tells the page every list by its names, in the order of their numbers.
#pragma once

// X(name) for each field, in the order of their numbers.
#define VELMORA_LINE_FIELDS(X) X(x1) X(y1) X(x2) X(y2) X(colour) X(width)
#define VELMORA_LABEL_FIELDS(X) X(left) X(top) X(fore) X(back) X(pixels) X(bold)
#define VELMORA_STROKE_FIELDS(X) X(x1) X(y1) X(x2) X(y2) X(colour) X(width) X(erases)
#define VELMORA_STATE_FIELDS(X) X(dragMode) X(memoMode) X(dfShown) X(penColor) X(penDown)
#define VELMORA_SLIDER_FIELDS(X) X(now) X(min) X(max)
// A control's place and type for its caption, as the caption fit gives them.
#define VELMORA_FIT_FIELDS(X) X(left) X(top) X(width) X(height) X(type)
// dragMode's values, as the page's tests read the record.
#define VELMORA_DRAG_MODES(X) X(none) X(de) X(copy)
// The mouse's buttons, each the next bit of the model's codes from 1.
#define VELMORA_BUTTONS(X) X(left) X(right) X(middle) X(back) X(forward)

namespace velmora::web {

#define VELMORA_FIELD_ITEM(name) name,
enum class LineField : int { VELMORA_LINE_FIELDS(VELMORA_FIELD_ITEM) };
enum class LabelField : int { VELMORA_LABEL_FIELDS(VELMORA_FIELD_ITEM) };
enum class StrokeField : int { VELMORA_STROKE_FIELDS(VELMORA_FIELD_ITEM) };
enum class StateField : int { VELMORA_STATE_FIELDS(VELMORA_FIELD_ITEM) };
enum class SliderField : int { VELMORA_SLIDER_FIELDS(VELMORA_FIELD_ITEM) };
enum class FitField : int { VELMORA_FIT_FIELDS(VELMORA_FIELD_ITEM) };
#undef VELMORA_FIELD_ITEM

// Every list's names, for the page: VELMORA_FIELD_NAMES(VELMORA_LINE_FIELDS) is {"x1", ...}.
#define VELMORA_FIELD_NAME(name) #name,
#define VELMORA_FIELD_NAMES(LIST) \
    { LIST(VELMORA_FIELD_NAME) }

}  // namespace velmora::web
