// Vorlet — the application object.
// SPDX-License-Identifier: MIT
#include "app/vorletapplication.h"

#include <exception>

#include <QIcon>

#include "app/messageboxes.h"
#include "editor/messages.h"
#include "editor/productinfo.h"

namespace vorlet::ui {

VorletApplication::VorletApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // The title captions the error report and ends every main window caption.
    // Only the application name is set: an explicit display name would make
    // the platform append " — Vorlet" to the title of every other window.
    setApplicationName(QLatin1String(vorlet::editor::product::kName));
    setApplicationVersion(QStringLiteral("1.0"));
    setDesktopFileName(QStringLiteral("vorlet"));
    setWindowIcon(QIcon(QStringLiteral(":/resources/vorlet.svg")));
}

bool VorletApplication::notify(QObject* receiver, QEvent* event)
{
    // The toolkit does not let exceptions cross its event loop, so they are
    // caught where the loop hands the event over.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showErrorReport(QString::fromUtf8(error.what()));
    } catch (...) {
        showErrorReport(QString::fromUtf8(vorlet::editor::messages::kUnknownError));
    }
    return false;
}

} // namespace vorlet::ui
