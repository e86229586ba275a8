// Which scene graph draws the windows. Where the only OpenGL is a software
// rasteriser (Mesa's llvmpipe, softpipe or swrast: virtual machines, remote
// desktops, many laptops' fallbacks), Qt Quick's OpenGL path redraws the
// whole window for every caret blink and keystroke, while its software
// backend repaints only what changed; a real GPU keeps OpenGL. The setting
// "graphics/backend" (auto, software, opengl) overrides the choice, and
// QT_QUICK_BACKEND (or QMLSCENE_DEVICE) set by the user wins over both.
#pragma once

#include <QString>

#include <functional>

namespace GraphicsBackend {

enum class Choice {
    UserEnvironment, // the user's QT_QUICK_BACKEND decides: nothing is set
    Software,
    OpenGL,
};

struct Decision
{
    Choice choice = Choice::OpenGL;
    QString why; // for the log
};

// Mesa's software renderers by their renderer strings ("llvmpipe (LLVM 15.0.6,
// 256 bits)", "softpipe", "Software Rasterizer").
bool isSoftwareRasterizer(const QString &renderer);

// The choice from the user's environment variable (empty when unset), the
// setting's value (empty when unset), whether the machine has a GPU device
// at all and the OpenGL renderer string, asked for only when the choice
// depends on it (empty: no OpenGL context could be made, where Qt Quick's
// OpenGL path could draw nothing either). Without a GPU device OpenGL can
// only be a software rasteriser, and the renderer is not asked for: making
// a context loads the whole driver (60 to 70 ms with llvmpipe).
Decision decide(const QString &userBackend, const QString &setting, bool gpuDevice,
                const std::function<QString()> &renderer);

// Whether the system shows a GPU device: a DRM node (/dev/dri/card*,
// /dev/dri/renderD*), which every Mesa hardware driver opens, or NVIDIA's own
// (/dev/nvidia*).
bool hasGpuDevice();

// The renderer string of a throwaway OpenGL context; empty when none can be
// made. Needs the application object.
QString openGLRenderer();

// Decides as above (the setting from the user's settings file) and sets Qt
// Quick's backend: after the application object, before the QML engine and
// the first window. Logs the choice.
Decision choose();

} // namespace GraphicsBackend
