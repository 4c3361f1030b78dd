<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>Announcement</name>
    <message>
        <source>Paused</source>
        <translation>Angehalten</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>Läuft</translation>
    </message>
    <message>
        <source>Running, %1 times slower</source>
        <translation>Läuft, %1-mal langsamer</translation>
    </message>
    <message>
        <source>Tick %1: %2</source>
        <translation>Takt %1: %2</translation>
    </message>
    <message>
        <source>Sound on.</source>
        <translation>Ton an.</translation>
    </message>
    <message>
        <source>Sound off.</source>
        <translation>Ton aus.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Qt&apos;s own options, passed on to Qt:</source>
        <translation>Optionen von Qt, an Qt weitergereicht:</translation>
    </message>
    <message>
        <source>VALUE</source>
        <translation>WERT</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation>Unerwartetes Argument &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Start values of ball %1: centre x (%2) and y (%3) in pixels, velocity vx and vy (%4) in pixels per tick, radius r (%5) in pixels.</source>
        <translation>Startwerte der Kugel %1: Mittelpunkt x (%2) und y (%3) in Pixel, Geschwindigkeit vx und vy (%4) in Pixel pro Takt, Radius r (%5) in Pixel.</translation>
    </message>
    <message>
        <source>Presses &quot;Start&quot; once the window is shown.</source>
        <translation>Drückt „Start“, sobald das Fenster angezeigt wird.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not five integers X,Y,VX,VY,R (%2)</source>
        <translation>„%1“ sind keine fünf ganzen Zahlen X,Y,VX,VY,R (%2)</translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; is not an integer in %3</source>
        <translation>%1 „%2“ ist keine ganze Zahl im Bereich %3</translation>
    </message>
    <message>
        <source>%1 %2 is outside %3</source>
        <translation>%1 %2 liegt außerhalb von %3</translation>
    </message>
    <message>
        <source>Two balls in a box: they bounce off the walls and off each other.</source>
        <translation>Zwei Kugeln in einem Kasten: Sie prallen von den Wänden und voneinander ab.</translation>
    </message>
    <message>
        <source>no display: %1. It needs a desktop session, or ssh -X.</source>
        <translation>keine Anzeige: %1. Das Programm braucht eine Desktop-Sitzung oder ssh -X.</translation>
    </message>
    <message>
        <source>output failed</source>
        <translation>Ausgabe fehlgeschlagen</translation>
    </message>
    <message>
        <source>write error: %1</source>
        <translation>Schreibfehler: %1</translation>
    </message>
    <message>
        <source>%1 is out of range: give a scale factor such as 1.5</source>
        <translation>%1 liegt außerhalb des Bereichs: Geben Sie einen Skalierungsfaktor wie 1.5 an</translation>
    </message>
    <message>
        <source>%1 is not a number: give a scale factor such as 1.5</source>
        <translation>%1 ist keine Zahl: Geben Sie einen Skalierungsfaktor wie 1.5 an</translation>
    </message>
    <message>
        <source>%1 is no scale factor Qt can use: give a positive number such as 1.5</source>
        <translation>%1 ist kein Skalierungsfaktor, den Qt verwenden kann: Geben Sie eine positive Zahl wie 1.5 an</translation>
    </message>
    <message>
        <source>warning: the scale factor %1 is below 1, where Qt draws parts of the window wrongly</source>
        <translation>Warnung: Der Skalierungsfaktor %1 ist kleiner als 1; dort zeichnet Qt Teile des Fensters falsch</translation>
    </message>
    <message>
        <source>%1 gives a scale factor the window cannot be drawn at: give one from %2 to %3</source>
        <translation>%1 ergibt einen Skalierungsfaktor, bei dem sich das Fenster nicht zeichnen lässt: Geben Sie einen von %2 bis %3 an</translation>
    </message>
    <message>
        <source>the screen&apos;s DPI</source>
        <translation>der DPI-Wert des Bildschirms</translation>
    </message>
    <message>
        <source>the scale factor %1, from %2, is one the window cannot be drawn at: give settings for one from %3 to %4</source>
        <translation>bei dem Skalierungsfaktor %1, aus %2, lässt sich das Fenster nicht zeichnen: Wählen Sie Einstellungen für einen von %3 bis %4</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>DATEI</translation>
    </message>
    <message>
        <source>Records every run in a CSV file, one row a tick, from the next &quot;Start&quot; on: the first in FILE, the next in FILE-2 and so on (before the extension: run.csv, run-2.csv). A file that exists is never overwritten.</source>
        <translation>Zeichnet jeden Lauf ab dem nächsten &quot;Start&quot; in einer CSV-Datei auf, eine Zeile je Takt: den ersten in DATEI, den nächsten in DATEI-2 und so fort (vor der Endung: run.csv, run-2.csv). Eine vorhandene Datei wird nie überschrieben.</translation>
    </message>
    <message>
        <source>%1 and %2 more</source>
        <translation>%1 und %2 weitere</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; does not exist</source>
        <translation>%1: „%2“ gibt es nicht</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; cannot be read (%3)</source>
        <translation>%1: „%2“ lässt sich nicht lesen (%3)</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is not a regular file</source>
        <translation>%1: „%2“ ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is larger than 1 MiB</source>
        <translation>%1: „%2“ ist größer als 1 MiB</translation>
    </message>
    <message>
        <source>too few file descriptors: the limit is %1, and the program needs at least %2 (ulimit -n)</source>
        <translation>zu wenige Dateideskriptoren: die Grenze ist %1, und das Programm braucht mindestens %2 (ulimit -n)</translation>
    </message>
    <message>
        <source>too little address space: the limit is %1 KiB, and the program needs at least %2 KiB (ulimit -v)</source>
        <translation>zu wenig Adressraum: die Grenze ist %1 KiB, und das Programm braucht mindestens %2 KiB (ulimit -v)</translation>
    </message>
    <message>
        <source>How the record is written: &quot;de&quot; as German spreadsheets read it (semicolons, a decimal comma, German column names), &quot;international&quot; with commas, a decimal point and English names. Without it, the form of the program&apos;s language.</source>
        <translation>Wie die Aufzeichnung geschrieben wird: „de“ so, wie deutsche Tabellenkalkulationen sie lesen (Semikolons, Dezimalkomma, deutsche Spaltennamen), „international“ mit Kommas, Dezimalpunkt und englischen Namen. Ohne diese Option in der Form der Sprache des Programms.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a record form: de or international</source>
        <translation>„%1“ ist keine Form der Aufzeichnung: de oder international</translation>
    </message>
    <message>
        <source>Runs N ticks (1..1000000) from the start values with no window and no display, as fast as it can, writes what --record asks and ends.</source>
        <translation>Rechnet N Takte (1..1000000) von den Startwerten aus, ohne Fenster und ohne Anzeige, so schnell es geht, schreibt, was --record verlangt, und endet.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a number of ticks in %2</source>
        <translation>„%1“ ist keine Anzahl Takte im Bereich %2</translation>
    </message>
    <message>
        <source>Saves the field at each &quot;Stop&quot;, or at the end of --ticks: as it shows, at scale 1, in a PNG file (FILE.png), or as a picture for print with the start values (FILE.svg). The first in FILE, the next in FILE-2 and so on, as --record names them. A file that exists is never overwritten.</source>
        <translation>Speichert das Feld bei jedem &quot;Stop&quot; oder am Ende von --ticks: wie es zu sehen ist, im Maßstab 1, in einer PNG-Datei (DATEI.png), oder als Bild zum Drucken mit den Startwerten (DATEI.svg). Das erste in DATEI, das nächste in DATEI-2 und so fort, wie --record sie benennt. Eine vorhandene Datei wird nie überschrieben.</translation>
    </message>
    <message>
        <source>NAME</source>
        <translation>NAME</translation>
    </message>
    <message>
        <source>Starts from a named scene of a physics lesson; --ball1 and --ball2 change its values, an empty field keeping the scene&apos;s (--ball1 ,,,,40). The page in a browser takes the same scene in its address: simulationsfeld.html?scene=NAME&amp;ball1=X,Y,VX,VY,R&amp;ball2=X,Y,VX,VY,R&amp;start. The scenes:</source>
        <translation>Beginnt mit einer benannten Szene aus dem Physikunterricht; --ball1 und --ball2 ändern ihre Werte, ein leeres Feld behält den Wert der Szene (--ball1 ,,,,40). Die Seite im Browser nimmt dieselbe Szene in ihrer Adresse: simulationsfeld.html?scene=NAME&amp;ball1=X,Y,VX,VY,R&amp;ball2=X,Y,VX,VY,R&amp;start. Die Szenen:</translation>
    </message>
    <message>
        <source>Slow motion: a tick every N × 50 ms (N from 1 to %1), each tick the same as at full speed, the record too.</source>
        <translation>Zeitlupe: ein Takt alle N × 50 ms (N von 1 bis %1), jeder Takt wie bei voller Geschwindigkeit, auch in der Aufzeichnung.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an integer in %2</source>
        <translation>„%1“ ist keine ganze Zahl im Bereich %2</translation>
    </message>
    <message>
        <source>%1 is outside %2</source>
        <translation>%1 liegt außerhalb von %2</translation>
    </message>
    <message>
        <source>Writes a line to standard output for each wall bounce and collision: the tick, and each ball&apos;s mass, velocity, momentum and energy and the totals before and after it, in the record&apos;s names and numbers.</source>
        <translation>Schreibt für jeden Abprall an einer Wand und jeden Stoß eine Zeile auf die Standardausgabe: den Takt und Masse, Geschwindigkeit, Impuls und Energie jeder Kugel und die Summen davor und danach, mit den Namen und Zahlen der Aufzeichnung.</translation>
    </message>
    <message>
        <source>cannot play sound: %1</source>
        <translation>kann keinen Ton abspielen: %1</translation>
    </message>
    <message>
        <source>Plays a short sound for each wall bounce, panned to where it is and pitched for each ball, and one for the collision, louder the faster the balls meet. Off without it; the key M switches it on and off.</source>
        <translation>Spielt für jeden Abprall an einer Wand einen kurzen Ton, im Stereobild dort, wo er geschieht, und für jede Kugel in eigener Tonhöhe, und einen für den Stoß, umso lauter, je schneller die Kugeln aufeinandertreffen. Ohne diese Option aus; die Taste M schaltet den Ton an und aus.</translation>
    </message>
</context>
<context>
    <name>Display</name>
    <message>
        <source>DISPLAY is not set</source>
        <translation>DISPLAY ist nicht gesetzt</translation>
    </message>
    <message>
        <source>the X display %1 does not answer</source>
        <translation>die X-Anzeige %1 antwortet nicht</translation>
    </message>
    <message>
        <source>%1 names no X display</source>
        <translation>%1 bezeichnet keine X-Anzeige</translation>
    </message>
    <message>
        <source>the X display %1 refused the connection (%2)</source>
        <translation>die X-Anzeige %1 hat die Verbindung abgelehnt (%2)</translation>
    </message>
    <message>
        <source>the X display %1 cannot be opened</source>
        <translation>die X-Anzeige %1 lässt sich nicht öffnen</translation>
    </message>
    <message>
        <source>XDG_RUNTIME_DIR is not set, so there is no Wayland compositor to find</source>
        <translation>XDG_RUNTIME_DIR ist nicht gesetzt, daher ist kein Wayland-Compositor zu finden</translation>
    </message>
    <message>
        <source>the Wayland socket path %1 is too long</source>
        <translation>der Pfad %1 des Wayland-Sockets ist zu lang</translation>
    </message>
    <message>
        <source>no Wayland compositor answers at %1</source>
        <translation>unter %1 antwortet kein Wayland-Compositor</translation>
    </message>
    <message>
        <source>no window system to try</source>
        <translation>kein Fenstersystem zum Ausprobieren</translation>
    </message>
    <message>
        <source>the X display %1 has a screen %2 bits deep, on which Qt cannot paint (it needs true colour of 15 bits or more)</source>
        <translation>die X-Anzeige %1 hat einen Bildschirm mit %2 Bit Farbtiefe, auf dem Qt nicht zeichnen kann (es braucht Echtfarben mit 15 Bit oder mehr)</translation>
    </message>
    <message>
        <source>the program runs in a window station without a desktop (as a service?)</source>
        <translation>das Programm läuft in einer Window Station ohne Desktop (als Dienst?)</translation>
    </message>
    <message>
        <source>Qt has no platform plugin %1</source>
        <translation>Qt hat kein Plattform-Plugin %1</translation>
    </message>
    <message>
        <source>Qt has no platform plugin %1; it has %2</source>
        <translation>Qt hat kein Plattform-Plugin %1; vorhanden sind %2</translation>
    </message>
    <message>
        <source>no display: Qt&apos;s platform plugin %1 could not start. It needs a desktop session, or ssh -X.</source>
        <translation>keine Anzeige: Das Plattform-Plugin %1 von Qt konnte nicht starten. Das Programm braucht eine Desktop-Sitzung oder ssh -X.</translation>
    </message>
    <message>
        <source>Qt could not start: %1</source>
        <translation>Qt konnte nicht starten: %1</translation>
    </message>
</context>
<context>
    <name>Error</name>
    <message>
        <source>Invalid floating point operation</source>
        <translation>Ungültige Gleitkommaoperation</translation>
    </message>
    <message>
        <source>Floating point division by zero</source>
        <translation>Gleitkommadivision durch null</translation>
    </message>
    <message>
        <source>Floating point overflow</source>
        <translation>Gleitkommaüberlauf</translation>
    </message>
    <message>
        <source>Unknown exception</source>
        <translation>Unbekannter Fehler</translation>
    </message>
</context>
<context>
    <name>ErrorBox</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>Events</name>
    <message>
        <source>tick %1 %2: before %3; after %4</source>
        <translation>Takt %1 %2: davor %3; danach %4</translation>
    </message>
    <message>
        <source>Tick %1 %2, just before:</source>
        <translation>Takt %1 %2, kurz davor:</translation>
    </message>
    <message>
        <source>Just after:</source>
        <translation>Kurz danach:</translation>
    </message>
</context>
<context>
    <name>FieldDescription</name>
    <message>
        <source>%1 to %2 %3</source>
        <translation>%1 bis %2 %3</translation>
    </message>
    <message>
        <source>Running.</source>
        <translation>Läuft.</translation>
    </message>
    <message>
        <source>Paused.</source>
        <translation>Angehalten.</translation>
    </message>
    <message>
        <source>Idle.</source>
        <translation>Bereit.</translation>
    </message>
    <message>
        <source>No balls on the field</source>
        <translation>Keine Kugeln auf dem Feld</translation>
    </message>
    <message>
        <source>Ball %1 at %2, %3, moving %4, %5 per tick</source>
        <translation>Kugel %1 bei x %2, y %3, Geschwindigkeit x %4, y %5 Pixel pro Takt</translation>
    </message>
    <message>
        <source>ball %1 at %2, %3, moving %4, %5 per tick</source>
        <translation>Kugel %1 bei x %2, y %3, Geschwindigkeit x %4, y %5 Pixel pro Takt</translation>
    </message>
    <message>
        <source>Running, %1 times slower.</source>
        <translation>Läuft, %1-mal langsamer.</translation>
    </message>
</context>
<context>
    <name>NoScript</name>
    <message>
        <source>This page needs JavaScript.</source>
        <translation>Diese Seite braucht JavaScript.</translation>
    </message>
</context>
<context>
    <name>NoWebAssembly</name>
    <message>
        <source>This page needs a browser of 2023 or later, with WebAssembly turned on.</source>
        <translation>Diese Seite braucht einen Browser von 2023 oder später, mit eingeschaltetem WebAssembly.</translation>
    </message>
</context>
<context>
    <name>Page</name>
    <message>
        <source>Download this run&apos;s record (%1)</source>
        <translation>Aufzeichnung dieses Laufs herunterladen (%1)</translation>
    </message>
    <message>
        <source>Download the field as a picture (%1)</source>
        <translation>Das Feld als Bild herunterladen (%1)</translation>
    </message>
    <message>
        <source>Link to this scene</source>
        <translation>Link zu dieser Szene</translation>
    </message>
    <message>
        <source>Keys: after Stop, &quot;.&quot; steps one tick forward and &quot;,&quot; one tick back; &quot;m&quot; switches the sound on and off (not in a spin edit). The field&apos;s tooltip shows the numbers below.</source>
        <translation>Tasten: nach Stop geht „.“ einen Takt vor und „,“ einen Takt zurück; „m“ schaltet den Ton ein und aus (nicht in einem Eingabefeld). Der Tooltip des Felds zeigt die Zahlen darunter.</translation>
    </message>
    <message>
        <source>this browser has no Web Audio</source>
        <translation>dieser Browser hat kein Web Audio</translation>
    </message>
    <message>
        <source>the browser&apos;s audio output did not start</source>
        <translation>die Tonausgabe des Browsers ist nicht angelaufen</translation>
    </message>
</context>
<context>
    <name>Picture</name>
    <message>
        <source>The picture %1 cannot be written (%2).</source>
        <translation>Das Bild %1 lässt sich nicht schreiben (%2).</translation>
    </message>
    <message>
        <source>The field is saved in %1.</source>
        <translation>Das Feld ist in %1 gespeichert.</translation>
    </message>
    <message>
        <source>give it once: one name takes every picture</source>
        <translation>nur einmal angeben: ein Name nimmt jedes Bild auf</translation>
    </message>
    <message>
        <source>Ball %1 at the start: x %2, y %3, vx %4, vy %5, r %6</source>
        <translation>Kugel %1 am Start: x %2, y %3, vx %4, vy %5, r %6</translation>
    </message>
    <message>
        <source>After tick %1</source>
        <translation>Nach Takt %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; ends in neither .png nor .svg</source>
        <translation>„%1“ endet weder auf .png noch auf .svg</translation>
    </message>
</context>
<context>
    <name>Record</name>
    <message>
        <source>the disk is full</source>
        <translation>der Datenträger ist voll</translation>
    </message>
    <message>
        <source>the disk quota is used up</source>
        <translation>das Speicherkontingent ist aufgebraucht</translation>
    </message>
    <message>
        <source>the file is too large</source>
        <translation>die Datei ist zu groß</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>keine Berechtigung</translation>
    </message>
    <message>
        <source>the file system is read-only</source>
        <translation>das Dateisystem ist schreibgeschützt</translation>
    </message>
    <message>
        <source>the folder does not exist</source>
        <translation>der Ordner existiert nicht</translation>
    </message>
    <message>
        <source>a part of the path is not a folder</source>
        <translation>ein Teil des Pfads ist kein Ordner</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>das ist ein Ordner</translation>
    </message>
    <message>
        <source>the device reported an error</source>
        <translation>das Gerät meldet einen Fehler</translation>
    </message>
    <message>
        <source>the file name is empty</source>
        <translation>der Dateiname ist leer</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>The run is not recorded: %1 cannot be written (%2).</source>
        <translation>Der Lauf wird nicht aufgezeichnet: %1 kann nicht geschrieben werden (%2).</translation>
    </message>
    <message>
        <source>The record %1 stopped after tick %2 (%3): it holds the rows up to that tick, and no more. The run goes on.</source>
        <translation>Die Aufzeichnung %1 endet nach Takt %2 (%3): Sie enthält die Zeilen bis zu diesem Takt und keine weiteren. Der Lauf geht weiter.</translation>
    </message>
    <message>
        <source>give it once: one file takes every run</source>
        <translation>nur einmal angeben: eine Datei nimmt jeden Lauf auf</translation>
    </message>
    <message>
        <source>the name is too long</source>
        <translation>der Name ist zu lang</translation>
    </message>
    <message>
        <source>the path has too many symbolic links, or a loop of them</source>
        <translation>der Pfad hat zu viele symbolische Verknüpfungen oder eine Schleife daraus</translation>
    </message>
    <message>
        <source>the device is not there</source>
        <translation>das Gerät ist nicht vorhanden</translation>
    </message>
    <message>
        <source>too many files are open</source>
        <translation>zu viele Dateien sind geöffnet</translation>
    </message>
    <message>
        <source>it is in use</source>
        <translation>sie ist gerade in Gebrauch</translation>
    </message>
    <message>
        <source>it is a program that is running</source>
        <translation>das ist ein laufendes Programm</translation>
    </message>
    <message>
        <source>the name is not allowed there</source>
        <translation>der Name ist dort nicht erlaubt</translation>
    </message>
    <message>
        <source>its reader has gone</source>
        <translation>ihr Leser ist fort</translation>
    </message>
    <message>
        <source>that descriptor is not open</source>
        <translation>dieser Deskriptor ist nicht geöffnet</translation>
    </message>
    <message>
        <source>there is too little memory</source>
        <translation>der Speicher reicht nicht</translation>
    </message>
    <message>
        <source>it is a symbolic link to nothing</source>
        <translation>das ist eine symbolische Verknüpfung ins Leere</translation>
    </message>
    <message>
        <source>it is a disk (a block device)</source>
        <translation>das ist ein Datenträger (ein Blockgerät)</translation>
    </message>
    <message>
        <source>it is a device</source>
        <translation>das ist ein Gerät</translation>
    </message>
    <message>
        <source>it is a socket</source>
        <translation>das ist ein Socket</translation>
    </message>
    <message>
        <source>it is one of the system&apos;s own files (/proc, /sys), which hold no data</source>
        <translation>das ist eine der Dateien des Systems selbst (/proc, /sys), die keine Daten aufnehmen</translation>
    </message>
    <message>
        <source>it is not read as fast as the rows come</source>
        <translation>niemand liest sie so schnell, wie die Zeilen kommen</translation>
    </message>
    <message>
        <source>it is neither a file nor a stream</source>
        <translation>das ist weder eine Datei noch ein Datenstrom</translation>
    </message>
    <message>
        <source>the system&apos;s error %1</source>
        <translation>Fehler %1 des Systems</translation>
    </message>
    <message>
        <source>This run is recorded in %1.</source>
        <translation>Dieser Lauf wird in %1 aufgezeichnet.</translation>
    </message>
</context>
<context>
    <name>Scene</name>
    <message>
        <source>Head-on, equal masses</source>
        <translation>Zentraler Stoß, gleiche Massen</translation>
    </message>
    <message>
        <source>Two equal balls meet head-on at the same speed and fly apart with their speeds exchanged.</source>
        <translation>Zwei gleiche Kugeln stoßen mit gleicher Geschwindigkeit frontal zusammen und fliegen mit vertauschten Geschwindigkeiten auseinander.</translation>
    </message>
    <message>
        <source>Onto a ball at rest</source>
        <translation>Auf eine ruhende Kugel</translation>
    </message>
    <message>
        <source>A ball hits an equal one at rest head-on: it stops, and the other goes on with its velocity.</source>
        <translation>Eine Kugel trifft eine gleiche ruhende zentral: Sie bleibt stehen, und die andere fliegt mit ihrer Geschwindigkeit weiter.</translation>
    </message>
    <message>
        <source>Heavy on light</source>
        <translation>Schwer auf leicht</translation>
    </message>
    <message>
        <source>A heavy ball hits a light one at rest: it goes on almost as fast, and the light one flies off at almost twice its speed.</source>
        <translation>Eine schwere Kugel trifft eine leichte ruhende: Sie fliegt fast so schnell weiter, und die leichte fliegt mit fast doppelter Geschwindigkeit davon.</translation>
    </message>
    <message>
        <source>Light on heavy</source>
        <translation>Leicht auf schwer</translation>
    </message>
    <message>
        <source>A light ball hits a heavy one at rest: it bounces back almost as fast, and the heavy one moves off slowly.</source>
        <translation>Eine leichte Kugel trifft eine schwere ruhende: Sie prallt fast so schnell zurück, und die schwere setzt sich langsam in Bewegung.</translation>
    </message>
    <message>
        <source>Glancing, leaving at 90°</source>
        <translation>Schiefer Stoß, Abflug im rechten Winkel</translation>
    </message>
    <message>
        <source>A ball hits an equal one at rest off-centre: the two leave at a right angle to each other.</source>
        <translation>Eine Kugel trifft eine gleiche ruhende außermittig: Die beiden fliegen im rechten Winkel zueinander davon.</translation>
    </message>
    <message>
        <source>Overtaking</source>
        <translation>Überholen</translation>
    </message>
    <message>
        <source>A fast ball catches up with an equal slow one: they exchange their speeds, and the front one pulls away.</source>
        <translation>Eine schnelle Kugel holt eine gleiche langsame ein: Sie tauschen ihre Geschwindigkeiten, und die vordere zieht davon.</translation>
    </message>
    <message>
        <source>Total momentum zero</source>
        <translation>Gesamtimpuls null</translation>
    </message>
    <message>
        <source>A heavy slow ball and a light fast one meet with equal and opposite momenta: both bounce back at their own speeds.</source>
        <translation>Eine schwere langsame und eine leichte schnelle Kugel treffen sich mit entgegengesetzt gleichen Impulsen: Beide prallen mit ihrer eigenen Geschwindigkeit zurück.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no scene: %2</source>
        <translation>„%1“ ist keine Szene: %2</translation>
    </message>
</context>
<context>
    <name>SimulationForm</name>
    <message>
        <source>Simulation field</source>
        <translation>Simulationsfläche</translation>
    </message>
    <message>
        <source>Start values and run control</source>
        <translation>Startwerte und Ablaufsteuerung</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>Pixel</translation>
    </message>
    <message>
        <source>pixels per tick</source>
        <translation>Pixel pro Takt</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>weiter (continue)</source>
        <translation>weiter</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>ball 1 x position</source>
        <translation>Kugel 1, x-Position</translation>
    </message>
    <message>
        <source>ball 1 y position</source>
        <translation>Kugel 1, y-Position</translation>
    </message>
    <message>
        <source>ball 1 x velocity</source>
        <translation>Kugel 1, x-Geschwindigkeit</translation>
    </message>
    <message>
        <source>ball 1 y velocity</source>
        <translation>Kugel 1, y-Geschwindigkeit</translation>
    </message>
    <message>
        <source>ball 1 radius</source>
        <translation>Kugel 1, Radius</translation>
    </message>
    <message>
        <source>ball 2 x position</source>
        <translation>Kugel 2, x-Position</translation>
    </message>
    <message>
        <source>ball 2 y position</source>
        <translation>Kugel 2, y-Position</translation>
    </message>
    <message>
        <source>ball 2 x velocity</source>
        <translation>Kugel 2, x-Geschwindigkeit</translation>
    </message>
    <message>
        <source>ball 2 y velocity</source>
        <translation>Kugel 2, y-Geschwindigkeit</translation>
    </message>
    <message>
        <source>ball 2 radius</source>
        <translation>Kugel 2, Radius</translation>
    </message>
</context>
<context>
    <name>Sound</name>
    <message>
        <source>no sound output device</source>
        <translation>kein Gerät zur Tonausgabe</translation>
    </message>
    <message>
        <source>the sound output went away</source>
        <translation>die Tonausgabe ist weggefallen</translation>
    </message>
    <message>
        <source>the PulseAudio client library (libpulse.so.0) is not installed</source>
        <translation>die PulseAudio-Client-Bibliothek (libpulse.so.0) ist nicht installiert</translation>
    </message>
    <message>
        <source>no sound server (%1)</source>
        <translation>kein Soundserver (%1)</translation>
    </message>
    <message>
        <source>the sound server went away (%1)</source>
        <translation>der Soundserver ist nicht mehr da (%1)</translation>
    </message>
</context>
</TS>
