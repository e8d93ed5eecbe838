// The engine's error codes and their messages, kept letter for letter as the
// program has always shown them (their spelling slips included).
#include <array>

#include "UExpressions.h"

namespace {
// The message points to a string literal, which lives as long as the program, so nothing here is
// freed.
struct CodeMessage {
    std::int32_t code;
    const char* message;
};

// ORDER ERR
constexpr std::array<CodeMessage, 18> Messages{{
    {kErrUnknownCharacter, "Caractère inconnu"},
    {kErrSignBeforeOperator,
     "Un signe - ou + ne peut pas précéder un autre opérateur (* / ^ ou %)"},
    {kErrExponentMarker, "L'opérateur E doit suivre un nombre ou une expression entre parenthèses"},
    {kErrUnknownName, "Fonction ou constante inconnue"},
    {kErrNumberFormat, "Format de nombre incorrect"},
    {kErrBrackets, "Nombre différent de parenthèses ouvrantes et fermantes"},
    {kErrTwoOperators, "Deux signes / * ^ ou % ne peuvents se suivrent"},
    {kErrMisplacedSymbol, "Symbole non permis en fin ou en début"},
    {kErrFunctionWithoutBrackets,
     "Une fonction doit être suivie d'une expression entre parenthèses"},
    {kErrTooFewOperands, "Pas assez de paramètres"},
    {kErrOperatorBeforeClose, "Opérateur ou Séparateur suivi d'une parenthèse fermante"},
    {kErrSeparatorMisplaced,
     "Séparateur non suivi d'un nombre, d'une fonction ou d'une expression ente parenthèses"},
    {kErrForbiddenStart, "Symbole interdit en début d'expression"},
    {kErrTooManyOperands, "Trop de paramètres"},
    {kErrDivisionByZero, "Division par zéro"},
    {kErrNegativeFractionalPower, "exposant franctionnaire négatif"},
    {kErrLognArgument, "Argument invalide function Logn"},
    {kErrOutOfDomain, "Valeur en dehors du domaine de définition"},
}};
// The codes form two unbroken ranges: 14 up to kErrTooManyOperands and 4 from kErrFirstDomainError
// to kErrOutOfDomain, 18 together. The size compared is the declared one, not the rows written, so
// a new code needs both its row and a larger size.
static_assert(Messages.size() == kErrTooManyOperands + (kErrOutOfDomain - kErrFirstDomainError + 1),
              "one message for each code");
}  // namespace

// A code without a row, kErrNone among them, leaves text as it was, so a caller that reuses a
// string must clear it first.
void ErrorMessage(std::int32_t code, std::string& text) {
    for (const CodeMessage& entry : Messages)
        if (entry.code == code) {
            // Codes are unique in the table, so the first match ends the search.
            text = entry.message;
            return;
        }
}
