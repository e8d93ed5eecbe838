// The window in French under a French locale and in English otherwise: its
// menus, its close prompt (with Qt's own buttons), its help on hover and the
// graph view. The engine's messages and the fault texts stay as they are in
// every language.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "ErrorCodes.h"
#include "FunctionHelp.h"
#include "GraphView.h"
#include "MemoHelp.h"
#include "Translations.h"
#include "UExpressions.h"
#include "Unit1.h"
#include "Waits.h"

namespace {
// One row of expected texts for one locale. Every WindowLanguage test runs once per row, so a text
// changed in the window must be changed here too, letter for letter.
struct Language {
    const char* locale;
    // Checked against WindowTranslated(), and also read as "French" where the error explanations
    // are compared. A second translated language would need its own way to choose those texts.
    bool translated;
    QStringList plotMenu;
    QString prompt;  // the close prompt for the changed start sheet
    QString dontAsk;
    QString cancel;  // Qt's own button
    QString lnHelp;
    QString graphTitle;
    QString folderRefused;  // %1: the session's folder
};

// googletest finds this by argument-dependent lookup, so it must stay in Language's namespace.
// Failures then name the locale instead of dumping the struct's bytes.
void PrintTo(const Language& language, std::ostream* out) {
    *out << language.locale;
}

class WindowLanguage : public ::testing::TestWithParam<Language> {
protected:
    void SetUp() override {
        // Settings outlive a test run. Anything stored under this key is dropped first, since the
        // first test needs the close prompt to appear.
        QSettings(QStringLiteral("Tessaly"), QStringLiteral("Tessaly"))
            .remove(QStringLiteral("closing"));
        // Comes before the form, so that texts looked up while the form is built already find the
        // locale's translations.
        translations_ =
            std::make_unique<Translations>(QLocale(QString::fromLatin1(GetParam().locale)));
        form_ = std::make_unique<TForm1>();
        Form1 = form_.get();
        form_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    }
    void TearDown() override {
        // Tests here leave the sheet changed; the mark is cleared so that the form goes with no
        // unsaved work in it.
        form_->Memo1->document()->setModified(false);
        // The reverse of SetUp: the form goes while its translations still exist, and the global
        // Form1, which owns nothing, is cleared so it doesn't dangle.
        form_.reset();
        Form1 = nullptr;
        translations_.reset();
    }

    // Declared before form_ because members are destroyed in reverse order; the form goes first
    // even without TearDown.
    std::unique_ptr<Translations> translations_;
    std::unique_ptr<TForm1> form_;
};
}  // namespace

TEST_P(WindowLanguage, MenusPromptsAndHelpSpeakTheLocalesLanguage) {
    const Language& language = GetParam();
    EXPECT_EQ(translations_->WindowTranslated(), language.translated);

    // Made with no parent widget, so the unique_ptr is the menu's only owner.
    std::unique_ptr<QMenu> menu(form_->Image1->MakeContextMenu(nullptr));
    QStringList texts;
    for (const QAction* action : menu->actions()) texts << action->text();
    EXPECT_EQ(texts, language.plotMenu);
    EXPECT_EQ(form_->SheetHelp()->HoverText(2, 5), language.lnHelp);

    // The real prompt, answered Cancel as it shows.
    form_->Memo1->moveCursor(QTextCursor::End);
    // Typing marks the sheet as changed, without which close() would have nothing to ask about.
    QTest::keyClicks(form_->Memo1, "+1");
    QString prompt, dontAsk, cancel;
    // Queued before close(), which blocks in the prompt's own event loop. The callback runs inside
    // that loop; set up after close(), it would come too late to answer.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A failed ASSERT leaves only this lambda, not the test; the three strings then stay empty
        // and the comparisons below fail as well.
        ASSERT_NE(box, nullptr);
        // The texts are copied out while the box is up, as the click on Cancel ends it.
        prompt = box->text() + QLatin1Char(' ') + box->informativeText();
        dontAsk = box->checkBox() != nullptr ? box->checkBox()->text() : QString();
        cancel = box->button(QMessageBox::Cancel)->text();
        box->button(QMessageBox::Cancel)->click();
    });
    EXPECT_FALSE(form_->close());
    EXPECT_EQ(prompt, language.prompt);
    EXPECT_EQ(dontAsk, language.dontAsk);
    EXPECT_EQ(cancel, language.cancel);

    // A shortcut fires only in the active window, and the prompt has just taken that place, so the
    // form must have it back before Ctrl+G is sent.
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
    // a-a is 0 whatever a holds, so this line always divides by zero.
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

// Under each error's unchanged message, why, in the user's language; where
// the fix is certain, Ctrl+. applies it as one step Undo takes back.
TEST_P(WindowLanguage, ErrorsAreExplainedAndCertainFixesApplied) {
    const bool french = GetParam().translated;
    // French sets a no-break space before ':' and '?' and inside guillemets. The comparison is
    // exact, so an ordinary space would fail.
    const QString nb = QStringLiteral("\u00a0");
    const struct {
        bool sheet;
        QString text;  // the memo's whole text; its last line fails
        QString english, french;
        QString fixed;  // the last line after Ctrl+.; empty for no fix
    } cases[] = {
        {true, "m=2\nv=3\nE=m*v^2/2", "E is read as \u00d710^: choose another name",
         "E se lit \u00d710^" + nb + ": choisissez un autre nom", ""},
        {true, "m=max(1,2)", "',' is the decimal mark: separate arguments with ';'",
         "\u00ab" + nb + "," + nb + "\u00bb est la marque d\u00e9cimale" + nb +
             ": s\u00e9parez les arguments par \u00ab" + nb + ";" + nb + "\u00bb",
         "m=max(1;2)"},
        {true, "y=b+1\nb=2", "defined on line 2, below this one",
         "d\u00e9fini \u00e0 la ligne 2, plus bas", ""},
        {true, "y=sine(2)", "did you mean sin?", "vouliez-vous dire sin" + nb + "?", "y=sin(2)"},
        {true, "y=(1+2", "add ')' at the end",
         "ajoutez \u00ab" + nb + ")" + nb + "\u00bb \u00e0 la fin", "y=(1+2)"},
        {true, "y=1+2)", "remove this ')'", "supprimez cette \u00ab" + nb + ")" + nb + "\u00bb",
         "y=1+2"},
        {true, "y=1/0", "A value was divided by zero.",
         "Une valeur a \u00e9t\u00e9 divis\u00e9e par z\u00e9ro.", ""},
        {false, "sin(x)\ncoss(x)", "did you mean cos?", "vouliez-vous dire cos" + nb + "?",
         "cos(x)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        TMemo* memo = c.sheet ? form_->Memo1 : form_->Memo3;
        MemoHelp* help = c.sheet ? form_->SheetHelp() : form_->CurvesHelp();
        memo->setFocus();
        memo->SetText(c.text);
        ASSERT_TRUE(memo->Underline());
        // A copy, because the fix triggered below changes the text and with it the memo's
        // underline.
        const TMemo::ErrorUnderline underline = *memo->Underline();
        const QString hover = help->HoverText(underline.line, underline.column);
        const QStringList lines = hover.split(QLatin1Char('\n'));
        // contains() on a list compares whole lines, so the explanation must stand on a line of
        // its own with nothing added.
        EXPECT_TRUE(lines.contains(french ? c.french : c.english)) << hover.toStdString();
        if (underline.code != kErrUnknownName) {
            EXPECT_EQ(lines.first(), underline.message) << "the engine's message first, unchanged";
        }
        const QString hint = french ? QStringLiteral("Ctrl+. applique cette correction")
                                    : QStringLiteral("Ctrl+. applies this fix");
        // The hint must show exactly when a fix exists: offering Ctrl+. where it does nothing
        // fails as much as leaving it out.
        EXPECT_EQ(lines.contains(hint), !c.fixed.isEmpty());

        form_->Commands().fix->trigger();
        // The part after the last line break, or the whole text if there is none: "sin(x)\ncos(x)"
        // gives "cos(x)".
        const QString last = memo->Text().section(QLatin1Char('\n'), -1);
        if (c.fixed.isEmpty()) {
            EXPECT_EQ(memo->Text(), c.text) << "no fix where it is not certain";
            continue;
        }
        EXPECT_EQ(last, c.fixed);
        EXPECT_FALSE(memo->Underline()) << "the fixed line passes";
        // A single undo() must restore the whole text; a fix made as separate delete and insert
        // steps would stop halfway.
        memo->undo();
        EXPECT_EQ(memo->Text(), c.text) << "one undo step";
    }
}

// The window says why it keeps no session in the user's language; the
// standard error's line stays as it is.
TEST_P(WindowLanguage, ARefusedSessionFolderIsSaidInTheLocalesLanguage) {
    QTemporaryDir state;
    const QString folder = QDir(state.path()).filePath(QStringLiteral("tessaly"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The owner keeps full access, so the write permission for others is the only thing left to
    // refuse.
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner | QFileDevice::WriteOther));
    form_->KeepSession(folder.toStdString(), false);
    const QMessageBox* notice = form_->SessionNotice().Box();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), GetParam().folderRefused.arg(folder));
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
                 QString::fromUtf8("Tessaly \u2014 graphique"),
                 QString::fromUtf8("La session n\u2019est pas conserv\u00e9e dans cette "
                                   "fen\u00eatre\u00a0: %1 peut \u00eatre modifi\u00e9 par "
                                   "d\u2019autres utilisateurs.")},
        Language{"en_US",
                 false,
                 {"Copy image", QString::fromUtf8("Save image as\u2026"), "Graph view"},
                 "Save the changes before closing? Not saved: The sheet",
                 "Don't ask again",
                 "Cancel",
                 "ln(x): the natural logarithm of x, for x > 0",
                 QString::fromUtf8("Tessaly \u2014 graph"),
                 "The session is not kept in this window: %1 can be written by other users."}),
    [](const ::testing::TestParamInfo<Language>& param) {
        // Becomes the end of the test's name, where googletest takes only letters, digits and
        // underscores: "fr_FR" passes, "fr-FR" would not.
        return std::string(param.param.locale);
    });

// Every function's one-line help has its French text: a function added
// without one would show English in a French window.
TEST(WindowCatalogue, EveryFunctionHelpIsTranslated) {
    const Translations french(QLocale(QStringLiteral("fr_FR")));
    // Without a loaded catalogue every lookup below would return its English source, and the loop
    // would blame each function in turn.
    ASSERT_TRUE(french.WindowTranslated());
    std::size_t count = 0;
    const FunctionHelp* helps = FunctionHelps(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string summary(helps[i].summary);
        // translate() returns the source text when it finds no entry for this context and text, so
        // a result equal to the summary means the translation is missing.
        const QString translated = QCoreApplication::translate("FunctionHelp", summary.c_str());
        if (summary == "-x") continue;  // the same in both
        EXPECT_NE(translated.toStdString(), summary) << helps[i].name;
    }
}
