<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>AddressRange</name>
    <message numerus="yes">
        <source>%n stations from %1 would end at %2, beyond the network %3, whose last station address is %4.</source>
        <translation>
            <numerusform>%n station from %1 would end at %2, beyond the network %3, whose last station address is %4.</numerusform>
            <numerusform>%n stations from %1 would end at %2, beyond the network %3, whose last station address is %4.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Taken as well: %n more of the addresses.</source>
        <translation>
            <numerusform>Taken as well: %n more of the addresses.</numerusform>
            <numerusform>Taken as well: %n more of the addresses.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>AppCore</name>
    <message numerus="yes">
        <source>The key needs exactly 16 characters; it has %n.</source>
        <translation>
            <numerusform>The key needs exactly 16 characters; it has %n.</numerusform>
            <numerusform>The key needs exactly 16 characters; it has %n.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message numerus="yes">
        <source>%n stations, one datagram each: %1 s</source>
        <translation>
            <numerusform>%n station, one datagram: %1 s</numerusform>
            <numerusform>%n stations, one datagram each: %1 s</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n findings</source>
        <translation>
            <numerusform>%n finding</numerusform>
            <numerusform>%n findings</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n frames of %1 bytes, each sent twice: %2</source>
        <translation>
            <numerusform>%n frame of %1 bytes, sent twice: %2</numerusform>
            <numerusform>%n frames of %1 bytes, each sent twice: %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n stations: %1 datagrams, %2 of sending, and up to %3 more waiting for the acknowledgements</source>
        <translation>
            <numerusform>%n station: %1 datagrams, %2 of sending, and up to %3 more waiting for the acknowledgement</numerusform>
            <numerusform>%n stations: %1 datagrams, %2 of sending, and up to %3 more waiting for the acknowledgements</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n more report(s) of stations not in the project left out (at most %1 such stations are listed)</source>
        <translation>
            <numerusform>%n more report of stations not in the project left out (at most %1 such stations are listed)</numerusform>
            <numerusform>%n more reports of stations not in the project left out (at most %1 such stations are listed)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n conflicts: the merged project %1 keeps ours for them; they are listed in %2</source>
        <translation>
            <numerusform>%n conflict: the merged project %1 keeps ours for it; it is listed in %2</numerusform>
            <numerusform>%n conflicts: the merged project %1 keeps ours for them; they are listed in %2</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CommissioningReport</name>
    <message numerus="yes">
        <source>The project check found %n problem(s).</source>
        <translation>
            <numerusform>The project check found %n problem.</numerusform>
            <numerusform>The project check found %n problems.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n project station(s) did not answer: </source>
        <translation>
            <numerusform>%n project station did not answer: </numerusform>
            <numerusform>%n project stations did not answer: </numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n older event(s) of the journal are left out.</source>
        <translation>
            <numerusform>%n older event of the journal is left out.</numerusform>
            <numerusform>%n older events of the journal are left out.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FileAccess</name>
    <message numerus="yes">
        <source>%n GiB</source>
        <translation>
            <numerusform>%n GiB</numerusform>
            <numerusform>%n GiB</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n MiB</source>
        <translation>
            <numerusform>%n MiB</numerusform>
            <numerusform>%n MiB</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n KiB</source>
        <translation>
            <numerusform>%n KiB</numerusform>
            <numerusform>%n KiB</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n B</source>
        <translation>
            <numerusform>%n B</numerusform>
            <numerusform>%n B</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Findings</name>
    <message numerus="yes">
        <source>Same number as &quot;%1&quot; and %n more</source>
        <translation>
            <numerusform>Same number as &quot;%1&quot; and %n more</numerusform>
            <numerusform>Same number as &quot;%1&quot; and %n more</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Same address as %1 and %n more</source>
        <translation>
            <numerusform>Same address as %1 and %n more</numerusform>
            <numerusform>Same address as %1 and %n more</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Same name as %1 and %n more</source>
        <translation>
            <numerusform>Same name as %1 and %n more</numerusform>
            <numerusform>Same name as %1 and %n more</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>JobIndicator</name>
    <message numerus="yes">
        <source>Station reports: %n new</source>
        <translation>
            <numerusform>Station reports: %n new</numerusform>
            <numerusform>Station reports: %n new</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>JobQueue</name>
    <message numerus="yes">
        <source>Writing the configuration of %Ln station(s)</source>
        <translation>
            <numerusform>Writing the configuration of %Ln station</numerusform>
            <numerusform>Writing the configuration of %Ln stations</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Deleting the configuration of %Ln station(s)</source>
        <translation>
            <numerusform>Deleting the configuration of %Ln station</numerusform>
            <numerusform>Deleting the configuration of %Ln stations</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Rebooting %Ln station(s)</source>
        <translation>
            <numerusform>Rebooting %Ln station</numerusform>
            <numerusform>Rebooting %Ln stations</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>all %Ln frame(s) written, waiting for the station&apos;s answer</source>
        <translation>
            <numerusform>all %Ln frame written, waiting for the station&apos;s answer</numerusform>
            <numerusform>all %Ln frames written, waiting for the station&apos;s answer</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>about %Ln h left</source>
        <translation>
            <numerusform>about %Ln h left</numerusform>
            <numerusform>about %Ln h left</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>about %Ln min left</source>
        <translation>
            <numerusform>about %Ln min left</numerusform>
            <numerusform>about %Ln min left</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>about %Ln s left</source>
        <translation>
            <numerusform>about %Ln s left</numerusform>
            <numerusform>about %Ln s left</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The firmware was sent: %Ln chunk(s).</source>
        <translation>
            <numerusform>The firmware was sent: %Ln chunk.</numerusform>
            <numerusform>The firmware was sent: %Ln chunks.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The reboot was sent to %Ln station(s).</source>
        <translation>
            <numerusform>The reboot was sent to %Ln station.</numerusform>
            <numerusform>The reboot was sent to %Ln stations.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The deletion was sent to %Ln station(s).</source>
        <translation>
            <numerusform>The deletion was sent to %Ln station.</numerusform>
            <numerusform>The deletion was sent to %Ln stations.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The configuration was sent to %Ln station(s).</source>
        <translation>
            <numerusform>The configuration was sent to %Ln station.</numerusform>
            <numerusform>The configuration was sent to %Ln stations.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Continue from %1 (%Ln station(s) left)</source>
        <translation>
            <numerusform>Continue from %1 (%Ln station left)</numerusform>
            <numerusform>Continue from %1 (%Ln stations left)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>KeyTableEditor</name>
    <message numerus="yes">
        <source>Function set for %n key(s) of %1.</source>
        <translation>
            <numerusform>Function set for %n key of %1.</numerusform>
            <numerusform>Function set for %n keys of %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Mode set for %n key(s) of %1.</source>
        <translation>
            <numerusform>Mode set for %n key of %1.</numerusform>
            <numerusform>Mode set for %n keys of %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Priority set for %n key(s) of %1.</source>
        <translation>
            <numerusform>Priority set for %n key of %1.</numerusform>
            <numerusform>Priority set for %n keys of %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Assignment set for %n key(s) of %1.</source>
        <translation>
            <numerusform>Assignment set for %n key of %1.</numerusform>
            <numerusform>Assignment set for %n keys of %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n key(s) of %1 filled down, %2 to %3.</source>
        <translation>
            <numerusform>%n key of %1 filled down, %2 to %3.</numerusform>
            <numerusform>%n keys of %1 filled down, %2 to %3.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n key(s) copied</source>
        <translation>
            <numerusform>%n key copied</numerusform>
            <numerusform>%n keys copied</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>to %n station(s).</source>
        <translation>
            <numerusform>to %n station.</numerusform>
            <numerusform>to %n stations.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>KeyTables</name>
    <message numerus="yes">
        <source>Fill down stopped at %1, the end of the range: %n selected key(s) after it kept their assignment.</source>
        <translation>
            <numerusform>Fill down stopped at %1, the end of the range: %n selected key after it kept its assignment.</numerusform>
            <numerusform>Fill down stopped at %1, the end of the range: %n selected keys after it kept their assignment.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ProjectDocument</name>
    <message numerus="yes">
        <source>The template has more than %n keys; it is not read.</source>
        <translation>
            <numerusform>The template has more than %n key; it is not read.</numerusform>
            <numerusform>The template has more than %n keys; it is not read.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ProjectHistory</name>
    <message numerus="yes">
        <source>give addresses to %n stations</source>
        <translation>
            <numerusform>give addresses to %n station</numerusform>
            <numerusform>give addresses to %n stations</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>import %n stations</source>
        <translation>
            <numerusform>import %n station</numerusform>
            <numerusform>import %n stations</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>change %n keys of station %1</source>
        <translation>
            <numerusform>change %n key of station %1</numerusform>
            <numerusform>change %n keys of station %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>fill down %n keys of station %1</source>
        <translation>
            <numerusform>fill down %n key of station %1</numerusform>
            <numerusform>fill down %n keys of station %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>copy the keys of %1 to %n stations</source>
        <translation>
            <numerusform>copy the keys of %1 to %n station</numerusform>
            <numerusform>copy the keys of %1 to %n stations</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>give the key template %1 to %n stations</source>
        <translation>
            <numerusform>give the key template %1 to %n station</numerusform>
            <numerusform>give the key template %1 to %n stations</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>remove %n stations</source>
        <translation>
            <numerusform>remove %n station</numerusform>
            <numerusform>remove %n stations</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>take %n changes from %1</source>
        <translation>
            <numerusform>take %n change from %1</numerusform>
            <numerusform>take %n changes from %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ProjectRevisions</name>
    <message numerus="yes">
        <source>%1, %2, %n keys</source>
        <translation>
            <numerusform>%1, %2, %n key</numerusform>
            <numerusform>%1, %2, %n keys</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1, %n members</source>
        <translation>
            <numerusform>%1, %n member</numerusform>
            <numerusform>%1, %n members</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Receiver</name>
    <message numerus="yes">
        <source>%n datagrams not logged</source>
        <translation>
            <numerusform>%n datagram not logged</numerusform>
            <numerusform>%n datagrams not logged</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Recovery</name>
    <message numerus="yes">
        <source>%n stations changed</source>
        <translation>
            <numerusform>%n station changed</numerusform>
            <numerusform>%n stations changed</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n groups changed</source>
        <translation>
            <numerusform>%n group changed</numerusform>
            <numerusform>%n groups changed</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>RoundResults</name>
    <message numerus="yes">
        <source>%n of them late</source>
        <translation>
            <numerusform>%n of them late</numerusform>
            <numerusform>%n of them late</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n no answer</source>
        <translation>
            <numerusform>%n no answer</numerusform>
            <numerusform>%n no answer</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n sent, not acknowledged</source>
        <translation>
            <numerusform>%n sent, not acknowledged</numerusform>
            <numerusform>%n sent, not acknowledged</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n answered without confirming</source>
        <translation>
            <numerusform>%n answered without confirming</numerusform>
            <numerusform>%n answered without confirming</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n stopped</source>
        <translation>
            <numerusform>%n stopped</numerusform>
            <numerusform>%n stopped</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n failed</source>
        <translation>
            <numerusform>%n failed</numerusform>
            <numerusform>%n failed</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n cannot be built</source>
        <translation>
            <numerusform>%n cannot be built</numerusform>
            <numerusform>%n cannot be built</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n not sent</source>
        <translation>
            <numerusform>%n not sent</numerusform>
            <numerusform>%n not sent</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SiteDiagram</name>
    <message numerus="yes">
        <source>Laying out %n node(s)…</source>
        <translation>
            <numerusform>Laying out %n node…</numerusform>
            <numerusform>Laying out %n nodes…</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n neighbour(s) of %1 folded; click to show them</source>
        <translation>
            <numerusform>%n neighbour of %1 folded; click to show it</numerusform>
            <numerusform>%n neighbours of %1 folded; click to show them</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>+%n more</source>
        <translation>
            <numerusform>+%n more</numerusform>
            <numerusform>+%n more</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Keys %1: %2</source>
        <translation>
            <numerusform>Key %1: %2</numerusform>
            <numerusform>Keys %1: %2</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SiteJournal</name>
    <message numerus="yes">
        <source>After this change every station written so far is out of date (%n station(s))</source>
        <translation>
            <numerusform>After this change every station written so far is out of date (%n station)</numerusform>
            <numerusform>After this change every station written so far is out of date (%n stations)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>StationCsv</name>
    <message numerus="yes">
        <source>Values beyond the header&apos;s columns on this line: %n.</source>
        <translation>
            <numerusform>Values beyond the header&apos;s columns on this line: %n.</numerusform>
            <numerusform>Values beyond the header&apos;s columns on this line: %n.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Keys for this station in the keys file: %n, not %1.</source>
        <translation>
            <numerusform>Keys for this station in the keys file: %n, not %1.</numerusform>
            <numerusform>Keys for this station in the keys file: %n, not %1.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>StationImport</name>
    <message numerus="yes">
        <source>The file has more than %n station lines; it is not read.</source>
        <translation>
            <numerusform>The file has more than %n station line; it is not read.</numerusform>
            <numerusform>The file has more than %n station lines; it is not read.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1: %n time(s) in these stations; the project check reports it as an error.</source>
        <translation>
            <numerusform>%1: %n time in these stations; the project check reports it as an error.</numerusform>
            <numerusform>%1: %n times in these stations; the project check reports it as an error.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1: %n time(s) in these stations; the project check warns of it.</source>
        <translation>
            <numerusform>%1: %n time in these stations; the project check warns of it.</numerusform>
            <numerusform>%1: %n times in these stations; the project check warns of it.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The keys call %n group(s) the project does not have: %1. Make them in the groups editor, or these keys call nowhere.</source>
        <translation>
            <numerusform>The keys call %n group the project does not have: %1. Make it in the groups editor, or these keys call nowhere.</numerusform>
            <numerusform>The keys call %n groups the project does not have: %1. Make them in the groups editor, or these keys call nowhere.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>StationKeyTable</name>
    <message numerus="yes">
        <source>Assignment of the first selected key; the next ones count up (%n key(s)):</source>
        <translation>
            <numerusform>Assignment of the first selected key; the next ones count up (%n key):</numerusform>
            <numerusform>Assignment of the first selected key; the next ones count up (%n keys):</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Assignment of the %n selected key(s):</source>
        <translation>
            <numerusform>Assignment of the %n selected key:</numerusform>
            <numerusform>Assignment of the %n selected keys:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n key(s)</source>
        <translation>
            <numerusform>%n key</numerusform>
            <numerusform>%n keys</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Not in the project (%n of the targets): %1</source>
        <translation>
            <numerusform>Not in the project (%n of the targets): %1</numerusform>
            <numerusform>Not in the project (%n of the targets): %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>StationStates</name>
    <message numerus="yes">
        <source>Continue the write of %1: %n station(s) left</source>
        <translation>
            <numerusform>Continue the write of %1: %n station left</numerusform>
            <numerusform>Continue the write of %1: %n stations left</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Continue the upload of %1: %n station(s) left</source>
        <translation>
            <numerusform>Continue the upload of %1: %n station left</numerusform>
            <numerusform>Continue the upload of %1: %n stations left</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>address_range</name>
    <message numerus="yes">
        <source>Stations to readdress: %n.</source>
        <translation>
            <numerusform>Stations to readdress: %n.</numerusform>
            <numerusform>Stations to readdress: %n.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>compare_window</name>
    <message numerus="yes">
        <source>Changes: %n</source>
        <translation>
            <numerusform>Changes: %n</numerusform>
            <numerusform>Changes: %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in stations and groups: %n.</source>
        <translation>
            <numerusform>in stations and groups: %n.</numerusform>
            <numerusform>in stations and groups: %n.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>firmware</name>
    <message numerus="yes">
        <source>The firmware was sent: %n chunks.</source>
        <translation>
            <numerusform>The firmware was sent: %n chunk.</numerusform>
            <numerusform>The firmware was sent: %n chunks.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n bytes</source>
        <translation>
            <numerusform>%n byte</numerusform>
            <numerusform>%n bytes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Generate again and retry %n stations</source>
        <translation>
            <numerusform>Generate again and retry %n station</numerusform>
            <numerusform>Generate again and retry %n stations</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Retry %n stations</source>
        <translation>
            <numerusform>Retry %n station</numerusform>
            <numerusform>Retry %n stations</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>key_copy</name>
    <message numerus="yes">
        <source>To the %n selected station(s)</source>
        <translation>
            <numerusform>To the %n selected station</numerusform>
            <numerusform>To the %n selected stations</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Keys that change: %n</source>
        <translation>
            <numerusform>Keys that change: %n</numerusform>
            <numerusform>Keys that change: %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>on %n station(s).</source>
        <translation>
            <numerusform>on %n station.</numerusform>
            <numerusform>on %n stations.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n key(s) are not copied: the station has no key of that number.</source>
        <translation>
            <numerusform>%n key is not copied: the station has no key of that number.</numerusform>
            <numerusform>%n keys are not copied: the station has no key of that number.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>programmer_window</name>
    <message numerus="yes">
        <source>Delete the configuration of %n stations?</source>
        <translation>
            <numerusform>Delete the configuration of %n station?</numerusform>
            <numerusform>Delete the configuration of %n stations?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Reboot %n stations?</source>
        <translation>
            <numerusform>Reboot %n station?</numerusform>
            <numerusform>Reboot %n stations?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Not in the project: %n station(s) answered</source>
        <translation>
            <numerusform>Not in the project: %n station answered</numerusform>
            <numerusform>Not in the project: %n stations answered</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n more report(s) of stations not in the project left out (at most %1 are listed)</source>
        <translation>
            <numerusform>%n more report of stations not in the project left out (at most %1 are listed)</numerusform>
            <numerusform>%n more reports of stations not in the project left out (at most %1 are listed)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>site_diagram</name>
    <message numerus="yes">
        <source>%n step(s)</source>
        <translation>
            <numerusform>%n step</numerusform>
            <numerusform>%n steps</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n node(s)</source>
        <translation>
            <numerusform>%n node</numerusform>
            <numerusform>%n nodes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n link(s)</source>
        <translation>
            <numerusform>%n link</numerusform>
            <numerusform>%n links</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>station_export</name>
    <message numerus="yes">
        <source>Stations (%n): </source>
        <translation>
            <numerusform>Stations (%n): </numerusform>
            <numerusform>Stations (%n): </numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Keys (%n): </source>
        <translation>
            <numerusform>Keys (%n): </numerusform>
            <numerusform>Keys (%n): </numerusform>
        </translation>
    </message>
</context>
<context>
    <name>station_import</name>
    <message numerus="yes">
        <source>Imported stations: %n.</source>
        <translation>
            <numerusform>Imported stations: %n.</numerusform>
            <numerusform>Imported stations: %n.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Stations to add: %n</source>
        <translation>
            <numerusform>Stations to add: %n</numerusform>
            <numerusform>Stations to add: %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>with keys: %n.</source>
        <translation>
            <numerusform>with keys: %n.</numerusform>
            <numerusform>with keys: %n.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Lines with problems: %n.</source>
        <translation>
            <numerusform>Lines with problems: %n.</numerusform>
            <numerusform>Lines with problems: %n.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The project check will find %n error(s) in them.</source>
        <translation>
            <numerusform>The project check will find %n error in them.</numerusform>
            <numerusform>The project check will find %n errors in them.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>subscriber_navigation</name>
    <message numerus="yes">
        <source>selected: %n</source>
        <translation>
            <numerusform>selected: %n</numerusform>
            <numerusform>selected: %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Remove %n stations?</source>
        <translation>
            <numerusform>Remove %n station?</numerusform>
            <numerusform>Remove %n stations?</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>verification</name>
    <message numerus="yes">
        <source>errors: %n</source>
        <translation>
            <numerusform>errors: %n</numerusform>
            <numerusform>errors: %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>warnings: %n</source>
        <translation>
            <numerusform>warnings: %n</numerusform>
            <numerusform>warnings: %n</numerusform>
        </translation>
    </message>
</context>
</TS>
