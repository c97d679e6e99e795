// What a screen reader hears: the figure's description follows what is shown, DE's value gives the
// lengths that are drawn, the copy's tells where it lies, and every pen has a name of its own.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "figure/design.h"
#include "interaction/accessible_text.h"
#include "interaction/controller.h"
#include "interaction/design_json.h"

namespace velmora {
namespace {

class Texts : public ::testing::Test {
  protected:
    void SetUp() override { f.Form_Load(); }
    bool Describes(const char* part) const {
        return FigureDescription(f).find(part) != std::string::npos;
    }
    Form1 f;
    Controller c{f};
};

TEST_F(Texts, TheDescriptionFollowsWhatIsShown) {
    EXPECT_EQ(FigureDescription(f), "三角形ＡＢＣ、ＡＢ＝９、ＡＣ＝６。");
    c.Click(Control::DE);
    EXPECT_TRUE(Describes("線分ＤＥ"));
    EXPECT_FALSE(Describes("長さ"));
    EXPECT_FALSE(Describes("ＤＦ"));
    c.Click(Control::Lengths2);
    EXPECT_TRUE(Describes("長さ２"));
    EXPECT_FALSE(Describes("長さ１"));
    for (Control id : {Control::Lengths1, Control::Hint1, Control::DF, Control::Hint2}) c.Click(id);
    c.KeyStep(KeyStop::Copy, 1, 0);
    EXPECT_EQ(FigureDescription(f),
              "三角形ＡＢＣ、ＡＢ＝９、ＡＣ＝６。ＢＣに平行な線分ＤＥ、ＤはＡＢ上、ＥはＡＣ上。"
              "ヒント１、三角形ＡＤＥ。長さ１、ＡＤ、ＡＥ、ＡＢ、ＡＣの長さ。"
              "長さ２、ＡＤ、ＡＥ、ＤＢ、ＥＣの長さ。ＡＣに平行な線分ＤＦ、ＦはＢＣ上。"
              "ヒント２、三角形ＤＢＦ。三角形ＤＢＦのコピー。");
    c.Click(Control::DF);  // DF hidden: the copy stays, and so does its mention
    EXPECT_FALSE(Describes("ＤＦ、"));
    EXPECT_TRUE(Describes("コピー"));
    c.Click(Control::InitialScreen);
    EXPECT_EQ(FigureDescription(f), "三角形ＡＢＣ、ＡＢ＝９、ＡＣ＝６。");
}

// DE at its start, then 100 pixels up by keys: AE 4 and 2.5 (279.7 and 178.0 pixels from A).
TEST_F(Texts, DEsValueGivesTheLengthsDrawn) {
    c.Click(Control::DE);
    EXPECT_EQ(StopValueText(f, KeyStop::DE), "長さは表示されていません");
    c.Click(Control::Lengths1);
    EXPECT_EQ(StopValueText(f, KeyStop::DE), "ＡＤ＝6、ＡＥ＝4");
    c.Click(Control::Lengths2);
    EXPECT_EQ(StopValueText(f, KeyStop::DE), "ＡＤ＝6、ＡＥ＝4、ＤＢ＝3、ＥＣ＝2");
    for (int i = 0; i < 10; ++i) c.KeyStep(KeyStop::DE, 0, -10);
    EXPECT_EQ(StopValueText(f, KeyStop::DE), "ＡＤ＝3.8、ＡＥ＝2.5、ＤＢ＝5.2、ＥＣ＝3.5");
    c.Click(Control::Lengths1);  // 長さ２ alone still shows AD and AE
    EXPECT_EQ(StopValueText(f, KeyStop::DE), "ＡＤ＝3.8、ＡＥ＝2.5、ＤＢ＝5.2、ＥＣ＝3.5");
    c.Click(Control::Lengths2);
    EXPECT_EQ(StopValueText(f, KeyStop::DE), "長さは表示されていません");
}

// The copy's Ｄ starts on D (283, 412): 317 left of A (600, 137) and 275 below it.
TEST_F(Texts, TheCopysValueTellsWhereItsDLiesFromA) {
    c.Click(Control::DE);
    c.Click(Control::DF);
    EXPECT_EQ(StopValueText(f, KeyStop::Copy), "コピーはまだありません");
    c.KeyStep(KeyStop::Copy, 0, -5);
    EXPECT_EQ(StopValueText(f, KeyStop::Copy),
              "コピーのＤはＡから左へ317ピクセル、下へ270ピクセル");
    c.KeyStep(KeyStop::Copy, 317, 0);
    EXPECT_EQ(StopValueText(f, KeyStop::Copy), "コピーのＤはＡから下へ270ピクセル");
    c.KeyStep(KeyStop::Copy, 0, -280);
    EXPECT_EQ(StopValueText(f, KeyStop::Copy), "コピーのＤはＡから上へ10ピクセル");
    c.KeyStep(KeyStop::Copy, 0, 10);
    EXPECT_EQ(StopValueText(f, KeyStop::Copy), "コピーのＤはＡに重なっています");
    c.Click(Control::EraseCopy);
    EXPECT_EQ(StopValueText(f, KeyStop::Copy), "コピーはまだありません");
}

// The offsets are told in whole pixels, rounded: the copy is on A only within half a pixel of it.
// A drag in a window at a scale of 1.5 leaves it between pixels.
TEST_F(Texts, TheCopyIsOnAOnlyWithinHalfAPixelOfIt) {
    c.Click(Control::DE);
    c.Click(Control::DF);
    c.KeyStep(KeyStop::Copy, 0, -5);
    c.KeyStep(KeyStop::Copy, 317, -270);
    ASSERT_EQ(StopValueText(f, KeyStop::Copy), "コピーのＤはＡに重なっています");
    const struct {
        float dx, dy;
        const char* text;
    } cases[] = {
        {0.49f, 0, "コピーのＤはＡに重なっています"},
        {0.5f, 0, "コピーのＤはＡから右へ1ピクセル"},
        {0.99f, 0, "コピーのＤはＡから右へ1ピクセル"},
        {-0.7f, 0, "コピーのＤはＡから左へ1ピクセル"},
        {0, 0.6f, "コピーのＤはＡから下へ1ピクセル"},
        {-0.8f, -0.9f, "コピーのＤはＡから左へ1ピクセル、上へ1ピクセル"},
        {1.5f, 0, "コピーのＤはＡから右へ2ピクセル"},
    };
    for (const auto& k : cases) {
        c.KeyStep(KeyStop::Copy, k.dx, k.dy);
        EXPECT_EQ(StopValueText(f, KeyStop::Copy), k.text) << k.dx << ", " << k.dy;
        c.KeyStep(KeyStop::Copy, -k.dx, -k.dy);
    }
}

TEST(StopNames, NameWhatTheStopMoves) {
    EXPECT_STREQ(StopName(KeyStop::DE), "線分ＤＥ");
    EXPECT_STREQ(StopName(KeyStop::Copy), "三角形ＤＢＦのコピー");
}

// The rows' captions stand beside the rows: 太字 above (4 to 7), 細字 below (0 to 3).
TEST(PenNames, TellEveryPenApartByItsRowAndColour) {
    std::set<std::string> names;
    for (size_t i = 0; i < 8; ++i) {
        const Control pen = design::option(i);
        const std::string name = design::accessibleName(pen);
        const char* row = design::caption(i < 4 ? Control::ThinLabel : Control::BoldLabel);
        EXPECT_EQ(name, std::string(row) + " " + design::caption(pen)) << i;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 8u);
    EXPECT_STREQ(design::accessibleName(Control::EraseCopy), "コピーを消去");
}

TEST(PenNames, AreInTheDesignData) {
    const std::string json = DesignJson();
    EXPECT_NE(json.find(R"j("name":"Option1(4)","kind":"option","caption":"赤色",)j"
                        R"j("accessibleName":"太字 赤色")j"),
              std::string::npos);
    EXPECT_NE(json.find(R"("caption":"ＤＥ","accessibleName":"ＤＥ")"), std::string::npos);
}

// In another language every spoken text is its catalogue's, and the figure's numbers keep their own
// form: 3.8, whatever the language writes as its decimal point. With DE 100 pixels up, the copy
// starts on its D, 202 left of A and 175 below it.
TEST_F(Texts, AnotherLanguageSaysItsOwnTextsWithTheFiguresNumbers) {
    f.language = Language::en;
    EXPECT_EQ(FigureDescription(f), "Triangle ＡＢＣ, ＡＢ＝９, ＡＣ＝６. ");
    c.Click(Control::DE);
    EXPECT_EQ(StopValueText(f, KeyStop::DE), "No lengths are shown");
    c.Click(Control::Lengths2);
    for (int i = 0; i < 10; ++i) c.KeyStep(KeyStop::DE, 0, -10);
    EXPECT_EQ(StopValueText(f, KeyStop::DE), "ＡＤ＝3.8, ＡＥ＝2.5, ＤＢ＝5.2, ＥＣ＝3.5");
    f.language = Language::es;
    EXPECT_EQ(StopValueText(f, KeyStop::DE), "ＡＤ＝3.8, ＡＥ＝2.5, ＤＢ＝5.2, ＥＣ＝3.5");
    c.Click(Control::DF);
    EXPECT_EQ(StopValueText(f, KeyStop::Copy), "Todavía no hay copia");
    c.KeyStep(KeyStop::Copy, 0, -5);
    EXPECT_EQ(StopValueText(f, KeyStop::Copy),
              "La Ｄ de la copia, desde Ａ: 202 píxeles a la izquierda, 170 píxeles hacia abajo");
    f.language = Language::ko;
    EXPECT_EQ(StopValueText(f, KeyStop::Copy),
              "복사본의 Ｄ는 Ａ에서 왼쪽으로 202픽셀, 아래로 170픽셀");
    EXPECT_STREQ(StopName(KeyStop::Copy, f.language), "삼각형 ＤＢＦ의 복사본");
    EXPECT_STREQ(design::accessibleName(Control::BoldBlue, f.language), "굵게 파랑");
    EXPECT_STREQ(design::caption(Control::Quit, f.language), "종료");
}

// Each language says a text of its own for each part of the figure and each state of a stop, and
// the pseudo-language says the Japanese twice over, every number in it too.
TEST_F(Texts, EveryLanguageTellsEachStateApart) {
    for (Control id : {Control::DE, Control::Lengths1, Control::Lengths2, Control::Hint1,
                       Control::DF, Control::Hint2})
        c.Click(id);
    c.KeyStep(KeyStop::Copy, 3, -5);
    f.language = Language::ja;
    const std::string japanese = FigureDescription(f), copy = StopValueText(f, KeyStop::Copy);
    std::set<std::string> seen;
    for (size_t l = 0; l < kLanguageCount; ++l) {
        f.language = static_cast<Language>(l);
        const std::string description = FigureDescription(f);
        SCOPED_TRACE(kCatalogues[l].tag);
        EXPECT_TRUE(seen.insert(description).second) << description;
        EXPECT_NE(StopValueText(f, KeyStop::Copy).find("314"), std::string::npos);
        EXPECT_NE(StopValueText(f, KeyStop::DE).find("ＡＤ＝6"), std::string::npos);
        for (size_t t = 0; t < kTextCount; ++t) EXPECT_STRNE(kCatalogues[l].texts[t], "");
    }
    f.language = Language::pseudo;
    EXPECT_EQ(FigureDescription(f).size(), 2 * japanese.size());
    EXPECT_EQ(StopValueText(f, KeyStop::Copy),
              "コピーのＤはＡからコピーのＤはＡから左へ314ピクセル左へ314ピクセル、、"
              "下へ270ピクセル下へ270ピクセル");
}

}  // namespace
}  // namespace velmora
