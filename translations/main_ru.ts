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
