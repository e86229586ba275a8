// The configurator's own command line, read before anything else is made:
// --help and --version answer and end there, without a display, a receiver
// or an application object; a FILE is kept to be opened once the window is
// up. Qt's own options (-platform, -style, -reverse, ...) are recognised
// here only so that their values are not taken for a FILE: the application
// object reads them from the arguments as ever.
#pragma once

#include <QString>
#include <QStringList>

namespace StartArguments {

inline constexpr int usageStatus = 2; // bad usage: an unknown option, two files

struct Outcome
{
    enum Action { Start, Help, Version, Fail };
    Action action = Start;
    QString file; // the project to open after the first frame; empty: none
    // Fail: the options not known (or Qt's own words for what else was
    // wrong), or the number of files given when more than one.
    QStringList unknownOptions;
    QString parseError;
    int fileCount = 0;
};

// `arguments` holds the program's name first, as argv does.
Outcome read(const QStringList &arguments);

// The process's arguments as texts, argv left as it is.
QStringList fromArgv(int argc, char *argv[]);

// In Russian when `russian`, from the compiled catalogue; English otherwise.
QString helpText(const QString &program, bool russian);
QString versionText(const QString &program);

// Prints what `outcome` asks for and gives the exit status, or -1 when
// start-up goes on.
int answer(const Outcome &outcome, const QString &program, bool russian);

} // namespace StartArguments
