/*
 * Turns an English message template into finished text in the user's language. The English wording
 * is itself the lookup key: Say hands it to Template, which asks UserLanguage for the locale and,
 * under French, searches kFrench for the same text; Say then walks the wording it gets back and
 * puts the values in. Nothing is cached, so the environment is read again on each call. A text
 * with no row in the table comes out in English without any error, so a caller's wording and its
 * row have to be changed together.
 */
#include "Messages.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace {
// Both texts are views of string literals, so the table owns no memory and a view taken from it
// stays valid for the whole run. The two sides of a row carry the same placeholder numbers,
// because the caller hands over one list of values whichever language is chosen. A translation may
// still put them in another order, since a placeholder is resolved by its number and not by its
// position.
struct Translation {
    // Compared whole, down to case, trailing spaces and newlines: "Usage: " is found, "Usage:" is
    // not.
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
    {"cannot load the proofs part:%1", "impossible de charger la partie des preuves\u00a0:%1"},
    {"line %1: no area from %2 to %3: %4 at x = %5",
     "ligne %1\u00a0: pas d’aire de %2 à %3\u00a0: %4 en x = %5"},
    {"the curve breaks or has no value", "la courbe se rompt ou n’a pas de valeur"},
    {"the curve has no value", "la courbe n’a pas de valeur"},
    {"the area does not converge", "l’aire ne converge pas"},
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
    // --help: the forms, the options and what follows them.
    {"Usage: ", "Usage : "},
    {"Options:", "Options\u00a0:"},
    {"[FILE] [--curves FILE]", "[FICHIER] [--curves FICHIER]"},
    {"open the calculator window, with files for the sheet and curves",
     "ouvre la fenêtre, avec un fichier pour la feuille et un pour les courbes"},
    {"--sheet [FILE]", "--sheet [FICHIER]"},
    {"evaluate a sheet, print its results", "évalue une feuille et affiche ses résultats"},
    {"--plot OUT [FILE]", "--plot SORTIE [FICHIER]"},
    {"plot the expressions in x of FILE", "trace les expressions en x de FICHIER"},
    {"--graph [OPTION...] OUT [FILE]", "--graph [OPTION...] SORTIE [FICHIER]"},
    {"draw them as the graph view does (svg, pdf, png...)",
     "les dessine comme la vue graphique (svg, pdf, png...)"},
    {"--analyse [--x=MIN:MAX] [--enclose] [--names=SHEET] [FILE]",
     "--analyse [--x=MIN:MAX] [--enclose] [--names=FEUILLE] [FICHIER]"},
    {"--analyse: each point's proven enclosure, or why it has none",
     "--analyse\u00a0: l’encadrement prouvé de chaque point, ou pourquoi il n’en a pas"},
    {"print their roots, extrema, crossings and areas",
     "affiche leurs racines, extremums, croisements et aires"},
    {"--table --x=MIN:MAX:STEP [--derivative] [--names=SHEET] [FILE]",
     "--table --x=MIN:MAX:PAS [--derivative] [--names=FEUILLE] [FICHIER]"},
    {"print their values (and slopes) as CSV", "affiche leurs valeurs (et pentes) en CSV"},
    {"print this help, or the version", "affiche cette aide, ou la version"},
    {"--curves FILE", "--curves FICHIER"},
    {"the window's file for the curves", "le fichier des courbes de la fenêtre"},
    {"--graph, --analyse: the range of x", "--graph, --analyse\u00a0: l'intervalle de x"},
    {"--x=MIN:MAX:STEP", "--x=MIN:MAX:PAS"},
    {"--table: x from MIN to MAX by STEP", "--table\u00a0: x de MIN à MAX par PAS"},
    {"--graph: the range of y", "--graph\u00a0: l'intervalle de y"},
    {"--size=WxH", "--size=LxH"},
    {"--graph: the figure's size in pixels, each from 1 to 16384",
     "--graph\u00a0: la taille de la figure en pixels, chacune de 1 à 16384"},
    {"--graph: the view's dark colours", "--graph\u00a0: les couleurs sombres de la vue"},
    {"--title=TEXT", "--title=TEXTE"},
    {"--graph: a title at the top of the figure", "--graph\u00a0: un titre en haut de la figure"},
    {"--xlabel=TEXT", "--xlabel=TEXTE"},
    {"--graph: a name for the x axis", "--graph\u00a0: un nom pour l'axe des x"},
    {"--ylabel=TEXT", "--ylabel=TEXTE"},
    {"--graph: a name for the y axis", "--graph\u00a0: un nom pour l'axe des y"},
    {"--graph: the legend's corner, or none", "--graph\u00a0: le coin de la légende, ou aucune"},
    {"--graph: the curves' width, above 0 and at most 50",
     "--graph\u00a0: l'épaisseur des courbes, au-dessus de 0 et au plus 50"},
    {"--graph: the figure's decimal mark", "--graph\u00a0: la marque décimale de la figure"},
    {"--graph: logarithmic axes (a positive range)",
     "--graph\u00a0: des axes logarithmiques (intervalle positif)"},
    {"--graph: x ticks at multiples of pi",
     "--graph\u00a0: les graduations de x en multiples de pi"},
    {"--table: a column of slopes for each curve",
     "--table\u00a0: une colonne de pentes pour chaque courbe"},
    {"--names=SHEET", "--names=FEUILLE"},
    {"--graph, --analyse, --table: the curves read the names SHEET defines",
     "--graph, --analyse, --table\u00a0: les courbes lisent les noms que définit FEUILLE"},
    {"FILE absent or \"-\" reads standard input; OUT \"-\" writes the image (PNG for\n"
     "--plot, SVG for --graph) to standard output, else its extension chooses the format.\n"
     "Exit status: 0 done, 1 ended with an error message, 2 usage, file, output\n"
     "or memory error, 3 a floating-point fault.\n",
     "FICHIER absent ou « - » lit l'entrée standard ; SORTIE « - » écrit l'image (PNG pour\n"
     "--plot, SVG pour --graph) sur la sortie standard, sinon son extension en choisit le format.\n"
     "Code de sortie : 0 fait, 1 fini sur un message d'erreur, 2 erreur d'usage, de fichier,\n"
     "de sortie ou de mémoire, 3 une faute de calcul en virgule flottante.\n"},
};

// Chooses the wording and leaves the placeholders in it. The result is a view either of the table
// or of the caller's own text, so in the second case it lives only as long as that text does.
std::string_view Template(std::string_view english) {
    if (UserLanguage() != "fr") return english;
    // The search stops at the first match, so of two rows with the same English text only the
    // earlier one would be used.
    for (const Translation& t : kFrench)
        if (t.english == english) return t.french;
    // Texts that read the same in both languages, such as "--dark", need no row and pass through
    // here.
    return english;
}
}  // namespace

// Works from the environment alone, so it does not depend on an earlier setlocale call. The views
// it returns are of literals and outlive the call.
std::string_view UserLanguage() {
    // The order is the precedence: LC_ALL=C with LANG=fr_FR.UTF-8 gives English, because LC_ALL is
    // looked at first.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // An empty variable counts as unset, so an empty LC_ALL lets LANG decide. The null test
        // has to come first, since the other one reads through the pointer.
        if (value == nullptr || *value == '\0') continue;
        // The first variable with a value settles the language, even when it is not French. Only
        // two bytes are compared, so fr_FR.UTF-8 and fr_CA both count, and strncmp stops at the
        // terminator when the value is shorter.
        return std::strncmp(value, "fr", 2) == 0 ? "fr" : "en";
    }
    return "en";
}

// The values are copied into the result, so they need to live only until the call returns; callers
// can pass the temporaries that std::to_string makes.
std::string Say(std::string_view english, std::initializer_list<std::string_view> values) {
    const std::string_view text = Template(english);
    std::string said;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Turns the character after this one into an index: '1' gives 0, '2' gives 1. A character
        // below '1' gives a negative number that the cast makes huge, so "%0" fails the bounds
        // test below. At the last character there is nothing to look at, and 99 fails that test
        // too for any list of fewer than 100 values.
        const std::size_t n =
            i + 1 < text.size() ? static_cast<std::size_t>(text[i + 1] - '1') : 99;
        // A % that names no given value is ordinary text: "%3" with two values, or a % at the very
        // end, is printed as it stands.
        if (text[i] == '%' && n < values.size()) {
            // The value goes straight to the output and is not scanned again, so a file name or a
            // fault text that contains "%1" is printed unchanged. This also lets the result of one
            // Say be a value of another.
            said += *(values.begin() + n);
            // Moves onto the digit, which the loop's own increment then passes. Only one digit is
            // read, so "%12" is the first value followed by "2".
            ++i;
        } else {
            said += text[i];
        }
    }
    return said;
}
