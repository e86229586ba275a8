<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>AppCore</name>
    <message>
        <source>Cannot read the firmware file: %1</source>
        <translation>Не удаётся прочитать файл прошивки: %1</translation>
    </message>
    <message>
        <source>The encryption key must have 16 characters.</source>
        <translation>Ключ шифрования должен состоять из 16 символов.</translation>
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
    <name>ProjectDocument</name>
    <message>
        <source>The file is not valid JSON (%1 at byte %2).</source>
        <translation>Файл не является корректным JSON (%1, байт %2).</translation>
    </message>
    <message>
        <source>The file is JSON but not a project: its root is not an object.</source>
        <translation>Файл в формате JSON, но это не проект: его корень не объект.</translation>
    </message>
    <message>
        <source>The file names the same member twice in one object (at byte %1).</source>
        <translation>В файле один объект дважды называет один и тот же элемент (байт %1).</translation>
    </message>
</context>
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
    <message>
        <source>about %1 min left</source>
        <translation>осталось около %1 мин</translation>
    </message>
    <message>
        <source>about %1 s left</source>
        <translation>осталось около %1 с</translation>
    </message>
    <message>
        <source>Nothing to upload: generate the encrypted firmware first.</source>
        <translation>Нечего загружать: сначала создайте зашифрованную прошивку.</translation>
    </message>
    <message>
        <source>The firmware was sent: %1 chunks.</source>
        <translation>Прошивка отправлена: блоков — %1.</translation>
    </message>
    <message>
        <source>Choose a network card, then upload again: the encrypted firmware is kept.</source>
        <translation>Выберите сетевую карту и загрузите снова: зашифрованная прошивка сохранена.</translation>
    </message>
    <message>
        <source>Nothing was sent: &quot;%1&quot; is not a station of the project. Generate the encrypted firmware again before the next upload.</source>
        <translation>Ничего не отправлено: «%1» — не станция проекта. Перед следующей загрузкой снова создайте зашифрованную прошивку.</translation>
    </message>
    <message>
        <source>The upload did not complete (see the log).</source>
        <translation>Загрузка не завершена (см. журнал).</translation>
    </message>
    <message>
        <source>Another firmware window has made an encrypted image since: generate again before uploading.</source>
        <translation>С тех пор другое окно прошивки создало свой зашифрованный образ: перед загрузкой создайте прошивку снова.</translation>
    </message>
    <message>
        <source>The encrypted firmware was not made: %1</source>
        <translation>Зашифрованная прошивка не создана: %1</translation>
    </message>
    <message>
        <source>Chunk %1 of %2</source>
        <translation>Блок %1 из %2</translation>
    </message>
    <message>
        <source>Chunk %1 of %2, %3</source>
        <translation>Блок %1 из %2, %3</translation>
    </message>
    <message>
        <source>Select firmware file</source>
        <translation>Выберите файл прошивки</translation>
    </message>
    <message>
        <source>Firmware file (* .bin)</source>
        <translation>Файл прошивки (* .bin)</translation>
    </message>
    <message>
        <source>Load firmware file</source>
        <translation>Открыть файл прошивки</translation>
    </message>
    <message>
        <source>Path to the firmware file:</source>
        <translation>Путь к файлу прошивки:</translation>
    </message>
    <message>
        <source>Encryption Key (AES 128):</source>
        <translation>Ключ шифрования (AES 128):</translation>
    </message>
    <message>
        <source>Hide key</source>
        <translation>Скрыть ключ</translation>
    </message>
    <message>
        <source>Show key</source>
        <translation>Показать ключ</translation>
    </message>
    <message>
        <source>Generate Encrypted Firmware</source>
        <translation>Создать зашифрованную прошивку</translation>
    </message>
    <message>
        <source>Size of encrypted firmware:</source>
        <translation>Размер зашифрованной прошивки:</translation>
    </message>
    <message>
        <source>MD5:</source>
        <translation>MD5:</translation>
    </message>
    <message>
        <source>Time and date the firmware was created:</source>
        <translation>Дата и время создания прошивки:</translation>
    </message>
    <message>
        <source>The path to the file with encrypted firmware:</source>
        <translation>Путь к файлу зашифрованной прошивки:</translation>
    </message>
    <message>
        <source>Upload firmware</source>
        <translation>Загрузить прошивку</translation>
    </message>
    <message>
        <source>Station ID for configuration</source>
        <translation>ID станции для загрузки</translation>
    </message>
    <message>
        <source>Send to everyone</source>
        <translation>Отправить всем</translation>
    </message>
    <message>
        <source>Stations take the firmware by the last three digits of their number: every station whose number ends in %1 will take this image.</source>
        <translation>Станции принимают прошивку по последним трём цифрам номера: этот образ примет каждая станция, номер которой оканчивается на %1.</translation>
    </message>
</context>
<context>
    <name>groups</name>
    <message>
        <source>Group call</source>
        <translation>Групповой вызов</translation>
    </message>
    <message>
        <source>Identifier</source>
        <translation>Идентификатор</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Group calls</source>
        <translation>Групповые вызовы</translation>
    </message>
    <message>
        <source>Group Call Overview</source>
        <translation>Список групп</translation>
    </message>
    <message>
        <source>Members</source>
        <translation>Участники</translation>
    </message>
    <message>
        <source>Participants Included</source>
        <translation>Включённые участники</translation>
    </message>
    <message>
        <source>&lt;-- Add</source>
        <translation>&lt;-- Добавить</translation>
    </message>
    <message>
        <source>--&gt; Delete</source>
        <translation>--&gt; Удалить</translation>
    </message>
    <message>
        <source>Possible participants</source>
        <translation>Возможные участники</translation>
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
    <message>
        <source>No network card was found.</source>
        <translation>Сетевые карты не найдены.</translation>
    </message>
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
    <name>programmer_window</name>
    <message>
        <source>Programmer</source>
        <translation>Программатор</translation>
    </message>
    <message>
        <source>Choose a network card, then read again.</source>
        <translation>Выберите сетевую карту и прочитайте снова.</translation>
    </message>
    <message>
        <source>The stations were asked to report.</source>
        <translation>Станциям отправлен запрос состояния.</translation>
    </message>
    <message>
        <source>Tick the stations first.</source>
        <translation>Сначала отметьте станции.</translation>
    </message>
    <message>
        <source>Choose a network card, then send again.</source>
        <translation>Выберите сетевую карту и отправьте снова.</translation>
    </message>
    <message>
        <source>Not written to %1: the configuration cannot be built (see the log; &quot;Check project&quot; lists the errors).</source>
        <translation>Не записано в %1: конфигурацию нельзя составить (см. журнал; ошибки покажет «Проверить проект»).</translation>
    </message>
    <message>
        <source>Read configuration</source>
        <translation>Прочитать конфигурацию</translation>
    </message>
    <message>
        <source>Write configuration</source>
        <translation>Записать конфигурацию</translation>
    </message>
    <message>
        <source>Writing the configuration of %1 (%2 of %3)…</source>
        <translation>Запись конфигурации %1 (%2 из %3)…</translation>
    </message>
    <message>
        <source>The configuration was sent to %1 stations.</source>
        <translation>Конфигурация отправлена станциям: %1.</translation>
    </message>
    <message>
        <source>Delete configuration</source>
        <translation>Удалить конфигурацию</translation>
    </message>
    <message>
        <source>Deleting the configuration of %1 (%2 of %3)…</source>
        <translation>Удаление конфигурации %1 (%2 из %3)…</translation>
    </message>
    <message>
        <source>The deletion was sent to %1 stations.</source>
        <translation>Команда удаления отправлена станциям: %1.</translation>
    </message>
    <message>
        <source>Reboot</source>
        <translation>Перезагрузить</translation>
    </message>
    <message>
        <source>Rebooting %1 (%2 of %3)…</source>
        <translation>Перезагрузка %1 (%2 из %3)…</translation>
    </message>
    <message>
        <source>The reboot was sent to %1 stations.</source>
        <translation>Команда перезагрузки отправлена станциям: %1.</translation>
    </message>
    <message>
        <source>Device number</source>
        <translation>Номер устройства</translation>
    </message>
    <message>
        <source>Device name</source>
        <translation>Имя устройства</translation>
    </message>
    <message>
        <source>Firmware version</source>
        <translation>Версия прошивки</translation>
    </message>
    <message>
        <source>Firmware name</source>
        <translation>Имя прошивки</translation>
    </message>
    <message>
        <source>%1 frame %2 of %3</source>
        <translation>%1 кадр %2 из %3</translation>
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
<context>
    <name>update_rs232</name>
    <message>
        <source>Download configuration via RS232</source>
        <translation>Загрузка конфигурации по RS232</translation>
    </message>
    <message>
        <source>Open port: </source>
        <translation>Открытый порт: </translation>
    </message>
    <message>
        <source>Open port:</source>
        <translation>Открытый порт:</translation>
    </message>
    <message>
        <source>Enter or choose the station to configure.</source>
        <translation>Введите или выберите станцию для настройки.</translation>
    </message>
    <message>
        <source>The project contains errors: nothing was sent. &quot;Check project&quot; (F3) lists them.</source>
        <translation>Проект содержит ошибки: ничего не отправлено. Их покажет «Проверить проект» (F3).</translation>
    </message>
    <message>
        <source>Open a port first: nothing was sent.</source>
        <translation>Сначала откройте порт: ничего не отправлено.</translation>
    </message>
    <message>
        <source>Nothing was sent: the configuration of this station cannot be built (see the log).</source>
        <translation>Ничего не отправлено: конфигурацию этой станции нельзя составить (см. журнал).</translation>
    </message>
    <message>
        <source>The port %1 cannot be opened: %2</source>
        <translation>Не удаётся открыть порт %1: %2</translation>
    </message>
    <message>
        <source>Sending frame %1 of %2</source>
        <translation>Отправка кадра %1 из %2</translation>
    </message>
    <message>
        <source>Waiting for the station&apos;s answer…</source>
        <translation>Ожидание ответа станции…</translation>
    </message>
    <message>
        <source>The station confirmed the configuration.</source>
        <translation>Станция подтвердила конфигурацию.</translation>
    </message>
    <message>
        <source>No confirmation came from the station.</source>
        <translation>Станция не подтвердила конфигурацию.</translation>
    </message>
    <message>
        <source>Choosing ttyUSBx/COMx port</source>
        <translation>Выбор порта ttyUSBx/COMx</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Скорость</translation>
    </message>
    <message>
        <source>Open port</source>
        <translation>Открыть порт</translation>
    </message>
    <message>
        <source>Close port</source>
        <translation>Закрыть порт</translation>
    </message>
    <message>
        <source>* 8 data bits, no flow control, no parity bit, two-way data transfer, 1 stop bit, the structure is speed-8-N-1</source>
        <translation>* 8 бит данных, без управления потоком, без бита чётности, двусторонняя передача, 1 стоповый бит, структура: скорость-8-N-1</translation>
    </message>
    <message>
        <source>Station ID for configuration</source>
        <translation>ID станции для настройки</translation>
    </message>
    <message>
        <source>Send configuration</source>
        <translation>Отправить конфигурацию</translation>
    </message>
</context>
<context>
    <name>verification</name>
    <message>
        <source>Verification</source>
        <translation>Проверка</translation>
    </message>
    <message>
        <source>The project does not contain errors</source>
        <translation>Проект не содержит ошибок</translation>
    </message>
    <message>
        <source>Something went wrong</source>
        <translation>Обнаружена ошибка</translation>
    </message>
    <message>
        <source>name identifier for stations</source>
        <translation>идентификатор станции</translation>
    </message>
    <message>
        <source>name identifier for groups</source>
        <translation>идентификатор группы</translation>
    </message>
    <message>
        <source>name for stations</source>
        <translation>имя станции</translation>
    </message>
    <message>
        <source>type of assignment</source>
        <translation>тип назначения</translation>
    </message>
    <message>
        <source>the key id is invalid</source>
        <translation>недопустимый ID</translation>
    </message>
    <message>
        <source>IP is not valid</source>
        <translation>недопустимый IP-адрес</translation>
    </message>
    <message>
        <source>mask is not valid</source>
        <translation>недопустимая маска сети</translation>
    </message>
    <message>
        <source>gateway is not valid</source>
        <translation>недопустимый шлюз</translation>
    </message>
    <message>
        <source>this key number is not valid</source>
        <translation>недопустимый номер клавиши</translation>
    </message>
    <message>
        <source>function for keys</source>
        <translation>функция клавиши</translation>
    </message>
    <message>
        <source>CID ID for stations</source>
        <translation>CID ID станции</translation>
    </message>
    <message>
        <source>a mode of this key is not valid</source>
        <translation>недопустимый режим клавиши</translation>
    </message>
    <message>
        <source>a priority of this key is not valid</source>
        <translation>недопустимый приоритет клавиши</translation>
    </message>
</context>
</TS>
