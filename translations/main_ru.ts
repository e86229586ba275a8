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
<context>
    <name>AssignmentPicker</name>
    <message>
        <source>Ok</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>assignment_list</name>
    <message>
        <source>List of Appointments</source>
        <translation>Список назначений</translation>
    </message>
</context>
<context>
    <name>assignment_list_firmware</name>
    <message>
        <source>List of Appointments Firmware</source>
        <translation>Список назначений: прошивка</translation>
    </message>
</context>
<context>
    <name>assignment_list_rs232</name>
    <message>
        <source>List of Appointments RS232</source>
        <translation>Список назначений: RS232</translation>
    </message>
</context>
<context>
    <name>subscriber</name>
    <message>
        <source>Direct connection: duplex</source>
        <translation>Прямая связь: дуплекс</translation>
    </message>
    <message>
        <source>Group communication</source>
        <translation>Групповая связь</translation>
    </message>
    <message>
        <source>Circular bond</source>
        <translation>Циркулярная связь</translation>
    </message>
    <message>
        <source>Conference call</source>
        <translation>Конференц-связь</translation>
    </message>
    <message>
        <source>Telephone communications</source>
        <translation>Телефонная связь</translation>
    </message>
    <message>
        <source>Direct connection: simplex</source>
        <translation>Прямая связь: симплекс</translation>
    </message>
    <message>
        <source>Hung up</source>
        <translation>Отбой</translation>
    </message>
    <message>
        <source>Key block</source>
        <translation>Клавиша</translation>
    </message>
    <message>
        <source>Key Name</source>
        <translation>Название клавиши</translation>
    </message>
    <message>
        <source>Key function</source>
        <translation>Функция клавиши</translation>
    </message>
    <message>
        <source>Appointment</source>
        <translation>Назначение</translation>
    </message>
    <message>
        <source>Station information</source>
        <translation>Информация о станции</translation>
    </message>
    <message>
        <source>Station Number:</source>
        <translation>Номер станции:</translation>
    </message>
    <message>
        <source>Station Name:</source>
        <translation>Имя станции:</translation>
    </message>
    <message>
        <source>IP address:</source>
        <translation>IP-адрес:</translation>
    </message>
    <message>
        <source>Network mask:</source>
        <translation>Маска сети:</translation>
    </message>
    <message>
        <source>Gateway:</source>
        <translation>Шлюз:</translation>
    </message>
    <message>
        <source>Key information</source>
        <translation>Информация о клавише</translation>
    </message>
    <message>
        <source>Key Mode:</source>
        <translation>Режим клавиши:</translation>
    </message>
    <message>
        <source>fixation</source>
        <translation>с фиксацией</translation>
    </message>
    <message>
        <source>no fixation</source>
        <translation>без фиксации</translation>
    </message>
    <message>
        <source>Key Priority:</source>
        <translation>Приоритет клавиши:</translation>
    </message>
</context>
<context>
    <name>subscriber_navigation</name>
    <message>
        <source>Add device</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>KVT16</source>
        <translation>KVT16</translation>
    </message>
    <message>
        <source>KVT16N</source>
        <translation>KVT16N</translation>
    </message>
    <message>
        <source>KVT32</source>
        <translation>KVT32</translation>
    </message>
    <message>
        <source>Remove device</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Groups</source>
        <translation>Группы</translation>
    </message>
</context>
<context>
    <name>subscriber_window</name>
    <message>
        <source>Key function</source>
        <translation>Функция клавиши</translation>
    </message>
    <message>
        <source>Direct connection: duplex</source>
        <translation>Прямая связь: дуплекс</translation>
    </message>
    <message>
        <source>Direct connection: simplex</source>
        <translation>Прямая связь: симплекс</translation>
    </message>
    <message>
        <source>Group communication</source>
        <translation>Групповая связь</translation>
    </message>
    <message>
        <source>Circular bond</source>
        <translation>Циркулярная связь</translation>
    </message>
    <message>
        <source>Conference call</source>
        <translation>Конференц-связь</translation>
    </message>
    <message>
        <source>Telephone communications</source>
        <translation>Телефонная связь</translation>
    </message>
    <message>
        <source>Hang up</source>
        <translation>Положить трубку</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>ОК</translation>
    </message>
</context>
</TS>
