// The toolkit-neutral display elements and controls that the lesson's procedures read and write.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <utility>

namespace velmora {

struct Color {
    uint8_t r = 0, g = 0, b = 0;
    friend constexpr bool operator==(Color a, Color b) {
        return a.r == b.r && a.g == b.g && a.b == b.b;
    }
    friend constexpr bool operator!=(Color a, Color b) { return !(a == b); }
};

// The usual 16-colour palette; the lesson uses 2, 9, 12, 13 and 14.
constexpr std::array<Color, 16> kPalette = {{
    {0, 0, 0},
    {0, 0, 128},
    {0, 128, 0},
    {0, 128, 128},
    {128, 0, 0},
    {128, 0, 128},
    {128, 128, 0},
    {192, 192, 192},
    {128, 128, 128},
    {0, 0, 255},
    {0, 255, 0},
    {0, 255, 255},
    {255, 0, 0},
    {255, 0, 255},
    {255, 255, 0},
    {255, 255, 255},
}};

// Palette lookup; an index outside the table gives black rather than reading past it.
constexpr Color QBColor(int16_t index) {
    return index >= 0 && index < 16 ? kPalette[static_cast<size_t>(index)] : kPalette[0];
}

// A font as the design names it: its size in pixels at 96 dots per inch, so the layout does not
// depend on the screen's DPI setting.
struct FontSpec {
    int16_t pixelSize = 12;
    bool bold = false;
    friend constexpr bool operator==(FontSpec a, FontSpec b) {
        return a.pixelSize == b.pixelSize && a.bold == b.bold;
    }
    friend constexpr bool operator!=(FontSpec a, FontSpec b) { return !(a == b); }
};

// What a write to an element changed, so that a front end repaints only what it must.
enum Change : uint8_t {
    kGeometry = 1 << 0,  // a line's ends, a label's Left and Top
    kColour = 1 << 1,
    kWidth = 1 << 2,
    kCaption = 1 << 3,
    kVisibility = 1 << 4,
    kFont = 1 << 5,
};

// An element's attribute: reads give exactly what was last written, and a write of another value
// remembers that it changed, until the change is taken.
template <typename T, uint8_t Kind>
class Attribute {
  public:
    Attribute() = default;
    Attribute(T value) : value_(std::move(value)) {}  // NOLINT: stands for a plain value
    Attribute(const Attribute&) = default;
    Attribute& operator=(const Attribute& other) { return *this = other.value_; }
    Attribute& operator=(T value) {
        if (!(value == value_)) changed_ = true;
        value_ = std::move(value);
        return *this;
    }

    operator const T&() const { return value_; }  // NOLINT: reads as the plain value
    const T& get() const { return value_; }

    // The kind of change since the last take, or 0.
    uint8_t TakeChange() {
        const uint8_t change = changed_ ? Kind : 0;
        changed_ = false;
        return change;
    }

    friend bool operator==(const Attribute& a, const Attribute& b) { return a.value_ == b.value_; }
    friend bool operator!=(const Attribute& a, const Attribute& b) { return !(a == b); }
    template <typename U>
    friend bool operator==(const Attribute& a, const U& b) {
        return a.value_ == b;
    }
    template <typename U>
    friend bool operator==(const U& a, const Attribute& b) {
        return a == b.value_;
    }
    template <typename U>
    friend bool operator!=(const Attribute& a, const U& b) {
        return !(a.value_ == b);
    }
    template <typename U>
    friend bool operator!=(const U& a, const Attribute& b) {
        return !(a == b.value_);
    }

    // Prints as its value, for the messages of tests.
    template <typename Char, typename Traits>
    friend auto operator<<(std::basic_ostream<Char, Traits>& out, const Attribute& a)
        -> decltype(out << std::declval<const T&>()) {
        return out << a.value_;
    }

  private:
    T value_{};
    bool changed_ = false;
};

struct LineElement {
    Attribute<float, kGeometry> X1, Y1, X2, Y2;
    Attribute<Color, kColour> BorderColor;
    Attribute<int16_t, kWidth> BorderWidth{1};
    Attribute<bool, kVisibility> Visible{true};

    // What changed since the last take, as a mask of Change.
    uint8_t TakeChanges() {
        return X1.TakeChange() | Y1.TakeChange() | X2.TakeChange() | Y2.TakeChange() |
               BorderColor.TakeChange() | BorderWidth.TakeChange() | Visible.TakeChange();
    }
};

// A label is auto-sized: its box is exactly the extent of its caption in its font.
struct LabelElement {
    Attribute<std::string, kCaption> Caption;
    Attribute<float, kGeometry> Left, Top;
    Attribute<Color, kColour> ForeColor;
    Attribute<Color, kColour> BackColor;
    Attribute<FontSpec, kFont> Font;
    Attribute<bool, kVisibility> Visible{true};

    uint8_t TakeChanges() {
        return Caption.TakeChange() | Left.TakeChange() | Top.TakeChange() |
               ForeColor.TakeChange() | BackColor.TakeChange() | Font.TakeChange() |
               Visible.TakeChange();
    }
};

// The controls keep only what the lesson's procedures read and write: their captions and fonts
// are the design's, which every front end reads.
struct CommandButton {
    bool Enabled = true;
};

// A check box runs its click handling whenever its value changes, also when code changes it.
class CheckBox {
  public:
    bool Enabled = true;

    int16_t Value() const { return value_; }
    void SetValue(int16_t v) {
        if (v == value_) return;
        value_ = v;
        if (click_) click_();
    }
    // A user's click on the enabled box: toggle, then the handling reads the new value.
    void Click() {
        if (Enabled) SetValue(value_ == 1 ? 0 : 1);
    }
    void OnClick(std::function<void()> handler) { click_ = std::move(handler); }

  private:
    int16_t value_ = 0;
    std::function<void()> click_;
};

struct OptionButton {
    bool Enabled = true;
    bool Value = false;
};

// A group of option buttons: selecting one deselects the others.
template <size_t N>
class OptionGroup {
  public:
    OptionButton& operator[](size_t i) { return options_.at(i); }
    const OptionButton& operator[](size_t i) const { return options_.at(i); }
    static constexpr size_t size() { return N; }

    // Selection made by code: runs the click handling only when the selection changes.
    void Select(int16_t index) {
        if (index < 0 || static_cast<size_t>(index) >= N || options_[index].Value) return;
        mark(index);
        if (click_) click_(index);
    }
    // A user's click on an enabled option: select it, then run the handling with its index.
    void Click(int16_t index) {
        if (index < 0 || static_cast<size_t>(index) >= N || !options_[index].Enabled) return;
        mark(index);
        if (click_) click_(index);
    }
    int16_t Selected() const {
        for (size_t i = 0; i < N; ++i)
            if (options_[i].Value) return static_cast<int16_t>(i);
        return -1;
    }
    void OnClick(std::function<void(int16_t)> handler) { click_ = std::move(handler); }

  private:
    void mark(int16_t index) {
        for (size_t i = 0; i < N; ++i) options_[i].Value = (static_cast<int16_t>(i) == index);
    }
    std::array<OptionButton, N> options_{};
    std::function<void(int16_t)> click_;
};

// What a pen's stroke does to the raster layer: lays ink, or erases it back to the surface.
enum class PenKind : uint8_t { Ink, Eraser };

// The persistent raster layer beneath the elements of a drawing surface.
class InkSurface {
  public:
    virtual ~InkSurface() = default;
    virtual void Clear(Color background) = 0;
    // A straight stroke from (x1, y1) to (x2, y2) in surface pixels, `width` pixels wide.
    virtual void Stroke(float x1, float y1, float x2, float y2, Color color, int16_t width,
                        PenKind kind) = 0;
};

// One straight stroke on the raster layer, as a pen drew it: surface pixels, `width` pixels wide.
struct InkSegment {
    float x1, y1, x2, y2;
    Color color;
    int16_t width;
    PenKind kind;
};

// The drawing surface: its pen width and the ink layer that it forwards its drawing to.
class DrawingSurface {
  public:
    Color BackColor;
    int16_t DrawWidth = 1;  // in pixels, the surface's only unit

    void Cls() {
        if (ink_) ink_->Clear(BackColor);
    }
    void Line(float x1, float y1, float x2, float y2, Color color, PenKind kind) {
        Draw({x1, y1, x2, y2, color, DrawWidth, kind});
    }
    // A stroke drawn before, drawn again at the width it had.
    void Draw(const InkSegment& s) {
        if (ink_) ink_->Stroke(s.x1, s.y1, s.x2, s.y2, s.color, s.width, s.kind);
    }
    void AttachInk(InkSurface* ink) { ink_ = ink; }

  private:
    InkSurface* ink_ = nullptr;
};

// An array of like elements with the index range of the design (Label3 has no index 0).
template <typename T, size_t N, size_t First = 0>
class ElementArray {
  public:
    T& operator[](size_t i) { return items_.at(i - First); }
    const T& operator[](size_t i) const { return items_.at(i - First); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

  private:
    std::array<T, N> items_{};
};

}  // namespace velmora
