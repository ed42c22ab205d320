/*
 * Holds the bilingual texts and answers lookups by identifier. Each TextPair gives one identifier
 * its German and English text. On first use, table() builds a hash holding the German text at id
 * plus the German offset and the English text at id plus the English offset. entry() looks up one
 * exact key, and text() adds the current LanguageOffset first, so the language fixed at start-up
 * decides every text.
 */
#include "texttable.h"

#include "torvaneunit.h"

#include <QHash>

namespace {

// One row of the table, with both texts as UTF-8 literals.
struct TextPair
{
    // The identifier without any offset; table() adds German and English to it.
    Text::Id id;
    const char *german;
    const char *english;
};

// Blanks are part of the texts.
constexpr TextPair kTexts[] = {
    {Text::ErrorCaption, "FEHLER", "ERROR"},
    {Text::InitialisationFailed, "Fehler bei der Initialisierung von Torvane.",
     "The Initialisation of Torvane failed."},
    {Text::CompactSizeTip, "Kompaktgröße...", "Compact size..."},
    {Text::StandardSizeTip, "Standardgröße...", "Standard size..."},
    {Text::TransparencyTip, "Transparenz: ", "Transparency: "},
    {Text::TimeColumn, "Zeit", "Time"},
    {Text::SpeedColumn, "Geschwindigkeit", "Speed"},
    {Text::TransferColumn, "Transfer", "Transfer"},
    {Text::ConnectionColumn, "Verbindung", "Connection"},
    {Text::ServerNameTip, "Server angeben, auf welchem der Torvane im Server-Modus gestartet wurde",
     "Define the server on which you have started Torvane in server-mode"},
    {Text::SelectServer, "Server auswählen...", "Select the server..."},
    {Text::SoundOnTip, "Sound eingeschaltet...", "Sound on..."},
    {Text::StartTip, "Startet die Verbindung zum Server...",
     "Start the connection to the server..."},
    {Text::CloseTip, "Beendet den Torvane...", "Close the Torvane..."},
    {Text::ConnectionFailed, "Verbindung zu ", "The connection to "},
    {Text::HasFailed, " fehlgeschlagen.", " has failed."},
    {Text::ServerNameMissing, "Bitte erst den Servernamen eingeben.",
     "Please enter the server name first."},
    {Text::StopTip, "Stoppt die Verbindung zum Server...", "Stop the connection to the server..."},
    {Text::SoundOffTip, "Sound ausgeschaltet...", "Sound off..."},
    {Text::CopyAction, "Kopieren", "Copy"},
    {Text::SelectAllAction, "Alle auswählen", "Select all"},
    {Text::ClientModeTip, "Startet den Torvane im Client-Modus...",
     "Starts Torvane in client-mode..."},
    {Text::ServerModeTip, "Startet den Torvane im Server-Modus...",
     "Starts Torvane in server-mode..."},
    {Text::DropFileTip, "oder beliebige Datei der Serverfreigabe auf dieses Feld ziehen...",
     "or drop a any file from it´s share on this field..."},
    {Text::PortTip, "Zulässige TCP/IP Port-Nummern: 1024..65535",
     "Valid TCP/IP port numbers: 1024..65535"},
    {Text::SizeLabel, "Größe:", "  Size:"},
    {Text::SizeTip, "Zulässige TCP/IP Puffergröße: 2..999 KB",
     "Valid TCP/IP buffer size: 2..999 KB"},
    {Text::BufferColumn, "Puffer", "Buffer"},
    // Deploying the measuring tool; %1 is a path, %2 the system's reason.
    {Text::UnsafeFolder,
     "Der Temp-Ordner %1 kann von anderen Benutzern verändert werden (für andere beschreibbar "
     "ohne Sticky-Bit, oder er gehört einem anderen Benutzer); Torvane startet daraus kein "
     "Programm.",
     "The temp folder %1 can be changed by other users (others may write to it and it has no "
     "sticky bit, or it belongs to another user); Torvane will not run a program from it."},
    {Text::UnsafeParentFolder,
     "Der Ordner %1 auf dem Weg zum Temp-Ordner %2 kann von anderen Benutzern verändert werden "
     "(für andere beschreibbar ohne Sticky-Bit, oder er gehört einem anderen Benutzer); Torvane "
     "startet kein Programm aus dem Temp-Ordner.",
     "The folder %1 on the way to the temp folder %2 can be changed by other users (others may "
     "write to it and it has no sticky bit, or it belongs to another user); Torvane will not run "
     "a program from the temp folder."},
    {Text::UntrustedExecutable,
     "%1 ist keine eigene Datei, die nur Sie ändern können; Torvane führt sie nicht aus.",
     "%1 is not a file of your own that only you can change; Torvane will not run it."},
    {Text::CannotCreate, "%1 kann nicht angelegt werden: %2", "Cannot create %1: %2"},
    {Text::CannotWrite, "%1 kann nicht geschrieben werden: %2", "Cannot write %1: %2"},
    {Text::CannotReplace, "%1 kann nicht ersetzt werden: %2", "Cannot replace %1: %2"},
    {Text::ResourceMissing, "Ressource %1 nicht gefunden.", "Resource %1 not found."},
    {Text::CannotRead, "%1 kann nicht gelesen werden: %2", "Cannot read %1: %2"},
    // The server that cannot listen.
    {Text::CannotListen,
     "Der Server kann nicht auf Port %1 lauschen:", "The server cannot listen on port %1:"},
    {Text::ToolEndedSilently, "Das Messprogramm hat sich ohne Meldung beendet.",
     "The measuring tool has ended without a message."},
    // Marks a Torvane server in the computer browser.
    {Text::TorvaneServerMark, " (Torvane-Server)", " (Torvane server)"},
    // Why the client's last failed run measured nothing.
    {Text::ServerClosedConnection,
     "Der Server hat die Verbindung geschlossen, bevor Daten übertragen wurden.",
     "The server closed the connection before any data went over it."},
    // The headless modes.
    {Text::SummaryNoRows, "Zusammenfassung: 0 Zeilen", "summary: 0 rows"},
    {Text::SummaryOneRow, "1 Zeile", "1 row"},
    {Text::SummaryRows, "%1 Zeilen", "%1 rows"},
    {Text::SummaryFigures,
     "Zusammenfassung: %1 von %2 bis %3, Durchschnitt %4, Minimum %5, Maximum %6",
     "summary: %1 from %2 to %3, average %4, minimum %5, maximum %6"},
    {Text::SummaryFailedRuns, ", %1 fehlgeschlagene Messungen", ", %1 failed runs"},
    {Text::SummaryServerToClient, " (vom Server zum Client)", " (server to client)"},
    {Text::ToolRestarted,
     "Das Messprogramm hatte sich beendet und wurde auf Port %1 neu gestartet.",
     "The measuring tool had ended and was started again on port %1."},
    {Text::ToolKeepsEnding,
     "Das Messprogramm hat sich %1-mal in %2 Sekunden beendet; der Server hält an.",
     "The measuring tool ended %1 times within %2 seconds; the server stops."},
    {Text::IPv6OnlyListening,
     "net.ipv6.bindv6only ist 1: der Server lauscht nur über IPv6, IPv4-Clients erreichen ihn "
     "nicht.",
     "net.ipv6.bindv6only is 1: the server listens on IPv6 only, IPv4 clients cannot reach it."},
};

// Returns a reference to a hash built only once, so lookups after the first call cost one hash
// access and no conversion.
const QHash<int, QString> &table()
{
    // C++ runs this lambda once, on the first call, and concurrent first callers wait for it to
    // finish.
    static const QHash<int, QString> entries = [] {
        // A duplicate id in kTexts would overwrite the earlier pair, because insert replaces the
        // value under an existing key.
        QHash<int, QString> result;
        // Rows need not follow identifier order, since only the key matters: UnsafeParentFolder
        // sits beside UnsafeFolder though its number is 421.
        for (const TextPair &pair : kTexts) {
            // With German 0 and English 1000, ErrorCaption 13 goes in as key 13 "FEHLER" and key
            // 1013 "ERROR". Identifiers therefore have to stay below 1000, or a German key would
            // share its slot with an English one.
            result.insert(pair.id + Torvane_Unit::German, QString::fromUtf8(pair.german));
            // QString::fromUtf8 reads the literals as UTF-8, so letters such as the ö in "Größe:"
            // come out right only while the source keeps that encoding.
            result.insert(pair.id + Torvane_Unit::English, QString::fromUtf8(pair.english));
        }
        return result;
    }();
    return entries;
}

} // namespace

namespace TextTable {

// An identifier with no text, such as 14, gives an empty QString as value()'s default.
QString entry(int id)
{
    return table().value(id);
}

// With LanguageOffset 1000, text(Text::CopyAction) looks up 1374 and gives "Copy"; with 0 it looks
// up 374 and gives "Kopieren".
QString text(Text::Id id)
{
    // LanguageOffset is read on every call, so a text fetched before the chooser sets it comes out
    // in English, the offset's initial value.
    return entry(Torvane_Unit::LanguageOffset + id);
}

} // namespace TextTable
