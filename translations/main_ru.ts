<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>main</name>
    <message>
        <source>Software configurator (version from 01.2023)</source>
        <translation>Программный конфигуратор (версия от 01.2023)</translation>
    </message>
</context>
</TS>
