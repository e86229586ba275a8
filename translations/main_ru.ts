<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>AddressRange</name>
    <message>
        <source>No stations are selected.</source>
        <translation>Не выбрано ни одной станции.</translation>
    </message>
    <message>
        <source>The first address &quot;%1&quot; is not an IPv4 address.</source>
        <translation>Первый адрес «%1» не является адресом IPv4.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a network mask: a mask is ones, then zeros (255.255.255.0 is /24).</source>
        <translation>«%1» не является маской сети: в маске сначала идут единицы, потом нули (255.255.255.0 — это /24).</translation>
    </message>
    <message>
        <source>The gateway &quot;%1&quot; is not an IPv4 address (0.0.0.0 for none).</source>
        <translation>Шлюз «%1» не является адресом IPv4 (0.0.0.0 — без шлюза).</translation>
    </message>
    <message>
        <source>%1 is not a station address of the network %2: its stations take %3 to %4.</source>
        <translation>%1 не может быть адресом станции в сети %2: станциям в ней доступны адреса от %3 до %4.</translation>
    </message>
    <message numerus="yes">
        <source>%n stations from %1 would end at %2, beyond the network %3, whose last station address is %4.</source>
        <translation>
            <numerusform>%n станция, начиная с %1, заняла бы адреса до %2, за пределами сети %3, последний адрес станции в которой — %4.</numerusform>
            <numerusform>%n станции, начиная с %1, заняли бы адреса до %2, за пределами сети %3, последний адрес станции в которой — %4.</numerusform>
            <numerusform>%n станций, начиная с %1, заняли бы адреса до %2, за пределами сети %3, последний адрес станции в которой — %4.</numerusform>
        </translation>
    </message>
    <message>
        <source>The gateway %1 is not an address of the network %2.</source>
        <translation>Шлюз %1 не является адресом сети %2.</translation>
    </message>
    <message>
        <source>The gateway %1 is among the addresses to give (%2 to %3).</source>
        <translation>Шлюз %1 попадает в назначаемые адреса (от %2 до %3).</translation>
    </message>
    <message>
        <source>%1 is already the address of %2 (%3), which is not selected.</source>
        <translation>%1 уже занят станцией %2 (%3), которая не выбрана.</translation>
    </message>
    <message numerus="yes">
        <source>Taken as well: %n more of the addresses.</source>
        <translation>
            <numerusform>Заняты и другие адреса: ещё %n.</numerusform>
            <numerusform>Заняты и другие адреса: ещё %n.</numerusform>
            <numerusform>Заняты и другие адреса: ещё %n.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>AppCore</name>
    <message>
        <source>Cannot read the firmware file: %1</source>
        <translation>Не удаётся прочитать файл прошивки: %1</translation>
    </message>
    <message>
        <source>The key may hold only Latin letters, digits, spaces and ASCII signs: character %1 is not one of them.</source>
        <translation>В ключе допустимы только латинские буквы, цифры, пробелы и знаки ASCII: символ %1 не из их числа.</translation>
    </message>
    <message numerus="yes">
        <source>The key needs exactly 16 characters; it has %n.</source>
        <translation>
            <numerusform>Ключ должен состоять ровно из 16 символов, а в нём %n.</numerusform>
            <numerusform>Ключ должен состоять ровно из 16 символов, а в нём %n.</numerusform>
            <numerusform>Ключ должен состоять ровно из 16 символов, а в нём %n.</numerusform>
        </translation>
    </message>
    <message>
        <source>The firmware file is empty.</source>
        <translation>Файл прошивки пуст.</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>Не удаётся записать %1: %2</translation>
    </message>
    <message>
        <source>The file changed while it was read.</source>
        <translation>Файл изменился, пока его читали.</translation>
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
    <message>
        <source>Type to find an identifier or a name</source>
        <translation>Введите часть идентификатора или имени</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>Takes the chosen row</source>
        <translation>Выбирает отмеченную строку</translation>
    </message>
    <message>
        <source>Clears the choice</source>
        <translation>Снимает выбор</translation>
    </message>
</context>
<context>
    <name>Backup</name>
    <message>
        <source>%1 is in the way: it is not a regular file.</source>
        <translation>%1 мешает: это не обычный файл.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Language of the texts: en or ru.</source>
        <translation>Язык текстов: en или ru.</translation>
    </message>
    <message>
        <source>Show this help.</source>
        <translation>Показать эту справку.</translation>
    </message>
    <message>
        <source>Also show the core&apos;s debug log on the error stream.</source>
        <translation>Выводить в поток ошибок и отладочный журнал ядра.</translation>
    </message>
    <message>
        <source>Usage: %1 %2 %3</source>
        <translation>Использование: %1 %2 %3</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Параметры:</translation>
    </message>
    <message>
        <source>Exit status: 0 done, 1 something failed, 2 bad input or usage, 130 interrupted.</source>
        <translation>Код выхода: 0 — выполнено, 1 — что-то не удалось, 2 — неверные данные или вызов, 130 — прервано.</translation>
    </message>
    <message>
        <source>Usage: %1 COMMAND [options]</source>
        <translation>Использование: %1 КОМАНДА [параметры]</translation>
    </message>
    <message>
        <source>The configurator&apos;s work without its window: check projects, print the documents stations get, encrypt firmware, and talk to the stations on a network card or a serial line.</source>
        <translation>Работа конфигуратора без окна: проверка проектов, вывод документов, которые получают станции, шифрование прошивки и обмен со станциями через сетевую карту или последовательную линию.</translation>
    </message>
    <message>
        <source>Commands:</source>
        <translation>Команды:</translation>
    </message>
    <message>
        <source>&quot;%1 COMMAND --help&quot; describes a command. Every command takes --lang ru.</source>
        <translation>«%1 КОМАНДА --help» описывает команду. Каждая команда принимает --lang ru.</translation>
    </message>
    <message>
        <source>Write the result as JSON.</source>
        <translation>Вывести результат в формате JSON.</translation>
    </message>
    <message>
        <source>The network card to send through, as the network window names it (not the loopback interface).</source>
        <translation>Сетевая карта для отправки, как её называет окно сети (не петлевой интерфейс).</translation>
    </message>
    <message>
        <source>Seconds to wait for the stations (default %1).</source>
        <translation>Сколько секунд ждать станции (по умолчанию %1).</translation>
    </message>
    <message>
        <source>The project file of the site.</source>
        <translation>Файл проекта объекта.</translation>
    </message>
    <message>
        <source>A file of station identifiers, one per line (&apos;#&apos; starts a comment).</source>
        <translation>Файл с идентификаторами станций, по одному в строке («#» начинает комментарий).</translation>
    </message>
    <message>
        <source>Say what would be sent and how long it would take; send nothing.</source>
        <translation>Сообщить, что было бы отправлено и сколько это заняло бы времени; ничего не отправлять.</translation>
    </message>
    <message>
        <source>The file holding the 16-character firmware key, or - for standard input (one trailing newline is dropped).</source>
        <translation>Файл с 16-символьным ключом прошивки или - для стандартного ввода (один завершающий перевод строки отбрасывается).</translation>
    </message>
    <message>
        <source>cannot read the project file %1: %2</source>
        <translation>не удаётся прочитать файл проекта %1: %2</translation>
    </message>
    <message>
        <source>%1 is not a project file: %2</source>
        <translation>%1 — не файл проекта: %2</translation>
    </message>
    <message>
        <source>none</source>
        <translation>нет</translation>
    </message>
    <message>
        <source>--interface is needed: nothing is sent without a network card (the cards: %1)</source>
        <translation>нужен --interface: без сетевой карты ничего не отправляется (карты: %1)</translation>
    </message>
    <message>
        <source>%1 is the loopback interface, which reaches no station; the network cards are: %2</source>
        <translation>%1 — петлевой интерфейс, через него не достучаться ни до одной станции; сетевые карты: %2</translation>
    </message>
    <message>
        <source>there is no network card %1; the network cards are: %2</source>
        <translation>сетевой карты %1 нет; сетевые карты: %2</translation>
    </message>
    <message>
        <source>the network card %1 has no IPv4 address; give it one, or choose another card</source>
        <translation>у сетевой карты %1 нет адреса IPv4; назначьте его или выберите другую карту</translation>
    </message>
    <message>
        <source>name the stations one way: identifiers, --stations-file or --all</source>
        <translation>укажите станции одним способом: идентификаторами, --stations-file или --all</translation>
    </message>
    <message>
        <source>the project has no stations</source>
        <translation>в проекте нет станций</translation>
    </message>
    <message>
        <source>cannot read the stations file %1: %2</source>
        <translation>не удаётся прочитать файл станций %1: %2</translation>
    </message>
    <message>
        <source>the stations file %1 names no station</source>
        <translation>в файле станций %1 не указано ни одной станции</translation>
    </message>
    <message>
        <source>%1 is not a station of the project</source>
        <translation>%1 — не станция этого проекта</translation>
    </message>
    <message>
        <source>%1 is not a station identifier (CID and a number from %2 to %3)</source>
        <translation>%1 — не идентификатор станции (CID и число от %2 до %3)</translation>
    </message>
    <message>
        <source>--key-file is needed: the key is read from a file or from standard input (-), never from an argument</source>
        <translation>нужен --key-file: ключ читается из файла или со стандартного ввода (-), но никогда из аргумента</translation>
    </message>
    <message>
        <source>standard input cannot be read</source>
        <translation>стандартный ввод недоступен для чтения</translation>
    </message>
    <message>
        <source>cannot read the key file %1: %2</source>
        <translation>не удаётся прочитать файл ключа %1: %2</translation>
    </message>
    <message>
        <source>--%1 takes seconds from 0 to 3600, not &quot;%2&quot;</source>
        <translation>--%1 принимает число секунд от 0 до 3600, а не «%2»</translation>
    </message>
    <message>
        <source>--lang takes en or ru, not &quot;%1&quot;</source>
        <translation>--lang принимает en или ru, а не «%1»</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot;; &quot;%2 --help&quot; lists them</source>
        <translation>неизвестная команда «%1»; список команд выводит «%2 --help»</translation>
    </message>
    <message>
        <source>&quot;%1 %2 --help&quot; describes it.</source>
        <translation>«%1 %2 --help» описывает её.</translation>
    </message>
    <message>
        <source>Interrupted: %1</source>
        <translation>Прервано: %1</translation>
    </message>
    <message>
        <source>green</source>
        <translation>зелёная</translation>
    </message>
    <message>
        <source>red</source>
        <translation>красная</translation>
    </message>
    <message>
        <source>grey</source>
        <translation>серая</translation>
    </message>
    <message>
        <source>not in project</source>
        <translation>нет в проекте</translation>
    </message>
    <message>
        <source>scan takes no arguments besides its options</source>
        <translation>scan не принимает аргументов, кроме параметров</translation>
    </message>
    <message>
        <source>Waiting %1 s for the stations&apos; reports</source>
        <translation>Ожидание отчётов станций: %1 с</translation>
    </message>
    <message>
        <source>the reports that came are listed</source>
        <translation>перечислены пришедшие отчёты</translation>
    </message>
    <message>
        <source>acknowledged</source>
        <translation>подтверждено</translation>
    </message>
    <message>
        <source>not acknowledged</source>
        <translation>не подтверждено</translation>
    </message>
    <message>
        <source>not built</source>
        <translation>не собрано</translation>
    </message>
    <message>
        <source>interrupted</source>
        <translation>прервано</translation>
    </message>
    <message>
        <source>not sent</source>
        <translation>не отправлено</translation>
    </message>
    <message>
        <source>sent</source>
        <translation>отправлено</translation>
    </message>
    <message>
        <source>write takes a project file, then the stations</source>
        <translation>write принимает файл проекта, а за ним станции</translation>
    </message>
    <message>
        <source>--from %1 is not among the stations to write</source>
        <translation>станции --from %1 нет среди записываемых</translation>
    </message>
    <message>
        <source>write takes either --interface IF or --serial DEVICE, not both</source>
        <translation>write принимает либо --interface IF, либо --serial DEVICE, но не оба сразу</translation>
    </message>
    <message>
        <source>--all needs --project: the stations of which site?</source>
        <translation>для --all нужен --project: станции какого объекта?</translation>
    </message>
    <message>
        <source>1 station, one datagram: %1 s</source>
        <translation>1 станция, одна датаграмма: %1 с</translation>
    </message>
    <message numerus="yes">
        <source>%n stations, one datagram each: %1 s</source>
        <translation>
            <numerusform>%n станция, по одной датаграмме: %1 с</numerusform>
            <numerusform>%n станции, по одной датаграмме: %1 с</numerusform>
            <numerusform>%n станций, по одной датаграмме: %1 с</numerusform>
        </translation>
    </message>
    <message>
        <source>upload takes a firmware image, then one station identifier or --all</source>
        <translation>upload принимает образ прошивки, а за ним один идентификатор станции или --all</translation>
    </message>
    <message>
        <source>Encrypted %1: %2 bytes, version %3.%4, MD5 %5</source>
        <translation>Зашифрован %1: %2 байт, версия %3.%4, MD5 %5</translation>
    </message>
    <message>
        <source>Waiting up to %1 s for the acknowledgements</source>
        <translation>Ожидание подтверждений до %1 с</translation>
    </message>
    <message>
        <source>Start at this station of the list (to go on after a stop).</source>
        <translation>Начать с этой станции списка (чтобы продолжить после остановки).</translation>
    </message>
    <message>
        <source>Every station of the project.</source>
        <translation>Все станции проекта.</translation>
    </message>
    <message>
        <source>The serial device to send through.</source>
        <translation>Последовательное устройство для отправки.</translation>
    </message>
    <message>
        <source>The serial line&apos;s speed in bits per second (default 115200).</source>
        <translation>Скорость последовательной линии в битах в секунду (по умолчанию 115200).</translation>
    </message>
    <message>
        <source>Every station of the project (needs --project).</source>
        <translation>Все станции проекта (нужен --project).</translation>
    </message>
    <message>
        <source>Sends the reboot command to each station, one line per station.</source>
        <translation>Отправляет каждой станции команду перезагрузки, по строке на станцию.</translation>
    </message>
    <message>
        <source>Sends the delete-configuration command to each station, one line per station.</source>
        <translation>Отправляет каждой станции команду удаления конфигурации, по строке на станцию.</translation>
    </message>
    <message>
        <source>Upload to every station.</source>
        <translation>Загрузить во все станции.</translation>
    </message>
    <message>
        <source>verify takes one project file</source>
        <translation>verify принимает один файл проекта</translation>
    </message>
    <message>
        <source>1 finding</source>
        <translation>1 находка</translation>
    </message>
    <message numerus="yes">
        <source>%n findings</source>
        <translation>
            <numerusform>%n находка</numerusform>
            <numerusform>%n находки</numerusform>
            <numerusform>%n находок</numerusform>
        </translation>
    </message>
    <message>
        <source>document takes a project file and a station identifier</source>
        <translation>document принимает файл проекта и идентификатор станции</translation>
    </message>
    <message>
        <source>--frames takes udp or serial, not &quot;%1&quot;</source>
        <translation>--frames принимает udp или serial, а не «%1»</translation>
    </message>
    <message>
        <source>the configuration of %1 cannot be built (the reason is above)</source>
        <translation>конфигурацию %1 не удаётся собрать (причина указана выше)</translation>
    </message>
    <message>
        <source>encrypt takes one firmware image</source>
        <translation>encrypt принимает один образ прошивки</translation>
    </message>
    <message>
        <source>Prints the configuration document of one station, exactly the bytes the station gets. --frames udp prints the frames of an Ethernet write instead, one per line; --frames serial the frames of the RS232 send, as hexadecimal, one per line.</source>
        <translation>Выводит документ конфигурации одной станции — ровно те байты, которые получит станция. --frames udp вместо этого выводит кадры записи по Ethernet, по одному в строке; --frames serial — кадры отправки по RS232 в шестнадцатеричном виде, по одному в строке.</translation>
    </message>
    <message>
        <source>Print the frames of this path.</source>
        <translation>Вывести кадры этого пути.</translation>
    </message>
    <message>
        <source>Encrypts a firmware image as the firmware window&apos;s Generate does: IMAGE.enc beside it (and IMAGE.add when the image needs padding). Prints the paths with their sizes, the version markers and the MD5 digest. The key is never taken from an argument.</source>
        <translation>Шифрует образ прошивки, как кнопка «Сгенерировать» окна прошивки: рядом появляется IMAGE.enc (и IMAGE.add, если образ нужно дополнить). Выводит пути с размерами, метки версии и дайджест MD5. Ключ никогда не берётся из аргумента.</translation>
    </message>
    <message>
        <source>write --serial takes a project file and one station identifier</source>
        <translation>write --serial принимает файл проекта и один идентификатор станции</translation>
    </message>
    <message>
        <source>--speed takes a number of bits per second, not &quot;%1&quot;</source>
        <translation>--speed принимает число бит в секунду, а не «%1»</translation>
    </message>
    <message>
        <source>cannot open the serial device %1: %2</source>
        <translation>не удаётся открыть последовательное устройство %1: %2</translation>
    </message>
    <message>
        <source>the line settings were refused</source>
        <translation>параметры линии не приняты</translation>
    </message>
    <message>
        <source>nothing sent: the project does not pass verification; &quot;configurator-cli verify&quot; lists the findings</source>
        <translation>ничего не отправлено: проект не проходит проверку; находки перечисляет «configurator-cli verify»</translation>
    </message>
    <message>
        <source>nothing sent: the configuration of %1 cannot be built (the reason is above)</source>
        <translation>ничего не отправлено: конфигурацию %1 не удаётся собрать (причина указана выше)</translation>
    </message>
    <message>
        <source>answer</source>
        <translation>ответ</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(нет)</translation>
    </message>
    <message>
        <source>the network card %1 is down or has no link; bring it up, or choose another card</source>
        <translation>сетевая карта %1 выключена или не подключена; включите её или выберите другую карту</translation>
    </message>
    <message>
        <source>%1 (%2 of %3)</source>
        <translation>%1 (%2 из %3)</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>сбой</translation>
    </message>
    <message>
        <source>report takes a project file and --out FILE</source>
        <translation>report принимает файл проекта и --out ФАЙЛ</translation>
    </message>
    <message>
        <source>report cannot draw pages in this program</source>
        <translation>report не может рисовать страницы в этой программе</translation>
    </message>
    <message>
        <source>Report: %1 of %2</source>
        <translation>Отчёт: %1 из %2</translation>
    </message>
    <message>
        <source>the report was not written: %1</source>
        <translation>отчёт не записан: %1</translation>
    </message>
    <message>
        <source>The report file.</source>
        <translation>Файл отчёта.</translation>
    </message>
    <message>
        <source>The site name on the title page.</source>
        <translation>Название объекта на титульном листе.</translation>
    </message>
    <message>
        <source>The customer on the title page.</source>
        <translation>Заказчик на титульном листе.</translation>
    </message>
    <message>
        <source>The author on the title page.</source>
        <translation>Автор на титульном листе.</translation>
    </message>
    <message>
        <source>1 frame of %1 bytes, sent twice: %2</source>
        <translation>1 кадр документа из %1 байт, отправляется дважды: %2</translation>
    </message>
    <message numerus="yes">
        <source>%n frames of %1 bytes, each sent twice: %2</source>
        <translation>
            <numerusform>%n кадр документа из %1 байт, каждый отправляется дважды: %2</numerusform>
            <numerusform>%n кадра документа из %1 байт, каждый отправляется дважды: %2</numerusform>
            <numerusform>%n кадров документа из %1 байт, каждый отправляется дважды: %2</numerusform>
        </translation>
    </message>
    <message>
        <source>1 station: %1 datagrams, %2 of sending, and up to %3 more waiting for the acknowledgement</source>
        <translation>1 станция: датаграмм — %1, отправка — %2 и ещё до %3 ожидания подтверждения</translation>
    </message>
    <message numerus="yes">
        <source>%n stations: %1 datagrams, %2 of sending, and up to %3 more waiting for the acknowledgements</source>
        <translation>
            <numerusform>%n станция: датаграмм — %1, отправка — %2 и ещё до %3 ожидания подтверждений</numerusform>
            <numerusform>%n станции: датаграмм — %1, отправка — %2 и ещё до %3 ожидания подтверждений</numerusform>
            <numerusform>%n станций: датаграмм — %1, отправка — %2 и ещё до %3 ожидания подтверждений</numerusform>
        </translation>
    </message>
    <message>
        <source>warning: the file holds no list of stations</source>
        <translation>предупреждение: в файле нет списка станций</translation>
    </message>
    <message>
        <source>Checks the whole project as the verification window does. Prints each finding on a line (station or group, where, error or warning, what), then their count; --json gives an array of findings. Exit status 0 when the project is clean, 1 with findings or when the file holds no list of stations (&quot;stationsAll&quot;), 2 when the file cannot be read.</source>
        <translation>Проверяет весь проект, как окно проверки. Выводит каждую находку отдельной строкой (станция или группа, где, ошибка или предупреждение, что), затем их число; --json даёт массив находок. Код выхода 0, если проект чист, 1 при находках или если в файле нет списка станций («stationsAll»), 2, если файл не удаётся прочитать.</translation>
    </message>
    <message numerus="yes">
        <source>%n more report(s) of stations not in the project left out (at most %1 such stations are listed)</source>
        <translation>
            <numerusform>ещё %n отчёт станций не из проекта не показан (таких станций выводится не больше %1)</numerusform>
            <numerusform>ещё %n отчёта станций не из проекта не показаны (таких станций выводится не больше %1)</numerusform>
            <numerusform>ещё %n отчётов станций не из проекта не показаны (таких станций выводится не больше %1)</numerusform>
        </translation>
    </message>
    <message>
        <source>Asks every station on the card to report (&quot;who&quot;) and collects the reports for S seconds. One row per station: identifier, name, state (green, red, grey or not in project), version, firmware name, IP, MAC. Without a project every reporting station is listed. Of the stations not in the project at most 1000 are listed; the reports of any others are counted. Exit status 1 when a station of the project is grey or red.</source>
        <translation>Просит все станции за картой сообщить о себе («who») и собирает отчёты в течение S секунд. По строке на станцию: идентификатор, имя, состояние (зелёная, красная, серая или нет в проекте), версия, имя прошивки, IP, MAC. Без проекта перечисляются все ответившие станции. Из станций не из проекта перечисляется не больше 1000, отчёты остальных только подсчитываются. Код выхода 1, если станция проекта серая или красная.</translation>
    </message>
    <message>
        <source>diff takes two project files</source>
        <translation>diff принимает два файла проекта</translation>
    </message>
    <message>
        <source>textconv takes one project file</source>
        <translation>textconv принимает один файл проекта</translation>
    </message>
    <message>
        <source>%1 is not a project file (%2); it is shown as it is</source>
        <translation>%1 — не файл проекта (%2); он выводится как есть</translation>
    </message>
    <message>
        <source>merge takes three project files: the base, ours and theirs</source>
        <translation>merge принимает три файла проекта: базу, наш и их</translation>
    </message>
    <message>
        <source>the merged project was not written to %1: %2</source>
        <translation>объединённый проект не записан в %1: %2</translation>
    </message>
    <message numerus="yes">
        <source>%n conflicts: the merged project %1 keeps ours for them; they are listed in %2</source>
        <translation>
            <numerusform>%n конфликт: в объединённом проекте %1 для него оставлено наше; список — в %2</numerusform>
            <numerusform>%n конфликта: в объединённом проекте %1 для них оставлено наше; список — в %2</numerusform>
            <numerusform>%n конфликтов: в объединённом проекте %1 для них оставлено наше; список — в %2</numerusform>
        </translation>
    </message>
    <message>
        <source>the conflicts were not written to %1: %2</source>
        <translation>конфликты не записаны в %1: %2</translation>
    </message>
    <message>
        <source>Compares two project files as records: stations and groups by identifier, keys by uid (then by number). Prints one change a line (&quot;CID 104 key 7 function: 1 → 6&quot;); --json gives an array of changes. Exit status 0 when the projects are the same, 1 when they differ, 2 when a file cannot be read.</source>
        <translation>Сравнивает два файла проекта по записям: станции и группы — по идентификатору, клавиши — по uid (затем по номеру). Выводит по изменению в строке («CID 104 клавиша 7 функция: 1 → 6»); --json даёт массив изменений. Код выхода 0, если проекты одинаковы, 1, если они различаются, 2, если файл не удаётся прочитать.</translation>
    </message>
    <message>
        <source>Prints the project as stable lines, one per station field, key and group member, in the file&apos;s order: git&apos;s textconv, so that git diff and git log -p show which stations and keys changed. A file that is not a project is printed as it is.</source>
        <translation>Выводит проект устойчивыми строками — по строке на поле станции, клавишу и участника группы, в порядке файла: textconv для git, чтобы git diff и git log -p показывали, какие станции и клавиши изменились. Файл, который не является проектом, выводится как есть.</translation>
    </message>
    <message>
        <source>Merges two people&apos;s changes of a project, record by record: a change made on one side is taken, the same change on both once. Two different changes of one field, a record added on both sides differently, one removed on one side and changed on the other, and a reorder on both sides are conflicts: the result keeps ours for each, the conflicts are listed and written beside the result as FILE.conflicts, and the exit status is 1. The result goes into OURS unless -o names a file, so that git can run it as a merge driver (%O %A %B --path %P). An empty BASE is a project without stations.</source>
        <translation>Объединяет изменения проекта, сделанные двумя людьми, запись за записью: изменение одной стороны принимается, одинаковое изменение обеих — один раз. Два разных изменения одного поля, запись, по-разному добавленная обеими сторонами, запись, удалённая одной стороной и изменённая другой, и перестановка на обеих сторонах — конфликты: в результате для каждого остаётся наше, конфликты выводятся и записываются рядом с результатом в FILE.conflicts, код выхода 1. Результат записывается в OURS, если -o не называет другой файл, так что git может запускать команду как драйвер слияния (%O %A %B --path %P). Пустой BASE — проект без станций.</translation>
    </message>
    <message>
        <source>Write the merged project to this file.</source>
        <translation>Записать объединённый проект в этот файл.</translation>
    </message>
    <message>
        <source>The project&apos;s own path (git&apos;s %P): the conflicts go beside it.</source>
        <translation>Собственный путь проекта (%P у git): конфликты записываются рядом с ним.</translation>
    </message>
    <message>
        <source>status takes one project file</source>
        <translation>status принимает один файл проекта</translation>
    </message>
    <message>
        <source>cannot read the journal %1: %2</source>
        <translation>не удаётся прочитать журнал %1: %2</translation>
    </message>
    <message>
        <source>The project&apos;s configuration documents cannot be built, so no station is up to date (&quot;%1 verify&quot; says why).</source>
        <translation>Документы конфигурации проекта не удаётся построить, поэтому ни одна станция не актуальна (причину покажет «%1 verify»).</translation>
    </message>
    <message>
        <source>%1.%2 %3</source>
        <translation>%1.%2 %3</translation>
    </message>
    <message>
        <source>%1 %2 %3</source>
        <translation>%1 %2 %3</translation>
    </message>
    <message>
        <source>%1 (configurator-cli write --continue)</source>
        <translation>%1 (configurator-cli write --continue)</translation>
    </message>
    <message>
        <source>Each station&apos;s state from the project&apos;s journal (site.journal beside site.json): up to date (its last acknowledged write carries the project as it stands), out of date, never written, written but not acknowledged, stopped part-way or its configuration deleted; with the firmware it last acknowledged and when a scan last heard it. One row per station: identifier, name, state, when it was written, firmware, last seen. Exit status 0 when every station is up to date, 1 otherwise.</source>
        <translation>Состояние каждой станции по журналу проекта (site.journal рядом с site.json): актуальна (её последняя подтверждённая запись несёт проект в его нынешнем виде), устарела, не записывалась, записана, но не подтверждена, запись прервана или конфигурация удалена; с последней подтверждённой прошивкой и временем, когда станцию в последний раз слышал опрос. По строке на станцию: идентификатор, имя, состояние, когда записана, прошивка, когда видна. Код выхода 0, когда все станции актуальны, иначе 1.</translation>
    </message>
    <message>
        <source>write takes either --continue or --not-up-to-date, not both</source>
        <translation>write принимает либо --continue, либо --not-up-to-date, но не оба</translation>
    </message>
    <message>
        <source>with --continue or --not-up-to-date the journal names the stations</source>
        <translation>с --continue или --not-up-to-date станции берутся из журнала</translation>
    </message>
    <message>
        <source>No write of the journal is left to continue.</source>
        <translation>В журнале нет записи, которую нужно продолжить.</translation>
    </message>
    <message>
        <source>the project&apos;s configuration documents cannot be built (&quot;%1 verify&quot; says why)</source>
        <translation>документы конфигурации проекта не удаётся построить (причину покажет «%1 verify»)</translation>
    </message>
    <message>
        <source>Every station is up to date.</source>
        <translation>Все станции актуальны.</translation>
    </message>
    <message>
        <source>Writes the stations&apos; configurations over Ethernet as the programmer window does: the next station when the previous one has acknowledged or its S seconds have passed. Ends with a table of the stations, acknowledged or not; exit status 1 when any did not acknowledge. With --serial, sends one station&apos;s configuration over RS232 as the RS232 window does and prints the station&apos;s answer. With --continue, writes the stations left of the last write in the project&apos;s journal that was stopped, failed or cut short; with --not-up-to-date, the stations whose last acknowledged write does not carry the project as it stands.</source>
        <translation>Записывает конфигурации станций по Ethernet так же, как окно программатора: следующая станция — когда предыдущая подтвердила запись или истекли её S секунд. В конце выводится таблица станций, подтвердивших и не подтвердивших запись; код выхода 1, если хоть одна не подтвердила. С --serial отправляет конфигурацию одной станции по RS232, как окно RS232, и выводит ответ станции. С --continue записывает станции, оставшиеся от последней записи в журнале проекта, которая была остановлена, не удалась или прервалась; с --not-up-to-date — станции, последняя подтверждённая запись которых не несёт проект в его нынешнем виде.</translation>
    </message>
    <message>
        <source>The stations left of the journal&apos;s last write that did not finish.</source>
        <translation>Станции, оставшиеся от последней незавершённой записи в журнале.</translation>
    </message>
    <message>
        <source>The stations that are not up to date, from the journal.</source>
        <translation>Неактуальные станции, по журналу.</translation>
    </message>
    <message>
        <source>Writes the commissioning report of the project as the File menu&apos;s Export report does: PDF, or HTML when FILE ends in .html. The site name is the project file&apos;s name unless --site gives one. A report made here has no device scan or encrypted firmware: those belong to a run of the configurator; each station&apos;s state and the writes and uploads come from the project&apos;s journal when it has one.</source>
        <translation>Записывает отчёт о пусконаладке проекта так же, как «Экспорт отчёта» меню «Файл»: PDF или HTML, если ФАЙЛ оканчивается на .html. Название объекта — имя файла проекта, если --site не задаёт другое. В отчёте отсюда нет опроса устройств и зашифрованных прошивок: они относятся к сеансу работы конфигуратора; состояние каждой станции, записи и загрузки берутся из журнала проекта, если он есть.</translation>
    </message>
    <message>
        <source>%1 (configurator-cli upload --continue)</source>
        <translation>%1 (configurator-cli upload --continue)</translation>
    </message>
    <message>
        <source>upload --continue takes a firmware image and --project, and sends to every station as the upload it goes on with did</source>
        <translation>upload --continue принимает образ прошивки и --project и отправляет во все станции, как и продолжаемая загрузка</translation>
    </message>
    <message>
        <source>No upload of the journal is left to continue.</source>
        <translation>В журнале нет незавершённой загрузки прошивки.</translation>
    </message>
    <message>
        <source>%1 is not the image of the upload to continue: that one has MD5 %2</source>
        <translation>%1 — не образ продолжаемой загрузки: у того MD5 %2</translation>
    </message>
    <message>
        <source>Encrypts the image as encrypt does and uploads it at the stations&apos; pace, showing the chunks sent and the time left; then collects the stations&apos; acknowledgements for S seconds. Exit status 1 when a station did not acknowledge. With --continue (and --project), uploads again to every station the last upload of the project&apos;s journal that was stopped, failed or cut short; the image must be the one it sent.</source>
        <translation>Шифрует образ, как encrypt, и загружает его в темпе, который нужен станциям, показывая отправленные блоки и оставшееся время; затем собирает подтверждения станций в течение S секунд. Код выхода 1, если станция не подтвердила загрузку. С --continue (и --project) снова загружает во все станции последнюю загрузку из журнала проекта, которая была остановлена, не удалась или прервалась; образ должен быть тем же, что она отправляла.</translation>
    </message>
    <message>
        <source>Go on with the journal&apos;s last upload that did not finish.</source>
        <translation>Продолжить последнюю незавершённую загрузку из журнала.</translation>
    </message>
</context>
<context>
    <name>CommissioningReport</name>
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
        <source>Hang up</source>
        <translation>Отбой</translation>
    </message>
    <message>
        <source>latching</source>
        <translation>с фиксацией</translation>
    </message>
    <message>
        <source>non-latching</source>
        <translation>без фиксации</translation>
    </message>
    <message>
        <source>Configuration over RS232</source>
        <translation>Конфигурация по RS232</translation>
    </message>
    <message>
        <source>Configuration over Ethernet</source>
        <translation>Конфигурация по Ethernet</translation>
    </message>
    <message>
        <source>Firmware upload</source>
        <translation>Загрузка прошивки</translation>
    </message>
    <message>
        <source>Reboot</source>
        <translation>Перезагрузка</translation>
    </message>
    <message>
        <source>Configuration deleted</source>
        <translation>Удаление конфигурации</translation>
    </message>
    <message>
        <source>Configuration taken by the station</source>
        <translation>Станция приняла конфигурацию</translation>
    </message>
    <message>
        <source>Firmware taken by the station</source>
        <translation>Станция приняла прошивку</translation>
    </message>
    <message>
        <source>answered, as in the project</source>
        <translation>ответила, как в проекте</translation>
    </message>
    <message>
        <source>answered with another address</source>
        <translation>ответила с другим адресом</translation>
    </message>
    <message>
        <source>did not answer</source>
        <translation>не ответила</translation>
    </message>
    <message>
        <source>The report was stopped.</source>
        <translation>Создание отчёта остановлено.</translation>
    </message>
    <message>
        <source>Project check</source>
        <translation>Проверка проекта</translation>
    </message>
    <message>
        <source>The project passes every check.</source>
        <translation>Проект проходит все проверки.</translation>
    </message>
    <message numerus="yes">
        <source>The project check found %n problem(s).</source>
        <translation>
            <numerusform>Проверка проекта нашла %n ошибку.</numerusform>
            <numerusform>Проверка проекта нашла %n ошибки.</numerusform>
            <numerusform>Проверка проекта нашла %n ошибок.</numerusform>
        </translation>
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
        <source>Key</source>
        <translation>Клавиша</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Вид</translation>
    </message>
    <message>
        <source>Finding</source>
        <translation>Замечание</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>предупреждение</translation>
    </message>
    <message>
        <source>error</source>
        <translation>ошибка</translation>
    </message>
    <message>
        <source>Stations</source>
        <translation>Станции</translation>
    </message>
    <message>
        <source>IP address</source>
        <translation>IP-адрес</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>Маска</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>Шлюз</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Клавиши</translation>
    </message>
    <message>
        <source>Groups</source>
        <translation>Группы</translation>
    </message>
    <message>
        <source>The project has no groups.</source>
        <translation>В проекте нет групп.</translation>
    </message>
    <message>
        <source>Members</source>
        <translation>Участники</translation>
    </message>
    <message>
        <source>Diagram of the groups</source>
        <translation>Схема групп</translation>
    </message>
    <message>
        <source>Stations one by one</source>
        <translation>Станции по отдельности</translation>
    </message>
    <message>
        <source>The station has no keys.</source>
        <translation>У станции нет клавиш.</translation>
    </message>
    <message>
        <source>Label</source>
        <translation>Надпись</translation>
    </message>
    <message>
        <source>Function</source>
        <translation>Функция</translation>
    </message>
    <message>
        <source>Assignment</source>
        <translation>Назначение</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Приоритет</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Режим</translation>
    </message>
    <message>
        <source>Device scan</source>
        <translation>Опрос устройств</translation>
    </message>
    <message>
        <source>No device scan was made in this run.</source>
        <translation>В этом сеансе устройства не опрашивались.</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Состояние</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Версия</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>Прошивка</translation>
    </message>
    <message>
        <source>MAC</source>
        <translation>MAC</translation>
    </message>
    <message>
        <source>Every project station answered.</source>
        <translation>Ответили все станции проекта.</translation>
    </message>
    <message numerus="yes">
        <source>%n project station(s) did not answer: </source>
        <translation>
            <numerusform>Не ответила %n станция проекта: </numerusform>
            <numerusform>Не ответили %n станции проекта: </numerusform>
            <numerusform>Не ответили %n станций проекта: </numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing was written to the stations in this run.</source>
        <translation>В этом сеансе на станции ничего не записывалось.</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Время</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>Операция</translation>
    </message>
    <message>
        <source>Station</source>
        <translation>Станция</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Результат</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>Подробности</translation>
    </message>
    <message>
        <source>all stations</source>
        <translation>все станции</translation>
    </message>
    <message>
        <source>done</source>
        <translation>выполнено</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>не выполнено</translation>
    </message>
    <message>
        <source>Encrypted firmware</source>
        <translation>Зашифрованные прошивки</translation>
    </message>
    <message>
        <source>No firmware was encrypted in this run.</source>
        <translation>В этом сеансе прошивки не шифровались.</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Файл</translation>
    </message>
    <message>
        <source>Size, bytes</source>
        <translation>Размер, байт</translation>
    </message>
    <message>
        <source>MD5 of the aligned image</source>
        <translation>MD5 выровненного образа</translation>
    </message>
    <message>
        <source>Commissioning report</source>
        <translation>Отчёт о пусконаладке</translation>
    </message>
    <message>
        <source>Customer</source>
        <translation>Заказчик</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>Автор</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Дата</translation>
    </message>
    <message>
        <source>Configurator version</source>
        <translation>Версия конфигуратора</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Содержание</translation>
    </message>
    <message>
        <source>The PDF file could not be started.</source>
        <translation>Не удалось начать файл PDF.</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Страница %1 из %2</translation>
    </message>
    <message>
        <source>%1 (part %2 of %3)</source>
        <translation>%1 (часть %2 из %3)</translation>
    </message>
    <message>
        <source>Neighbourhood of %1</source>
        <translation>Окружение %1</translation>
    </message>
    <message>
        <source>State of the stations</source>
        <translation>Состояние станций</translation>
    </message>
    <message>
        <source>Nothing was written to the stations and no device scan was made in this run.</source>
        <translation>В этом сеансе станции не записывались и опрос устройств не проводился.</translation>
    </message>
    <message>
        <source>Of %1 stations: written or deleted %2, failed or stopped part-way %3, not sent %4, not written in this run %5. Each station&apos;s last result follows; the history of this run comes after the device scan.</source>
        <translation>Из %1 станций: записано или удалено — %2, с ошибкой или остановлено на середине — %3, не отправлено — %4, не записывалось в этом сеансе — %5. Ниже — последний результат каждой станции; журнал этого сеанса — после опроса устройств.</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Конфигурация</translation>
    </message>
    <message>
        <source>Groups and their members</source>
        <translation>Группы и их участники</translation>
    </message>
    <message>
        <source>Members of %1</source>
        <translation>Участники %1</translation>
    </message>
    <message>
        <source>Reported address</source>
        <translation>Адрес в ответе</translation>
    </message>
    <message>
        <source>History of this run</source>
        <translation>Журнал этого сеанса</translation>
    </message>
    <message>
        <source>Commissioned by (name, signature, date)</source>
        <translation>Пусконаладку выполнил (Ф. И. О., подпись, дата)</translation>
    </message>
    <message>
        <source>Accepted by the customer (name, signature, date)</source>
        <translation>Принял заказчик (Ф. И. О., подпись, дата)</translation>
    </message>
    <message>
        <source>%1 of %2 chunks</source>
        <translation>%1 из %2 блоков</translation>
    </message>
    <message>
        <source>%1 of %2 frames</source>
        <translation>%1 из %2 кадров</translation>
    </message>
    <message>
        <source>no encrypted firmware was made</source>
        <translation>зашифрованная прошивка не подготовлена</translation>
    </message>
    <message>
        <source>the serial port was not open</source>
        <translation>последовательный порт не был открыт</translation>
    </message>
    <message>
        <source>the project failed its check</source>
        <translation>проект не прошёл проверку</translation>
    </message>
    <message>
        <source>the configuration cannot be built</source>
        <translation>конфигурацию невозможно построить</translation>
    </message>
    <message>
        <source>no network card was chosen</source>
        <translation>сетевая карта не выбрана</translation>
    </message>
    <message>
        <source>the serial device went away</source>
        <translation>последовательное устройство отключилось</translation>
    </message>
    <message>
        <source>the sending lock could not be used</source>
        <translation>блокировку отправки использовать не удалось</translation>
    </message>
    <message>
        <source>the station is not in the project</source>
        <translation>станции нет в проекте</translation>
    </message>
    <message>
        <source>stopped part-way</source>
        <translation>остановлено на середине</translation>
    </message>
    <message>
        <source>not sent</source>
        <translation>не отправлено</translation>
    </message>
    <message>
        <source>not sent: the job ended before this station</source>
        <translation>не отправлено: задание завершилось раньше этой станции</translation>
    </message>
    <message>
        <source>every chunk sent</source>
        <translation>все блоки отправлены</translation>
    </message>
    <message>
        <source>sent</source>
        <translation>отправлено</translation>
    </message>
    <message>
        <source>confirmed by the station</source>
        <translation>подтверждено станцией</translation>
    </message>
    <message>
        <source>sent, not confirmed in time</source>
        <translation>отправлено, подтверждение не пришло вовремя</translation>
    </message>
    <message>
        <source>not sent: no network card was chosen</source>
        <translation>не отправлено: сетевая карта не выбрана</translation>
    </message>
    <message>
        <source>stopped after %1</source>
        <translation>остановлено после %1</translation>
    </message>
    <message>
        <source>not sent: stopped before its first frame</source>
        <translation>не отправлено: остановлено до первого кадра</translation>
    </message>
    <message>
        <source>failed after %1</source>
        <translation>ошибка после %1</translation>
    </message>
    <message>
        <source>nothing was sent</source>
        <translation>ничего не отправлено</translation>
    </message>
    <message>
        <source>nothing was sent: %1</source>
        <translation>ничего не отправлено: %1</translation>
    </message>
    <message>
        <source>taken by the station %1</source>
        <translation>принята станцией %1</translation>
    </message>
    <message>
        <source>not written in this run</source>
        <translation>не записывалась в этом сеансе</translation>
    </message>
    <message>
        <source>deleted %1</source>
        <translation>удалена %1</translation>
    </message>
    <message>
        <source>written and confirmed %1</source>
        <translation>записана и подтверждена %1</translation>
    </message>
    <message>
        <source>written %1</source>
        <translation>записана %1</translation>
    </message>
    <message>
        <source>not deleted: %1</source>
        <translation>не удалена: %1</translation>
    </message>
    <message>
        <source>not written: %1</source>
        <translation>не записана: %1</translation>
    </message>
    <message>
        <source>deletion: %1</source>
        <translation>удаление: %1</translation>
    </message>
    <message>
        <source>write: %1</source>
        <translation>запись: %1</translation>
    </message>
    <message>
        <source>reports %1</source>
        <translation>сообщает %1</translation>
    </message>
    <message>
        <source>uploaded %1</source>
        <translation>загружена %1</translation>
    </message>
    <message>
        <source>not uploaded: %1</source>
        <translation>не загружена: %1</translation>
    </message>
    <message>
        <source>upload: %1</source>
        <translation>загрузка: %1</translation>
    </message>
    <message>
        <source>not in the scan</source>
        <translation>нет в опросе</translation>
    </message>
    <message>
        <source>answered from %1</source>
        <translation>ответила с адреса %1</translation>
    </message>
    <message>
        <source>From the project&apos;s journal %1, over every run that recorded in it.</source>
        <translation>По журналу проекта %1, за все сеансы, записанные в нём.</translation>
    </message>
    <message>
        <source>History from the journal</source>
        <translation>История по журналу</translation>
    </message>
    <message numerus="yes">
        <source>%n older event(s) of the journal are left out.</source>
        <translation>
            <numerusform>%n более раннее событие журнала не показано.</numerusform>
            <numerusform>%n более ранних события журнала не показаны.</numerusform>
            <numerusform>%n более ранних событий журнала не показаны.</numerusform>
        </translation>
    </message>
    <message>
        <source>The journal holds no write or upload.</source>
        <translation>В журнале нет ни одной записи или загрузки.</translation>
    </message>
    <message>
        <source>under way</source>
        <translation>выполняется</translation>
    </message>
</context>
<context>
    <name>ConfirmDialog</name>
    <message>
        <source>Ok</source>
        <translation>Ок</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Подтверждение</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>CsvText</name>
    <message>
        <source>The file is not valid UTF-8, and this system cannot read Windows-1251.</source>
        <translation>Файл не в кодировке UTF-8, а Windows-1251 эта система прочитать не может.</translation>
    </message>
    <message>
        <source>The file cannot be read: out of memory.</source>
        <translation>Файл не удаётся прочитать: не хватает памяти.</translation>
    </message>
    <message>
        <source>A quote is out of place: a field with quotes in it must be quoted whole, its own quotes doubled.</source>
        <translation>Кавычка стоит не на месте: поле с кавычками должно целиком стоять в кавычках, а его собственные кавычки — удваиваться.</translation>
    </message>
    <message>
        <source>A quoted field is not closed: its closing quote is missing.</source>
        <translation>Поле в кавычках не закрыто: нет закрывающей кавычки.</translation>
    </message>
    <message>
        <source>The file has more than %1 lines; it is not read.</source>
        <translation>В файле больше %1 строк; он не читается.</translation>
    </message>
    <message>
        <source>Save it as CSV in UTF-8.</source>
        <translation>Сохраните его как CSV в кодировке UTF-8.</translation>
    </message>
</context>
<context>
    <name>DurationText</name>
    <message>
        <source>%1 s</source>
        <translation>%1 с</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 мин</translation>
    </message>
    <message>
        <source>%1 min %2 s</source>
        <translation>%1 мин %2 с</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 ч %2 мин</translation>
    </message>
    <message>
        <source>%1 d</source>
        <translation>%1 дн.</translation>
    </message>
    <message>
        <source>%1 d %2 h</source>
        <translation>%1 дн. %2 ч</translation>
    </message>
</context>
<context>
    <name>FileAccess</name>
    <message>
        <source>It is a symbolic link, which is not followed here.</source>
        <translation>Это символическая ссылка; по ссылкам здесь не переходят.</translation>
    </message>
    <message>
        <source>It is a folder, not a file.</source>
        <translation>Это папка, а не файл.</translation>
    </message>
    <message>
        <source>It is a named pipe, not a regular file.</source>
        <translation>Это именованный канал, а не обычный файл.</translation>
    </message>
    <message>
        <source>It is a device, not a regular file.</source>
        <translation>Это устройство, а не обычный файл.</translation>
    </message>
    <message>
        <source>It is a socket, not a regular file.</source>
        <translation>Это сокет, а не обычный файл.</translation>
    </message>
    <message>
        <source>It is not a regular file.</source>
        <translation>Это не обычный файл.</translation>
    </message>
    <message>
        <source>The file is larger than %1.</source>
        <translation>Файл больше %1.</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>На устройстве не осталось свободного места</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Отказано в доступе</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>Файловая система доступна только для чтения</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>Превышена дисковая квота</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>Ошибка ввода/вывода</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>Нет такого файла или каталога</translation>
    </message>
    <message numerus="yes">
        <source>%n GiB</source>
        <translation>
            <numerusform>%n ГиБ</numerusform>
            <numerusform>%n ГиБ</numerusform>
            <numerusform>%n ГиБ</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n MiB</source>
        <translation>
            <numerusform>%n МиБ</numerusform>
            <numerusform>%n МиБ</numerusform>
            <numerusform>%n МиБ</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n KiB</source>
        <translation>
            <numerusform>%n КиБ</numerusform>
            <numerusform>%n КиБ</numerusform>
            <numerusform>%n КиБ</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n B</source>
        <translation>
            <numerusform>%n Б</numerusform>
            <numerusform>%n Б</numerusform>
            <numerusform>%n Б</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Findings</name>
    <message>
        <source>Not finished: a mask is four numbers, e.g. 255.255.255.0 (/24).</source>
        <translation>Не закончено: маска — это четыре числа, например 255.255.255.0 (/24).</translation>
    </message>
    <message>
        <source>Not finished: four numbers from 0 to 255 with dots between, e.g. 192.168.0.10.</source>
        <translation>Не закончено: четыре числа от 0 до 255 через точку, например 192.168.0.10.</translation>
    </message>
    <message>
        <source>Only digits and dots: &quot;%1&quot; does not belong here.</source>
        <translation>Только цифры и точки: «%1» здесь лишнее.</translation>
    </message>
    <message>
        <source>A number is missing before a dot.</source>
        <translation>Перед точкой не хватает числа.</translation>
    </message>
    <message>
        <source>Too many numbers: four, with dots between.</source>
        <translation>Слишком много чисел: нужно четыре, через точку.</translation>
    </message>
    <message>
        <source>%1 is too large: each number is 0 to 255.</source>
        <translation>%1 — слишком много: каждое число от 0 до 255.</translation>
    </message>
    <message>
        <source>Leave out the leading zero of %1.</source>
        <translation>Уберите ведущий ноль в %1.</translation>
    </message>
    <message>
        <source>%1 is no mask number: use 255, 254, 252, 248, 240, 224, 192, 128 or 0.</source>
        <translation>%1 не бывает в маске: возьмите 255, 254, 252, 248, 240, 224, 192, 128 или 0.</translation>
    </message>
    <message>
        <source>A mask is ones then zeros: after a number below 255 only 0 follows, not %1.</source>
        <translation>Маска — это единицы, затем нули: после числа меньше 255 идут только 0, а не %1.</translation>
    </message>
    <message>
        <source>Station number is malformed</source>
        <translation>Номер станции записан неверно</translation>
    </message>
    <message>
        <source>Station number has an unknown prefix</source>
        <translation>У номера станции неизвестная приставка</translation>
    </message>
    <message>
        <source>Station number is out of range</source>
        <translation>Номер станции вне диапазона</translation>
    </message>
    <message>
        <source>IP address is not valid</source>
        <translation>IP-адрес неверен</translation>
    </message>
    <message>
        <source>Network mask is not valid</source>
        <translation>Маска сети неверна</translation>
    </message>
    <message>
        <source>Gateway is not valid</source>
        <translation>Шлюз неверен</translation>
    </message>
    <message>
        <source>Key block number is out of range</source>
        <translation>Номер клавиши вне диапазона</translation>
    </message>
    <message>
        <source>Key function is not valid</source>
        <translation>Функция клавиши неверна</translation>
    </message>
    <message>
        <source>Appointment is missing or incomplete</source>
        <translation>Назначение не задано или неполное</translation>
    </message>
    <message>
        <source>Appointment names a station out of range</source>
        <translation>Назначение указывает станцию вне диапазона</translation>
    </message>
    <message>
        <source>Appointment is neither a station nor a group</source>
        <translation>Назначение — не станция и не группа</translation>
    </message>
    <message>
        <source>Key mode is not valid</source>
        <translation>Режим клавиши неверен</translation>
    </message>
    <message>
        <source>Key priority is not valid</source>
        <translation>Приоритет клавиши неверен</translation>
    </message>
    <message>
        <source>Group identifier is malformed</source>
        <translation>Идентификатор группы записан неверно</translation>
    </message>
    <message>
        <source>Group identifier does not begin with GR</source>
        <translation>Идентификатор группы не начинается с GR</translation>
    </message>
    <message>
        <source>Group number is negative</source>
        <translation>Номер группы отрицательный</translation>
    </message>
    <message>
        <source>Group member is not in the project</source>
        <translation>Участника группы нет в проекте</translation>
    </message>
    <message>
        <source>Station number used twice</source>
        <translation>Номер станции повторяется</translation>
    </message>
    <message>
        <source>IP address used twice</source>
        <translation>IP-адрес повторяется</translation>
    </message>
    <message>
        <source>Station name used twice</source>
        <translation>Имя станции повторяется</translation>
    </message>
    <message>
        <source>Gateway outside the subnet</source>
        <translation>Шлюз вне подсети</translation>
    </message>
    <message>
        <source>IP address is the network address</source>
        <translation>IP-адрес совпадает с адресом сети</translation>
    </message>
    <message>
        <source>IP address is the broadcast address</source>
        <translation>IP-адрес совпадает с широковещательным</translation>
    </message>
    <message>
        <source>Row %1</source>
        <translation>Строка %1</translation>
    </message>
    <message>
        <source>Row %1, key block %2</source>
        <translation>Строка %1, клавиша %2</translation>
    </message>
    <message>
        <source>Member %1: %2</source>
        <translation>Участник %1: %2</translation>
    </message>
    <message>
        <source>Group identifier</source>
        <translation>Идентификатор группы</translation>
    </message>
    <message>
        <source>IP address</source>
        <translation>IP-адрес</translation>
    </message>
    <message>
        <source>Network mask</source>
        <translation>Маска сети</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>Шлюз</translation>
    </message>
    <message>
        <source>Station name</source>
        <translation>Имя станции</translation>
    </message>
    <message>
        <source>Station number</source>
        <translation>Номер станции</translation>
    </message>
    <message numerus="yes">
        <source>Same number as &quot;%1&quot; and %n more</source>
        <translation>
            <numerusform>Тот же номер, что у «%1», и ещё у %n станции</numerusform>
            <numerusform>Тот же номер, что у «%1», и ещё у %n станций</numerusform>
            <numerusform>Тот же номер, что у «%1», и ещё у %n станций</numerusform>
        </translation>
    </message>
    <message>
        <source>Same number as &quot;%1&quot;</source>
        <translation>Тот же номер, что у «%1»</translation>
    </message>
    <message numerus="yes">
        <source>Same address as %1 and %n more</source>
        <translation>
            <numerusform>Тот же адрес, что у %1, и ещё у %n станции</numerusform>
            <numerusform>Тот же адрес, что у %1, и ещё у %n станций</numerusform>
            <numerusform>Тот же адрес, что у %1, и ещё у %n станций</numerusform>
        </translation>
    </message>
    <message>
        <source>Same address as %1</source>
        <translation>Тот же адрес, что у %1</translation>
    </message>
    <message numerus="yes">
        <source>Same name as %1 and %n more</source>
        <translation>
            <numerusform>То же имя, что у %1, и ещё у %n станции</numerusform>
            <numerusform>То же имя, что у %1, и ещё у %n станций</numerusform>
            <numerusform>То же имя, что у %1, и ещё у %n станций</numerusform>
        </translation>
    </message>
    <message>
        <source>Same name as %1</source>
        <translation>То же имя, что у %1</translation>
    </message>
    <message>
        <source>Gateway %1 is outside %2</source>
        <translation>Шлюз %1 вне подсети %2</translation>
    </message>
    <message>
        <source>%1 is the network address of %2</source>
        <translation>%1 — адрес сети %2</translation>
    </message>
    <message>
        <source>%1 is the broadcast address of %2</source>
        <translation>%1 — широковещательный адрес сети %2</translation>
    </message>
    <message>
        <source>Write CID, a space and a number from %1 to %2, e.g. CID %1.</source>
        <translation>Напишите CID, пробел и число от %1 до %2, например CID %1.</translation>
    </message>
    <message>
        <source>Begin the station number with CID, e.g. CID %1.</source>
        <translation>Начните номер станции с CID, например CID %1.</translation>
    </message>
    <message>
        <source>Use a number from %1 to %2.</source>
        <translation>Возьмите число от %1 до %2.</translation>
    </message>
    <message>
        <source>Four numbers from 0 to 255 with dots between, e.g. 192.168.0.10.</source>
        <translation>Четыре числа от 0 до 255 через точку, например 192.168.0.10.</translation>
    </message>
    <message>
        <source>Ones then zeros, e.g. 255.255.255.0 (/24) or 255.255.0.0 (/16).</source>
        <translation>Сначала единицы, затем нули, например 255.255.255.0 (/24) или 255.255.0.0 (/16).</translation>
    </message>
    <message>
        <source>Four numbers from 0 to 255 with dots between, or 0.0.0.0 for none.</source>
        <translation>Четыре числа от 0 до 255 через точку или 0.0.0.0, если шлюза нет.</translation>
    </message>
    <message>
        <source>Give the key a block number from %1 to %2.</source>
        <translation>Дайте клавише номер от %1 до %2.</translation>
    </message>
    <message>
        <source>Choose a function with the &quot;...&quot; button of the Key function cell.</source>
        <translation>Выберите функцию кнопкой «...» в ячейке «Функция клавиши».</translation>
    </message>
    <message>
        <source>Choose a station or a group with the &quot;...&quot; button of the Appointment cell.</source>
        <translation>Выберите станцию или группу кнопкой «...» в ячейке «Назначение».</translation>
    </message>
    <message>
        <source>Choose a station numbered CID %1 to CID %2.</source>
        <translation>Выберите станцию с номером от CID %1 до CID %2.</translation>
    </message>
    <message>
        <source>Name a station (CID and a number) or a group (GR and a number).</source>
        <translation>Укажите станцию (CID и номер) или группу (GR и номер).</translation>
    </message>
    <message>
        <source>Choose fixation or no fixation in Key Mode.</source>
        <translation>Выберите «с фиксацией» или «без фиксации» в поле «Режим клавиши».</translation>
    </message>
    <message>
        <source>Type a priority from %1 to %2 in Key Priority.</source>
        <translation>Введите приоритет от %1 до %2 в поле «Приоритет клавиши».</translation>
    </message>
    <message>
        <source>Write GR, a space and a number, e.g. GR 1.</source>
        <translation>Напишите GR, пробел и число, например GR 1.</translation>
    </message>
    <message>
        <source>Begin the group identifier with GR, e.g. GR 1.</source>
        <translation>Начните идентификатор группы с GR, например GR 1.</translation>
    </message>
    <message>
        <source>Use a group number of 0 or more.</source>
        <translation>Возьмите номер группы от 0 и выше.</translation>
    </message>
    <message>
        <source>No station of the project has the name &quot;%1&quot; or the number %2: remove this member from the group.</source>
        <translation>В проекте нет станции с именем «%1» или с номером %2: удалите этого участника из группы.</translation>
    </message>
    <message>
        <source>Give each station a number of its own: the stations answer to it.</source>
        <translation>Дайте каждой станции свой номер: станции отзываются на него.</translation>
    </message>
    <message>
        <source>Give each station an address of its own.</source>
        <translation>Дайте каждой станции свой адрес.</translation>
    </message>
    <message>
        <source>Give each station a name of its own, so that lists tell them apart.</source>
        <translation>Дайте каждой станции своё имя, чтобы различать их в списках.</translation>
    </message>
    <message>
        <source>Use a gateway inside %1, or 0.0.0.0 for none.</source>
        <translation>Укажите шлюз внутри %1 или 0.0.0.0, если шлюза нет.</translation>
    </message>
    <message>
        <source>Use an address from %1 to %2.</source>
        <translation>Возьмите адрес от %1 до %2.</translation>
    </message>
    <message>
        <source>Group %1</source>
        <translation>Группа %1</translation>
    </message>
    <message>
        <source>group %1</source>
        <translation>группа %1</translation>
    </message>
    <message>
        <source>station %1</source>
        <translation>станция %1</translation>
    </message>
    <message>
        <source>Appointment names no station or group of the project</source>
        <translation>Назначение указывает на станцию или группу, которой нет в проекте</translation>
    </message>
    <message>
        <source>%1 is not in the project</source>
        <translation>%1 нет в проекте</translation>
    </message>
    <message>
        <source>The station %1 is named &quot;%2&quot; now: update the member to its current name in the groups editor, or remove it from the group.</source>
        <translation>Станция %1 теперь называется «%2»: обновите участника до её нынешнего имени в редакторе групп или удалите его из группы.</translation>
    </message>
    <message>
        <source>The station &quot;%1&quot; has the number %2 now: update the member to it in the groups editor, or remove it from the group.</source>
        <translation>У станции «%1» теперь номер %2: обновите участника в редакторе групп или удалите его из группы.</translation>
    </message>
    <message>
        <source>Add %1 to the project, or choose a station or group that is there with the &quot;...&quot; button of the Appointment cell.</source>
        <translation>Добавьте %1 в проект или выберите имеющуюся станцию или группу кнопкой «...» в ячейке назначения.</translation>
    </message>
    <message>
        <source>name differs from the station: %1</source>
        <translation>имя отличается от станции: %1</translation>
    </message>
    <message>
        <source>number differs from the station: %1</source>
        <translation>номер отличается от станции: %1</translation>
    </message>
    <message>
        <source>no station of the project has this name or number</source>
        <translation>ни у одной станции проекта нет такого имени или номера</translation>
    </message>
</context>
<context>
    <name>Firmware</name>
    <message>
        <source>no version marker</source>
        <translation>нет метки версии</translation>
    </message>
</context>
<context>
    <name>FunctionChoices</name>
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
        <translation>Отбой</translation>
    </message>
</context>
<context>
    <name>InputField</name>
    <message>
        <source>not valid</source>
        <translation>неверно</translation>
    </message>
</context>
<context>
    <name>JobIndicator</name>
    <message>
        <source>Stop now</source>
        <translation>Остановить сейчас</translation>
    </message>
    <message>
        <source>Stop after this station</source>
        <translation>Остановить после этой станции</translation>
    </message>
    <message>
        <source>Queued: %1</source>
        <translation>В очереди: %1</translation>
    </message>
    <message>
        <source>Waiting to run, in this order:</source>
        <translation>Ждут запуска, в этом порядке:</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Убрать</translation>
    </message>
    <message>
        <source>Progress of the job under way</source>
        <translation>Ход выполняемой задачи</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Продолжить</translation>
    </message>
    <message numerus="yes">
        <source>Station reports: %n new</source>
        <translation>
            <numerusform>Отчёты станций: %n новый</numerusform>
            <numerusform>Отчёты станций: %n новых</numerusform>
            <numerusform>Отчёты станций: %n новых</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>JobQueue</name>
    <message>
        <source>Writing the configuration of %1 over RS232</source>
        <translation>Запись конфигурации %1 по RS232</translation>
    </message>
    <message>
        <source>Writing the configuration of %1</source>
        <translation>Запись конфигурации %1</translation>
    </message>
    <message numerus="yes">
        <source>Writing the configuration of %Ln station(s)</source>
        <translation>
            <numerusform>Запись конфигурации %Ln станции</numerusform>
            <numerusform>Запись конфигурации %Ln станций</numerusform>
            <numerusform>Запись конфигурации %Ln станций</numerusform>
        </translation>
    </message>
    <message>
        <source>Deleting the configuration of %1</source>
        <translation>Удаление конфигурации %1</translation>
    </message>
    <message numerus="yes">
        <source>Deleting the configuration of %Ln station(s)</source>
        <translation>
            <numerusform>Удаление конфигурации %Ln станции</numerusform>
            <numerusform>Удаление конфигурации %Ln станций</numerusform>
            <numerusform>Удаление конфигурации %Ln станций</numerusform>
        </translation>
    </message>
    <message>
        <source>Rebooting %1</source>
        <translation>Перезагрузка %1</translation>
    </message>
    <message numerus="yes">
        <source>Rebooting %Ln station(s)</source>
        <translation>
            <numerusform>Перезагрузка %Ln станции</numerusform>
            <numerusform>Перезагрузка %Ln станций</numerusform>
            <numerusform>Перезагрузка %Ln станций</numerusform>
        </translation>
    </message>
    <message>
        <source>Uploading the firmware to every station</source>
        <translation>Загрузка прошивки во все станции</translation>
    </message>
    <message>
        <source>Uploading the firmware to %1</source>
        <translation>Загрузка прошивки в %1</translation>
    </message>
    <message>
        <source>%1, station %2 of %3</source>
        <translation>%1, станция %2 из %3</translation>
    </message>
    <message>
        <source>chunk %1 of %2</source>
        <translation>блок %1 из %2</translation>
    </message>
    <message>
        <source>frame %1 of %2</source>
        <translation>кадр %1 из %2</translation>
    </message>
    <message>
        <source>starting</source>
        <translation>запуск</translation>
    </message>
    <message numerus="yes">
        <source>all %Ln frame(s) written, waiting for the station&apos;s answer</source>
        <translation>
            <numerusform>записан %Ln кадр, ожидание ответа станции</numerusform>
            <numerusform>записаны все %Ln кадра, ожидание ответа станции</numerusform>
            <numerusform>записаны все %Ln кадров, ожидание ответа станции</numerusform>
        </translation>
    </message>
    <message>
        <source>waiting for %1 to report</source>
        <translation>ожидание ответа %1</translation>
    </message>
    <message>
        <source>paused: the network card %1 is gone; the job goes on when it is back</source>
        <translation>пауза: сетевой карты %1 нет; задание продолжится, когда она появится</translation>
    </message>
    <message>
        <source>paused: the network card %1 is down (is the cable in?); the job goes on when it is up</source>
        <translation>пауза: сетевая карта %1 отключена (подключён ли кабель?); задание продолжится, когда она заработает</translation>
    </message>
    <message>
        <source>paused: the network card %1 has no address; the job goes on when it has one</source>
        <translation>пауза: у сетевой карты %1 нет адреса; задание продолжится, когда он появится</translation>
    </message>
    <message>
        <source>paused: the network card %1 does not take datagrams; the job tries again every second</source>
        <translation>пауза: сетевая карта %1 не принимает датаграммы; задание пробует снова каждую секунду</translation>
    </message>
    <message>
        <source>waiting: another program is sending through %1</source>
        <translation>ожидание: другая программа передаёт через %1</translation>
    </message>
    <message>
        <source>waiting: another program (process %1) is sending through %2</source>
        <translation>ожидание: другая программа (процесс %1) передаёт через %2</translation>
    </message>
    <message numerus="yes">
        <source>about %Ln h left</source>
        <translation>
            <numerusform>осталось около %Ln ч</numerusform>
            <numerusform>осталось около %Ln ч</numerusform>
            <numerusform>осталось около %Ln ч</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>about %Ln min left</source>
        <translation>
            <numerusform>осталось около %Ln мин</numerusform>
            <numerusform>осталось около %Ln мин</numerusform>
            <numerusform>осталось около %Ln мин</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>about %Ln s left</source>
        <translation>
            <numerusform>осталось около %Ln с</numerusform>
            <numerusform>осталось около %Ln с</numerusform>
            <numerusform>осталось около %Ln с</numerusform>
        </translation>
    </message>
    <message>
        <source>stopping after this chunk…</source>
        <translation>остановка после этого блока…</translation>
    </message>
    <message>
        <source>stopping after this frame…</source>
        <translation>остановка после этого кадра…</translation>
    </message>
    <message>
        <source>stopping after this station…</source>
        <translation>остановка после этой станции…</translation>
    </message>
    <message>
        <source>The project was changed after this job started: the changes go into the next job.</source>
        <translation>Проект изменён после запуска этого задания: изменения войдут в следующее задание.</translation>
    </message>
    <message>
        <source>Stopped after station %1 of %2.</source>
        <translation>Остановлено после станции %1 из %2.</translation>
    </message>
    <message>
        <source>Stopped after chunk %1 of %2.</source>
        <translation>Остановлено после блока %1 из %2.</translation>
    </message>
    <message>
        <source>Stopped after frame %1 of %2.</source>
        <translation>Остановлено после кадра %1 из %2.</translation>
    </message>
    <message>
        <source>Stopped before anything was sent.</source>
        <translation>Остановлено до начала передачи.</translation>
    </message>
    <message>
        <source>No network card is chosen: choose one, then start again.</source>
        <translation>Сетевая карта не выбрана: выберите её и запустите снова.</translation>
    </message>
    <message>
        <source>The serial device went away: the send ended.</source>
        <translation>Последовательное устройство пропало: передача прервана.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a station of the project: nothing was sent.</source>
        <translation>«%1» — не станция проекта: ничего не отправлено.</translation>
    </message>
    <message>
        <source>The job did not complete (see the log).</source>
        <translation>Задание не завершено (см. журнал).</translation>
    </message>
    <message>
        <source>Nothing to upload: generate the encrypted firmware first.</source>
        <translation>Нечего загружать: сначала создайте зашифрованную прошивку.</translation>
    </message>
    <message>
        <source>Open a port first: nothing was sent.</source>
        <translation>Сначала откройте порт: ничего не отправлено.</translation>
    </message>
    <message>
        <source>The project contains errors: nothing was sent. &quot;Check project&quot; (F3) lists them.</source>
        <translation>Проект содержит ошибки: ничего не отправлено. «Проверить проект» (F3) покажет их.</translation>
    </message>
    <message>
        <source>Nothing was sent: the configuration of this station cannot be built (see the log).</source>
        <translation>Ничего не отправлено: конфигурацию этой станции нельзя построить (см. журнал).</translation>
    </message>
    <message>
        <source>The station confirmed the configuration.</source>
        <translation>Станция подтвердила конфигурацию.</translation>
    </message>
    <message>
        <source>No confirmation came from the station.</source>
        <translation>Подтверждение от станции не пришло.</translation>
    </message>
    <message numerus="yes">
        <source>The firmware was sent: %Ln chunk(s).</source>
        <translation>
            <numerusform>Прошивка отправлена: %Ln блок.</numerusform>
            <numerusform>Прошивка отправлена: %Ln блока.</numerusform>
            <numerusform>Прошивка отправлена: %Ln блоков.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The reboot was sent to %Ln station(s).</source>
        <translation>
            <numerusform>Команда перезагрузки отправлена %Ln станции.</numerusform>
            <numerusform>Команда перезагрузки отправлена %Ln станциям.</numerusform>
            <numerusform>Команда перезагрузки отправлена %Ln станциям.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The deletion was sent to %Ln station(s).</source>
        <translation>
            <numerusform>Команда удаления отправлена %Ln станции.</numerusform>
            <numerusform>Команда удаления отправлена %Ln станциям.</numerusform>
            <numerusform>Команда удаления отправлена %Ln станциям.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The configuration was sent to %Ln station(s).</source>
        <translation>
            <numerusform>Конфигурация отправлена %Ln станции.</numerusform>
            <numerusform>Конфигурация отправлена %Ln станциям.</numerusform>
            <numerusform>Конфигурация отправлена %Ln станциям.</numerusform>
        </translation>
    </message>
    <message>
        <source>Not written to %1: the configuration cannot be built (see the log; &quot;Check project&quot; lists the errors).</source>
        <translation>Не записано в %1: конфигурацию нельзя построить (см. журнал; «Проверить проект» покажет ошибки).</translation>
    </message>
    <message>
        <source>Not sent to %1: the identifier has no number.</source>
        <translation>Не отправлено %1: в идентификаторе нет номера.</translation>
    </message>
    <message numerus="yes">
        <source>Continue from %1 (%Ln station(s) left)</source>
        <translation>
            <numerusform>Продолжить с %1 (осталась %Ln станция)</numerusform>
            <numerusform>Продолжить с %1 (осталось %Ln станции)</numerusform>
            <numerusform>Продолжить с %1 (осталось %Ln станций)</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing was sent: the sending lock cannot be used (%1).</source>
        <translation>Ничего не отправлено: файл блокировки передачи недоступен (%1).</translation>
    </message>
    <message>
        <source>about %1 left</source>
        <translation>осталось около %1</translation>
    </message>
    <message>
        <source>the station answered; waiting for the line to fall silent</source>
        <translation>станция ответила; ожидание, пока линия не затихнет</translation>
    </message>
    <message>
        <source>Stopped after the station&apos;s answer came: it confirmed the configuration.</source>
        <translation>Остановлено после ответа станции: она подтвердила конфигурацию.</translation>
    </message>
    <message>
        <source>Stopped after the station&apos;s answer came: it did not confirm the configuration.</source>
        <translation>Остановлено после ответа станции: она не подтвердила конфигурацию.</translation>
    </message>
    <message>
        <source>Stopped while waiting for the station&apos;s answer: none came.</source>
        <translation>Остановлено во время ожидания ответа станции: ответа не было.</translation>
    </message>
    <message>
        <source>Stopped at station %1 of %2, frame %3 of %4.</source>
        <translation>Остановлено на станции %1 из %2, кадр %3 из %4.</translation>
    </message>
    <message>
        <source>Acknowledged: %1 of %2.</source>
        <translation>Подтвердили: %1 из %2.</translation>
    </message>
</context>
<context>
    <name>KeyTableEditor</name>
    <message>
        <source>The station %1 is not in the project.</source>
        <translation>Станции %1 нет в проекте.</translation>
    </message>
    <message>
        <source>A template needs a name and a station.</source>
        <translation>Для шаблона нужны имя и станция.</translation>
    </message>
    <message>
        <source>No key changed: the selected keys have this value already.</source>
        <translation>Ни одна клавиша не изменена: у выбранных клавиш уже это значение.</translation>
    </message>
    <message numerus="yes">
        <source>Function set for %n key(s) of %1.</source>
        <translation>
            <numerusform>Функция задана для %n клавиши станции %1.</numerusform>
            <numerusform>Функция задана для %n клавиш станции %1.</numerusform>
            <numerusform>Функция задана для %n клавиш станции %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Mode set for %n key(s) of %1.</source>
        <translation>
            <numerusform>Режим задан для %n клавиши станции %1.</numerusform>
            <numerusform>Режим задан для %n клавиш станции %1.</numerusform>
            <numerusform>Режим задан для %n клавиш станции %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Priority set for %n key(s) of %1.</source>
        <translation>
            <numerusform>Приоритет задан для %n клавиши станции %1.</numerusform>
            <numerusform>Приоритет задан для %n клавиш станции %1.</numerusform>
            <numerusform>Приоритет задан для %n клавиш станции %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Assignment set for %n key(s) of %1.</source>
        <translation>
            <numerusform>Назначение задано для %n клавиши станции %1.</numerusform>
            <numerusform>Назначение задано для %n клавиш станции %1.</numerusform>
            <numerusform>Назначение задано для %n клавиш станции %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n key(s) of %1 filled down, %2 to %3.</source>
        <translation>
            <numerusform>%n клавиша станции %1 заполнена по порядку, от %2 до %3.</numerusform>
            <numerusform>%n клавиши станции %1 заполнены по порядку, от %2 до %3.</numerusform>
            <numerusform>%n клавиш станции %1 заполнено по порядку, от %2 до %3.</numerusform>
        </translation>
    </message>
    <message>
        <source>No key copied: the stations have these keys already.</source>
        <translation>Ни одна клавиша не скопирована: у станций уже эти клавиши.</translation>
    </message>
    <message numerus="yes">
        <source>%n key(s) copied</source>
        <translation>
            <numerusform>%n клавиша скопирована</numerusform>
            <numerusform>%n клавиши скопированы</numerusform>
            <numerusform>%n клавиш скопировано</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>to %n station(s).</source>
        <translation>
            <numerusform>на %n станцию.</numerusform>
            <numerusform>на %n станции.</numerusform>
            <numerusform>на %n станций.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>KeyTables</name>
    <message>
        <source>Fill down starts from an assignment such as &quot;CID 100&quot; or &quot;GR 0&quot; (stations %1 to %3, groups 0 to %3); nothing was changed.</source>
        <translation>Заполнение вниз начинается с назначения вида «CID 100» или «GR 0» (станции от %1 до %3, группы от 0 до %3); ничего не изменено.</translation>
    </message>
    <message>
        <source>No keys are selected; nothing was changed.</source>
        <translation>Клавиши не выбраны; ничего не изменено.</translation>
    </message>
    <message numerus="yes">
        <source>Fill down stopped at %1, the end of the range: %n selected key(s) after it kept their assignment.</source>
        <translation>
            <numerusform>Заполнение остановлено на %1, конце диапазона: %n выбранная клавиша после него сохранила своё назначение.</numerusform>
            <numerusform>Заполнение остановлено на %1, конце диапазона: %n выбранные клавиши после него сохранили своё назначение.</numerusform>
            <numerusform>Заполнение остановлено на %1, конце диапазона: %n выбранных клавиш после него сохранили своё назначение.</numerusform>
        </translation>
    </message>
    <message>
        <source>The folder %1 cannot be made.</source>
        <translation>Не удаётся создать папку %1.</translation>
    </message>
    <message>
        <source>A template needs a name.</source>
        <translation>Шаблону нужно имя.</translation>
    </message>
    <message>
        <source>A template&apos;s name may not hold control characters (line breaks, tabs and the like).</source>
        <translation>Имя шаблона не может содержать управляющие символы (переводы строк, табуляции и подобные).</translation>
    </message>
    <message>
        <source>The file of the template %1 holds another template.</source>
        <translation>В файле шаблона %1 хранится другой шаблон.</translation>
    </message>
    <message>
        <source>There is no template %1.</source>
        <translation>Шаблона %1 нет.</translation>
    </message>
</context>
<context>
    <name>OutsideText</name>
    <message>
        <source>The file is not UTF-8 text (it looks like UTF-16).</source>
        <translation>Файл не в кодировке UTF-8 (похоже, это UTF-16).</translation>
    </message>
</context>
<context>
    <name>ProgrammerData</name>
    <message>
        <source>%1 answered</source>
        <translation>ответили: %1</translation>
    </message>
    <message>
        <source>%1 silent</source>
        <translation>молчат: %1</translation>
    </message>
    <message>
        <source>%1 at another address</source>
        <translation>с другого адреса: %1</translation>
    </message>
    <message>
        <source>%1 not in the project</source>
        <translation>нет в проекте: %1</translation>
    </message>
</context>
<context>
    <name>ProjectCompare</name>
    <message>
        <source>%1 cannot be compared: %2</source>
        <translation>%1 не удаётся сравнить: %2</translation>
    </message>
    <message>
        <source>The project changed meanwhile: the list shows it as it is now.</source>
        <translation>Проект тем временем изменился: список показывает его таким, какой он сейчас.</translation>
    </message>
    <message>
        <source>the saved file</source>
        <translation>сохранённого файла</translation>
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
    <message>
        <source>The file is JSON but not a key template: its root is not an object.</source>
        <translation>Файл в формате JSON, но это не шаблон клавиш: его корень — не объект.</translation>
    </message>
    <message>
        <source>The file is not a key template: it has no name.</source>
        <translation>Файл не является шаблоном клавиш: в нём нет имени.</translation>
    </message>
    <message>
        <source>The file is not a key template: it has no &quot;keys&quot; array.</source>
        <translation>Файл не является шаблоном клавиш: в нём нет массива «keys».</translation>
    </message>
    <message numerus="yes">
        <source>The template has more than %n keys; it is not read.</source>
        <translation>
            <numerusform>В шаблоне больше %n клавиши; он не прочитан.</numerusform>
            <numerusform>В шаблоне больше %n клавиш; он не прочитан.</numerusform>
            <numerusform>В шаблоне больше %n клавиш; он не прочитан.</numerusform>
        </translation>
    </message>
    <message>
        <source>The file is not a key template: a key is not an object.</source>
        <translation>Файл не является шаблоном клавиш: клавиша в нём — не объект.</translation>
    </message>
</context>
<context>
    <name>ProjectHistory</name>
    <message>
        <source>rename station %1</source>
        <translation>переименование станции %1</translation>
    </message>
    <message>
        <source>change number of station %1</source>
        <translation>изменение номера станции %1</translation>
    </message>
    <message>
        <source>change IP address of station %1</source>
        <translation>изменение IP-адреса станции %1</translation>
    </message>
    <message>
        <source>change network mask of station %1</source>
        <translation>изменение маски сети станции %1</translation>
    </message>
    <message>
        <source>change gateway of station %1</source>
        <translation>изменение шлюза станции %1</translation>
    </message>
    <message>
        <source>change key number on station %1</source>
        <translation>изменение номера клавиши станции %1</translation>
    </message>
    <message>
        <source>change key name on station %1</source>
        <translation>изменение названия клавиши станции %1</translation>
    </message>
    <message>
        <source>change key function on station %1</source>
        <translation>изменение функции клавиши станции %1</translation>
    </message>
    <message>
        <source>change key assignment on station %1</source>
        <translation>изменение назначения клавиши станции %1</translation>
    </message>
    <message>
        <source>change key priority on station %1</source>
        <translation>изменение приоритета клавиши станции %1</translation>
    </message>
    <message>
        <source>change key mode on station %1</source>
        <translation>изменение режима клавиши станции %1</translation>
    </message>
    <message>
        <source>add key to station %1</source>
        <translation>добавление клавиши станции %1</translation>
    </message>
    <message>
        <source>remove key from station %1</source>
        <translation>удаление клавиши станции %1</translation>
    </message>
    <message>
        <source>rename group %1</source>
        <translation>переименование группы %1</translation>
    </message>
    <message>
        <source>change identifier of group %1</source>
        <translation>изменение идентификатора группы %1</translation>
    </message>
    <message>
        <source>add %2 to group %1</source>
        <translation>добавление %2 в группу %1</translation>
    </message>
    <message>
        <source>remove %2 from group %1</source>
        <translation>удаление %2 из группы %1</translation>
    </message>
    <message>
        <source>add station %1</source>
        <translation>добавление станции %1</translation>
    </message>
    <message>
        <source>remove station %1</source>
        <translation>удаление станции %1</translation>
    </message>
    <message>
        <source>add group %1</source>
        <translation>добавление группы %1</translation>
    </message>
    <message>
        <source>remove group %1</source>
        <translation>удаление группы %1</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Отменить</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation>Отменить %1</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>Повторить %1</translation>
    </message>
    <message numerus="yes">
        <source>give addresses to %n stations</source>
        <translation>
            <numerusform>назначение адресов %n станции</numerusform>
            <numerusform>назначение адресов %n станциям</numerusform>
            <numerusform>назначение адресов %n станциям</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>import %n stations</source>
        <translation>
            <numerusform>импорт %n станции</numerusform>
            <numerusform>импорт %n станций</numerusform>
            <numerusform>импорт %n станций</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>change %n keys of station %1</source>
        <translation>
            <numerusform>изменение %n клавиши станции %1</numerusform>
            <numerusform>изменение %n клавиш станции %1</numerusform>
            <numerusform>изменение %n клавиш станции %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>fill down %n keys of station %1</source>
        <translation>
            <numerusform>заполнение вниз %n клавиши станции %1</numerusform>
            <numerusform>заполнение вниз %n клавиш станции %1</numerusform>
            <numerusform>заполнение вниз %n клавиш станции %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>copy the keys of %1 to %n stations</source>
        <translation>
            <numerusform>копирование клавиш %1 на %n станцию</numerusform>
            <numerusform>копирование клавиш %1 на %n станции</numerusform>
            <numerusform>копирование клавиш %1 на %n станций</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>give the key template %1 to %n stations</source>
        <translation>
            <numerusform>шаблон клавиш %1 для %n станции</numerusform>
            <numerusform>шаблон клавиш %1 для %n станций</numerusform>
            <numerusform>шаблон клавиш %1 для %n станций</numerusform>
        </translation>
    </message>
    <message>
        <source>add station %1 with the key template %2</source>
        <translation>добавление станции %1 с шаблоном клавиш %2</translation>
    </message>
    <message numerus="yes">
        <source>remove %n stations</source>
        <translation>
            <numerusform>удаление %n станции</numerusform>
            <numerusform>удаление %n станций</numerusform>
            <numerusform>удаление %n станций</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>take %n changes from %1</source>
        <translation>
            <numerusform>принятие %n изменения из %1</numerusform>
            <numerusform>принятие %n изменений из %1</numerusform>
            <numerusform>принятие %n изменений из %1</numerusform>
        </translation>
    </message>
    <message>
        <source>update %2 in group %1</source>
        <translation>обновить %2 в группе %1</translation>
    </message>
</context>
<context>
    <name>ProjectRevisions</name>
    <message>
        <source>name</source>
        <translation>имя</translation>
    </message>
    <message>
        <source>ip</source>
        <translation>ip</translation>
    </message>
    <message>
        <source>mask</source>
        <translation>маска</translation>
    </message>
    <message>
        <source>gateway</source>
        <translation>шлюз</translation>
    </message>
    <message>
        <source>number</source>
        <translation>номер</translation>
    </message>
    <message>
        <source>function</source>
        <translation>функция</translation>
    </message>
    <message>
        <source>assigned</source>
        <translation>назначение</translation>
    </message>
    <message>
        <source>priority</source>
        <translation>приоритет</translation>
    </message>
    <message>
        <source>mode</source>
        <translation>режим</translation>
    </message>
    <message>
        <source>uid</source>
        <translation>uid</translation>
    </message>
    <message numerus="yes">
        <source>%1, %2, %n keys</source>
        <translation>
            <numerusform>%1, %2, %n клавиша</numerusform>
            <numerusform>%1, %2, %n клавиши</numerusform>
            <numerusform>%1, %2, %n клавиш</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1, %n members</source>
        <translation>
            <numerusform>%1, %n участник</numerusform>
            <numerusform>%1, %n участника</numerusform>
            <numerusform>%1, %n участников</numerusform>
        </translation>
    </message>
    <message>
        <source>member %1</source>
        <translation>участник %1</translation>
    </message>
    <message>
        <source>first</source>
        <translation>в начале</translation>
    </message>
    <message>
        <source>after %1</source>
        <translation>после %1</translation>
    </message>
    <message>
        <source>after member %1</source>
        <translation>после участника %1</translation>
    </message>
    <message>
        <source>after the key with uid %1</source>
        <translation>после клавиши с uid %1</translation>
    </message>
    <message>
        <source>after key %1</source>
        <translation>после клавиши %1</translation>
    </message>
    <message>
        <source>key with uid %1</source>
        <translation>клавиша с uid %1</translation>
    </message>
    <message>
        <source>key %1</source>
        <translation>клавиша %1</translation>
    </message>
    <message>
        <source>added</source>
        <translation>добавлена</translation>
    </message>
    <message>
        <source>%1 added</source>
        <comment>a group member</comment>
        <translation>%1 добавлен</translation>
    </message>
    <message>
        <source>%1 added</source>
        <translation>%1 добавлена</translation>
    </message>
    <message>
        <source>likely %1 renumbered: the same name and key uids</source>
        <translation>вероятно, %1 с новым номером: то же имя и те же uid клавиш</translation>
    </message>
    <message>
        <source>removed</source>
        <translation>удалена</translation>
    </message>
    <message>
        <source>%1 removed</source>
        <comment>a group member</comment>
        <translation>%1 удалён</translation>
    </message>
    <message>
        <source>%1 removed</source>
        <translation>%1 удалена</translation>
    </message>
    <message>
        <source>likely renumbered to %1: the same name and key uids</source>
        <translation>вероятно, получила номер %1: то же имя и те же uid клавиш</translation>
    </message>
    <message>
        <source>place</source>
        <translation>место</translation>
    </message>
    <message>
        <source>group %1</source>
        <translation>группа %1</translation>
    </message>
    <message>
        <source>station %1</source>
        <translation>станция %1</translation>
    </message>
    <message>
        <source>%1 %2: base %3, ours %4, theirs %5</source>
        <translation>%1 %2: база %3, наше %4, их %5</translation>
    </message>
    <message>
        <source>%1 added on both sides, differently (ours kept)</source>
        <translation>%1 добавлена обеими сторонами, но по-разному (оставлено наше)</translation>
    </message>
    <message>
        <source>%1 removed in ours, changed in theirs (ours kept: removed)</source>
        <translation>%1 удалена у нас, изменена у них (оставлено наше: удалена)</translation>
    </message>
    <message>
        <source>%1 changed in ours, removed in theirs (ours kept)</source>
        <translation>%1 изменена у нас, удалена у них (оставлено наше)</translation>
    </message>
    <message>
        <source>the order of the stations changed differently on both sides (ours kept)</source>
        <translation>порядок станций по-разному изменён обеими сторонами (оставлен наш)</translation>
    </message>
    <message>
        <source>%1: the order of the keys changed differently on both sides (ours kept)</source>
        <translation>%1: порядок клавиш по-разному изменён обеими сторонами (оставлен наш)</translation>
    </message>
    <message>
        <source>the order of the groups changed differently on both sides (ours kept)</source>
        <translation>порядок групп по-разному изменён обеими сторонами (оставлен наш)</translation>
    </message>
    <message>
        <source>%1: the order of the members changed differently on both sides (ours kept)</source>
        <translation>%1: порядок участников по-разному изменён обеими сторонами (оставлен наш)</translation>
    </message>
    <message>
        <source>The project keeps ours for each conflict below. File &gt; Compare with… opens this file beside the merged project, to take theirs where it is right.</source>
        <translation>Для каждого конфликта ниже в проекте оставлено наше. «Файл &gt; Сравнить с…» открывает этот файл рядом с объединённым проектом, чтобы принять их версию там, где она верна.</translation>
    </message>
    <message>
        <source>Line %1 of the conflicts file cannot be read: %2</source>
        <translation>Строку %1 файла конфликтов не удаётся прочитать: %2</translation>
    </message>
    <message>
        <source>The file is not a conflicts file of a merge.</source>
        <translation>Файл не является файлом конфликтов слияния.</translation>
    </message>
    <message>
        <source>it has no machine part.</source>
        <translation>в ней нет машинной части.</translation>
    </message>
    <message>
        <source>its machine part is not a JSON object.</source>
        <translation>её машинная часть — не объект JSON.</translation>
    </message>
    <message>
        <source>it names no known kind of conflict.</source>
        <translation>в ней нет известного вида конфликта.</translation>
    </message>
    <message>
        <source>it names no known field.</source>
        <translation>в ней нет известного поля.</translation>
    </message>
    <message>
        <source>theirs&apos; record in it is not a project&apos;s record.</source>
        <translation>их запись в ней — не запись проекта.</translation>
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
    <message numerus="yes">
        <source>%n datagrams not logged</source>
        <translation>
            <numerusform>%n датаграмма не записана в журнал</numerusform>
            <numerusform>%n датаграммы не записаны в журнал</numerusform>
            <numerusform>%n датаграмм не записано в журнал</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Recovery</name>
    <message>
        <source>a new project</source>
        <translation>новом проекте</translation>
    </message>
    <message>
        <source>yyyy-MM-dd HH:mm</source>
        <comment>when unsaved changes were kept, on another day</comment>
        <translation>dd.MM.yyyy HH:mm</translation>
    </message>
    <message numerus="yes">
        <source>%n stations changed</source>
        <translation>
            <numerusform>изменена %n станция</numerusform>
            <numerusform>изменены %n станции</numerusform>
            <numerusform>изменено %n станций</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n groups changed</source>
        <translation>
            <numerusform>изменена %n группа</numerusform>
            <numerusform>изменены %n группы</numerusform>
            <numerusform>изменено %n групп</numerusform>
        </translation>
    </message>
    <message>
        <source>Unsaved changes to %1 from %2.</source>
        <translation>Несохранённые изменения в %1 от %2.</translation>
    </message>
    <message>
        <source>Unsaved changes to %1 from %2 (%3).</source>
        <translation>Несохранённые изменения в %1 от %2 (%3).</translation>
    </message>
    <message>
        <source>It is not a whole recovery file.</source>
        <translation>Это не целый файл восстановления.</translation>
    </message>
</context>
<context>
    <name>ReportExport</name>
    <message>
        <source>No file was chosen.</source>
        <translation>Файл не выбран.</translation>
    </message>
</context>
<context>
    <name>RoundResults</name>
    <message>
        <source>Sent to %1 of %2 stations</source>
        <translation>Отправлено на %1 из %2 станций</translation>
    </message>
    <message>
        <source>%1 of %2 acknowledged</source>
        <translation>Подтвердили %1 из %2</translation>
    </message>
    <message>
        <source>%1 and %2 more</source>
        <translation>%1 и ещё %2</translation>
    </message>
    <message>
        <source>Their configuration cannot be built, nothing is sent to them: %1.</source>
        <translation>Их конфигурацию нельзя построить, им ничего не отправляется: %1.</translation>
    </message>
    <message>
        <source>write configuration</source>
        <translation>запись конфигурации</translation>
    </message>
    <message>
        <source>delete configuration</source>
        <translation>удаление конфигурации</translation>
    </message>
    <message>
        <source>reboot</source>
        <translation>перезагрузка</translation>
    </message>
    <message>
        <source>id</source>
        <translation>идентификатор</translation>
    </message>
    <message>
        <source>name</source>
        <translation>название</translation>
    </message>
    <message>
        <source>operation</source>
        <translation>операция</translation>
    </message>
    <message>
        <source>result</source>
        <translation>результат</translation>
    </message>
    <message>
        <source>time</source>
        <translation>время</translation>
    </message>
    <message>
        <source>%1 at %2</source>
        <translation>%1 на: %2</translation>
    </message>
    <message>
        <source>chunk %1 of %2</source>
        <translation>блок %1 из %2</translation>
    </message>
    <message>
        <source>frame %1 of %2</source>
        <translation>кадр %1 из %2</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message numerus="yes">
        <source>%n of them late</source>
        <translation>
            <numerusform>из них с опозданием: %n</numerusform>
            <numerusform>из них с опозданием: %n</numerusform>
            <numerusform>из них с опозданием: %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n no answer</source>
        <translation>
            <numerusform>без ответа: %n</numerusform>
            <numerusform>без ответа: %n</numerusform>
            <numerusform>без ответа: %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n sent, not acknowledged</source>
        <translation>
            <numerusform>отправлено, не подтверждено: %n</numerusform>
            <numerusform>отправлено, не подтверждено: %n</numerusform>
            <numerusform>отправлено, не подтверждено: %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n answered without confirming</source>
        <translation>
            <numerusform>ответили без подтверждения: %n</numerusform>
            <numerusform>ответили без подтверждения: %n</numerusform>
            <numerusform>ответили без подтверждения: %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n stopped</source>
        <translation>
            <numerusform>остановлено: %n</numerusform>
            <numerusform>остановлено: %n</numerusform>
            <numerusform>остановлено: %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n failed</source>
        <translation>
            <numerusform>сбой: %n</numerusform>
            <numerusform>сбой: %n</numerusform>
            <numerusform>сбой: %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n cannot be built</source>
        <translation>
            <numerusform>нельзя собрать: %n</numerusform>
            <numerusform>нельзя собрать: %n</numerusform>
            <numerusform>нельзя собрать: %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n not sent</source>
        <translation>
            <numerusform>не отправлено: %n</numerusform>
            <numerusform>не отправлено: %n</numerusform>
            <numerusform>не отправлено: %n</numerusform>
        </translation>
    </message>
    <message>
        <source>Stations: 0: no configuration can be built, nothing is sent. Fix the findings first (F3).</source>
        <translation>Станций: 0: ни одну конфигурацию нельзя собрать, ничего не отправляется. Сначала исправьте замечания проверки (F3).</translation>
    </message>
    <message>
        <source>Stations: %1. Frames: %2, each sent twice: %3 at the pacing, plus up to %4 s for each station that does not answer.</source>
        <translation>Станций: %1. Кадров: %2, каждый отправляется дважды: %3 с нужными паузами, и ещё до %4 с на каждую станцию, которая не ответит.</translation>
    </message>
</context>
<context>
    <name>SiteDiagram</name>
    <message>
        <source>Type a station&apos;s identifier, number or name.</source>
        <translation>Введите идентификатор, номер или название станции.</translation>
    </message>
    <message>
        <source>No station or group matches &quot;%1&quot;.</source>
        <translation>Нет станции или группы, подходящей под «%1».</translation>
    </message>
    <message>
        <source>Waiting for the whole-site layout to give way…</source>
        <translation>Ожидание окончания раскладки всего объекта…</translation>
    </message>
    <message numerus="yes">
        <source>Laying out %n node(s)…</source>
        <translation>
            <numerusform>Раскладка %n узла…</numerusform>
            <numerusform>Раскладка %n узлов…</numerusform>
            <numerusform>Раскладка %n узлов…</numerusform>
        </translation>
    </message>
    <message>
        <source>Stopped.</source>
        <translation>Остановлено.</translation>
    </message>
    <message>
        <source>Whole site</source>
        <translation>Весь объект</translation>
    </message>
    <message>
        <source>The diagram was not exported: %1</source>
        <translation>Схема не экспортирована: %1</translation>
    </message>
    <message>
        <source>nothing is shown</source>
        <translation>ничего не показано</translation>
    </message>
    <message>
        <source>Exported to %1</source>
        <translation>Экспортировано в %1</translation>
    </message>
    <message>
        <source>%1 is not in the project.</source>
        <translation>%1 нет в проекте.</translation>
    </message>
    <message numerus="yes">
        <source>%n neighbour(s) of %1 folded; click to show them</source>
        <translation>
            <numerusform>%n сосед %1 свёрнут; щёлкните, чтобы показать</numerusform>
            <numerusform>%n соседа %1 свёрнуты; щёлкните, чтобы показать</numerusform>
            <numerusform>%n соседей %1 свёрнуты; щёлкните, чтобы показать</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>+%n more</source>
        <translation>
            <numerusform>ещё %n</numerusform>
            <numerusform>ещё %n</numerusform>
            <numerusform>ещё %n</numerusform>
        </translation>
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
        <source>Member of the group</source>
        <translation>Участник группы</translation>
    </message>
    <message numerus="yes">
        <source>Keys %1: %2</source>
        <translation>
            <numerusform>Клавиша %1: %2</numerusform>
            <numerusform>Клавиши %1: %2</numerusform>
            <numerusform>Клавиши %1: %2</numerusform>
        </translation>
    </message>
    <message>
        <source>Fails the project check</source>
        <translation>Не проходит проверку проекта</translation>
    </message>
    <message>
        <source>Not in the project, or folded</source>
        <translation>Нет в проекте или свёрнуто</translation>
    </message>
</context>
<context>
    <name>SiteJournal</name>
    <message>
        <source>No journal for this project: %1 cannot be written (%2). Sending goes on without it.</source>
        <translation>Журнала у этого проекта не будет: файл %1 не удаётся записать (%2). Отправка продолжается без него.</translation>
    </message>
    <message numerus="yes">
        <source>After this change every station written so far is out of date (%n station(s))</source>
        <translation>
            <numerusform>После этого изменения конфигурация всех записанных станций устарела (%n станция)</numerusform>
            <numerusform>После этого изменения конфигурация всех записанных станций устарела (%n станции)</numerusform>
            <numerusform>После этого изменения конфигурация всех записанных станций устарела (%n станций)</numerusform>
        </translation>
    </message>
    <message>
        <source>The configuration documents cannot be built (Instruments &gt; Check project, F3, says why): no station is up to date. %1</source>
        <translation>Документы конфигурации не удаётся построить (причину покажет «Инструменты» &gt; «Проверить проект», F3): ни одна станция не актуальна. %1</translation>
    </message>
</context>
<context>
    <name>StartArguments</name>
    <message>
        <source>Builds the project of a site&apos;s digital stations, checks it, writes each station&apos;s
configuration over RS232 or Ethernet, asks the stations to report, and encrypts and
uploads firmware.</source>
        <translation>Составляет проект объекта из цифровых станций, проверяет его, записывает конфигурацию
каждой станции по RS232 или Ethernet, опрашивает станции, шифрует и загружает
прошивку.</translation>
    </message>
    <message>
        <source>The project to open, as File &gt; Load project opens it.</source>
        <translation>Проект, который нужно открыть, как открывает его Файл &gt; Открыть проект.</translation>
    </message>
    <message>
        <source>Show this help and exit.</source>
        <translation>Показать эту справку и выйти.</translation>
    </message>
    <message>
        <source>Show the version and exit.</source>
        <translation>Показать версию и выйти.</translation>
    </message>
    <message>
        <source>Qt&apos;s own options (-platform, -style, -reverse and the others) are taken as well.</source>
        <translation>Принимаются и собственные параметры Qt (-platform, -style, -reverse и другие).</translation>
    </message>
    <message>
        <source>Arguments:</source>
        <translation>Аргументы:</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Параметры:</translation>
    </message>
    <message>
        <source>unknown option &quot;%1&quot;</source>
        <translation>неизвестный параметр «%1»</translation>
    </message>
    <message>
        <source>one project is opened at a time: give one FILE, not %1</source>
        <translation>проекты открываются по одному: укажите один ФАЙЛ, а не %1</translation>
    </message>
    <message>
        <source>&quot;%1 --help&quot; lists the options.</source>
        <translation>«%1 --help» перечисляет параметры.</translation>
    </message>
    <message>
        <source>Usage: %1 [options] [%2]</source>
        <translation>Использование: %1 [параметры] [%2]</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>ФАЙЛ</translation>
    </message>
    <message>
        <source>Exit status:</source>
        <translation>Код завершения:</translation>
    </message>
    <message>
        <source>the window was closed</source>
        <translation>окно закрыто</translation>
    </message>
    <message>
        <source>bad usage: an unknown option, more than one FILE</source>
        <translation>неверный вызов: неизвестный параметр, больше одного ФАЙЛА</translation>
    </message>
    <message>
        <source>the main window could not be made</source>
        <translation>главное окно не удалось создать</translation>
    </message>
</context>
<context>
    <name>StationCsv</name>
    <message>
        <source>This column is not known and is left out.</source>
        <translation>Этот столбец неизвестен и пропускается.</translation>
    </message>
    <message>
        <source>This column is there twice: it is also column %1.</source>
        <translation>Этот столбец встречается дважды: он же — столбец %1.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a station identifier: write a number or &quot;CID&quot; and a number.</source>
        <translation>«%1» не является идентификатором станции: укажите число или «CID» и число.</translation>
    </message>
    <message>
        <source>The station number %1 is outside %2 to %3.</source>
        <translation>Номер станции %1 вне диапазона от %2 до %3.</translation>
    </message>
    <message numerus="yes">
        <source>Values beyond the header&apos;s columns on this line: %n.</source>
        <translation>
            <numerusform>Значений сверх столбцов заголовка в этой строке: %n.</numerusform>
            <numerusform>Значений сверх столбцов заголовка в этой строке: %n.</numerusform>
            <numerusform>Значений сверх столбцов заголовка в этой строке: %n.</numerusform>
        </translation>
    </message>
    <message>
        <source>The identifier is missing.</source>
        <translation>Нет идентификатора.</translation>
    </message>
    <message>
        <source>%1 is already in the project (%2).</source>
        <translation>%1 уже есть в проекте (%2).</translation>
    </message>
    <message>
        <source>%1 is also on line %2.</source>
        <translation>%1 есть и в строке %2.</translation>
    </message>
    <message>
        <source>The address is missing.</source>
        <translation>Нет адреса.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an IPv4 address.</source>
        <translation>«%1» не является адресом IPv4.</translation>
    </message>
    <message>
        <source>%1 is already the address of %2 (%3).</source>
        <translation>%1 уже занят станцией %2 (%3).</translation>
    </message>
    <message>
        <source>%1 is also the address on line %2.</source>
        <translation>%1 указан и в строке %2.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a network mask: a mask is ones, then zeros, such as 255.255.255.0.</source>
        <translation>«%1» не является маской сети: в маске сначала идут единицы, потом нули, например 255.255.255.0.</translation>
    </message>
    <message>
        <source>The model &quot;%1&quot; is not known: the models are KVT16, KVT16N, KVT32 and RM1.</source>
        <translation>Модель «%1» неизвестна: есть модели KVT16, KVT16N, KVT32 и RM1.</translation>
    </message>
    <message>
        <source>The station is missing.</source>
        <translation>Не указана станция.</translation>
    </message>
    <message>
        <source>%1 is not in the stations file: an import never changes the stations of the project.</source>
        <translation>%1 нет в файле станций: импорт никогда не меняет станции проекта.</translation>
    </message>
    <message>
        <source>There is no station %1 in the stations file.</source>
        <translation>В файле станций нет станции %1.</translation>
    </message>
    <message>
        <source>The stations file is empty.</source>
        <translation>Файл станций пуст.</translation>
    </message>
    <message>
        <source>This column is missing; it is required.</source>
        <translation>Этого столбца нет, а он обязателен.</translation>
    </message>
    <message>
        <source>The stations file lists no stations.</source>
        <translation>В файле станций нет ни одной станции.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a number of keys.</source>
        <translation>«%1» не является числом клавиш.</translation>
    </message>
    <message numerus="yes">
        <source>Keys for this station in the keys file: %n, not %1.</source>
        <translation>
            <numerusform>Клавиш этой станции в файле клавиш: %n, а не %1.</numerusform>
            <numerusform>Клавиш этой станции в файле клавиш: %n, а не %1.</numerusform>
            <numerusform>Клавиш этой станции в файле клавиш: %n, а не %1.</numerusform>
        </translation>
    </message>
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
</context>
<context>
    <name>StationImport</name>
    <message numerus="yes">
        <source>The file has more than %n station lines; it is not read.</source>
        <translation>
            <numerusform>В файле больше %n строки станций; он не читается.</numerusform>
            <numerusform>В файле больше %n строк станций; он не читается.</numerusform>
            <numerusform>В файле больше %n строк станций; он не читается.</numerusform>
        </translation>
    </message>
    <message>
        <source>Choose the stations file, and its keys file if there is one.</source>
        <translation>Выберите файл станций и, если есть, его файл клавиш.</translation>
    </message>
    <message>
        <source>Both files are keys files: choose the stations file and its keys file.</source>
        <translation>Оба файла — файлы клавиш: выберите файл станций и его файл клавиш.</translation>
    </message>
    <message>
        <source>Both files are stations files: choose the stations file and its keys file.</source>
        <translation>Оба файла — файлы станций: выберите файл станций и его файл клавиш.</translation>
    </message>
    <message>
        <source>This is a keys file: choose the stations file it belongs to as well.</source>
        <translation>Это файл клавиш: выберите также файл станций, к которому он относится.</translation>
    </message>
    <message>
        <source>keys file</source>
        <translation>файл клавиш</translation>
    </message>
    <message>
        <source>none</source>
        <translation>нет</translation>
    </message>
    <message numerus="yes">
        <source>%1: %n time(s) in these stations; the project check reports it as an error.</source>
        <translation>
            <numerusform>%1: %n раз в этих станциях; проверка проекта сочтёт это ошибкой.</numerusform>
            <numerusform>%1: %n раза в этих станциях; проверка проекта сочтёт это ошибкой.</numerusform>
            <numerusform>%1: %n раз в этих станциях; проверка проекта сочтёт это ошибкой.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1: %n time(s) in these stations; the project check warns of it.</source>
        <translation>
            <numerusform>%1: %n раз в этих станциях; проверка проекта предупредит об этом.</numerusform>
            <numerusform>%1: %n раза в этих станциях; проверка проекта предупредит об этом.</numerusform>
            <numerusform>%1: %n раз в этих станциях; проверка проекта предупредит об этом.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The keys call %n group(s) the project does not have: %1. Make them in the groups editor, or these keys call nowhere.</source>
        <translation>
            <numerusform>Клавиши вызывают %n группу, которой нет в проекте: %1. Создайте её в редакторе групп, иначе эти клавиши никуда не звонят.</numerusform>
            <numerusform>Клавиши вызывают %n группы, которых нет в проекте: %1. Создайте их в редакторе групп, иначе эти клавиши никуда не звонят.</numerusform>
            <numerusform>Клавиши вызывают %n групп, которых нет в проекте: %1. Создайте их в редакторе групп, иначе эти клавиши никуда не звонят.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>StationKeyPanel</name>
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
    <name>StationKeyTable</name>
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
        <source>Select all keys</source>
        <translation>Выбрать все клавиши</translation>
    </message>
    <message>
        <source>Function of the selected keys</source>
        <translation>Функция выбранных клавиш</translation>
    </message>
    <message>
        <source>Mode of the selected keys</source>
        <translation>Режим выбранных клавиш</translation>
    </message>
    <message>
        <source>fixation</source>
        <translation>фиксация</translation>
    </message>
    <message>
        <source>no fixation</source>
        <translation>без фиксации</translation>
    </message>
    <message>
        <source>Priority of the selected keys</source>
        <translation>Приоритет выбранных клавиш</translation>
    </message>
    <message>
        <source>Assignment of the selected keys…</source>
        <translation>Назначение выбранных клавиш…</translation>
    </message>
    <message>
        <source>Fill down assignments, counting up…</source>
        <translation>Заполнить назначения вниз по возрастанию…</translation>
    </message>
    <message>
        <source>Save key table as template…</source>
        <translation>Сохранить таблицу клавиш как шаблон…</translation>
    </message>
    <message>
        <source>Name of the template (kept for you, in every project):</source>
        <translation>Имя шаблона (хранится у вас, для всех проектов):</translation>
    </message>
    <message numerus="yes">
        <source>Assignment of the first selected key; the next ones count up (%n key(s)):</source>
        <translation>
            <numerusform>Назначение первой выбранной клавиши; у следующих номер растёт (%n клавиша):</numerusform>
            <numerusform>Назначение первой выбранной клавиши; у следующих номер растёт (%n клавиши):</numerusform>
            <numerusform>Назначение первой выбранной клавиши; у следующих номер растёт (%n клавиш):</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Assignment of the %n selected key(s):</source>
        <translation>
            <numerusform>Назначение %n выбранной клавиши:</numerusform>
            <numerusform>Назначение %n выбранных клавиш:</numerusform>
            <numerusform>Назначение %n выбранных клавиш:</numerusform>
        </translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ок</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Copy key table to the stations selected in the navigator…</source>
        <translation>Копировать таблицу клавиш на станции, выбранные в навигаторе…</translation>
    </message>
    <message>
        <source>Add a key</source>
        <translation>Добавить клавишу</translation>
    </message>
    <message>
        <source>Remove the current key</source>
        <translation>Удалить текущую клавишу</translation>
    </message>
    <message>
        <source>Key table</source>
        <translation>Таблица клавиш</translation>
    </message>
    <message>
        <source>No keys</source>
        <translation>Нет клавиш</translation>
    </message>
    <message numerus="yes">
        <source>%n key(s)</source>
        <translation>
            <numerusform>%n клавиша</numerusform>
            <numerusform>%n клавиши</numerusform>
            <numerusform>%n клавиш</numerusform>
        </translation>
    </message>
    <message>
        <source>key %1</source>
        <translation>клавиша %1</translation>
    </message>
    <message>
        <source>row %1</source>
        <translation>строка %1</translation>
    </message>
    <message>
        <source>not valid</source>
        <translation>неверно</translation>
    </message>
    <message>
        <source>Choose the function from a list (F4)</source>
        <translation>Выбрать функцию из списка (F4)</translation>
    </message>
    <message>
        <source>Choose the station or group from a list (F4)</source>
        <translation>Выбрать станцию или группу из списка (F4)</translation>
    </message>
    <message numerus="yes">
        <source>Not in the project (%n of the targets): %1</source>
        <translation>
            <numerusform>Нет в проекте (%n из назначений): %1</numerusform>
            <numerusform>Нет в проекте (%n из назначений): %1</numerusform>
            <numerusform>Нет в проекте (%n из назначений): %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Not in the project: %1</source>
        <translation>Нет в проекте: %1</translation>
    </message>
</context>
<context>
    <name>StationNetworkPanel</name>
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
</context>
<context>
    <name>StationReports</name>
    <message>
        <source>Configuration</source>
        <translation>конфигурация</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>прошивка</translation>
    </message>
    <message>
        <source>Uploaded %1: %2 (acknowledged late)</source>
        <extracomment>%1 &quot;Configuration&quot; or &quot;Firmware&quot;, %2 the station (&quot;CID 100&quot;)</extracomment>
        <translation>Загружена %1: %2 (подтверждено с опозданием)</translation>
    </message>
    <message>
        <source>No answer: %2 (%1)</source>
        <translation>Нет ответа: %2 (%1)</translation>
    </message>
    <message>
        <source>Uploaded %1: %2</source>
        <translation>Загружена %1: %2</translation>
    </message>
    <message>
        <source>Stopped at chunk %3 of %4, not acknowledged: %2 (%1)</source>
        <extracomment>%3 of %4: the chunks or frames sent before the stop</extracomment>
        <translation>Остановлено на блоке %3 из %4, не подтверждено: %2 (%1)</translation>
    </message>
    <message>
        <source>Stopped at frame %3 of %4, not acknowledged: %2 (%1)</source>
        <translation>Остановлено на кадре %3 из %4, не подтверждено: %2 (%1)</translation>
    </message>
    <message>
        <source>Stopped, not acknowledged: %2 (%1)</source>
        <translation>Остановлено, не подтверждено: %2 (%1)</translation>
    </message>
    <message>
        <source>%1 and %2 more</source>
        <translation>%1 и ещё %2</translation>
    </message>
    <message>
        <source>%1 acknowledged</source>
        <translation>подтвердили: %1</translation>
    </message>
    <message>
        <source>%1 of them late</source>
        <translation>из них с опозданием: %1</translation>
    </message>
    <message>
        <source>%1 no answer (%2)</source>
        <translation>без ответа: %1 (%2)</translation>
    </message>
    <message>
        <source>%1 stopped (%2)</source>
        <translation>остановлено: %1 (%2)</translation>
    </message>
    <message>
        <source>id</source>
        <translation>идентификатор</translation>
    </message>
    <message>
        <source>name</source>
        <translation>имя</translation>
    </message>
    <message>
        <source>result</source>
        <translation>результат</translation>
    </message>
    <message>
        <source>time</source>
        <translation>время</translation>
    </message>
</context>
<context>
    <name>StationResult</name>
    <message>
        <source>chunk %1 of %2</source>
        <translation>блок %1 из %2</translation>
    </message>
    <message>
        <source>frame %1 of %2</source>
        <translation>кадр %1 из %2</translation>
    </message>
    <message>
        <source>its configuration cannot be built</source>
        <translation>её конфигурацию нельзя собрать</translation>
    </message>
    <message>
        <source>stopped before it</source>
        <translation>остановлено до неё</translation>
    </message>
    <message>
        <source>the sending lock was not free</source>
        <translation>блокировка отправки занята</translation>
    </message>
    <message>
        <source>no network card</source>
        <translation>нет сетевой карты</translation>
    </message>
    <message>
        <source>no firmware image</source>
        <translation>нет образа прошивки</translation>
    </message>
    <message>
        <source>the project check found errors</source>
        <translation>проверка проекта нашла ошибки</translation>
    </message>
    <message>
        <source>no serial port open</source>
        <translation>последовательный порт не открыт</translation>
    </message>
    <message>
        <source>it could not be sent</source>
        <translation>отправить не удалось</translation>
    </message>
    <message>
        <source>waiting</source>
        <translation>ожидает</translation>
    </message>
    <message>
        <source>sending</source>
        <translation>отправляется</translation>
    </message>
    <message>
        <source>sending, %1</source>
        <translation>отправляется, %1</translation>
    </message>
    <message>
        <source>paused</source>
        <translation>приостановлено</translation>
    </message>
    <message>
        <source>paused at %1</source>
        <translation>приостановлено на: %1</translation>
    </message>
    <message>
        <source>sent %1</source>
        <translation>отправлено %1</translation>
    </message>
    <message>
        <source>acknowledged %1</source>
        <translation>подтверждено %1</translation>
    </message>
    <message>
        <source>acknowledged late %1</source>
        <translation>подтверждено с опозданием %1</translation>
    </message>
    <message>
        <source>no answer</source>
        <translation>нет ответа</translation>
    </message>
    <message>
        <source>answered, did not confirm</source>
        <translation>ответила, не подтвердила</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>остановлено</translation>
    </message>
    <message>
        <source>stopped at %1</source>
        <translation>остановлено на: %1</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>сбой</translation>
    </message>
    <message>
        <source>failed at %1</source>
        <translation>сбой на: %1</translation>
    </message>
    <message>
        <source>not sent</source>
        <translation>не отправлено</translation>
    </message>
    <message>
        <source>not sent: %1</source>
        <translation>не отправлено: %1</translation>
    </message>
</context>
<context>
    <name>StationStates</name>
    <message>
        <source>up to date</source>
        <translation>актуальна</translation>
    </message>
    <message>
        <source>out of date</source>
        <translation>устарела</translation>
    </message>
    <message>
        <source>never written</source>
        <translation>не записывалась</translation>
    </message>
    <message>
        <source>written but not acknowledged</source>
        <translation>записана, но не подтверждена</translation>
    </message>
    <message>
        <source>stopped part-way</source>
        <translation>запись прервана</translation>
    </message>
    <message>
        <source>configuration deleted</source>
        <translation>конфигурация удалена</translation>
    </message>
    <message>
        <source>%1 of %2, %3</source>
        <translation>%1 из %2, %3</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1: %2</translation>
    </message>
    <message numerus="yes">
        <source>Continue the write of %1: %n station(s) left</source>
        <translation>
            <numerusform>Продолжить запись от %1: осталась %n станция</numerusform>
            <numerusform>Продолжить запись от %1: осталось %n станции</numerusform>
            <numerusform>Продолжить запись от %1: осталось %n станций</numerusform>
        </translation>
    </message>
    <message>
        <source>firmware %1.%2 acknowledged %3</source>
        <translation>прошивка %1.%2 подтверждена %3</translation>
    </message>
    <message>
        <source>seen %1, %2, version %3</source>
        <translation>видна %1, %2, версия %3</translation>
    </message>
    <message numerus="yes">
        <source>Continue the upload of %1: %n station(s) left</source>
        <translation>
            <numerusform>Продолжить загрузку прошивки от %1: осталась %n станция</numerusform>
            <numerusform>Продолжить загрузку прошивки от %1: осталось %n станции</numerusform>
            <numerusform>Продолжить загрузку прошивки от %1: осталось %n станций</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TextLocale</name>
    <message>
        <source>en_US</source>
        <comment>the locale of this translation&apos;s numbers</comment>
        <translation>ru_RU</translation>
    </message>
</context>
<context>
    <name>address_range</name>
    <message>
        <source>Addresses of the selected stations</source>
        <translation>Адреса выбранных станций</translation>
    </message>
    <message>
        <source>First address:</source>
        <translation>Первый адрес:</translation>
    </message>
    <message>
        <source>Network mask:</source>
        <translation>Маска сети:</translation>
    </message>
    <message>
        <source>Gateway:</source>
        <translation>Шлюз:</translation>
    </message>
    <message numerus="yes">
        <source>Stations to readdress: %n.</source>
        <translation>
            <numerusform>Станций с новыми адресами: %n.</numerusform>
            <numerusform>Станций с новыми адресами: %n.</numerusform>
            <numerusform>Станций с новыми адресами: %n.</numerusform>
        </translation>
    </message>
    <message>
        <source>Identifier</source>
        <translation>Идентификатор</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Address now</source>
        <translation>Адрес сейчас</translation>
    </message>
    <message>
        <source>New address</source>
        <translation>Новый адрес</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Stations to readdress</source>
        <translation>Станции, получающие новые адреса</translation>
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
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Close without saving</source>
        <translation>Закрыть без сохранения</translation>
    </message>
    <message>
        <source>Discard changes</source>
        <translation>Отбросить изменения</translation>
    </message>
    <message>
        <source>Projects (*.json)</source>
        <translation>Проекты (*.json)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Все файлы (*)</translation>
    </message>
    <message>
        <source>Saves the project to its file</source>
        <translation>Сохраняет проект в его файл</translation>
    </message>
    <message>
        <source>Saves the project to a file you choose</source>
        <translation>Сохраняет проект в выбранный вами файл</translation>
    </message>
    <message>
        <source>Goes back to the project; nothing is lost</source>
        <translation>Возврат к проекту; ничего не теряется</translation>
    </message>
</context>
<context>
    <name>compare_window</name>
    <message>
        <source>Saved file</source>
        <translation>Сохранённый файл</translation>
    </message>
    <message>
        <source>Theirs</source>
        <translation>Их версия</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>Сравнение</translation>
    </message>
    <message>
        <source>Compare with the saved file</source>
        <translation>Сравнить с сохранённым файлом</translation>
    </message>
    <message>
        <source>Compare with %1</source>
        <translation>Сравнение с %1</translation>
    </message>
    <message>
        <source>No changes since the project was loaded or saved.</source>
        <translation>С тех пор как проект был открыт или сохранён, изменений нет.</translation>
    </message>
    <message>
        <source>The project holds theirs for every conflict of the file.</source>
        <translation>Для каждого конфликта файла в проекте их версия.</translation>
    </message>
    <message>
        <source>The projects are the same.</source>
        <translation>Проекты одинаковы.</translation>
    </message>
    <message numerus="yes">
        <source>Changes: %n</source>
        <translation>
            <numerusform>Изменений: %n</numerusform>
            <numerusform>Изменений: %n</numerusform>
            <numerusform>Изменений: %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in stations and groups: %n.</source>
        <translation>
            <numerusform>в станциях и группах: %n.</numerusform>
            <numerusform>в станциях и группах: %n.</numerusform>
            <numerusform>в станциях и группах: %n.</numerusform>
        </translation>
    </message>
    <message>
        <source>The merged project keeps ours; take theirs where it is right.</source>
        <translation>В объединённом проекте оставлено наше; примите их версию там, где она верна.</translation>
    </message>
    <message>
        <source>Compare with</source>
        <translation>Сравнить с</translation>
    </message>
    <message>
        <source>Projects and conflicts (*.json *.conflicts)</source>
        <translation>Проекты и конфликты (*.json *.conflicts)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Все файлы (*)</translation>
    </message>
    <message>
        <source>Take</source>
        <translation>Принять</translation>
    </message>
    <message>
        <source>Take the chosen change into the project (Space)</source>
        <translation>Принять выбранное изменение в проект (пробел)</translation>
    </message>
    <message>
        <source>Take group</source>
        <translation>Принять группу</translation>
    </message>
    <message>
        <source>Take station</source>
        <translation>Принять станцию</translation>
    </message>
    <message>
        <source>Take all</source>
        <translation>Принять всё</translation>
    </message>
    <message>
        <source>Compare with…</source>
        <translation>Сравнить с…</translation>
    </message>
    <message>
        <source>Change when taken</source>
        <translation>Изменение при принятии</translation>
    </message>
    <message>
        <source>This project</source>
        <translation>Этот проект</translation>
    </message>
    <message>
        <source>Space takes the chosen change into the project</source>
        <translation>Пробел переносит выбранное изменение в проект</translation>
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
    <message>
        <source>Queued: the upload starts when the job under way ends.</source>
        <translation>В очереди: загрузка начнётся, когда закончится текущее задание.</translation>
    </message>
    <message>
        <source>The encrypted firmware is kept.</source>
        <translation>Зашифрованная прошивка сохранена.</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Стоп</translation>
    </message>
    <message numerus="yes">
        <source>The firmware was sent: %n chunks.</source>
        <translation>
            <numerusform>Прошивка отправлена: %n блок.</numerusform>
            <numerusform>Прошивка отправлена: %n блока.</numerusform>
            <numerusform>Прошивка отправлена: %n блоков.</numerusform>
        </translation>
    </message>
    <message>
        <source>Firmware file (*.bin)</source>
        <translation>Файл прошивки (*.bin)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Все файлы (*)</translation>
    </message>
    <message numerus="yes">
        <source>%n bytes</source>
        <translation>
            <numerusform>%n байт</numerusform>
            <numerusform>%n байта</numerusform>
            <numerusform>%n байт</numerusform>
        </translation>
    </message>
    <message>
        <source>Firmware version:</source>
        <translation>Версия прошивки:</translation>
    </message>
    <message>
        <source>Choose the station from a list</source>
        <translation>Выбрать станцию из списка</translation>
    </message>
    <message>
        <source>Encrypted image:</source>
        <translation>Зашифрованный образ:</translation>
    </message>
    <message>
        <source>used by the last upload: generate again to upload again</source>
        <translation>использован последней загрузкой: создайте заново, чтобы загрузить ещё раз</translation>
    </message>
    <message>
        <source>ready to upload</source>
        <translation>готов к загрузке</translation>
    </message>
    <message>
        <source>Stations&apos; answers:</source>
        <translation>Ответы станций:</translation>
    </message>
    <message>
        <source>Export the results</source>
        <translation>Экспорт результатов</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>Файлы CSV (*.csv)</translation>
    </message>
    <message>
        <source>The results were exported to %1.</source>
        <translation>Результаты экспортированы в %1.</translation>
    </message>
    <message>
        <source>The results could not be exported to %1: %2</source>
        <translation>Не удалось экспортировать результаты в %1: %2</translation>
    </message>
    <message numerus="yes">
        <source>Generate again and retry %n stations</source>
        <translation>
            <numerusform>Создать заново и повторить для %n станции</numerusform>
            <numerusform>Создать заново и повторить для %n станций</numerusform>
            <numerusform>Создать заново и повторить для %n станций</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Retry %n stations</source>
        <translation>
            <numerusform>Повторить для %n станции</numerusform>
            <numerusform>Повторить для %n станций</numerusform>
            <numerusform>Повторить для %n станций</numerusform>
        </translation>
    </message>
    <message>
        <source>Export the results…</source>
        <translation>Экспорт результатов…</translation>
    </message>
    <message>
        <source>The upload used the encrypted image up: Retry generates it again from the same file and key before each station&apos;s upload.</source>
        <translation>Загрузка израсходовала зашифрованный образ: повтор создаёт его заново из того же файла и ключа перед загрузкой на каждую станцию.</translation>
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
    <message>
        <source>no longer matches a station of the project</source>
        <translation>больше не совпадает ни с одной станцией проекта</translation>
    </message>
    <message>
        <source>Add a group call</source>
        <translation>Добавить групповой вызов</translation>
    </message>
    <message>
        <source>Remove the selected group call</source>
        <translation>Удалить выбранный групповой вызов</translation>
    </message>
    <message>
        <source>No group calls</source>
        <translation>Нет групповых вызовов</translation>
    </message>
    <message>
        <source>Return takes the station out of the group</source>
        <translation>Enter исключает станцию из группы</translation>
    </message>
    <message>
        <source>Add to the group</source>
        <translation>Добавить в группу</translation>
    </message>
    <message>
        <source>Adds the selected possible participant to the selected group call</source>
        <translation>Добавляет выбранного возможного участника в выбранный групповой вызов</translation>
    </message>
    <message>
        <source>Take out of the group</source>
        <translation>Исключить из группы</translation>
    </message>
    <message>
        <source>Takes the selected participant out of the selected group call</source>
        <translation>Исключает выбранного участника из выбранного группового вызова</translation>
    </message>
    <message>
        <source>Return adds the station to the group</source>
        <translation>Enter добавляет станцию в группу</translation>
    </message>
    <message>
        <source>Select a red member to see why it differs from its station.</source>
        <translation>Выберите красного участника, чтобы увидеть, чем он отличается от своей станции.</translation>
    </message>
    <message>
        <source>Update to the station</source>
        <translation>Обновить по станции</translation>
    </message>
</context>
<context>
    <name>jobs_question</name>
    <message>
        <source>Jobs under way</source>
        <translation>Незавершённые задания</translation>
    </message>
    <message>
        <source>These jobs have not finished yet. Stop them and close?</source>
        <translation>Эти задания ещё не завершены. Остановить их и закрыть программу?</translation>
    </message>
    <message>
        <source>A job has not finished yet. Stop it and close?</source>
        <translation>Задание ещё не завершено. Остановить его и закрыть программу?</translation>
    </message>
    <message>
        <source>Running: </source>
        <translation>Выполняется: </translation>
    </message>
    <message>
        <source>Waiting: </source>
        <translation>Ожидает: </translation>
    </message>
    <message>
        <source>Stopping: %1</source>
        <translation>Остановка: %1</translation>
    </message>
    <message>
        <source>The running job stops after the frame or chunk in hand; what was sent stays sent. Unsaved changes are asked about next.</source>
        <translation>Текущее задание остановится после передаваемого кадра или блока; отправленное остаётся отправленным. Затем будет вопрос о несохранённых изменениях.</translation>
    </message>
    <message>
        <source>Stop and close</source>
        <translation>Остановить и закрыть</translation>
    </message>
    <message>
        <source>Keep working</source>
        <translation>Продолжить работу</translation>
    </message>
</context>
<context>
    <name>key_copy</name>
    <message>
        <source>Copy key table</source>
        <translation>Копирование таблицы клавиш</translation>
    </message>
    <message>
        <source>Station %1 (%2)</source>
        <translation>Станция %1 (%2)</translation>
    </message>
    <message>
        <source>There is no station shown and no template kept.</source>
        <translation>Нет ни открытой станции, ни сохранённых шаблонов.</translation>
    </message>
    <message numerus="yes">
        <source>To the %n selected station(s)</source>
        <translation>
            <numerusform>На %n выбранную станцию</numerusform>
            <numerusform>На %n выбранные станции</numerusform>
            <numerusform>На %n выбранных станций</numerusform>
        </translation>
    </message>
    <message>
        <source>Keys from:</source>
        <translation>Клавиши из:</translation>
    </message>
    <message>
        <source>Replace: keys of the same number take these; numbers a station lacks are added</source>
        <translation>Заменить: клавиши тех же номеров получают эти, недостающие добавляются</translation>
    </message>
    <message>
        <source>Fill: only keys that have no function yet are set</source>
        <translation>Дополнить: задаются только клавиши ещё без функции</translation>
    </message>
    <message numerus="yes">
        <source>Keys that change: %n</source>
        <translation>
            <numerusform>Изменится клавиш: %n</numerusform>
            <numerusform>Изменится клавиш: %n</numerusform>
            <numerusform>Изменится клавиш: %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>on %n station(s).</source>
        <translation>
            <numerusform>на %n станции.</numerusform>
            <numerusform>на %n станциях.</numerusform>
            <numerusform>на %n станциях.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n key(s) are not copied: the station has no key of that number.</source>
        <translation>
            <numerusform>%n клавиша не копируется: у станции нет клавиши с таким номером.</numerusform>
            <numerusform>%n клавиши не копируются: у станции нет клавиши с таким номером.</numerusform>
            <numerusform>%n клавиш не копируются: у станции нет клавиши с таким номером.</numerusform>
        </translation>
    </message>
    <message>
        <source>Import template…</source>
        <translation>Импорт шаблона…</translation>
    </message>
    <message>
        <source>Export template…</source>
        <translation>Экспорт шаблона…</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Import key template</source>
        <translation>Импорт шаблона клавиш</translation>
    </message>
    <message>
        <source>Key templates (*.json)</source>
        <translation>Шаблоны клавиш (*.json)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Все файлы (*)</translation>
    </message>
    <message>
        <source>Export key template</source>
        <translation>Экспорт шаблона клавиш</translation>
    </message>
    <message>
        <source>Select the stations to copy to in the navigator (Ctrl+click, Shift+click).</source>
        <translation>Выберите в навигаторе станции, на которые копировать (Ctrl+щелчок, Shift+щелчок).</translation>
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
        <source>The stations could not be exported</source>
        <translation>Станции не удалось экспортировать</translation>
    </message>
    <message>
        <source>New project</source>
        <translation>Новый проект</translation>
    </message>
    <message>
        <source>Saved to %1</source>
        <translation>Сохранено в %1</translation>
    </message>
    <message>
        <source>Unsaved changes restored: save the project to keep them</source>
        <translation>Несохранённые изменения восстановлены: сохраните проект, чтобы их не потерять</translation>
    </message>
    <message>
        <source>The unsaved changes could not be restored</source>
        <translation>Не удалось восстановить несохранённые изменения</translation>
    </message>
    <message>
        <source>Unsaved changes cannot be kept for recovery</source>
        <translation>Несохранённые изменения не удаётся сохранять для восстановления</translation>
    </message>
    <message>
        <source>The project was saved, but its previous version was not kept as a backup</source>
        <translation>Проект сохранён, но его предыдущая версия не сохранена как резервная копия</translation>
    </message>
    <message>
        <source>Drop to open the project %1</source>
        <translation>Отпустите, чтобы открыть проект %1</translation>
    </message>
    <message>
        <source>%1: Instruments &gt; Programmer, Continue</source>
        <translation>%1: «Инструменты» &gt; «Программатор», «Продолжить»</translation>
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
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Правка</translation>
    </message>
    <message>
        <source>Import stations</source>
        <translation>Импорт станций</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>Файлы CSV (*.csv)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Все файлы (*)</translation>
    </message>
    <message>
        <source>Export stations</source>
        <translation>Экспорт станций</translation>
    </message>
    <message>
        <source>Import stations…</source>
        <translation>Импорт станций…</translation>
    </message>
    <message>
        <source>Export stations…</source>
        <translation>Экспорт станций…</translation>
    </message>
    <message>
        <source>Projects (*.json)</source>
        <translation>Проекты (*.json)</translation>
    </message>
    <message>
        <source>Export report…</source>
        <translation>Экспорт отчёта…</translation>
    </message>
    <message>
        <source>Site diagram</source>
        <translation>Схема объекта</translation>
    </message>
    <message>
        <source>No unsaved changes of an earlier run are left</source>
        <translation>Несохранённых изменений от прошлых запусков не осталось</translation>
    </message>
    <message>
        <source>Recover unsaved changes…</source>
        <translation>Восстановить изменения…</translation>
    </message>
    <message>
        <source>Compare with</source>
        <translation>Сравнить с</translation>
    </message>
    <message>
        <source>Projects and conflicts (*.json *.conflicts)</source>
        <translation>Проекты и конфликты (*.json *.conflicts)</translation>
    </message>
    <message>
        <source>Compare with…</source>
        <translation>Сравнить с…</translation>
    </message>
    <message>
        <source>Compare with the saved file</source>
        <translation>Сравнить с сохранённым файлом</translation>
    </message>
    <message>
        <source>Main menu</source>
        <translation>Главное меню</translation>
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
    <message>
        <source>Saves the chosen card and closes the window</source>
        <translation>Сохраняет выбранную карту и закрывает окно</translation>
    </message>
    <message>
        <source>Clears the choice</source>
        <translation>Снимает выбор</translation>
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
        <source>Read configuration</source>
        <translation>Прочитать конфигурацию</translation>
    </message>
    <message>
        <source>Write configuration</source>
        <translation>Записать конфигурацию</translation>
    </message>
    <message>
        <source>Delete configuration</source>
        <translation>Удалить конфигурацию</translation>
    </message>
    <message>
        <source>Reboot</source>
        <translation>Перезагрузить</translation>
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
        <source>Queued: the round starts when the job under way ends.</source>
        <translation>В очереди: команды начнутся, когда закончится текущее задание.</translation>
    </message>
    <message numerus="yes">
        <source>Delete the configuration of %n stations?</source>
        <translation>
            <numerusform>Удалить конфигурацию %n станции?</numerusform>
            <numerusform>Удалить конфигурацию %n станций?</numerusform>
            <numerusform>Удалить конфигурацию %n станций?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Reboot %n stations?</source>
        <translation>
            <numerusform>Перезагрузить %n станцию?</numerusform>
            <numerusform>Перезагрузить %n станции?</numerusform>
            <numerusform>Перезагрузить %n станций?</numerusform>
        </translation>
    </message>
    <message>
        <source>Write the configuration of the ticked stations?</source>
        <translation>Записать конфигурацию в отмеченные станции?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Export the results</source>
        <translation>Экспорт результатов</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>Файлы CSV (*.csv)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Все файлы (*)</translation>
    </message>
    <message>
        <source>The results were exported to %1.</source>
        <translation>Результаты экспортированы в %1.</translation>
    </message>
    <message>
        <source>The results could not be exported to %1: %2</source>
        <translation>Не удалось экспортировать результаты в %1: %2</translation>
    </message>
    <message>
        <source>Retry the unacknowledged</source>
        <translation>Повторить для неподтвердивших</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Продолжить</translation>
    </message>
    <message>
        <source>Export the results…</source>
        <translation>Экспорт результатов…</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Результат</translation>
    </message>
    <message>
        <source>answered from the address in the project</source>
        <translation>ответила с адреса из проекта</translation>
    </message>
    <message>
        <source>answered from another address (shown under the project&apos;s)</source>
        <translation>ответила с другого адреса (он показан под адресом проекта)</translation>
    </message>
    <message>
        <source>no answer since the last &quot;Read configuration&quot;</source>
        <translation>нет ответа после последнего «Прочитать конфигурацию»</translation>
    </message>
    <message>
        <source>reports %1</source>
        <translation>сообщает %1</translation>
    </message>
    <message>
        <source>Stop now</source>
        <translation>Остановить сейчас</translation>
    </message>
    <message>
        <source>Stop after this station</source>
        <translation>Остановить после этой станции</translation>
    </message>
    <message numerus="yes">
        <source>Not in the project: %n station(s) answered</source>
        <translation>
            <numerusform>Не из проекта: ответила %n станция</numerusform>
            <numerusform>Не из проекта: ответили %n станции</numerusform>
            <numerusform>Не из проекта: ответили %n станций</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n more report(s) of stations not in the project left out (at most %1 are listed)</source>
        <translation>
            <numerusform>ещё %n отчёт станций не из проекта не показан (в списке не больше %1)</numerusform>
            <numerusform>ещё %n отчёта станций не из проекта не показаны (в списке не больше %1)</numerusform>
            <numerusform>ещё %n отчётов станций не из проекта не показаны (в списке не больше %1)</numerusform>
        </translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Скрыть</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Показать</translation>
    </message>
    <message>
        <source>answered from another address</source>
        <translation>ответила с другого адреса</translation>
    </message>
    <message>
        <source>Tick every station</source>
        <translation>Отметить все станции</translation>
    </message>
    <message>
        <source>Ticks or unticks every station (Ctrl+Space in the list)</source>
        <translation>Отмечает все станции или снимает отметки (Ctrl+Пробел в списке)</translation>
    </message>
    <message>
        <source>Stations</source>
        <translation>Станции</translation>
    </message>
    <message>
        <source>Space ticks the station for the commands</source>
        <translation>Пробел отмечает станцию для команд</translation>
    </message>
    <message>
        <source>ticked</source>
        <translation>отмечена</translation>
    </message>
    <message>
        <source>not ticked</source>
        <translation>не отмечена</translation>
    </message>
    <message>
        <source>Tick %1</source>
        <translation>Отметить %1</translation>
    </message>
    <message>
        <source>Every station is up to date.</source>
        <translation>Все станции актуальны.</translation>
    </message>
    <message>
        <source>Reading the journal…</source>
        <translation>Чтение журнала…</translation>
    </message>
    <message>
        <source>Show:</source>
        <translation>Показать:</translation>
    </message>
    <message>
        <source>every station</source>
        <translation>все станции</translation>
    </message>
    <message>
        <source>not up to date</source>
        <translation>неактуальные</translation>
    </message>
    <message>
        <source>%1 of %2 shown</source>
        <translation>показано %1 из %2</translation>
    </message>
    <message>
        <source>Sort by state</source>
        <translation>По состоянию</translation>
    </message>
    <message>
        <source>Tick the stations not up to date</source>
        <translation>Отметить неактуальные</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Отказаться</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Конфигурация</translation>
    </message>
    <message>
        <source>%1 and %2 more</source>
        <translation>%1 и ещё %2</translation>
    </message>
    <message>
        <source>Ticked but silent at the last scan: %1.</source>
        <translation>Отмечены, но молчали при последнем опросе: %1.</translation>
    </message>
    <message>
        <source>Ticked but at another address at the last scan: %1.</source>
        <translation>Отмечены, но отвечали с другого адреса при последнем опросе: %1.</translation>
    </message>
    <message>
        <source>Colour:</source>
        <translation>Цвет:</translation>
    </message>
    <message>
        <source>Show the stations of one colour</source>
        <translation>Показать станции одного цвета</translation>
    </message>
    <message>
        <source>every colour</source>
        <translation>любой цвет</translation>
    </message>
    <message>
        <source>red</source>
        <translation>красные</translation>
    </message>
    <message>
        <source>grey</source>
        <translation>серые</translation>
    </message>
    <message>
        <source>green</source>
        <translation>зелёные</translation>
    </message>
    <message>
        <source>Result:</source>
        <translation>Результат:</translation>
    </message>
    <message>
        <source>Show the stations of one result</source>
        <translation>Показать станции с одним результатом</translation>
    </message>
    <message>
        <source>every result</source>
        <translation>любой результат</translation>
    </message>
    <message>
        <source>no answer</source>
        <translation>нет ответа</translation>
    </message>
    <message>
        <source>refused</source>
        <translation>не подтвердили</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>сбой</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>остановлено</translation>
    </message>
    <message>
        <source>not sent</source>
        <translation>не отправлено</translation>
    </message>
    <message>
        <source>sent</source>
        <translation>отправлено</translation>
    </message>
    <message>
        <source>acknowledged</source>
        <translation>подтверждено</translation>
    </message>
    <message>
        <source>no result</source>
        <translation>без результата</translation>
    </message>
    <message>
        <source>Sort:</source>
        <translation>Порядок:</translation>
    </message>
    <message>
        <source>Sort the stations</source>
        <translation>Порядок станций</translation>
    </message>
    <message>
        <source>in list order</source>
        <translation>как в списке</translation>
    </message>
    <message>
        <source>by colour</source>
        <translation>по цвету</translation>
    </message>
    <message>
        <source>by result</source>
        <translation>по результату</translation>
    </message>
    <message>
        <source>Generate the encrypted firmware of %1 (MD5 %2) in the Firmware window, then Continue.</source>
        <translation>Создайте зашифрованную прошивку %1 (MD5 %2) в окне «Прошивка», затем нажмите «Продолжить».</translation>
    </message>
    <message>
        <source>The firmware %1 (MD5 %2) is uploaded to every station again.</source>
        <translation>Прошивка %1 (MD5 %2) снова загружается во все станции.</translation>
    </message>
    <message>
        <source>Upload firmware</source>
        <translation>Загрузить прошивку</translation>
    </message>
</context>
<context>
    <name>recovery_offer</name>
    <message>
        <source>Unsaved changes</source>
        <translation>Несохранённые изменения</translation>
    </message>
    <message>
        <source>The program ended without saving them. Restored, they are an unsaved project until you save it; the file itself is not changed until then.</source>
        <translation>Программа завершилась, не сохранив их. Восстановленные, они будут несохранённым проектом, пока вы его не сохраните; сам файл до этого не меняется.</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Восстановить</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Decide later</source>
        <translation>Решить позже</translation>
    </message>
</context>
<context>
    <name>report_export</name>
    <message>
        <source>Export report</source>
        <translation>Экспорт отчёта</translation>
    </message>
    <message>
        <source>The report was written to %1</source>
        <translation>Отчёт записан в %1</translation>
    </message>
    <message>
        <source>The report was not written: %1</source>
        <translation>Отчёт не записан: %1</translation>
    </message>
    <message>
        <source>Writing the report…</source>
        <translation>Запись отчёта…</translation>
    </message>
    <message>
        <source>Site name</source>
        <translation>Название объекта</translation>
    </message>
    <message>
        <source>Customer</source>
        <translation>Заказчик</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>Автор</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Версия</translation>
    </message>
    <message>
        <source>Export PDF…</source>
        <translation>Экспорт в PDF…</translation>
    </message>
    <message>
        <source>Export HTML…</source>
        <translation>Экспорт в HTML…</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Export the report as HTML</source>
        <translation>Экспорт отчёта в HTML</translation>
    </message>
    <message>
        <source>Export the report as PDF</source>
        <translation>Экспорт отчёта в PDF</translation>
    </message>
    <message>
        <source>HTML page (*.html)</source>
        <translation>Страница HTML (*.html)</translation>
    </message>
    <message>
        <source>PDF document (*.pdf)</source>
        <translation>Документ PDF (*.pdf)</translation>
    </message>
</context>
<context>
    <name>site_diagram</name>
    <message>
        <source>Site diagram</source>
        <translation>Схема объекта</translation>
    </message>
    <message>
        <source>Identifier, number or name</source>
        <translation>Идентификатор, номер или название</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Показать</translation>
    </message>
    <message>
        <source>Follow the navigator</source>
        <translation>Следовать за навигатором</translation>
    </message>
    <message>
        <source>One step further</source>
        <translation>На шаг дальше</translation>
    </message>
    <message>
        <source>Whole site</source>
        <translation>Весь объект</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Уменьшить</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Увеличить</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Вместить</translation>
    </message>
    <message>
        <source>Export SVG…</source>
        <translation>Экспорт в SVG…</translation>
    </message>
    <message>
        <source>Export PNG…</source>
        <translation>Экспорт в PNG…</translation>
    </message>
    <message numerus="yes">
        <source>%n step(s)</source>
        <translation>
            <numerusform>%n шаг</numerusform>
            <numerusform>%n шага</numerusform>
            <numerusform>%n шагов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n node(s)</source>
        <translation>
            <numerusform>%n узел</numerusform>
            <numerusform>%n узла</numerusform>
            <numerusform>%n узлов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n link(s)</source>
        <translation>
            <numerusform>%n связь</numerusform>
            <numerusform>%n связи</numerusform>
            <numerusform>%n связей</numerusform>
        </translation>
    </message>
    <message>
        <source>Export the diagram as PNG</source>
        <translation>Экспорт схемы в PNG</translation>
    </message>
    <message>
        <source>Export the diagram as SVG</source>
        <translation>Экспорт схемы в SVG</translation>
    </message>
    <message>
        <source>PNG image (*.png)</source>
        <translation>Изображение PNG (*.png)</translation>
    </message>
    <message>
        <source>SVG drawing (*.svg)</source>
        <translation>Рисунок SVG (*.svg)</translation>
    </message>
    <message>
        <source>Station to show</source>
        <translation>Показываемая станция</translation>
    </message>
    <message>
        <source>Legend</source>
        <translation>Условные обозначения</translation>
    </message>
    <message>
        <source>marked: %1</source>
        <translation>отмечена: %1</translation>
    </message>
</context>
<context>
    <name>station_export</name>
    <message>
        <source>Export stations</source>
        <translation>Экспорт станций</translation>
    </message>
    <message>
        <source>The stations were exported.</source>
        <translation>Станции экспортированы.</translation>
    </message>
    <message numerus="yes">
        <source>Stations (%n): </source>
        <translation>
            <numerusform>Станции (%n): </numerusform>
            <numerusform>Станции (%n): </numerusform>
            <numerusform>Станции (%n): </numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Keys (%n): </source>
        <translation>
            <numerusform>Клавиши (%n): </numerusform>
            <numerusform>Клавиши (%n): </numerusform>
            <numerusform>Клавиши (%n): </numerusform>
        </translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ок</translation>
    </message>
</context>
<context>
    <name>station_import</name>
    <message>
        <source>Import stations</source>
        <translation>Импорт станций</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>Файлы CSV (*.csv)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Все файлы (*)</translation>
    </message>
    <message numerus="yes">
        <source>Imported stations: %n.</source>
        <translation>
            <numerusform>Импортировано станций: %n.</numerusform>
            <numerusform>Импортировано станций: %n.</numerusform>
            <numerusform>Импортировано станций: %n.</numerusform>
        </translation>
    </message>
    <message>
        <source>Lines left out: %1.</source>
        <translation>Пропущены строки: %1.</translation>
    </message>
    <message>
        <source>Nothing can be imported: see the problems below.</source>
        <translation>Импортировать нечего: см. ошибки ниже.</translation>
    </message>
    <message numerus="yes">
        <source>Stations to add: %n</source>
        <translation>
            <numerusform>Станций к добавлению: %n</numerusform>
            <numerusform>Станций к добавлению: %n</numerusform>
            <numerusform>Станций к добавлению: %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>with keys: %n.</source>
        <translation>
            <numerusform>клавиш в них: %n.</numerusform>
            <numerusform>клавиш в них: %n.</numerusform>
            <numerusform>клавиш в них: %n.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Lines with problems: %n.</source>
        <translation>
            <numerusform>Строк с ошибками: %n.</numerusform>
            <numerusform>Строк с ошибками: %n.</numerusform>
            <numerusform>Строк с ошибками: %n.</numerusform>
        </translation>
    </message>
    <message>
        <source>Stations file: %1</source>
        <translation>Файл станций: %1</translation>
    </message>
    <message>
        <source>Keys file: %1</source>
        <translation>Файл клавиш: %1</translation>
    </message>
    <message>
        <source>Keys file: none; each station takes its model&apos;s keys</source>
        <translation>Файл клавиш: нет; каждая станция получит клавиши своей модели</translation>
    </message>
    <message>
        <source>Choose files...</source>
        <translation>Выбрать файлы...</translation>
    </message>
    <message>
        <source>The file is not in UTF-8. It is shown here as Windows-1251 (Cyrillic): check that the names below read right.</source>
        <translation>Файл не в кодировке UTF-8. Он показан в кодировке Windows-1251 (кириллица): проверьте, что имена ниже читаются правильно.</translation>
    </message>
    <message>
        <source>The names read right: import it as Windows-1251</source>
        <translation>Имена читаются правильно: импортировать в Windows-1251</translation>
    </message>
    <message>
        <source>To be added</source>
        <translation>Будут добавлены</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Строка</translation>
    </message>
    <message>
        <source>Identifier</source>
        <translation>Идентификатор</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Адрес</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>Маска</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>Шлюз</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Клавиш</translation>
    </message>
    <message>
        <source>Problems</source>
        <translation>Ошибки</translation>
    </message>
    <message>
        <source>No problems.</source>
        <translation>Ошибок нет.</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Файл</translation>
    </message>
    <message>
        <source>Column</source>
        <translation>Столбец</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Import valid lines only</source>
        <translation>Импортировать только верные строки</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Импортировать</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>keys</source>
        <translation>клавиши</translation>
    </message>
    <message>
        <source>stations</source>
        <translation>станции</translation>
    </message>
    <message>
        <source>Key table</source>
        <translation>Набор клавиш</translation>
    </message>
    <message>
        <source>Added</source>
        <translation>Добавлены</translation>
    </message>
    <message>
        <source>Nothing to add.</source>
        <translation>Добавлять нечего.</translation>
    </message>
    <message numerus="yes">
        <source>The project check will find %n error(s) in them.</source>
        <translation>
            <numerusform>Проверка проекта найдёт в них %n ошибку.</numerusform>
            <numerusform>Проверка проекта найдёт в них %n ошибки.</numerusform>
            <numerusform>Проверка проекта найдёт в них %n ошибок.</numerusform>
        </translation>
    </message>
    <message>
        <source>check</source>
        <translation>проверка</translation>
    </message>
</context>
<context>
    <name>station_reports</name>
    <message>
        <source>Station reports</source>
        <translation>Отчёты станций</translation>
    </message>
    <message>
        <source>Reports: %1</source>
        <translation>Отчётов: %1</translation>
    </message>
    <message>
        <source>Older reports dropped: %1</source>
        <translation>Удалено старых отчётов: %1</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>Removes every report from this window</source>
        <translation>Убирает из этого окна все отчёты</translation>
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
    <message>
        <source>Search by name, identifier or address</source>
        <translation>Поиск по имени, идентификатору или адресу</translation>
    </message>
    <message>
        <source>Shown: %1 of %2</source>
        <translation>Показано: %1 из %2</translation>
    </message>
    <message>
        <source>Stations: %1</source>
        <translation>Станций: %1</translation>
    </message>
    <message numerus="yes">
        <source>selected: %n</source>
        <translation>
            <numerusform>выбрана %n</numerusform>
            <numerusform>выбрано %n</numerusform>
            <numerusform>выбрано %n</numerusform>
        </translation>
    </message>
    <message>
        <source>Addresses…</source>
        <translation>Адреса…</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Выбрать все</translation>
    </message>
    <message>
        <source>Clear selection</source>
        <translation>Снять выбор</translation>
    </message>
    <message>
        <source>Addresses of the selected…</source>
        <translation>Адреса выбранных…</translation>
    </message>
    <message>
        <source>the model&apos;s default keys</source>
        <translation>клавиши модели по умолчанию</translation>
    </message>
    <message>
        <source>Keys of a new device:</source>
        <translation>Клавиши нового устройства:</translation>
    </message>
    <message>
        <source>Keys…</source>
        <translation>Клавиши…</translation>
    </message>
    <message>
        <source>Copy key table to the selected…</source>
        <translation>Копировать таблицу клавиш на выбранные…</translation>
    </message>
    <message>
        <source>In project order</source>
        <translation>В порядке проекта</translation>
    </message>
    <message>
        <source>Sorted by name</source>
        <translation>Сортировка по имени</translation>
    </message>
    <message>
        <source>Sorted by identifier</source>
        <translation>Сортировка по идентификатору</translation>
    </message>
    <message numerus="yes">
        <source>Remove %n stations?</source>
        <translation>
            <numerusform>Удалить %n станцию?</numerusform>
            <numerusform>Удалить %n станции?</numerusform>
            <numerusform>Удалить %n станций?</numerusform>
        </translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>shown in the editor</source>
        <translation>открыта в редакторе</translation>
    </message>
    <message>
        <source>selected</source>
        <translation>выбрана</translation>
    </message>
    <message>
        <source>Shows the groups editor</source>
        <translation>Открывает редактор групп</translation>
    </message>
    <message>
        <source>Search stations</source>
        <translation>Поиск станций</translation>
    </message>
    <message>
        <source>Stations</source>
        <translation>Станции</translation>
    </message>
    <message>
        <source>No stations</source>
        <translation>Нет станций</translation>
    </message>
    <message>
        <source>Copies a key table to the selected stations</source>
        <translation>Копирует таблицу клавиш в выбранные станции</translation>
    </message>
    <message>
        <source>Gives the selected stations addresses from a range</source>
        <translation>Назначает выбранным станциям адреса из диапазона</translation>
    </message>
</context>
<context>
    <name>subscriber_window</name>
    <message>
        <source>Key function</source>
        <translation>Функция клавиши</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Type to find a function</source>
        <translation>Введите часть названия функции</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Поиск</translation>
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
    <message>
        <source>Queued: the send starts when the job under way ends.</source>
        <translation>В очереди: передача начнётся, когда закончится текущее задание.</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>at most %1 s more</source>
        <translation>не более %1 с</translation>
    </message>
    <message>
        <source>The device was disconnected, and the port is closed. Plug it in again, then open the port: %1</source>
        <translation>Устройство отключено, порт закрыт. Подключите его снова и откройте порт: %1</translation>
    </message>
    <message>
        <source>Choose the station from a list</source>
        <translation>Выбрать станцию из списка</translation>
    </message>
    <message>
        <source>The station answered; waiting for the line to fall silent</source>
        <translation>Станция ответила; ожидание, пока линия не затихнет</translation>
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
    <message>
        <source>Nothing has been checked yet.</source>
        <translation>Ещё ничего не проверено.</translation>
    </message>
    <message>
        <source>No station is selected. Select one in the navigator, then check it with F5.</source>
        <translation>Станция не выбрана. Выберите её в списке станций, затем проверьте клавишей F5.</translation>
    </message>
    <message>
        <source>Station %1</source>
        <translation>Станция %1</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Проект</translation>
    </message>
    <message numerus="yes">
        <source>errors: %n</source>
        <translation>
            <numerusform>ошибок: %n</numerusform>
            <numerusform>ошибок: %n</numerusform>
            <numerusform>ошибок: %n</numerusform>
        </translation>
    </message>
    <message>
        <source>no errors</source>
        <translation>ошибок нет</translation>
    </message>
    <message numerus="yes">
        <source>warnings: %n</source>
        <translation>
            <numerusform>предупреждений: %n</numerusform>
            <numerusform>предупреждений: %n</numerusform>
            <numerusform>предупреждений: %n</numerusform>
        </translation>
    </message>
    <message>
        <source>Findings</source>
        <translation>Замечания</translation>
    </message>
    <message>
        <source>Messages</source>
        <translation>Сообщения</translation>
    </message>
    <message>
        <source>Return shows the finding in the editor</source>
        <translation>Enter показывает замечание в редакторе</translation>
    </message>
    <message>
        <source>Errors of this kind: %1; each is in the list below</source>
        <translation>Ошибок этого вида: %1; каждая есть в списке ниже</translation>
    </message>
    <message>
        <source>Warnings of this kind: %1; each is in the list below</source>
        <translation>Предупреждений этого вида: %1; каждое есть в списке ниже</translation>
    </message>
    <message>
        <source>All findings</source>
        <translation>Все находки</translation>
    </message>
</context>
</TS>
