// Several stations out of the project at once, as one step of its history:
// "Remove device" with several stations selected in the navigator.
#pragma once

#include <QStringList>

class Project;

// One station for each identifier given (the first with that identifier,
// as deleteStation takes it; an identifier given twice takes two); those
// not found are passed over. Copies held as group members stay, as with
// deleteStation. How many went.
int removeStations(Project &project, const QStringList &ids);
