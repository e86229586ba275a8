// What the title page says of a project that the project file does not
// hold: its site name (when not the file's), customer and author, kept in the
// user's settings by project file, so that each report of a project starts
// from what the last one said.
#pragma once

#include <QString>

namespace Report {

struct Details
{
    QString siteName;
    QString customer;
    QString author;
    bool isEmpty() const { return siteName.isEmpty() && customer.isEmpty() && author.isEmpty(); }
};

// Nothing for a project never saved (an empty path).
Details savedDetails(const QString &projectPath);
void saveDetails(const QString &projectPath, const Details &details);

} // namespace Report
