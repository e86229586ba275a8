#include "core/AppCore.h"

namespace {

// The pointer leads into the vector itself, so it holds only until the list next grows or shrinks.
Macro *findMacro(QVector<Macro> &macros, const QString &name)
{
    for (Macro &m : macros)
        if (m.name == name)
            return &m;
    return nullptr;
}

} // namespace

// Names are unique: a name in use is refused.
void AppCore::receiveFromQmlMacro(QString nameOfMacro, int nameOfPriority, QString nameOfMsg, int nameOfRepeat)
{
    if (findMacro(listOfMacros, nameOfMacro)) {
        emit sendErrorMacroExists();
        return;
    }
    Macro m;
    m.priority = nameOfPriority;
    m.repeat = nameOfRepeat;
    m.name = nameOfMacro;
    m.message = nameOfMsg;
    listOfMacros.append(m);
}

// The name is the key and never changes.
void AppCore::changesOfMacro(QString nameOfMacro, int nameOfPriority, QString nameOfMsg, int nameOfRepeat)
{
    Macro *m = findMacro(listOfMacros, nameOfMacro);
    if (!m) {
        emit sendErrorMacroExistsChanges();
        return;
    }
    m->priority = nameOfPriority;
    m->message = nameOfMsg;
    m->repeat = nameOfRepeat;
}

void AppCore::getListOfMacros()
{
    // Looping over a copy keeps the loop valid if a slot changes listOfMacros.
    const QVector<Macro> macros = listOfMacros;
    for (const Macro &m : macros)
        emit sendListNameOfMacro(m.name);
}

void AppCore::fillMacro(QString name)
{
    for (int i = 0; i < listOfMacros.size(); ++i) {
        if (listOfMacros[i].name == name) {
            const Macro m = listOfMacros[i];
            emit sendSelectedMacro(i, m.name, m.priority, m.message, m.repeat);
            return;
        }
    }
}

void AppCore::removeMacro(int number)
{
    // Removal moves later macros down: after removing 0, the macro at 2 is at 1.
    if (number >= 0 && number < listOfMacros.size())
        listOfMacros.removeAt(number);
}
