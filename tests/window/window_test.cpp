// The window under Qt's offscreen platform: found by object names, driven by
// simulated keystrokes, the exception box intercepted so nothing blocks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTextBlock>

#include "ApplicationTitle.h"
#include "ImageExport.h"
#include "Plotter.h"
#include "TApplication.h"
#include "Unit1.h"

namespace {
struct ShownException {
    QString caption;
    QString text;
};

class Window : public ::testing::Test {
protected:
    std::unique_ptr<TForm1> form_;
    std::vector<ShownException> shown_;

    void SetUp() override {
        TForm1::ShowException = [this](QWidget*, const QString& caption, const QString& text) {
            shown_.push_back({caption, text});
        };
        form_ = std::make_unique<TForm1>();
        Form1 = form_.get();
        form_->show();
        form_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
        form_->Memo1->setFocus();
    }
    void TearDown() override { Form1 = nullptr; }

    template <typename T>
    T* Find(const char* name) {
        return form_->findChild<T*>(QString::fromLatin1(name));
    }

    static void TypeAtEnd(TMemo* memo, const QString& text) {
        memo->setFocus();
        memo->moveCursor(QTextCursor::End);
        QTest::keyClicks(memo, text);
    }

    QStringList Results() const { return form_->Memo2->toPlainText().split(QLatin1Char('\n')); }
    QRgb Pixel(int x, int y) { return RasterImage(form_->Image1->Picture()).pixel(x, y); }
};
}  // namespace

TEST_F(Window, StartsWithItsDefaultsAndRunsNoHandler) {
    EXPECT_EQ(form_->windowTitle(), "Tessaly");
    EXPECT_EQ(form_->size(), QSize(566, 412));
    EXPECT_EQ(form_->minimumSize(), form_->maximumSize());
    EXPECT_FALSE(form_->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form_->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(Find<TMemo>("Memo1")->toPlainText(),
              "a=10\nb=5^0.3\nc=a+ln(b)\nx=cos(c)\ny=sin(c)\ntotal=x^2+y^2");
    EXPECT_EQ(Find<TMemo>("Memo3")->toPlainText(), "sin(x)\nx^3/5+x^2-x\nlogn(2,0;x)\nabs(x)");
    EXPECT_TRUE(Find<TMemo>("Memo2")->toPlainText().isEmpty());
    EXPECT_FALSE(Find<TImage>("Image1")->HasPicture());
    EXPECT_EQ(Find<QLabel>("Label1")->text(), "Expression:");
    EXPECT_EQ(Find<QLabel>("Label2")->text(), "F(x) =");
    EXPECT_EQ(Find<QLabel>("Label3")->text(), "Result:");
    EXPECT_NE(Find<TBevel>("Bevel1"), nullptr);
    EXPECT_EQ(Find<TMemo>("Memo1")->geometry(), QRect(7, 26, 215, 176));
    EXPECT_EQ(Find<TMemo>("Memo2")->geometry(), QRect(7, 228, 215, 176));
    EXPECT_EQ(Find<TMemo>("Memo3")->geometry(), QRect(234, 26, 326, 85));
    EXPECT_EQ(Find<TImage>("Image1")->geometry(), QRect(234, 117, 327, 268));
    EXPECT_EQ(QApplication::focusWidget(), form_->Memo1);
}

TEST_F(Window, TypingInTheSheetEvaluatesIt) {
    TypeAtEnd(form_->Memo1, " ");
    EXPECT_EQ(Results(), QStringList({"a=10", "b=1,62065659669276", "c=10,4828313737302",
                                      "x=-0,490569270446552", "y=-0,871402198122967", "total=1"}));
    EXPECT_FALSE(form_->Image1->HasPicture()) << "editing the sheet leaves the plot alone";

    QTest::keyClick(form_->Memo1, Qt::Key_Return);
    EXPECT_EQ(Results().size(), 6) << "an empty last line is no line";
    QTest::keyClicks(form_->Memo1, "total*2");
    EXPECT_EQ(Results().back(), "2");
}

// The window shows the plotter's raster of its lines; what the plotter draws
// is tested with the plotter.
TEST_F(Window, TypingInThePlotDrawsIt) {
    TypeAtEnd(form_->Memo3, " ");
    ASSERT_TRUE(form_->Image1->HasPicture());
    Raster expected;
    Redraw(form_->Memo3->Lines(), expected);
    EXPECT_EQ(RasterImage(form_->Image1->Picture()), RasterImage(expected));
    Raster axesOnly;
    Redraw({}, axesOnly);
    EXPECT_NE(RasterImage(expected), RasterImage(axesOnly)) << "the default curves draw something";
    EXPECT_TRUE(form_->Memo2->toPlainText().isEmpty()) << "editing the plot leaves the sheet alone";
}

TEST_F(Window, LongWrappedLinesAreEvaluatedWhole) {
    QString sum = "s=1";
    for (int i = 1; i < 120; ++i) sum += "+1";
    form_->Memo1->setPlainText(sum);
    QApplication::processEvents();
    EXPECT_GT(form_->Memo1->document()->firstBlock().lineCount(), 1)
        << "the line is displayed wrapped";
    EXPECT_EQ(Results(), QStringList({"s=120"}));
}

TEST_F(Window, FaultsAreShownOnceAndTheWindowGoesOn) {
    form_->Memo1->setPlainText("a=2\nexp(20000)");
    ASSERT_EQ(shown_.size(), 1U);
    const QString title = QString::fromStdString(
        ApplicationTitle(QCoreApplication::applicationFilePath().toStdString()));
    EXPECT_EQ(title, "window_tests");
    EXPECT_EQ(shown_[0].caption, title);
    EXPECT_EQ(shown_[0].text, "Floating point overflow.");
    EXPECT_EQ(Results(), QStringList({"a=2"})) << "the lines before the fault stay";

    form_->Memo3->setPlainText("sin(x)\nexp(x*1000)");
    ASSERT_EQ(shown_.size(), 2U);
    EXPECT_EQ(shown_[1].text, "Floating point overflow.");
    EXPECT_EQ(Pixel(200, 150), qRgb(0, 0, 0)) << "what was drawn before the fault stays";

    form_->Memo1->setPlainText("a=3");
    form_->Memo3->setPlainText("x^20\nabs(x)");
    EXPECT_EQ(shown_.size(), 2U);
    EXPECT_EQ(Results(), QStringList({"a=3"}));
    EXPECT_EQ(Pixel(100, 50), qRgb(0, 0, 0));
}

TEST_F(Window, TabMovesTheFocusThroughTheMemos) {
    QTest::keyClick(form_->Memo1, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form_->Memo2);
    QTest::keyClick(form_->Memo2, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form_->Memo3);
    EXPECT_FALSE(form_->Memo1->toPlainText().contains('\t'));
}

namespace {
class ThrowingObject : public QObject {
public:
    bool event(QEvent*) override { throw std::runtime_error("escaped a handler"); }
};
}  // namespace

TEST(TApplication, LogsAnExceptionThatReachesTheEventLoop) {
    ThrowingObject object;
    QEvent event(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&object, &event));
    QEvent again(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&object, &again)) << "the application goes on";
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
