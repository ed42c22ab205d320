/*
 * Holds the program's German and English texts and looks them up by a numeric key. The first
 * lookup builds one hash from the constant pair list, and later calls reuse it. In that hash, the
 * key of each text is its identifier plus the offset of its language. The function text adds the
 * current language offset, and entry takes the full key as given.
 */
#include "texttable.h"

#include "torvaneunit.h"

#include <QHash>

namespace {

// One text in both languages, stored as UTF-8 literals under the identifier shared by the two
// languages.
struct TextPair
{
    int id;
    const char *german;
    const char *english;
};

// Blanks are part of the texts.
constexpr TextPair kTexts[] = {
    {13, "FEHLER", "ERROR"},
    {356, "Fehler bei der Initialisierung von Torvane.", "The Initialisation of Torvane failed."},
    {357, "Kompaktgröße...", "Compact size..."},
    {358, "Standardgröße...", "Standard size..."},
    {359, "Transparenz: ", "Transparency: "},
    {360, "Zeit", "Time"},
    {361, "Geschwindigkeit", "Speed"},
    {362, "Transfer", "Transfer"},
    {363, "Verbindung", "Connection"},
    {364, "Server angeben, auf welchem der Torvane im Server-Modus gestartet wurde",
     "Define the server on which you have started Torvane in server-mode"},
    {365, "Server auswählen...", "Select the server..."},
    {366, "Sound eingeschaltet...", "Sound on..."},
    {367, "Startet die Verbindung zum Server...", "Start the connection to the server..."},
    {368, "Beendet den Torvane...", "Close the Torvane..."},
    {369, "Verbindung zu ", "The connection to "},
    {370, " fehlgeschlagen.", " has failed."},
    {371, "Bitte erst den Servernamen eingeben.", "Please enter the server name first."},
    {372, "Stoppt die Verbindung zum Server...", "Stop the connection to the server..."},
    {373, "Sound ausgeschaltet...", "Sound off..."},
    {374, "Kopieren", "Copy"},
    {375, "Alle auswählen", "Select all"},
    {376, "Startet den Torvane im Client-Modus...", "Starts Torvane in client-mode..."},
    {377, "Startet den Torvane im Server-Modus...", "Starts Torvane in server-mode..."},
    {378, "oder beliebige Datei der Serverfreigabe auf dieses Feld ziehen...",
     "or drop a any file from it´s share on this field..."},
    {379, "Zulässige TCP/IP Port-Nummern: 1024..65535", "Valid TCP/IP port numbers: 1024..65535"},
    {380, "Größe:", "  Size:"},
    {381, "Zulässige TCP/IP Puffergröße: 2..999 KB", "Valid TCP/IP buffer size: 2..999 KB"},
    {382, "Puffer", "Buffer"},
    // Deploying the measuring tool; %1 is a path, %2 the system's reason.
    {390,
     "Der Temp-Ordner %1 kann von anderen Benutzern verändert werden (für andere beschreibbar "
     "ohne Sticky-Bit, oder er gehört einem anderen Benutzer); Torvane startet daraus kein "
     "Programm.",
     "The temp folder %1 can be changed by other users (others may write to it and it has no "
     "sticky bit, or it belongs to another user); Torvane will not run a program from it."},
    {391, "%1 ist keine eigene Datei, die nur Sie ändern können; Torvane führt sie nicht aus.",
     "%1 is not a file of your own that only you can change; Torvane will not run it."},
    {392, "%1 kann nicht angelegt werden: %2", "Cannot create %1: %2"},
    {393, "%1 kann nicht geschrieben werden: %2", "Cannot write %1: %2"},
    {394, "%1 kann nicht ersetzt werden: %2", "Cannot replace %1: %2"},
    {395, "Ressource %1 nicht gefunden.", "Resource %1 not found."},
    {396, "%1 kann nicht gelesen werden: %2", "Cannot read %1: %2"},
    // The server that cannot listen.
    {397, "Der Server kann nicht auf Port %1 lauschen:", "The server cannot listen on port %1:"},
    {398, "Das Messprogramm hat sich ohne Meldung beendet.",
     "The measuring tool has ended without a message."},
    // Marks a Torvane server in the computer browser.
    {399, " (Torvane-Server)", " (Torvane server)"},
};

// The hash is built on first use from kTexts and lives until the program ends. It has one key per
// language for each pair.
const QHash<int, QString> &table()
{
    // A function-local static is initialised once, even when several threads call at the same
    // time, so no locking is needed here.
    static const QHash<int, QString> entries = [] {
        QHash<int, QString> result;
        for (const TextPair &pair : kTexts) {
            // The two keys of a pair differ only by the language offset. Text 360 is stored under
            // German + 360 as "Zeit" and under English + 360 as "Time".
            result.insert(pair.id + Torvane_Unit::German, QString::fromUtf8(pair.german));
            result.insert(pair.id + Torvane_Unit::English, QString::fromUtf8(pair.english));
        }
        return result;
    }();
    return entries;
}

} // namespace

namespace TextTable {

// QHash::value gives a default-constructed, empty QString for a key it does not hold, so an
// unknown identifier yields empty text and no error.
QString entry(int id)
{
    return table().value(id);
}

// The language depends on LanguageOffset at the time of the call. Select_Language sets it from the
// locale, and calls made before that use whatever value it held then.
QString text(int n)
{
    return entry(Torvane_Unit::LanguageOffset + n);
}

} // namespace TextTable
