// The window in the user's language: its own catalogue and Qt's, for the
// standard dialogs and buttons. English is the text in the code, so an
// English (or any other) locale needs no catalogue. The engine's messages
// and the fault texts are never translated.
#pragma once

#include <QLocale>
#include <QTranslator>
#include <memory>
#include <vector>

class Translations {
public:
    // Installs the catalogues for `locale`'s first language that has one;
    // those missing are skipped.
    explicit Translations(const QLocale& locale = QLocale::system());
    // Removes them again.
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    // Whether the window's own catalogue was found for the locale.
    bool WindowTranslated() const { return windowTranslated_; }

private:
    std::vector<std::unique_ptr<QTranslator>> installed_;
    bool windowTranslated_ = false;
};
