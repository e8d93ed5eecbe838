<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>Dialogs</name>
    <message>
        <source>%1 has changed. Save it before closing?</source>
        <translation>%1&#xa0;: les modifications ne sont pas enregistrées. Les enregistrer avant de fermer&#xa0;?</translation>
    </message>
    <message>
        <source>Don&apos;t ask again</source>
        <translation>Ne plus demander</translation>
    </message>
    <message>
        <source>Text files (*.txt);;All files (*)</source>
        <translation>Fichiers texte (*.txt);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Save the changes before closing?</source>
        <translation>Enregistrer les modifications avant de fermer&#xa0;?</translation>
    </message>
    <message>
        <source>Not saved: %1</source>
        <translation>Non enregistré&#xa0;: %1</translation>
    </message>
    <message>
        <source>Reopen the last session at start</source>
        <translation>Rouvrir la dernière session au démarrage</translation>
    </message>
    <message>
        <source>Restore the work from %1?</source>
        <translation>Restaurer le travail de %1&#xa0;?</translation>
    </message>
    <message>
        <source>Tessaly did not quit normally; this work was saved in no file.</source>
        <translation>Tessaly ne s’est pas fermé normalement&#xa0;; ce travail n’était enregistré dans aucun fichier.</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurer</translation>
    </message>
    <message>
        <source>%1 has changed on disk since it was opened. Write over it?</source>
        <translation>%1 a été modifié sur le disque depuis son ouverture. L’écraser&#xa0;?</translation>
    </message>
    <message>
        <source>Restore the work of the last session?</source>
        <translation>Restaurer le travail de la dernière session&#xa0;?</translation>
    </message>
</context>
<context>
    <name>Files</name>
    <message>
        <source>Save table as</source>
        <translation>Enregistrer la table sous</translation>
    </message>
    <message>
        <source>CSV tables (*.csv);;All files (*)</source>
        <translation>Tables CSV (*.csv);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>Impossible d’ouvrir %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Enregistrer sous</translation>
    </message>
    <message>
        <source>Cannot save %1: %2</source>
        <translation>Impossible d’enregistrer %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>Save image as</source>
        <translation>Enregistrer l’image sous</translation>
    </message>
    <message>
        <source>PNG images (*.png);;All files (*)</source>
        <translation>Images PNG (*.png);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Save graph as</source>
        <translation>Enregistrer le graphique sous</translation>
    </message>
    <message>
        <source>SVG drawings (*.svg);;PDF documents (*.pdf);;PNG images (*.png);;All files (*)</source>
        <translation>Dessins SVG (*.svg);;Documents PDF (*.pdf);;Images PNG (*.png);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Save the sheet as</source>
        <translation>Enregistrer la feuille sous</translation>
    </message>
    <message>
        <source>Save the curves as</source>
        <translation>Enregistrer les courbes sous</translation>
    </message>
</context>
<context>
    <name>FunctionHelp</name>
    <message>
        <source>the absolute value of x</source>
        <translation>la valeur absolue de x</translation>
    </message>
    <message>
        <source>the arc cosine of x, for -1 &lt;= x &lt;= 1 (as arccos)</source>
        <translation>l’arc cosinus de x, pour -1 &lt;= x &lt;= 1 (comme arccos)</translation>
    </message>
    <message>
        <source>the arc cosine of x, for -1 &lt;= x &lt;= 1</source>
        <translation>l’arc cosinus de x, pour -1 &lt;= x &lt;= 1</translation>
    </message>
    <message>
        <source>the arc sine of x, for -1 &lt;= x &lt;= 1</source>
        <translation>l’arc sinus de x, pour -1 &lt;= x &lt;= 1</translation>
    </message>
    <message>
        <source>the arc tangent of x</source>
        <translation>l’arc tangente de x</translation>
    </message>
    <message>
        <source>the arc sine of x, for -1 &lt;= x &lt;= 1 (as arcsin)</source>
        <translation>l’arc sinus de x, pour -1 &lt;= x &lt;= 1 (comme arcsin)</translation>
    </message>
    <message>
        <source>the arc tangent of x (as arctan)</source>
        <translation>l’arc tangente de x (comme arctan)</translation>
    </message>
    <message>
        <source>x rounded up to a whole number</source>
        <translation>x arrondi à l’entier supérieur</translation>
    </message>
    <message>
        <source>the cosine of x, in radians</source>
        <translation>le cosinus de x, en radians</translation>
    </message>
    <message>
        <source>e to the power x</source>
        <translation>e puissance x</translation>
    </message>
    <message>
        <source>x rounded down to a whole number</source>
        <translation>x arrondi à l’entier inférieur</translation>
    </message>
    <message>
        <source>the fractional part of x: x - int(x)</source>
        <translation>la partie fractionnaire de x&#xa0;: x - int(x)</translation>
    </message>
    <message>
        <source>x rounded toward 0 to a whole number</source>
        <translation>x arrondi vers 0 à un entier</translation>
    </message>
    <message>
        <source>x times 2 to the power n</source>
        <translation>x fois 2 puissance n</translation>
    </message>
    <message>
        <source>the natural logarithm of x, for x &gt; 0</source>
        <translation>le logarithme népérien de x, pour x &gt; 0</translation>
    </message>
    <message>
        <source>ln(1 + x), exact for small x, for x &gt; -1</source>
        <translation>ln(1 + x), exact pour x petit, pour x &gt; -1</translation>
    </message>
    <message>
        <source>the logarithm of x to the base 10, for x &gt; 0</source>
        <translation>le logarithme décimal de x, pour x &gt; 0</translation>
    </message>
    <message>
        <source>the logarithm of x to the base</source>
        <translation>le logarithme de x en base base</translation>
    </message>
    <message>
        <source>the larger of a and b</source>
        <translation>le plus grand de a et b</translation>
    </message>
    <message>
        <source>the smaller of a and b</source>
        <translation>le plus petit de a et b</translation>
    </message>
    <message>
        <source>-x</source>
        <translation>-x</translation>
    </message>
    <message>
        <source>x rounded to a multiple of 10 to the power d</source>
        <translation>x arrondi à un multiple de 10 puissance d</translation>
    </message>
    <message>
        <source>1, -1 or 0 as x is above, below or at 0</source>
        <translation>1, -1 ou 0 selon que x est au-dessus, au-dessous de 0 ou nul</translation>
    </message>
    <message>
        <source>the sine of x, in radians</source>
        <translation>le sinus de x, en radians</translation>
    </message>
    <message>
        <source>x times x</source>
        <translation>x fois x</translation>
    </message>
    <message>
        <source>the square root of x, for x &gt;= 0</source>
        <translation>la racine carrée de x, pour x &gt;= 0</translation>
    </message>
    <message>
        <source>the tangent of x, in radians</source>
        <translation>la tangente de x, en radians</translation>
    </message>
</context>
<context>
    <name>GraphView</name>
    <message>
        <source>Table of values…</source>
        <translation>Table de valeurs…</translation>
    </message>
    <message>
        <source>Clear labels</source>
        <translation>Effacer les étiquettes</translation>
    </message>
    <message>
        <source>Derivative</source>
        <translation>Dérivée</translation>
    </message>
    <message>
        <source>Area under the curve…</source>
        <translation>Aire sous la courbe…</translation>
    </message>
    <message>
        <source>Clear the area</source>
        <translation>Effacer l’aire</translation>
    </message>
    <message>
        <source>No area from %1 to %2: %3 at x = %4</source>
        <translation>Pas d’aire de %1 à %2 : %3 en x = %4</translation>
    </message>
    <message>
        <source>Area from %1 to %2 = %3 ± %4</source>
        <translation>Aire de %1 à %2 = %3 ± %4</translation>
    </message>
    <message>
        <source>Area under the curve</source>
        <translation>Aire sous la courbe</translation>
    </message>
    <message>
        <source>From x =</source>
        <translation>De x =</translation>
    </message>
    <message>
        <source>To x =</source>
        <translation>À x =</translation>
    </message>
    <message>
        <source>Type a number in each field.</source>
        <translation>Tapez un nombre dans chaque champ.</translation>
    </message>
    <message>
        <source>Table of values</source>
        <translation>Table de valeurs</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>Pas</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>More than 100000 rows: take a wider step.</source>
        <translation>Plus de 100000 lignes : prenez un pas plus grand.</translation>
    </message>
    <message>
        <source>From must not be above to.</source>
        <translation>Le début ne doit pas dépasser la fin.</translation>
    </message>
    <message>
        <source>The step must be above 0.</source>
        <translation>Le pas doit être supérieur à 0.</translation>
    </message>
    <message>
        <source>Copy image</source>
        <translation>Copier l’image</translation>
    </message>
    <message>
        <source>Save as…</source>
        <translation>Enregistrer sous…</translation>
    </message>
    <message>
        <source>Same scale on both axes</source>
        <translation>Même échelle sur les deux axes</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Vue d’origine</translation>
    </message>
    <message>
        <source>Tessaly — graph</source>
        <translation>Tessaly — graphique</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Zoom avant</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Zoom arrière</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Gauche</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Droite</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Haut</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Bas</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Déplacer</translation>
    </message>
    <message>
        <source>Graph</source>
        <translation>Graphique</translation>
    </message>
    <message>
        <source> (hidden)</source>
        <translation> (masquée)</translation>
    </message>
    <message>
        <source>Legend: %1</source>
        <translation>Légende&#xa0;: %1</translation>
    </message>
    <message>
        <source>Use the sheet&apos;s names</source>
        <translation>Utiliser les noms de la feuille</translation>
    </message>
    <message>
        <source>Sliders</source>
        <translation>Curseurs</translation>
    </message>
    <message>
        <source>%1 from</source>
        <translation>%1 de</translation>
    </message>
    <message>
        <source>%1 to</source>
        <translation>%1 à</translation>
    </message>
    <message>
        <source>Sweep %1</source>
        <translation>Balayer %1</translation>
    </message>
    <message>
        <source>from x = %1</source>
        <translation>à partir de x = %1</translation>
    </message>
    <message>
        <source>Logarithmic x</source>
        <translation>x logarithmique</translation>
    </message>
    <message>
        <source>Logarithmic y</source>
        <translation>y logarithmique</translation>
    </message>
    <message>
        <source>x ticks at multiples of π</source>
        <translation>Graduations de x en multiples de π</translation>
    </message>
    <message>
        <source>Axes</source>
        <translation>Axes</translation>
    </message>
    <message>
        <source>Figure</source>
        <translation>Figure</translation>
    </message>
    <message>
        <source>Where it covers least</source>
        <translation>Là où elle cache le moins</translation>
    </message>
    <message>
        <source>Top right</source>
        <translation>En haut à droite</translation>
    </message>
    <message>
        <source>Top left</source>
        <translation>En haut à gauche</translation>
    </message>
    <message>
        <source>Bottom right</source>
        <translation>En bas à droite</translation>
    </message>
    <message>
        <source>Bottom left</source>
        <translation>En bas à gauche</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucune</translation>
    </message>
    <message>
        <source>Comma (1,5)</source>
        <translation>Virgule (1,5)</translation>
    </message>
    <message>
        <source>Point (1.5)</source>
        <translation>Point (1.5)</translation>
    </message>
    <message>
        <source>Title:</source>
        <translation>Titre&#xa0;:</translation>
    </message>
    <message>
        <source>x axis:</source>
        <translation>Axe x&#xa0;:</translation>
    </message>
    <message>
        <source>y axis:</source>
        <translation>Axe y&#xa0;:</translation>
    </message>
    <message>
        <source>Legend:</source>
        <translation>Légende&#xa0;:</translation>
    </message>
    <message>
        <source>Line width:</source>
        <translation>Épaisseur des traits&#xa0;:</translation>
    </message>
    <message>
        <source>Decimal mark:</source>
        <translation>Séparateur décimal&#xa0;:</translation>
    </message>
    <message>
        <source>No slider: %1&apos;s range has no steps</source>
        <translation>Pas de curseur&#xa0;: l’intervalle de %1 n’a pas de pas</translation>
    </message>
</context>
<context>
    <name>Window</name>
    <message>
        <source>line %1: %2</source>
        <translation>ligne %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>Sheet</source>
        <translation>Feuille</translation>
    </message>
    <message>
        <source>Lines such as a=10 or c=a+ln(b), evaluated at every keystroke</source>
        <translation>Des lignes comme a=10 ou c=a+ln(b), évaluées à chaque frappe</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>Résultats</translation>
    </message>
    <message>
        <source>The result of each line of the sheet</source>
        <translation>Le résultat de chaque ligne de la feuille</translation>
    </message>
    <message>
        <source>Curves</source>
        <translation>Courbes</translation>
    </message>
    <message>
        <source>Expressions in x, plotted at every keystroke</source>
        <translation>Des expressions en x, tracées à chaque frappe</translation>
    </message>
    <message>
        <source>Plot</source>
        <translation>Tracé</translation>
    </message>
    <message>
        <source>The curves plotted for x from -20 to 20; Ctrl+G opens the graph view</source>
        <translation>Les courbes tracées pour x de -20 à 20&#xa0;; Ctrl+G ouvre la vue graphique</translation>
    </message>
    <message>
        <source>Open…</source>
        <translation>Ouvrir…</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Save as…</source>
        <translation>Enregistrer sous…</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Copy image</source>
        <translation>Copier l’image</translation>
    </message>
    <message>
        <source>Save image as…</source>
        <translation>Enregistrer l’image sous…</translation>
    </message>
    <message>
        <source>Graph view</source>
        <translation>Vue graphique</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Compléter</translation>
    </message>
    <message>
        <source>%1: not defined above this line</source>
        <translation>%1&#xa0;: non défini au-dessus de cette ligne</translation>
    </message>
    <message>
        <source>x: the variable the curves are drawn over</source>
        <translation>x&#xa0;: la variable selon laquelle les courbes sont tracées</translation>
    </message>
    <message>
        <source>%1: not defined for the curves</source>
        <translation>%1&#xa0;: non défini pour les courbes</translation>
    </message>
    <message>
        <source>Copy value</source>
        <translation>Copier la valeur</translation>
    </message>
    <message>
        <source>Copy exact value</source>
        <translation>Copier la valeur exacte</translation>
    </message>
    <message>
        <source>The sheet</source>
        <translation>La feuille</translation>
    </message>
    <message>
        <source>The curves</source>
        <translation>Les courbes</translation>
    </message>
    <message>
        <source>%1: not defined for the plot; the graph view (Ctrl+G) reads the sheet&apos;s names</source>
        <translation>%1&#xa0;: non défini pour le tracé&#xa0;; la vue graphique (Ctrl+G) lit les noms de la feuille</translation>
    </message>
    <message>
        <source>Recent files</source>
        <translation>Fichiers récents</translation>
    </message>
    <message>
        <source>The last session could not be read, and was set aside; the window starts afresh.
%1</source>
        <translation>La dernière session n’a pas pu être lue et a été mise de côté&#xa0;; la fenêtre repart de zéro.
%1</translation>
    </message>
    <message>
        <source>Apply the fix</source>
        <translation>Appliquer la correction</translation>
    </message>
    <message>
        <source>Reopen the last session at start</source>
        <translation>Rouvrir la dernière session au démarrage</translation>
    </message>
    <message>
        <source>Session</source>
        <translation>Session</translation>
    </message>
    <message>
        <source>The session is not kept in this window: %1.</source>
        <translation>La session n’est pas conservée dans cette fenêtre&#xa0;: %1.</translation>
    </message>
    <message>
        <source>The session could not be written to %1: %2. What you type is not kept; the next change tries again.</source>
        <translation>La session n’a pas pu être écrite dans %1&#xa0;: %2. Ce que vous tapez n’est pas conservé&#xa0;; la prochaine modification réessaiera.</translation>
    </message>
    <message>
        <source>The session is written again to %1.</source>
        <translation>La session est de nouveau écrite dans %1.</translation>
    </message>
    <message>
        <source>%1 is a symbolic link</source>
        <translation>%1 est un lien symbolique</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 n’est pas un dossier</translation>
    </message>
    <message>
        <source>%1 belongs to another user</source>
        <translation>%1 appartient à un autre utilisateur</translation>
    </message>
    <message>
        <source>%1 can be written by other users</source>
        <translation>%1 peut être modifié par d’autres utilisateurs</translation>
    </message>
</context>
<context>
    <name>CurveArea</name>
    <message>
        <source>the curve breaks or has no value</source>
        <translation>la courbe se rompt ou n’a pas de valeur</translation>
    </message>
    <message>
        <source>the curve has no value</source>
        <translation>la courbe n’a pas de valeur</translation>
    </message>
    <message>
        <source>the area does not converge</source>
        <translation>l’aire ne converge pas</translation>
    </message>
</context>
<context>
    <name>ErrorHelp</name>
    <message>
        <source>This character is not part of the language.</source>
        <translation>Ce caractère ne fait pas partie du langage.</translation>
    </message>
    <message>
        <source>A sign cannot come before *, /, ^ or %.</source>
        <translation>Un signe ne peut pas précéder *, /, ^ ou %.</translation>
    </message>
    <message>
        <source>E (×10^) must follow a number or a closing bracket.</source>
        <translation>E (×10^) doit suivre un nombre ou une parenthèse fermante.</translation>
    </message>
    <message>
        <source>A number has one decimal mark (&apos;.&apos; or &apos;,&apos;), and digits after its E: 1,5 or 2.5E-3.</source>
        <translation>Un nombre a une seule marque décimale («&#xa0;.&#xa0;» ou «&#xa0;,&#xa0;») et des chiffres après son E&#xa0;: 1,5 ou 2.5E-3.</translation>
    </message>
    <message>
        <source>The brackets do not pair up.</source>
        <translation>Les parenthèses ne vont pas par paires.</translation>
    </message>
    <message>
        <source>Two of / * ^ % cannot follow each other.</source>
        <translation>Deux des signes / * ^ % ne peuvent pas se suivre.</translation>
    </message>
    <message>
        <source>An operator here has nothing on one of its sides.</source>
        <translation>Un opérateur n’a ici rien d’un de ses côtés.</translation>
    </message>
    <message>
        <source>A function&apos;s argument goes in brackets: cos(x).</source>
        <translation>L’argument d’une fonction se met entre parenthèses&#xa0;: cos(x).</translation>
    </message>
    <message>
        <source>An operator or a function lacks an argument; a function&apos;s arguments are separated by &apos;;&apos;.</source>
        <translation>Il manque un argument à un opérateur ou à une fonction&#xa0;; les arguments d’une fonction se séparent par «&#xa0;;&#xa0;».</translation>
    </message>
    <message>
        <source>An operator or a &apos;;&apos; comes just before a closing bracket.</source>
        <translation>Un opérateur ou un «&#xa0;;&#xa0;» précède directement une parenthèse fermante.</translation>
    </message>
    <message>
        <source>A &apos;;&apos; must be followed by an argument.</source>
        <translation>Un «&#xa0;;&#xa0;» doit être suivi d’un argument.</translation>
    </message>
    <message>
        <source>An expression cannot begin with this symbol.</source>
        <translation>Une expression ne peut pas commencer par ce symbole.</translation>
    </message>
    <message>
        <source>Too many arguments, or two values side by side that no operator joins.</source>
        <translation>Trop d’arguments, ou deux valeurs côte à côte qu’aucun opérateur ne relie.</translation>
    </message>
    <message>
        <source>A value was divided by zero.</source>
        <translation>Une valeur a été divisée par zéro.</translation>
    </message>
    <message>
        <source>A negative number has no power with a fractional exponent.</source>
        <translation>Un nombre négatif n’a pas de puissance à exposant fractionnaire.</translation>
    </message>
    <message>
        <source>logn(base;x) needs a base above 0 other than 1, and x above 0.</source>
        <translation>logn(base;x) demande une base positive différente de 1, et x positif.</translation>
    </message>
    <message>
        <source>A function was given a value where it has none: ln of a negative, asin of 2…</source>
        <translation>Une fonction a reçu une valeur où elle n’est pas définie&#xa0;: ln d’un négatif, asin de 2…</translation>
    </message>
    <message>
        <source> or </source>
        <translation> ou </translation>
    </message>
    <message>
        <source>%1 is read as ×10^: choose another name</source>
        <translation>%1 se lit ×10^&#xa0;: choisissez un autre nom</translation>
    </message>
    <message>
        <source>%1 is a function: choose another name</source>
        <translation>%1 est une fonction&#xa0;: choisissez un autre nom</translation>
    </message>
    <message>
        <source>A name begins with a letter or _ and holds only letters, digits and _.</source>
        <translation>Un nom commence par une lettre ou _ et ne contient que des lettres, des chiffres et _.</translation>
    </message>
    <message>
        <source>&apos;,&apos; is the decimal mark: separate arguments with &apos;;&apos;</source>
        <translation>«&#xa0;,&#xa0;» est la marque décimale&#xa0;: séparez les arguments par «&#xa0;;&#xa0;»</translation>
    </message>
    <message>
        <source>defined on line %1, below this one</source>
        <translation>défini à la ligne %1, plus bas</translation>
    </message>
    <message>
        <source>did you mean %1?</source>
        <translation>vouliez-vous dire %1&#xa0;?</translation>
    </message>
    <message>
        <source>add &apos;)&apos; at the end</source>
        <translation>ajoutez «&#xa0;)&#xa0;» à la fin</translation>
    </message>
    <message>
        <source>remove this &apos;)&apos;</source>
        <translation>supprimez cette «&#xa0;)&#xa0;»</translation>
    </message>
    <message>
        <source>The value went beyond what a number holds, or the operation has none.</source>
        <translation>La valeur dépasse ce qu’un nombre peut contenir, ou l’opération n’en a pas.</translation>
    </message>
    <message>
        <source>Ctrl+. applies this fix</source>
        <translation>Ctrl+. applique cette correction</translation>
    </message>
</context>
</TS>
