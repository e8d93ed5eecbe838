/*
 * Turns an error help record into one translated sentence for the user. The record's reason picks
 * the sentence, and the general reason looks one up in a table by error code. Sentences are
 * translated when asked for, and names from the record are filled in afterwards. An empty string
 * means there is nothing to add.
 */
#include "ErrorWords.h"

#include <QCoreApplication>
#include <QStringList>
#include <array>
#include <utility>

#include "ErrorCodes.h"

namespace {
// Translating at each call lets the table below hold plain literals and makes a sentence follow
// the translator installed at that moment. Without a translation, the English text itself comes
// back.
QString Tr(const char* text) {
    return QCoreApplication::translate("ErrorHelp", text);
}

// Each code's own explanation, the case the help found nothing closer for.
// The French messages say what is wrong; these say why, or what to do.
constexpr std::array<std::pair<std::int32_t, const char*>, 17> kGeneral{{
    {kErrUnknownCharacter, "This character is not part of the language."},
    {kErrSignBeforeOperator, "A sign cannot come before *, /, ^ or %."},
    {kErrExponentMarker, "E (\u00d710^) must follow a number or a closing bracket."},
    {kErrNumberFormat,
     "A number has one decimal mark ('.' or ','), and digits after its E: 1,5 or 2.5E-3."},
    {kErrBrackets, "The brackets do not pair up."},
    {kErrTwoOperators, "Two of / * ^ % cannot follow each other."},
    {kErrMisplacedSymbol, "An operator here has nothing on one of its sides."},
    {kErrFunctionWithoutBrackets, "A function's argument goes in brackets: cos(x)."},
    {kErrTooFewOperands,
     "An operator or a function lacks an argument; a function's arguments are separated by "
     "';'."},
    {kErrOperatorBeforeClose, "An operator or a ';' comes just before a closing bracket."},
    {kErrSeparatorMisplaced, "A ';' must be followed by an argument."},
    {kErrForbiddenStart, "An expression cannot begin with this symbol."},
    {kErrTooManyOperands, "Too many arguments, or two values side by side that no operator joins."},
    {kErrDivisionByZero, "A value was divided by zero."},
    {kErrNegativeFractionalPower, "A negative number has no power with a fractional exponent."},
    {kErrLognArgument, "logn(base;x) needs a base above 0 other than 1, and x above 0."},
    {kErrOutOfDomain,
     "A function was given a value where it has none: ln of a negative, asin of 2\u2026"},
}};

QString General(std::int32_t code) {
    for (const auto& [known, text] : kGeneral)
        if (known == code) return Tr(text);
    // A code missing from the table gives an empty string.
    return {};
}

// Lists the guesses as a phrase: "sin", "sinh" and "asin" give "sin, sinh or asin", and two give
// "sin or sinh". It needs at least one guess, because takeLast() must not be called on an empty
// list.
QString Guesses(const std::vector<std::string>& guesses) {
    QStringList names;
    for (const std::string& guess : guesses) names << QString::fromStdString(guess);
    if (names.size() == 1) return names[0];
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + Tr(" or ") + last;
}
}  // namespace

QString ErrorHelpText(const ErrorHelp& help) {
    // The word's bytes are read as UTF-8. Only the two sentences that name the word use it.
    const QString word = QString::fromStdString(help.word);
    switch (help.reason) {
        case ErrorReason::General:
            return help.code == kErrUnknownName ? QString() : General(help.code);
        case ErrorReason::ExponentMarkerName:
            // The word is inserted after translation, so a translation can place %1 wherever its
            // grammar wants it.
            return Tr("%1 is read as \u00d710^: choose another name").arg(word);
        case ErrorReason::FunctionName:
            return Tr("%1 is a function: choose another name").arg(word);
        case ErrorReason::InvalidName:
            return Tr("A name begins with a letter or _ and holds only letters, digits and _.");
        case ErrorReason::DecimalCommaInCall:
            return Tr("',' is the decimal mark: separate arguments with ';'");
        case ErrorReason::DefinedBelow:
            return Tr("defined on line %1, below this one").arg(help.definedOn);
        case ErrorReason::DidYouMean: return Tr("did you mean %1?").arg(Guesses(help.guesses));
        case ErrorReason::UnclosedBracket: return Tr("add ')' at the end");
        case ErrorReason::UnopenedBracket: return Tr("remove this ')'");
        case ErrorReason::Fault:
            return Tr("The value went beyond what a number holds, or the operation has none.");
    }
    // Reached for a reason with no case above. With no default label, the compiler can warn when
    // an enumerator is left out of the switch.
    return {};
}

QString FixHintText(const ErrorHelp& help) {
    // Depends on the fix alone and not on the reason, so this hint can be present even when the
    // help sentence is empty.
    return help.fix ? Tr("Ctrl+. applies this fix") : QString();
}
