<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>Receiver</name>
    <message>
        <source>Listening for multicasted messages</source>
        <translation>Прослушивание многоадресных сообщений</translation>
    </message>
    <message>
        <source>Received datagram: &quot;%1&quot;</source>
        <translation>Получена датаграмма: &quot;%1&quot;</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Software configurator (version from 01.2023)</source>
        <translation>Программный конфигуратор (версия от 01.2023)</translation>
    </message>
</context>
</TS>
