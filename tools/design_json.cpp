// Prints the window's design data as JSON, for the scripts that build, test and measure the
// program: the font subset, the benchmarks' clicks, the page's checks.
#include <cstdio>
#include <string>

#include "figure/design.h"

namespace {

using namespace velmora;

std::string quoted(const char* text) {
    std::string out = "\"";
    for (const char* p = text; *p; ++p) {
        if (*p == '"' || *p == '\\') out += '\\';
        out += *p;
    }
    return out + "\"";
}

std::string colour(Color c) {
    return "[" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           "]";
}

const char* kindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::Label:
            return "label";
        case ControlKind::Button:
            return "button";
        case ControlKind::CheckBox:
            return "checkbox";
        case ControlKind::Option:
            return "option";
        case ControlKind::Surface:
            return "surface";
    }
    return "";
}

}  // namespace

int main() {
    std::printf("{\n  \"fontFamily\": %s,\n", quoted(design::kFontFamily).c_str());
    std::printf("  \"clientArea\": [%d, %d],\n", design::kClientArea.width,
                design::kClientArea.height);
    std::printf("  \"windowColor\": %s,\n", colour(design::kWindowColor).c_str());
    std::printf("  \"surface\": [%d, %d],\n  \"surfaceBorder\": %d,\n", design::kSurface.width,
                design::kSurface.height, design::kSurfaceBorder);
    std::printf("  \"surfaceColor\": %s,\n", colour(design::kSurfaceColor).c_str());
    std::printf("  \"texts\": [%s, %s],\n", quoted(design::kEndedText).c_str(),
                quoted(design::kRestartText).c_str());
    std::printf("  \"valueCharacters\": \"0123456789.-\",\n");
    std::printf("  \"controls\": [\n");
    for (size_t i = 0; i < design::kControls.size(); ++i) {
        const ControlDesign& c = design::kControls[i];
        std::printf(
            "    {\"name\": %s, \"kind\": \"%s\", \"caption\": %s, \"place\": [%d, %d, %d, %d], "
            "\"font\": [%d, %s], \"tab\": %d}%s\n",
            quoted(c.name).c_str(), kindName(c.kind), quoted(c.caption).c_str(), c.place.left,
            c.place.top, c.place.width, c.place.height, c.font.pixelSize,
            c.font.bold ? "true" : "false", c.tab, i + 1 < design::kControls.size() ? "," : "");
    }
    std::printf("  ],\n  \"elements\": [\n");
    for (size_t i = 0; i < design::kElements.size(); ++i) {
        const ElementDesign& e = design::kElements[i];
        std::printf(
            "    {\"name\": %s, \"kind\": \"%s\", \"color\": %s, \"width\": %d, \"caption\": %s, "
            "\"font\": [%d, %s]}%s\n",
            quoted(e.name).c_str(), e.kind == ElementKind::Line ? "line" : "label",
            colour(e.color).c_str(), e.width, quoted(e.caption).c_str(), e.font.pixelSize,
            e.font.bold ? "true" : "false", i + 1 < design::kElements.size() ? "," : "");
    }
    std::printf("  ]\n}\n");
    return 0;
}
