/*
 * Loads up to two catalogues, hands them to the application and withdraws them on destruction, so
 * this object must outlive the use of the translated texts.
 */
#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

Translations::Translations(const QLocale& locale) {
    const auto install = [this, &locale](const QString& name, const QString& folder) {
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(locale, name, QStringLiteral("_"), folder)) return false;
        QCoreApplication::installTranslator(translator.get());
        // The application keeps only a pointer, so the translator is owned here until the
        // destructor has removed it.
        installed_.push_back(std::move(translator));
        return true;
    };
    // Built into the program, so it can never go missing or be another version.
    windowTranslated_ = install(QStringLiteral("tessaly"), QStringLiteral(":/i18n"));
    install(QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

Translations::~Translations() {
    for (const auto& translator : installed_) QCoreApplication::removeTranslator(translator.get());
}
