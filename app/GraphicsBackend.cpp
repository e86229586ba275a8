/*
 * Picks between Qt Quick's software and OpenGL scene graphs and logs the reason. choose() collects
 * the environment, the setting and the presence of a GPU device, and hands them to decide(), which
 * touches no system state itself and gets the renderer's name through a callback. Only a software
 * decision changes anything in Qt.
 */
#include "app/GraphicsBackend.h"

#include "common/OutsideText.h"

#include <QDir>
#include <QLoggingCategory>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSettings>

Q_LOGGING_CATEGORY(lcGraphics, "configurator.graphics")

namespace GraphicsBackend {

bool isSoftwareRasterizer(const QString &renderer)
{
    for (const char *name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (renderer.contains(QLatin1String(name), Qt::CaseInsensitive))
            return true;
    return false;
}

// The first rule that applies wins: user's variable, explicit setting, missing device, renderer
// name. An explicit "opengl" is therefore taken without looking at the device or the renderer.
Decision decide(const QString &userBackend, const QString &setting, bool gpuDevice,
                const std::function<QString()> &renderer)
{
    if (!userBackend.isEmpty())
        return {Choice::UserEnvironment,
                QStringLiteral("QT_QUICK_BACKEND=%1 set by the user").arg(OutsideText::forLog(userBackend))};
    const QString asked = setting.trimmed().toLower();
    if (asked == QLatin1String("software"))
        return {Choice::Software, QStringLiteral("graphics/backend=software")};
    if (asked == QLatin1String("opengl"))
        return {Choice::OpenGL, QStringLiteral("graphics/backend=opengl")};
    // An unknown value counts as auto, but the log says so: with "vulkan" the reason starts
    // "graphics/backend=vulkan is not auto, software or opengl; " and goes on with what auto
    // found.
    const QString unknown = asked.isEmpty() || asked == QLatin1String("auto")
                                ? QString()
                                : QStringLiteral("graphics/backend=%1 is not auto, software or opengl; ")
                                      .arg(OutsideText::forLog(setting));
    if (!gpuDevice)
        return {Choice::Software, unknown + QStringLiteral("no GPU device: OpenGL would be a software rasteriser")};
    // An empty callback is treated like a context that could not be made, and gives software.
    const QString name = renderer ? renderer() : QString();
    if (name.isEmpty())
        return {Choice::Software, unknown + QStringLiteral("no OpenGL context could be made")};
    const QString shown = OutsideText::forLog(name);
    if (isSoftwareRasterizer(name))
        return {Choice::Software, unknown + QStringLiteral("OpenGL renderer %1 is a software rasteriser").arg(shown)};
    return {Choice::OpenGL, unknown + QStringLiteral("OpenGL renderer %1").arg(shown)};
}

bool hasGpuDevice()
{
    // QDir::System is needed because device nodes are not regular files, and QDir::Files alone
    // would leave them out.
    if (!QDir(QStringLiteral("/dev/dri")).entryList({QStringLiteral("card*"), QStringLiteral("renderD*")},
                                                     QDir::System | QDir::Files)
             .isEmpty())
        return true;
    return !QDir(QStringLiteral("/dev")).entryList({QStringLiteral("nvidia*")}, QDir::System | QDir::Files).isEmpty();
}

QString openGLRenderer()
{
    QOpenGLContext context;
    if (!context.create())
        return QString();
    QOffscreenSurface surface;
    // The surface takes the format the context really got, since makeCurrent() needs the two to be
    // compatible.
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return QString();
    // The driver owns this text and may return null, so it is copied into a QString while the
    // context is still current.
    const auto *text = reinterpret_cast<const char *>(context.functions()->glGetString(GL_RENDERER));
    const QString renderer = text ? QString::fromLatin1(text) : QString();
    context.doneCurrent();
    return renderer;
}

Decision choose()
{
    // A variable set to an empty string counts as unset here, and the next name is tried.
    QString user = qEnvironmentVariable("QT_QUICK_BACKEND");
    if (user.isEmpty())
        user = qEnvironmentVariable("QMLSCENE_DEVICE"); // Qt's older name for it
    // The settings file the application's other settings are in, read before
    // the application's names are set.
    const QString setting = user.isEmpty() ? QSettings(QStringLiteral("Zelmar"), QStringLiteral("Zelmar"))
                                                 .value(QStringLiteral("graphics/backend"))
                                                 .toString()
                                           : QString();
    // With a user's choice the && skips the search of /dev, and decide() returns before it would
    // call openGLRenderer.
    const Decision decision = decide(user, setting, user.isEmpty() && hasGpuDevice(), &openGLRenderer);
    switch (decision.choice) {
    case Choice::Software:
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
        qCDebug(lcGraphics).noquote() << "Scene graph: software," << decision.why;
        break;
    // Nothing is set here: Qt Quick keeps its own default.
    case Choice::OpenGL:
        qCDebug(lcGraphics).noquote() << "Scene graph: OpenGL," << decision.why;
        break;
    case Choice::UserEnvironment:
        qCDebug(lcGraphics).noquote() << "Scene graph:" << decision.why;
        break;
    }
    return decision;
}

} // namespace GraphicsBackend
