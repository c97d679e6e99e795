// Helpers of the logic tests: pointer events, an ink recorder, the fixed triangle and the lesson's
// own numbers. The triangle and DE's start come from the design data; what follows from them is
// worked out here independently of the model.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "figure/design.h"
#include "figure/form1.h"

namespace velmora::test {

constexpr Color kRed{255, 0, 0};           // palette colour 12
constexpr Color kMagenta{255, 0, 255};     // palette colour 13
constexpr Color kYellow{255, 255, 0};      // palette colour 14
constexpr Color kBlue{0, 0, 255};          // palette colour 9
constexpr Color kSurfaceGreen{0, 128, 0};  // palette colour 2, the background of gamen

// The fixed triangle, in pixels of gamen.
constexpr double kAx = design::kA.x, kAy = design::kA.y, kBx = design::kB.x, kBy = design::kB.y,
                 kCx = design::kC.x, kCy = design::kC.y;

struct Point {
    double x, y;
};

// The point of line AB (or of its extensions) at the height y.
inline Point OnAB(double y) {
    return {kAx + (kBx - kAx) * (y - kAy) / (kBy - kAy), y};
}
// The point of line AC (or of its extensions) at the height y.
inline Point OnAC(double y) {
    return {kAx + (kCx - kAx) * (y - kAy) / (kCy - kAy), y};
}
// The point of line AC at the distance t from A, towards C.
inline Point OnACAt(double t) {
    const double length = std::hypot(kCx - kAx, kCy - kAy);
    return {kAx + t * (kCx - kAx) / length, kAy + t * (kCy - kAy) / length};
}

// How far a point lies right of line AB, or of line AC, at its height. DE starts at whole pixels:
// D 0.05 left of AB and E 0.39 right of AC, and a drag keeps both offsets.
inline double BesideAB(Point p) {
    return p.x - OnAB(p.y).x;
}
inline double BesideAC(Point p) {
    return p.x - OnAC(p.y).x;
}
inline constexpr Point kStartD{design::kStartD.x, design::kStartD.y};
inline constexpr Point kStartE{design::kStartE.x, design::kStartE.y};

// Distance of p from the line through a and b.
inline double DistanceFromLine(Point p, Point a, Point b) {
    const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    return std::abs(cross) / std::hypot(b.x - a.x, b.y - a.y);
}

// Puts segment DE where a drag could have left it.
inline void PlaceDE(Form1& f, Point d, Point e) {
    f.Line2[1].X1 = static_cast<float>(d.x);
    f.Line2[1].Y1 = static_cast<float>(d.y);
    f.Line2[1].X2 = static_cast<float>(e.x);
    f.Line2[1].Y2 = static_cast<float>(e.y);
}

inline Point PointD(const Form1& f) {
    return {f.Line2[1].X1, f.Line2[1].Y1};
}
inline Point PointE(const Form1& f) {
    return {f.Line2[1].X2, f.Line2[1].Y2};
}

// A length given in tenths, written as its caption reads: 40 "4", 45 "4.5", 3 "0.3", -11 "-1.1".
inline std::string TenthsText(int tenths) {
    const int magnitude = std::abs(tenths);
    std::string text = tenths < 0 ? "-" : "";
    text += std::to_string(magnitude / 10);
    if (magnitude % 10 != 0) text += "." + std::to_string(magnitude % 10);
    return text;
}

// AD in tenths for AE in tenths (1 to 129): 1.5 times AE. A tie (odd AE) rounds up, except the ties
// that the double-precision product 1.5 x AE falls below.
inline int ADTenths(int aeTenths) {
    if (aeTenths % 2 == 0) return aeTenths / 2 * 3;
    constexpr int kRoundedDown[] = {7, 19, 33, 41, 61, 71, 81, 107, 117, 127};
    const bool down = std::find(std::begin(kRoundedDown), std::end(kRoundedDown), aeTenths) !=
                      std::end(kRoundedDown);
    return (3 * aeTenths + (down ? -1 : 1)) / 2;
}

// One pointer event on gamen.
struct PointerEvent {
    enum Kind { kPress, kMove, kRelease } kind;
    int16_t button;
    float x, y;
};
inline PointerEvent Press(float x, float y, int16_t button = kLeftButton) {
    return {PointerEvent::kPress, button, x, y};
}
inline PointerEvent Move(float x, float y) {
    return {PointerEvent::kMove, kLeftButton, x, y};
}
inline PointerEvent Release(int16_t button = kLeftButton) {
    return {PointerEvent::kRelease, button, 0, 0};
}

inline void Send(Form1& f, const PointerEvent& e) {
    switch (e.kind) {
        case PointerEvent::kPress:
            f.gamen_MouseDown(e.button, e.x, e.y);
            break;
        case PointerEvent::kMove:
            f.gamen_MouseMove(e.button, e.x, e.y);
            break;
        case PointerEvent::kRelease:
            f.gamen_MouseUp(e.button, e.x, e.y);
            break;
    }
}
inline void Send(Form1& f, const std::vector<PointerEvent>& events) {
    for (const PointerEvent& e : events) Send(f, e);
}

// Drags DE from its height to the height y and lets go.
inline void DragDETo(Form1& f, float y) {
    const float grab = f.Line2[1].Y1;
    Send(f, {Press(400, grab), Move(400, y), Release()});
}

struct InkStroke {
    float x1, y1, x2, y2;
    Color color;
    int16_t width;
    PenKind kind;
};

// The raster layer of gamen as a record: what has been drawn since the last clear.
class InkRecorder : public InkSurface {
  public:
    std::vector<Color> clears;
    std::vector<InkStroke> strokes;

    void Clear(Color background) override {
        clears.push_back(background);
        strokes.clear();
    }
    void Stroke(float x1, float y1, float x2, float y2, Color color, int16_t width,
                PenKind kind) override {
        strokes.push_back({x1, y1, x2, y2, color, width, kind});
    }
};

// Where every element of gamen stands and how it looks, in drawing order.
struct Placement {
    float a, b, c, d;  // X1, Y1, X2, Y2 of a line; Left, Top of a label
    std::string caption;
    Color color;
    bool operator==(const Placement& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && caption == o.caption &&
               color == o.color;
    }
};
inline std::vector<Placement> Placements(const Form1& f) {
    std::vector<Placement> all;
    for (const ElementDesign& e : design::kElements) {
        if (e.kind == ElementKind::Line) {
            const LineElement& l = f.line(e.id);
            all.push_back({l.X1, l.Y1, l.X2, l.Y2, "", l.BorderColor});
        } else {
            const LabelElement& l = f.label(e.id);
            all.push_back({l.Left, l.Top, 0, 0, l.Caption, l.ForeColor});
        }
    }
    return all;
}
inline bool IsVisible(const Form1& f, ElementId id) {
    return design::element(id).kind == ElementKind::Line ? f.line(id).Visible : f.label(id).Visible;
}
inline std::vector<bool> Visibilities(const Form1& f) {
    std::vector<bool> all;
    for (const ElementDesign& e : design::kElements) all.push_back(IsVisible(f, e.id));
    return all;
}
// Whether the element is one of the sides or of the letters A, B, C.
inline bool IsSideOrVertexLetter(ElementId id) {
    switch (id) {
        case ElementId::Line1_0:
        case ElementId::Line1_1:
        case ElementId::Line1_2:
        case ElementId::Label2_0:
        case ElementId::Label2_1:
        case ElementId::Label2_2:
            return true;
        default:
            return false;
    }
}

// The fixed triangle in the record, as start-up and every reset set it.
inline void ExpectTheTriangle(const FormState& s) {
    EXPECT_EQ(s.ax, design::kA.x);
    EXPECT_EQ(s.ay, design::kA.y);
    EXPECT_EQ(s.bx, design::kB.x);
    EXPECT_EQ(s.by, design::kB.y);
    EXPECT_EQ(s.cx, design::kC.x);
    EXPECT_EQ(s.cy, design::kC.y);
}

// The controls as the initial screen leaves them: only the buttons that need no DE enabled, the
// pen choices disabled.
inline void ExpectInitialControls(const Form1& f) {
    EXPECT_TRUE(f.Command1.Enabled);
    EXPECT_TRUE(f.Command2.Enabled);
    EXPECT_TRUE(f.Command5.Enabled);
    EXPECT_TRUE(f.Command6.Enabled);
    EXPECT_FALSE(f.Command3.Enabled);
    EXPECT_FALSE(f.Command4.Enabled);
    EXPECT_FALSE(f.Command7.Enabled);
    EXPECT_FALSE(f.Command8.Enabled);
    EXPECT_FALSE(f.Check1.Enabled);
    EXPECT_FALSE(f.Check2.Enabled);
    for (size_t i = 0; i < f.Option1.size(); ++i)
        EXPECT_FALSE(f.Option1[i].Enabled) << "Option1(" << i << ")";
}

}  // namespace velmora::test
