#include "Unit1.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <new>

#include "ApplicationTitle.h"
#include "Exceptions.h"
#include "FaultText.h"
#include "Fonts.h"
#include "Plotter.h"
#include "Sheet.h"

TForm1* Form1 = nullptr;

std::function<void(QWidget*, const QString&, const QString&)> TForm1::ShowException =
    [](QWidget* parent, const QString& caption, const QString& text) {
        QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent);
        box.exec();
    };

namespace {
QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption, int left, int top) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(left, top);
    label->adjustSize();
    return label;
}

const char* const kDefaultSheet = "a=10\nb=5^0.3\nc=a+ln(b)\nx=cos(c)\ny=sin(c)\ntotal=x^2+y^2";
const char* const kDefaultFunctions = "sin(x)\nx^3/5+x^2-x\nlogn(2,0;x)\nabs(x)";
}  // namespace

TForm1::TForm1()
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tessaly"));
    setFont(FormFont());
    setFixedSize(566, 412);

    Label1 = MakeLabel(this, "Label1", "Expression:", 7, 7);
    Image1 = new TImage(this, "Image1");
    Image1->setGeometry(234, 117, 327, 268);
    Label3 = MakeLabel(this, "Label3", "Result:", 7, 208);
    Memo1 = new TMemo(this, "Memo1");
    Memo1->setGeometry(7, 26, 215, 176);
    Label2 = MakeLabel(this, "Label2", "F(x) =", 234, 7);
    Memo2 = new TMemo(this, "Memo2");
    Memo2->setGeometry(7, 228, 215, 176);
    Memo3 = new TMemo(this, "Memo3");
    Memo3->setGeometry(234, 26, 326, 85);
    Bevel1 = new TBevel(this, "Bevel1");
    Bevel1->setGeometry(228, 7, 7, 397);

    setTabOrder(Memo1, Memo2);
    setTabOrder(Memo2, Memo3);

    // The default lines are stored before the handlers are connected, so no
    // handler runs at start-up.
    Memo1->setPlainText(QString::fromUtf8(kDefaultSheet));
    Memo3->setPlainText(QString::fromUtf8(kDefaultFunctions));
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { Memo1Change(); });
    connect(Memo3, &QPlainTextEdit::textChanged, this, [this] { Memo3Change(); });
    Memo1->setFocus();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// The result lines are gathered as the pass makes them and handed to Memo2
// in one edit when the pass ends, however it ends: nothing is painted while
// the handler runs, so the memo shows the same lines, without relaying out
// the document once per line (seconds for a pasted sheet of 100,000 lines).
void TForm1::Memo1Change() {
    QString results;
    std::size_t count = 0;
    HandleExceptions(
        [&] {
            RunSheet(Memo1->Lines(), [&](const std::string& line) {
                if (count++ > 0) results += QLatin1Char('\n');
                results += QString::fromStdString(line);
            });
        },
        [&] { Memo2->setPlainText(results); });
}

void TForm1::Memo3Change() {
    HandleExceptions([this] { Redraw(Memo3->Lines(), Image1->Picture()); },
                     [this] { Image1->update(); });
}

// Nothing may leave a handler into Qt's event loop: the exception is shown
// here, after `show` has put on screen what the handler produced before it.
void TForm1::HandleExceptions(const std::function<void()>& handler,
                              const std::function<void()>& show) {
    QString message;
    try {
        handler();
        show();
        return;
    } catch (const Exception& e) {
        message = QString::fromStdString(e.Message());
    } catch (const std::bad_alloc&) {
        message = QStringLiteral("Out of memory");
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("Unknown exception");
    }
    try {
        show();
    } catch (...) {  // nothing more can be shown; the message still is
    }
    const QString caption = QString::fromStdString(
        ApplicationTitle(QCoreApplication::applicationFilePath().toStdString()));
    ShowException(this, caption, QString::fromStdString(FaultText(message.toStdString())));
}
