<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>change_window</name>
    <message>
        <source>Сhanges</source>
        <translation>Изменения</translation>
    </message>
    <message>
        <source>The project contains changes</source>
        <translation>Проект содержит изменения</translation>
    </message>
    <message>
        <source>Save as...</source>
        <translation>Сохранить как...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Save configuration</source>
        <translation>Сохранить конфигурацию</translation>
    </message>
</context>
<context>
    <name>firmware</name>
    <message>
        <source>Software Update</source>
        <translation>Обновление ПО</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Software configurator (version from 01.2023)</source>
        <translation>Программный конфигуратор (версия от 01.2023)</translation>
    </message>
    <message>
        <source>The project could not be loaded</source>
        <translation>Не удалось загрузить проект</translation>
    </message>
    <message>
        <source>The project could not be saved</source>
        <translation>Не удалось сохранить проект</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>прошивка</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>конфигурация</translation>
    </message>
</context>
<context>
    <name>main_menu</name>
    <message>
        <source>Load configuration</source>
        <translation>Загрузить конфигурацию</translation>
    </message>
    <message>
        <source>Save configuration</source>
        <translation>Сохранить конфигурацию</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Файл</translation>
    </message>
    <message>
        <source>New project</source>
        <translation>Новый проект</translation>
    </message>
    <message>
        <source>Load project</source>
        <translation>Открыть проект</translation>
    </message>
    <message>
        <source>Save project</source>
        <translation>Сохранить проект</translation>
    </message>
    <message>
        <source>Save project as</source>
        <translation>Сохранить проект как</translation>
    </message>
    <message>
        <source>Recent projects</source>
        <translation>Последние проекты</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Сеть</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>&amp;Instruments</source>
        <translation>&amp;Инструменты</translation>
    </message>
    <message>
        <source>Check project</source>
        <translation>Проверить проект</translation>
    </message>
    <message>
        <source>Check device</source>
        <translation>Проверить устройство</translation>
    </message>
    <message>
        <source>RS232</source>
        <translation>RS232</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>Прошивка</translation>
    </message>
    <message>
        <source>Programmer</source>
        <translation>Программатор</translation>
    </message>
    <message>
        <source>&amp;Languages</source>
        <translation>&amp;Языки</translation>
    </message>
    <message>
        <source>Russian</source>
        <translation>Русский</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Английский</translation>
    </message>
    <message>
        <source>&amp;About the program</source>
        <translation>&amp;О программе</translation>
    </message>
    <message>
        <source>Software &quot;Configurator&quot; for digital system
multifunctional dispatch communication
and alerts Orvesta</source>
        <translation>ПО «Конфигуратор» для цифровой системы
многофункциональной диспетчерской
связи и оповещения Orvesta</translation>
    </message>
    <message>
        <source>Zelmar LLC</source>
        <translation>ООО «Зелмар»</translation>
    </message>
    <message>
        <source>Phone: </source>
        <translation>Телефон: </translation>
    </message>
    <message>
        <source>Version: </source>
        <translation>Версия: </translation>
    </message>
</context>
<context>
    <name>message_window</name>
    <message>
        <source>Project file</source>
        <translation>Файл проекта</translation>
    </message>
    <message>
        <source>File: </source>
        <translation>Файл: </translation>
    </message>
    <message>
        <source>Reason: </source>
        <translation>Причина: </translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>ОК</translation>
    </message>
</context>
<context>
    <name>network</name>
    <message>
        <source>Network</source>
        <translation>Сеть</translation>
    </message>
</context>
<context>
    <name>programmer_window</name>
    <message>
        <source>Programmer</source>
        <translation>Программатор</translation>
    </message>
</context>
<context>
    <name>status_window</name>
    <message>
        <source>Status window</source>
        <translation>Окно состояния</translation>
    </message>
    <message>
        <source>Uploaded </source>
        <translation>Загружена </translation>
    </message>
</context>
<context>
    <name>update_rs232</name>
    <message>
        <source>Download configuration via RS232</source>
        <translation>Загрузка конфигурации по RS232</translation>
    </message>
</context>
<context>
    <name>verification</name>
    <message>
        <source>Verification</source>
        <translation>Проверка</translation>
    </message>
</context>
</TS>
