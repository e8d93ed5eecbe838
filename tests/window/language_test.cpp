// The window in French under a French locale and in English otherwise: its
// menus, its close prompt (with Qt's own buttons), its help on hover and the
// graph view. The engine's messages and the fault texts stay as they are in
// every language.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <memory>

#include "FunctionHelp.h"
#include "GraphView.h"
#include "Translations.h"
#include "UExpressions.h"
#include "Unit1.h"
#include "Waits.h"

namespace {
struct Language {
    const char* locale;
    bool translated;
    QStringList plotMenu;
    QString prompt;  // the close prompt for the changed start sheet
    QString dontAsk;
    QString cancel;  // Qt's own button
    QString lnHelp;
    QString graphTitle;
};

void PrintTo(const Language& language, std::ostream* out) {
    *out << language.locale;
}

class WindowLanguage : public ::testing::TestWithParam<Language> {
protected:
    void SetUp() override {
        QSettings(QStringLiteral("Tessaly"), QStringLiteral("Tessaly"))
            .remove(QStringLiteral("closing"));
        translations_ =
            std::make_unique<Translations>(QLocale(QString::fromLatin1(GetParam().locale)));
        form_ = std::make_unique<TForm1>();
        Form1 = form_.get();
        form_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    }
    void TearDown() override {
        form_->Memo1->document()->setModified(false);
        form_.reset();
        Form1 = nullptr;
        translations_.reset();
    }

    std::unique_ptr<Translations> translations_;
    std::unique_ptr<TForm1> form_;
};
}  // namespace

TEST_P(WindowLanguage, MenusPromptsAndHelpSpeakTheLocalesLanguage) {
    const Language& language = GetParam();
    EXPECT_EQ(translations_->WindowTranslated(), language.translated);

    std::unique_ptr<QMenu> menu(form_->Image1->MakeContextMenu(nullptr));
    QStringList texts;
    for (const QAction* action : menu->actions()) texts << action->text();
    EXPECT_EQ(texts, language.plotMenu);
    EXPECT_EQ(form_->SheetHelp()->HoverText(2, 5), language.lnHelp);

    // The real prompt, answered Cancel as it shows.
    form_->Memo1->moveCursor(QTextCursor::End);
    QTest::keyClicks(form_->Memo1, "+1");
    QString prompt, dontAsk, cancel;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        prompt = box->text() + QLatin1Char(' ') + box->informativeText();
        dontAsk = box->checkBox() != nullptr ? box->checkBox()->text() : QString();
        cancel = box->button(QMessageBox::Cancel)->text();
        box->button(QMessageBox::Cancel)->click();
    });
    EXPECT_FALSE(form_->close());
    EXPECT_EQ(prompt, language.prompt);
    EXPECT_EQ(dontAsk, language.dontAsk);
    EXPECT_EQ(cancel, language.cancel);

    form_->activateWindow();
    ASSERT_TRUE(WaitForFocus(form_.get()));
    form_->Memo3->setFocus();
    QTest::keyClick(form_->Memo3, Qt::Key_G, Qt::ControlModifier);
    ASSERT_NE(form_->Graph(), nullptr);
    EXPECT_EQ(form_->Graph()->windowTitle(), language.graphTitle);
}

TEST_P(WindowLanguage, EngineMessagesAndFaultTextsNeverChange) {
    form_->Memo1->moveCursor(QTextCursor::End);
    QTest::keyClick(form_->Memo1, Qt::Key_Return);
    QTest::keyClicks(form_->Memo1, "d=1/(a-a)");
    EXPECT_TRUE(form_->Memo2->toPlainText().endsWith(
        QString::fromStdString(ErrorText(kErrDivisionByZero))));
    EXPECT_EQ(form_->Memo1->Underline()->message,
              QString::fromStdString(ErrorText(kErrDivisionByZero)));
    form_->Memo3->moveCursor(QTextCursor::End);
    QTest::keyClick(form_->Memo3, Qt::Key_Return);
    QTest::keyClicks(form_->Memo3, "exp(x*1000)");
    QMessageBox* box = form_->PlotFault().Box();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Floating point overflow.");
}

INSTANTIATE_TEST_SUITE_P(
    FrenchAndEnglish, WindowLanguage,
    ::testing::Values(
        Language{"fr_FR",
                 true,
                 {QString::fromUtf8("Copier l\u2019image"),
                  QString::fromUtf8("Enregistrer l\u2019image sous\u2026"), "Vue graphique"},
                 QString::fromUtf8("Enregistrer les modifications avant de fermer\u00a0? "
                                   "Non enregistr\u00e9\u00a0: La feuille"),
                 "Ne plus demander",
                 "Annuler",
                 QString::fromUtf8("ln(x): le logarithme n\u00e9p\u00e9rien de x, pour x > 0"),
                 QString::fromUtf8("Tessaly \u2014 graphique")},
        Language{"en_US",
                 false,
                 {"Copy image", QString::fromUtf8("Save image as\u2026"), "Graph view"},
                 "Save the changes before closing? Not saved: The sheet",
                 "Don't ask again",
                 "Cancel",
                 "ln(x): the natural logarithm of x, for x > 0",
                 QString::fromUtf8("Tessaly \u2014 graph")}),
    [](const ::testing::TestParamInfo<Language>& param) {
        return std::string(param.param.locale);
    });

// Every function's one-line help has its French text: a function added
// without one would show English in a French window.
TEST(WindowCatalogue, EveryFunctionHelpIsTranslated) {
    const Translations french(QLocale(QStringLiteral("fr_FR")));
    ASSERT_TRUE(french.WindowTranslated());
    std::size_t count = 0;
    const FunctionHelp* helps = FunctionHelps(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string summary(helps[i].summary);
        const QString translated = QCoreApplication::translate("FunctionHelp", summary.c_str());
        if (summary == "-x") continue;  // the same in both
        EXPECT_NE(translated.toStdString(), summary) << helps[i].name;
    }
}
