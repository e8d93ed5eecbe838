#include "Messages.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace {
struct Translation {
    std::string_view english;
    std::string_view french;
};
// French typography: a no-break space before ":".
constexpr Translation kFrench[] = {
    {"cannot read %1: %2", "impossible de lire %1\u00a0: %2"},
    {"standard input", "l'entrée standard"},
    {"cannot write standard output: %1", "impossible d'écrire sur la sortie standard\u00a0: %1"},
    {"cannot write %1: %2", "impossible d'écrire %1\u00a0: %2"},
    {"cannot write %1: %2 (use - for standard output)",
     "impossible d'écrire %1\u00a0: %2 (- pour la sortie standard)"},
    {"cannot write %1: it is the input file", "impossible d'écrire %1\u00a0: c'est le fichier lu"},
    {"cannot draw the graph as %1: %2", "impossible de dessiner le graphique en %1\u00a0: %2"},
    {"cannot encode the image as %1: %2", "impossible d'encoder l'image en %1\u00a0: %2"},
    {"cannot load the window and plot part:%1",
     "impossible de charger la partie fenêtre et tracé\u00a0:%1"},
    {"line %1: %2", "ligne %1\u00a0: %2"},
    {"%1 from x = %2", "%1 à partir de x = %2"},
    {"%1 at x = %2", "%1 en x = %2"},
    {"unknown option %1", "option inconnue %1"},
    {"unknown option %1 for %2", "option inconnue %1 pour %2"},
    {"%1 takes OUT and at most one file", "%1 prend SORTIE et au plus un fichier"},
    {"%1 takes at most one file", "%1 prend au plus un fichier"},
    {"%1 takes a file", "%1 prend un fichier"},
    {"--curves given twice", "--curves donné deux fois"},
    {"the window takes one file for the sheet", "la fenêtre prend un seul fichier pour la feuille"},
    {"--table needs --x=MIN:MAX:STEP", "--table demande --x=MIN:MAX:PAS"},
    {"--names and FILE cannot both read standard input",
     "--names et FICHIER ne peuvent pas lire tous deux l'entrée standard"},
    {"%1: expected MIN:MAX", "%1\u00a0: MIN:MAX attendu"},
    {"%1: expected MIN:MAX:STEP", "%1\u00a0: MIN:MAX:PAS attendu"},
    {"%1: MIN must be below MAX", "%1\u00a0: MIN doit être inférieur à MAX"},
    {"%1: MIN must not be above MAX", "%1\u00a0: MIN ne doit pas dépasser MAX"},
    {"%1: STEP must be above 0", "%1\u00a0: PAS doit être supérieur à 0"},
    {"%1: more than 100000000 cells", "%1\u00a0: plus de 100000000 cellules"},
    {"--table: more than 100000000 cells (%1 rows of %2 columns)",
     "--table\u00a0: plus de 100000000 cellules (%1 lignes de %2 colonnes)"},
    {"%1: MAX - MIN is above 1E4900", "%1\u00a0: MAX - MIN dépasse 1E4900"},
    {"%1: the range must hold at least 16777216 80-bit values at its centre",
     "%1\u00a0: l'intervalle doit contenir au moins 16777216 valeurs de 80 bits en son centre"},
    {"%1: expected WxH, each from 1 to 16384", "%1\u00a0: LxH attendu, chacun de 1 à 16384"},
    {"%1: expected auto, off, ne, nw, se or sw", "%1\u00a0: auto, off, ne, nw, se ou sw attendu"},
    {"%1: expected a width in pixels, above 0 and at most 50",
     "%1\u00a0: largeur en pixels attendue, supérieure à 0 et au plus 50"},
    {"%1: expected comma or point", "%1\u00a0: comma ou point attendu"},
    {"%1: expected x, y or xy", "%1\u00a0: x, y ou xy attendu"},
    {"%1: a log axis needs a range above 0",
     "%1\u00a0: un axe logarithmique demande un intervalle au-dessus de 0"},
    {"%1: a log axis shows at most 600 decades",
     "%1\u00a0: un axe logarithmique montre au plus 600 décades"},
    {"%1: a log axis needs MAX above MIN by more than 1E-12 of MIN",
     "%1\u00a0: un axe logarithmique demande MAX au-dessus de MIN de plus de 1E-12 de MIN"},
    {"no display to open the window on; use --sheet or --plot without one",
     "pas d'affichage où ouvrir la fenêtre\u00a0; sans affichage, utilisez --sheet ou --plot"},
};

std::string_view Template(std::string_view english) {
    if (UserLanguage() != "fr") return english;
    for (const Translation& t : kFrench)
        if (t.english == english) return t.french;
    return english;
}
}  // namespace

std::string_view UserLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0') continue;
        return std::strncmp(value, "fr", 2) == 0 ? "fr" : "en";
    }
    return "en";
}

std::string Say(std::string_view english, std::initializer_list<std::string_view> values) {
    const std::string_view text = Template(english);
    std::string said;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t n =
            i + 1 < text.size() ? static_cast<std::size_t>(text[i + 1] - '1') : 99;
        if (text[i] == '%' && n < values.size()) {
            said += *(values.begin() + n);
            ++i;
        } else {
            said += text[i];
        }
    }
    return said;
}
