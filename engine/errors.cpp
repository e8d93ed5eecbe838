// The engine's error codes and their messages, kept letter for letter as the
// program has always shown them (their spelling slips included).
#include <array>

#include "UExpressions.h"

std::int32_t ErrorCode = 0;

namespace {
struct CodeMessage {
    std::int32_t code;
    const char* message;
};

// Codes 2, 3 and 7 have a message but no stage raises them.
constexpr std::array<CodeMessage, 18> Messages{{
    {1, "Caractère inconnu"},
    {2, "Un signe - ou + ne peut pas précéder un autre opérateur (* / ^ ou %)"},
    {3, "L'opérateur E doit suivre un nombre ou une expression entre parenthèses"},
    {4, "Fonction ou constante inconnue"},
    {5, "Format de nombre incorrect"},
    {6, "Nombre différent de parenthèses ouvrantes et fermantes"},
    {7, "Deux signes / * ^ ou % ne peuvents se suivrent"},
    {8, "Symbole non permis en fin ou en début"},
    {9, "Une fonction doit être suivie d'une expression entre parenthèses"},
    {10, "Pas assez de paramètres"},
    {11, "Opérateur ou Séparateur suivi d'une parenthèse fermante"},
    {12, "Séparateur non suivi d'un nombre, d'une fonction ou d'une expression ente parenthèses"},
    {13, "Symbole interdit en début d'expression"},
    {14, "Trop de paramètres"},
    {100, "Division par zéro"},
    {101, "exposant franctionnaire négatif"},
    {102, "Argument invalide function Logn"},
    {103, "Valeur en dehors du domaine de définition"},
}};
}  // namespace

void ErrorMessage(std::int32_t code, std::string& text) {
    for (const CodeMessage& entry : Messages)
        if (entry.code == code) {
            text = entry.message;
            return;
        }
}
