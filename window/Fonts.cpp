/*
 * Builds a font whose pixel height does not follow the logical DPI.
 */
#include "Fonts.h"

QFont FormFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}
