// The site-scale project of the benchmarks is Kit::site (tests/support/
// Builders.h): 2,000 stations give the site the figures are judged on,
// 64,000 keys, 200 groups, a project document of about 12 MB. Here: the
// sizes the growth figures use, and the same project as a QJsonDocument
// tree for the QJsonDocument peers.
#pragma once

#include "Builders.h"
#include "common/ProjectDocument.h"

#include <QJsonDocument>

namespace Bench {

inline constexpr int kSiteSizes[3] = {200, 2000, 20000};

// The project as a QJsonDocument tree, with the member names of the project file.
QJsonDocument asJsonDocument(const ProjectDocument &project);

} // namespace Bench
